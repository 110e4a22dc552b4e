// The Linux editor in each of the five skins, painted off-screen with the
// cairo canvas as Kandrel.so paints it: a module reads its stored skin as it
// is made, and the picture shows the main panel, a band panel, a dial and a
// switch off and on in that skin's colours, checked at the same places and
// against the same colours as the Windows editor.
#include <gtest/gtest.h>

#include <string>

#include "editor/EditorPicture.h"
#include "editor/UiStyleManager.h"
#include "plugin/StyleManager.h"
#include "tests/engine/PluginFixture.h"
#include "tests/engine/SettingsScratch.h"
#include "tests/support/EditorSkinLook.h"
#include "ui/PngImage.h"
#include "ui/cairo/CairoImage.h"
#include "ui/cairo/EmbeddedResources.h"

namespace kandrel::test {
namespace {

// A picture answering 0x00RRGGBB pixels.
struct TShot {
    cairo_surface_t* Surface;
    uint32_t At(int32_t X, int32_t Y) const { return ui::cairo::PixelAt(Surface, X, Y); }
};

// An image strip of the embedded resources, decoded as the canvas draws it.
class TStrip {
public:
    TStrip(const char* Name, int32_t Frames) : FImage(ui::TPngImage::FromResource(ui::cairo::EmbeddedResources(), Name)) {
        cairo_surface_t* surface = ui::cairo::SurfaceOf(*FImage);
        Pixels = {reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface)),
                  cairo_image_surface_get_width(surface), cairo_image_surface_get_stride(surface) / 4,
                  cairo_image_surface_get_height(surface) / Frames};
    }
    TStripPixels Pixels;

private:
    std::shared_ptr<ui::TPngImage> FImage;
};

// The widget layer's style manager installed as the plug-in file installs it.
class TInstalledStyles {
public:
    TInstalledStyles() : FPrevious(SetStyleManager(&FStyles)) {}
    ~TInstalledStyles() { SetStyleManager(FPrevious); }

private:
    editor::TUiStyleManager FStyles;
    IStyleManager* FPrevious;
};

TEST(EditorPictureSkins, EachSkinDrawsTheEditorInItsOwnColours) {
    TSettingsScratch settings;
    TInstalledStyles styles;
    const TStrip dial("Dial100_Center", 101), toggle("Switch", 2);
    for (const TSkin& skin : kSkins) {
        SCOPED_TRACE(skin.Style);
        settings.StoreStyle(std::to_string(skin.Index));
        TPluginFixture host;  // reads the stored skin as it is made
        host.Plugin().HostSetParameter(kBand1VelocityScale, 0.75f);  // +50 %: frame 75 of the centred dial
        const TSkinColours colours = ColoursOf(skin.Style);

        const ui::cairo::TSurfacePtr off = editor::PaintEditorOffscreen(host.Plugin());
        ASSERT_EQ(cairo_image_surface_get_width(off.get()), kEditorWidth);
        ASSERT_EQ(cairo_image_surface_get_height(off.get()), kEditorHeight);
        const TShot shot{off.get()};
        EXPECT_LE(PanelDistance(shot, colours), kTolerance) << "main and band panels";
        EXPECT_LE(StripDistance(shot, kBand1ScaleDialCorner, dial.Pixels, 75, colours), kTolerance)
            << "the Band1 Scale dial at +50 %";
        EXPECT_LE(StripDistance(shot, kBand2SwitchCorner, toggle.Pixels, 0, colours), kTolerance)
            << "the Band2 switch off";

        host.Plugin().HostSetParameter(kBand2Active, 1.0f);
        const ui::cairo::TSurfacePtr on = editor::PaintEditorOffscreen(host.Plugin());
        EXPECT_LE(StripDistance(TShot{on.get()}, kBand2SwitchCorner, toggle.Pixels, 1, colours), kTolerance)
            << "the Band2 switch on";
        EXPECT_LE(PanelDistance(TShot{on.get()}, colours), kTolerance);
    }
}

TEST(EditorPictureSkins, TheMarginShowsTheTileAndTheFilterButtonsTheirCaptions) {
    TSettingsScratch settings;
    TInstalledStyles styles;
    TPluginFixture host;
    const ui::cairo::TSurfacePtr picture = editor::PaintEditorOffscreen(host.Plugin());
    const TShot shot{picture.get()};
    // The 3-pixel margin left of the main panel is the bare tile.
    for (int32_t y = 45; y < 300; ++y)
        for (int32_t x = 0; x < 3; ++x) ASSERT_EQ(shot.At(x, y), TileColor(x, y)) << x << ", " << y;
    // Caption text shows inside the velocity filter button (10..192 x 11..39 in the main panel).
    int32_t differing = 0;
    const ui::TColor first = shot.At(3 + 10 + 3, 45 + 11 + 3);
    for (int32_t y = 45 + 11 + 4; y < 45 + 11 + 24; ++y)
        for (int32_t x = 3 + 10 + 20; x < 3 + 10 + 160; ++x)
            if (ColorDistance(shot.At(x, y), first) > 40) ++differing;
    EXPECT_GT(differing, 100) << "the caption's letters";
}

}  // namespace
}  // namespace kandrel::test
