// The Linux editor's skins on the screen, through Kandrel.so in a host's
// window: each of the five skins read back from the screen (the main panel, a
// band panel, a dial and a switch off and on in that skin's colours and image
// strips, at the places and with the colours the Windows tests check), and a
// skin picked in the editor's menu, which is stored and shows at the next
// opening. The settings live in a private folder (XDG_CONFIG_HOME), so the
// user's own skin is never read or changed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/engine/SettingsScratch.h"
#include "tests/support/EditorSkinLook.h"
#include "tests/support/KandrelLibrary.h"
#include "tests/x11/X11TestHost.h"
#include "ui/cairo/DecodedImages.h"
#include "ui/cairo/EmbeddedResources.h"

namespace kandrel::test {
namespace {

using namespace std::chrono_literals;

// An image strip of the embedded resources, decoded here by cairo (not taken
// from the strips the editor shares).
class TStrip {
public:
    TStrip(const char* Name, int32_t Frames)
        : FSurface(ui::cairo::DecodePng(ui::cairo::EmbeddedResources().PngBytes(Name))) {
        cairo_surface_t* surface = FSurface.get();
        Pixels = {reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface)),
                  cairo_image_surface_get_width(surface), cairo_image_surface_get_stride(surface) / 4,
                  cairo_image_surface_get_height(surface) / Frames};
    }
    TStripPixels Pixels;

private:
    std::shared_ptr<cairo_surface_t> FSurface;
};

// Opens the editor of Plugin in Host's window and idles until it has painted.
void OpenAndPaint(TX11TestHost& Host, host::THostedPlugin& Plugin) {
    ASSERT_EQ(Plugin.Dispatch(vst2::effEditOpen, 0, 0, Host.ParentArgument()), 1);
    ASSERT_TRUE(Host.IdleUntilPainted(Plugin));
    Host.IdleFor(Plugin, 100ms, 20ms);
}

TEST(LinuxEditorSkins, EachSkinDrawsTheEditorInItsOwnColoursOnTheScreen) {
    TSettingsScratch settings;
    TX11TestHost host;
    const TStrip dial("Dial100_Center", 101), toggle("Switch", 2);
    for (const TSkin& skin : kSkins) {
        SCOPED_TRACE(skin.Style);
        settings.StoreStyle(std::to_string(skin.Index));
        host::THostedPlugin plugin(KandrelLibrary());  // reads the stored skin as it is made
        plugin.SetParameter(kBand1VelocityScale, 0.75f);  // +50 %: frame 75 of the centred dial
        OpenAndPaint(host, plugin);
        const TSkinColours colours = ColoursOf(skin.Style);
        const TX11TestHost::TPicture off = host.Picture();
        ASSERT_EQ(off.Width, kEditorWidth);
        ASSERT_EQ(off.Height, kEditorHeight);
        EXPECT_LE(PanelDistance(off, colours), kTolerance) << "main and band panels";
        EXPECT_LE(StripDistance(off, kBand1ScaleDialCorner, dial.Pixels, 75, colours), kTolerance)
            << "the Band1 Scale dial at +50 %";
        EXPECT_LE(StripDistance(off, kBand2SwitchCorner, toggle.Pixels, 0, colours), kTolerance)
            << "the Band2 switch off";

        plugin.SetParameter(kBand2Active, 1.0f);
        host.IdleFor(plugin, 100ms, 20ms);
        const TX11TestHost::TPicture on = host.Picture();
        EXPECT_LE(StripDistance(on, kBand2SwitchCorner, toggle.Pixels, 1, colours), kTolerance)
            << "the Band2 switch on";
        EXPECT_LE(PanelDistance(on, colours), kTolerance);
        plugin.Dispatch(vst2::effEditClose);
    }
}

TEST(LinuxEditorSkins, ASkinPickedInTheMenuIsStoredAndShowsWhenTheEditorOpensAgain) {
    TSettingsScratch settings;  // nothing stored: Carbon
    const TSkin& current = kSkins[0];
    const TSkin& chosen = kSkins[3];  // Luna
    TX11TestHost host;
    host::THostedPlugin plugin(KandrelLibrary());
    OpenAndPaint(host, plugin);
    EXPECT_LE(PanelDistance(host.Picture(), ColoursOf(current.Style)), kTolerance) << "Carbon at first";

    host.Click(kMenuButton.x, kMenuButton.y);
    ASSERT_TRUE(host.ChooseMenuItem(plugin, "Skin"));
    ASSERT_TRUE(host.ChooseMenuItem(plugin, chosen.MenuCaption));
    EXPECT_TRUE(host.IdleUntilMenusClosed(plugin));
    host.IdleFor(plugin, 100ms, 20ms);
    EXPECT_EQ(settings.StoredStyle(), std::to_string(chosen.Index)) << "the choice is stored";
    EXPECT_LE(PanelDistance(host.Picture(), ColoursOf(current.Style)), kTolerance)
        << "the open window keeps its look";

    plugin.Dispatch(vst2::effEditClose);
    OpenAndPaint(host, plugin);
    EXPECT_LE(PanelDistance(host.Picture(), ColoursOf(chosen.Style)), kTolerance)
        << "the chosen skin at the next opening";
    plugin.Dispatch(vst2::effEditClose);
}

}  // namespace
}  // namespace kandrel::test
