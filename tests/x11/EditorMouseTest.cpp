// The Linux editor as a musician uses it: Kandrel.so's editor open in a host's
// window, the pointer and buttons driven through XTest (the server's own input
// path), what changed read back through the host interface and the screen.
// The controls' places are those of the Windows tests (tests/gui/EditorPlaces.h).
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include "tests/support/KandrelLibrary.h"
#include "tests/x11/X11TestHost.h"

namespace kandrel::test {
namespace {

using namespace std::chrono_literals;

constexpr int32_t kFilterType = 0;
constexpr int32_t kBand1VelocityScale = 6;
constexpr int32_t kBand2Active = 8;

struct TPlace {
    int32_t X;
    int32_t Y;
};
constexpr TPlace kFilterByNote{3 + 201 + 91, 45 + 11 + 14};
constexpr TPlace kBand2Switch{3 + 136 + 8 + 12, 45 + 49 + 9 + 12};
constexpr TPlace kBand1ScaleDial{3 + 10 + 9 + 24, 45 + 49 + 187 + 24};

class LinuxEditorMouse : public ::testing::Test {
protected:
    LinuxEditorMouse() : Plugin(KandrelLibrary()) {
        EXPECT_EQ(Plugin.Dispatch(vst2::effEditOpen, 0, 0, Host.ParentArgument()), 1);
        EXPECT_TRUE(Host.IdleUntilPainted(Plugin));
    }
    ~LinuxEditorMouse() override { Plugin.Dispatch(vst2::effEditClose); }

    // Lets the editor thread handle the input while the host idles.
    void Settle() { Host.IdleFor(Plugin, 80ms, 20ms); }
    void Click(TPlace P) {
        Host.Click(P.X, P.Y);
        Settle();
    }
    // The pixels of the 48 x 48 square around P.
    std::vector<uint32_t> Square(TPlace P) {
        std::vector<uint32_t> pixels;
        for (int32_t y = P.Y - 24; y < P.Y + 24; y += 3)
            for (int32_t x = P.X - 24; x < P.X + 24; x += 3) pixels.push_back(Host.Pixel(x, y));
        return pixels;
    }

    TX11TestHost Host;
    host::THostedPlugin Plugin;
};

TEST_F(LinuxEditorMouse, ClicksDragsAndTheWheelChangeTheParameters) {
    EXPECT_EQ(Plugin.GetParameter(kBand2Active), 0.0f);
    Click(kBand2Switch);
    EXPECT_EQ(Plugin.GetParameter(kBand2Active), 1.0f) << "the Band2 switch turns the band on";

    EXPECT_EQ(Plugin.GetParameter(kFilterType), 1.0f);
    Click(kFilterByNote);
    EXPECT_EQ(Plugin.GetParameter(kFilterType), 0.0f) << "the note filter button";

    const float before = Plugin.GetParameter(kBand1VelocityScale);
    Host.MoveTo(kBand1ScaleDial.X, kBand1ScaleDial.Y);
    Host.Press(Button1);
    Settle();
    Host.MoveTo(kBand1ScaleDial.X, kBand1ScaleDial.Y - 30);
    Settle();
    Host.MoveTo(kBand1ScaleDial.X, kBand1ScaleDial.Y - 60);
    Host.Release(Button1);
    Settle();
    const float dragged = Plugin.GetParameter(kBand1VelocityScale);
    EXPECT_GT(dragged, before) << "dragging the Scale dial up raises it";

    Host.MoveTo(kBand1ScaleDial.X + 200, kBand1ScaleDial.Y);  // away, then back: no click
    Settle();
    Host.Click(kBand1ScaleDial.X, kBand1ScaleDial.Y, Button5);
    Settle();
    EXPECT_LT(Plugin.GetParameter(kBand1VelocityScale), dragged) << "the wheel turned down lowers the dial";

    // What the editor changed reached the host as automation, from the host's own thread.
    bool heard = false;
    for (const host::TAutomation& automation : Plugin.TakeAutomation())
        heard = heard || automation.Index == kBand1VelocityScale;
    EXPECT_TRUE(heard);
}

TEST_F(LinuxEditorMouse, CtrlAndARightClickResetADialToItsDefault) {
    const float initial = Plugin.GetParameter(kBand1VelocityScale);
    Plugin.SetParameter(kBand1VelocityScale, 0.9f);
    Settle();
    Host.MoveTo(kBand1ScaleDial.X, kBand1ScaleDial.Y);
    Host.Click(kBand1ScaleDial.X, kBand1ScaleDial.Y, Button3);
    Settle();
    EXPECT_EQ(Plugin.GetParameter(kBand1VelocityScale), 0.9f) << "a right click alone keeps the value";
    Host.KeyDown(XK_Control_L);
    Host.Click(kBand1ScaleDial.X, kBand1ScaleDial.Y, Button3);
    Host.KeyUp(XK_Control_L);
    Settle();
    EXPECT_EQ(Plugin.GetParameter(kBand1VelocityScale), initial) << "Ctrl and a right click reset the dial";
}

TEST_F(LinuxEditorMouse, HostAutomationRedrawsTheDialAtTheNextIdle) {
    const std::vector<uint32_t> before = Square(kBand1ScaleDial);
    Plugin.SetParameter(kBand1VelocityScale, Plugin.GetParameter(kBand1VelocityScale) > 0.5f ? 0.0f : 1.0f);
    Settle();
    EXPECT_NE(Square(kBand1ScaleDial), before);
}

}  // namespace
}  // namespace kandrel::test
