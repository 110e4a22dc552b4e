// Where things are in the editor, for the tests that act on it as a user or
// look at its pixels: parameter indexes as the host sees them, and the
// controls' places in the editor window (the main panel at (3, 45), the band
// panels 126 apart from left 10, top 49 inside it; each point the middle of
// its control unless it says otherwise). Shared by the Windows and the Linux
// tests: a place is a POINT on Windows.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#include "ui/win32/Win32Api.h"
#endif

namespace kandrel::test {

#if defined(_WIN32)
using TPlace = POINT;
#else
struct TPlace {
    int32_t x;
    int32_t y;
};
#endif

constexpr int32_t kFilterType = 0;
constexpr int32_t kBand1RangeFrom = 2;
constexpr int32_t kBand1VelocityScale = 6;
constexpr int32_t kBand2Active = 8;
constexpr int32_t kBand3RangeFrom = 16;

constexpr int32_t kEditorWidth = 650;
constexpr int32_t kEditorHeight = 349;

constexpr TPlace kMenuButton{6 + 13, 8 + 13};
constexpr TPlace kPresetsButton{226 + 100, 8 + 13};
constexpr TPlace kFilterByNote{3 + 201 + 91, 45 + 11 + 14};
// The left end of the velocity filter button, which stays outside the preset
// browser (the browser leaves 16 pixels of the editor free on each side).
constexpr TPlace kFilterByVelocityLeftEnd{3 + 10 + 1, 45 + 11 + 14};
// Top-left corners of the Band2 switch (24 x 24) and the Band1 Scale dial (48 x 48).
constexpr TPlace kBand2SwitchCorner{3 + 136 + 8, 45 + 49 + 9};
constexpr TPlace kBand1ScaleDialCorner{3 + 10 + 9, 45 + 49 + 187};
constexpr TPlace kBand2Switch{kBand2SwitchCorner.x + 12, kBand2SwitchCorner.y + 12};
constexpr TPlace kBand1ScaleDial{kBand1ScaleDialCorner.x + 24, kBand1ScaleDialCorner.y + 24};
constexpr TPlace kBand1RangeFromInput{3 + 10 + 8 + 22, 45 + 49 + 65 + 12};
// Places where only a band panel (band 1 and 5) or only the main panel shows.
constexpr TPlace kBandProbes[] = {{3 + 10 + 114, 45 + 49 + 20}, {3 + 10 + 114, 45 + 49 + 100},
                                  {3 + 514 + 60, 45 + 49 + 158}};
constexpr TPlace kMainProbes[] = {{500, 70}, {620, 80}, {642, 200}};

}  // namespace kandrel::test
