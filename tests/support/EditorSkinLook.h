// How the editor must look in each skin, for the pixel tests of both
// backends (the Win32 window under wine, the cairo picture on Linux): the
// background tile's colours, colour arithmetic, the five skins and the
// colours their panels take, and the distance between a picture and what a
// place should show. Pictures are anything with At(X, Y) answering 0x00RRGGBB.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "tests/gui/EditorPlaces.h"
#include "ui/StyleColors.h"

namespace kandrel::test {

// The tile's colour at window pixel (X, Y), with the tile repeated from the
// window's top-left corner.
ui::TColor TileColor(int32_t X, int32_t Y);
// The colour the editor's panel takes under the "Carbon" skin, the one a
// user who never chose a skin gets.
ui::TColor CarbonPanelColor();
// Over drawn at opacity Alpha onto Under.
ui::TColor Blend(ui::TColor Under, ui::TColor Over, uint8_t Alpha);
// The largest difference of the three channels.
int32_t ColorDistance(ui::TColor A, ui::TColor B);

// Largest channel difference allowed between a pixel and the colour worked out for it.
inline constexpr int32_t kTolerance = 3;

struct TSkin {
    int32_t Index;            // the stored setting
    const char* Style;        // the style's name
    const char* MenuCaption;  // its item in the editor's Skin menu
};
inline constexpr TSkin kSkins[] = {{0, "Carbon", "Carbon"},
                                   {1, "Amakrits", "Dark"},
                                   {2, "Light", "Light"},
                                   {3, "Luna", "Luna"},
                                   {4, "Smokey Quartz Kamri", "Smokey"}};

// What a skin's panels look like on the window: the main panel's colour at
// opacity 225 over the tile, a band panel's group colour at opacity 50 over that.
struct TSkinColours {
    ui::TColor Panel = 0;
    ui::TColor Group = 0;
    ui::TColor MainAt(int32_t X, int32_t Y) const { return Blend(TileColor(X, Y), Panel, 225); }
    ui::TColor BandAt(int32_t X, int32_t Y) const { return Blend(MainAt(X, Y), Group, 50); }
};
TSkinColours ColoursOf(const std::string& Style);

// The largest difference between a picture and the skin's colours at the panel probes.
template <class TPicture>
int32_t PanelDistance(const TPicture& Shot, const TSkinColours& Skin) {
    int32_t worst = 0;
    for (const TPlace& p : kBandProbes) worst = std::max(worst, ColorDistance(Shot.At(p.x, p.y), Skin.BandAt(p.x, p.y)));
    for (const TPlace& p : kMainProbes) worst = std::max(worst, ColorDistance(Shot.At(p.x, p.y), Skin.MainAt(p.x, p.y)));
    return worst;
}

// An image strip's frames as premultiplied 0xAARRGGBB pixels (the layout of
// both backends' decoded images), rows of Width pixels.
struct TStripPixels {
    const uint32_t* Data = nullptr;
    int32_t Width = 0;
    int32_t Stride = 0;  // in pixels
    int32_t FrameHeight = 0;
    uint32_t At(int32_t Frame, int32_t X, int32_t Y) const {
        return Data[static_cast<size_t>(Frame * FrameHeight + Y) * static_cast<size_t>(Stride) + static_cast<size_t>(X)];
    }
};
// A premultiplied pixel drawn over Under.
ui::TColor Over(ui::TColor Under, uint32_t Source);

// The largest difference between the picture's square at window point At
// and frame Frame of Strip drawn over the band panel of Skin.
template <class TPicture>
int32_t StripDistance(const TPicture& Shot, TPlace At, const TStripPixels& Strip, int32_t Frame,
                      const TSkinColours& Skin) {
    int32_t worst = 0;
    for (int32_t y = 0; y < Strip.FrameHeight; ++y)
        for (int32_t x = 0; x < Strip.Width; ++x) {
            const int32_t wx = static_cast<int32_t>(At.x) + x, wy = static_cast<int32_t>(At.y) + y;
            worst = std::max(worst, ColorDistance(Shot.At(wx, wy), Over(Skin.BandAt(wx, wy), Strip.At(Frame, x, y))));
        }
    return worst;
}

}  // namespace kandrel::test
