// Where things are in the editor, for the tests that act on it as a user:
// parameter indexes as the host sees them, and the controls' places in the
// editor window (the main panel at (3, 45), the band panels 126 apart from
// left 10, top 49 inside it; each point the middle of its control unless it
// says otherwise).
#pragma once

#include "ui/win32/Win32Api.h"

#include <cstdint>

namespace kandrel::test {

constexpr int32_t kFilterType = 0;
constexpr int32_t kBand1RangeFrom = 2;
constexpr int32_t kBand1VelocityScale = 6;
constexpr int32_t kBand2Active = 8;
constexpr int32_t kBand3RangeFrom = 16;

constexpr int32_t kEditorWidth = 650;
constexpr int32_t kEditorHeight = 349;

constexpr POINT kMenuButton{6 + 13, 8 + 13};
constexpr POINT kPresetsButton{226 + 100, 8 + 13};
constexpr POINT kFilterByNote{3 + 201 + 91, 45 + 11 + 14};
// The left end of the velocity filter button, which stays outside the preset
// browser (the browser leaves 16 pixels of the editor free on each side).
constexpr POINT kFilterByVelocityLeftEnd{3 + 10 + 1, 45 + 11 + 14};
constexpr POINT kBand2Switch{3 + 136 + 8 + 12, 45 + 49 + 9 + 12};
constexpr POINT kBand1ScaleDial{3 + 10 + 9 + 24, 45 + 49 + 187 + 24};
constexpr POINT kBand1RangeFromInput{3 + 10 + 8 + 22, 45 + 49 + 65 + 12};

}  // namespace kandrel::test
