// The registry of running modal loops: which loop a window's closing must
// end, in which order, and when the deferred destruction may run.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/ModalLoops.h"

namespace kandrel::test {
namespace {

// Checks the modal-loop registry end to end. Three nested TModalLoop objects register in
// construction order, so ModalDepth counts them and ModalLevelOf gives a window's 1-based level,
// or 0 for a window that owns no loop. EndModalLoops(level) asks the loops from that level inward
// to end, innermost first, and asks each only once, so the owner's outer loop runs on.
// WhenModalDepthBelow queues an action that RunDueModalActions runs once, after enough loops have
// been destroyed; with no loop running, the action runs at once.
TEST(ModalLoops, EndsTheOwnersLoopAndThoseInsideItInnermostFirstAndDefersUntilItReturned) {
    std::vector<std::string> events;
    const int host = 1, editor = 2, browser = 3;
    std::optional<TModalLoop> outer, dialog, menu;
    outer.emplace(&host, [&] { events.push_back("end host"); });
    dialog.emplace(&editor, [&] { events.push_back("end dialog"); });
    menu.emplace(&browser, [&] { events.push_back("end menu"); });
    EXPECT_EQ(ModalDepth(), 3u);
    EXPECT_EQ(ModalLevelOf(&editor), 2u);
    EXPECT_EQ(ModalLevelOf(&browser), 3u);
    EXPECT_EQ(ModalLevelOf(nullptr), 0u);

    EndModalLoops(ModalLevelOf(&editor));
    EXPECT_EQ(events, (std::vector<std::string>{"end menu", "end dialog"})) << "the host's own loop runs on";
    EndModalLoops(2);
    EXPECT_EQ(events.size(), 2u) << "each loop is asked once";

    WhenModalDepthBelow(2, [&] { events.push_back("destroy editor"); });
    WhenModalDepthBelow(1, [&] { events.push_back("destroy module"); });
    menu.reset();
    RunDueModalActions();
    EXPECT_EQ(events.size(), 2u) << "the editor's dialog still runs";
    dialog.reset();
    RunDueModalActions();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2], "destroy editor");
    outer.reset();
    RunDueModalActions();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[3], "destroy module");
    RunDueModalActions();
    EXPECT_EQ(events.size(), 4u) << "an action runs once";

    WhenModalDepthBelow(1, [&] { events.push_back("at once"); });
    ASSERT_EQ(events.size(), 5u) << "no loop runs: nothing to wait for";
    EXPECT_EQ(ModalDepth(), 0u);
}

}  // namespace
}  // namespace kandrel::test
