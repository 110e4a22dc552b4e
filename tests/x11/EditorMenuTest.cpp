// Popup menus of the Linux editor, drawn by the backend and driven with real
// input while the host keeps calling idle: a range box's value menu (its
// items, Learn enabled only under the note filter), Escape, choosing an item,
// and the host closing the editor while the menu is open.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <memory>

#include "tests/support/KandrelLibrary.h"
#include "tests/x11/X11TestHost.h"

namespace kandrel::test {
namespace {

using namespace std::chrono_literals;

constexpr int32_t kFilterType = 0;
constexpr int32_t kFilterByNoteX = 3 + 201 + 91;
constexpr int32_t kFilterByNoteY = 45 + 11 + 14;
constexpr int32_t kBand1RangeFromX = 3 + 10 + 8 + 22;
constexpr int32_t kBand1RangeFromY = 45 + 49 + 65 + 12;

class LinuxEditorMenu : public ::testing::Test {
protected:
    LinuxEditorMenu() : Plugin(std::make_unique<host::THostedPlugin>(KandrelLibrary())) {
        EXPECT_EQ(Plugin->Dispatch(vst2::effEditOpen, 0, 0, Host.ParentArgument()), 1);
        EXPECT_TRUE(Host.IdleUntilPainted(*Plugin));
    }
    ~LinuxEditorMenu() override {
        if (Plugin) Plugin->Dispatch(vst2::effEditClose);
    }

    // Right-clicks the range box and idles (each call timed) until its menu shows.
    std::vector<TX11TestHost::TMenuEntry> OpenRangeMenu() {
        Host.Click(kBand1RangeFromX, kBand1RangeFromY, Button3);
        for (int turn = 0; turn < 100; ++turn) {
            Longest = std::max(Longest, Host.IdleFor(*Plugin, 0ms, 20ms));
            std::vector<TX11TestHost::TMenuEntry> entries = Host.OpenMenu();
            if (!entries.empty()) return entries;
        }
        return {};
    }
    bool IdleUntilMenuClosed() {
        for (int turn = 0; turn < 100; ++turn) {
            Longest = std::max(Longest, Host.IdleFor(*Plugin, 0ms, 20ms));
            if (Host.OpenMenu().empty()) return true;
        }
        return false;
    }

    TX11TestHost Host;
    std::unique_ptr<host::THostedPlugin> Plugin;
    std::chrono::microseconds Longest{0};
};

TEST_F(LinuxEditorMenu, TheRangeBoxMenuOffersLearnOnlyUnderTheNoteFilter) {
    ASSERT_EQ(Plugin->GetParameter(kFilterType), 1.0f);
    std::vector<TX11TestHost::TMenuEntry> entries = OpenRangeMenu();
    ASSERT_EQ(entries.size(), 15u);
    EXPECT_EQ(entries[0].Caption, "Learn");
    EXPECT_FALSE(entries[0].Enabled) << "not under the velocity filter";
    EXPECT_EQ(entries[1].Caption, "-");
    Host.PressKey(XK_Escape);
    ASSERT_TRUE(IdleUntilMenuClosed());

    Host.Click(kFilterByNoteX, kFilterByNoteY);
    Host.IdleFor(*Plugin, 100ms);
    ASSERT_EQ(Plugin->GetParameter(kFilterType), 0.0f);
    entries = OpenRangeMenu();
    ASSERT_EQ(entries.size(), 15u);
    EXPECT_TRUE(entries[0].Enabled) << "under the note filter";
    Host.ClickScreen(entries[0].ScreenX, entries[0].ScreenY);
    EXPECT_TRUE(IdleUntilMenuClosed()) << "choosing an item closes the menu";
    EXPECT_LT(Longest, 20ms) << "every idle call returned within 20 ms while the menu was open";
}

TEST_F(LinuxEditorMenu, ClosingTheEditorInsideTheMenuEndsItAndDestroysTheWindow) {
    ASSERT_FALSE(OpenRangeMenu().empty());
    Plugin->Dispatch(vst2::effEditClose);
    EXPECT_TRUE(Host.Children().empty()) << "the window is gone when effEditClose returns";
    EXPECT_TRUE(Host.OpenMenu().empty()) << "the menu went with it";
    EXPECT_EQ(Host.HostErrors(), 0);
    EXPECT_LT(Longest, 20ms);
    // The editor opens again normally afterwards.
    ASSERT_EQ(Plugin->Dispatch(vst2::effEditOpen, 0, 0, Host.ParentArgument()), 1);
    EXPECT_EQ(Host.Children().size(), 1u);
}

TEST_F(LinuxEditorMenu, EffCloseInsideTheMenuEndsCleanly) {
    ASSERT_FALSE(OpenRangeMenu().empty());
    const int32_t before = Host.ClientCount();
    Plugin.reset();  // effClose
    EXPECT_TRUE(Host.OpenMenu().empty());
    EXPECT_EQ(Host.ClientCount(), before - 1) << "the editor's connection closed with it";
}

}  // namespace
}  // namespace kandrel::test
