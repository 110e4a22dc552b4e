// Keys a host forwards to the Linux editor (effEditKeyDown/Up) through
// Kandrel.so: with no edit box focused they stay the host's (answered 0), and
// the call hands over to the editor thread without waiting on the module's
// lock the editor thread itself takes (a lock held here would hang the call).
#include <gtest/gtest.h>

#include "tests/support/KandrelLibrary.h"
#include "tests/x11/X11TestHost.h"

namespace kandrel::test {
namespace {

TEST(LinuxEditorKeys, ForwardedKeysStayTheHostsWhileNoBoxHasTheFocus) {
    TX11TestHost host;
    host::THostedPlugin plugin(KandrelLibrary());
    EXPECT_EQ(plugin.Dispatch(vst2::effEditKeyDown, 'a', 0, nullptr, 0.0f), 0) << "no editor open";
    ASSERT_EQ(plugin.Dispatch(vst2::effEditOpen, 0, 0, host.ParentArgument()), 1);
    EXPECT_TRUE(host.IdleUntilPainted(plugin));
    const struct {
        int32_t Character;
        intptr_t Code;
        float Modifiers;
    } keys[] = {{'a', 0, 0.0f}, {0, 7 /*space*/, 0.0f}, {0, 4 /*return*/, 0.0f}, {'z', 0, 4.0f /*ctrl*/}};
    for (const auto& key : keys) {
        EXPECT_EQ(plugin.Dispatch(vst2::effEditKeyDown, key.Character, key.Code, nullptr, key.Modifiers), 0);
        EXPECT_EQ(plugin.Dispatch(vst2::effEditKeyUp, key.Character, key.Code, nullptr, key.Modifiers), 0);
    }
    plugin.Dispatch(vst2::effEditClose);
    EXPECT_EQ(plugin.Dispatch(vst2::effEditKeyDown, 'a', 0, nullptr, 0.0f), 0) << "after the close";
}

}  // namespace
}  // namespace kandrel::test
