/*
 * Works out the colours the editor should show. Tile greys come from a 16 by 16 level table, and
 * panel colours come from a named built-in style. Blend and Over mix a colour onto a background
 * with rounding, and ColorDistance scores a result by its worst channel.
 */
#include "tests/support/EditorSkinLook.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "tests/support/EditorTileLevels.h"
#include "ui/StyleSchemes.h"

namespace kandrel::test {

ui::TColor TileColor(int32_t X, int32_t Y) {
    // The table repeats every 16 pixels in both directions.
    const uint8_t level = kEditorTileLevels[static_cast<size_t>(Y % 16)][static_cast<size_t>(X % 16)];
    return ui::RGB(level, level, level);
}

ui::TColor CarbonPanelColor() { return ColoursOf("Carbon").Panel; }

ui::TColor Blend(ui::TColor Under, ui::TColor Over, uint8_t Alpha) {
    const auto mix = [Alpha](uint8_t U, uint8_t O) {
        // Adding 127 before dividing rounds to nearest; e.g. Under 0, Over 255, Alpha 225 gives
        // (57375 + 127) / 255 = 225.
        return static_cast<uint8_t>((O * Alpha + U * (255 - Alpha) + 127) / 255);
    };
    return ui::RGB(mix(ui::RedOf(Under), ui::RedOf(Over)), mix(ui::GreenOf(Under), ui::GreenOf(Over)),
                   mix(ui::BlueOf(Under), ui::BlueOf(Over)));
}

int32_t ColorDistance(ui::TColor A, ui::TColor B) {
    return std::max({std::abs(ui::RedOf(A) - ui::RedOf(B)), std::abs(ui::GreenOf(A) - ui::GreenOf(B)),
                     std::abs(ui::BlueOf(A) - ui::BlueOf(B))});
}

TSkinColours ColoursOf(const std::string& Style) {
    for (const ui::TStyleScheme& scheme : ui::BuiltInStyles())
        if (scheme.Name == Style) {
            const auto colour = [&scheme](ui::TStyleColor C) { return scheme.Colors[static_cast<size_t>(C)]; };
            // "Light" takes its generic background for the band panels.
            return {colour(ui::TStyleColor::scPanel), colour(Style == "Light" ? ui::TStyleColor::scGenericBackground
                                                                              : ui::TStyleColor::scCategoryPanelGroup)};
        }
    // Fails the test but still returns zero colours so the caller can go on.
    ADD_FAILURE() << "no style " << Style;
    return {};
}

ui::TColor Over(ui::TColor Under, uint32_t Source) {
    // Source is premultiplied, so its channels are added unscaled and only Under is weighted by
    // the remaining transparency.
    const uint32_t transparency = 255 - (Source >> 24);
    const auto channel = [transparency](uint8_t U, uint32_t S) {
        // Clamped at 255; e.g. Source alpha 128 and red 128 over red 200 gives 128 + (25400 + 127)
        // / 255 = 228.
        return static_cast<uint8_t>(std::min<uint32_t>(255, S + (U * transparency + 127) / 255));
    };
    return ui::RGB(channel(ui::RedOf(Under), (Source >> 16) & 0xFF), channel(ui::GreenOf(Under), (Source >> 8) & 0xFF),
                   channel(ui::BlueOf(Under), Source & 0xFF));
}

}  // namespace kandrel::test
