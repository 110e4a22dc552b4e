// A host closing the editor (effEditClose, and effClose after it) from its
// own timer while a modal part of the real editor runs its loop: the part
// ends, nothing runs on a destroyed window or module, nothing is left over,
// and a module that was not closed keeps working.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "common/ModalLoops.h"
#include "editor/Editor.h"
#include "editor/ModuleEditorLink.h"
#include "host/win32/HostFrame.h"
#include "plugin/VSTPluginBaseDM.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/RealEditorFactory.h"
#include "ui/win32/BackendCounters.h"
#include "ui/win32/ModuleResources.h"
#include "ui/win32/Win32Platform.h"
#include "vst2/EditorFactory.h"
#include "vst2/ModuleRegistry.h"

namespace kandrel::test {
namespace {

using namespace std::chrono_literals;

intptr_t HostCallback(vst2::AEffect*, int32_t Opcode, int32_t, intptr_t, void*, float) {
    return Opcode == vst2::audioMasterVersion ? 2400 : 0;
}

// The host: a thread timer that, once, sends effEditClose (and effClose after
// it when asked) through the plug-in's dispatcher, as a host's timer would
// inside the editor's modal loop. A watchdog ends any loop left running so a
// fault fails the test instead of hanging it.
struct THostTimer {
    static inline vst2::AEffect* Effect = nullptr;
    static inline bool AlsoClose = false;
    static inline int Fired = 0;
    static inline size_t DepthAtFire = 0;
    static inline bool WatchdogFired = false;

    static void CALLBACK Close(HWND, UINT, UINT_PTR Id, DWORD) {
        KillTimer(nullptr, Id);
        ++Fired;
        DepthAtFire = ModalDepth();
        Effect->dispatcher(Effect, vst2::effEditClose, 0, 0, nullptr, 0.0f);
        if (AlsoClose) Effect->dispatcher(Effect, vst2::effClose, 0, 0, nullptr, 0.0f);
    }
    static void CALLBACK Watchdog(HWND, UINT, UINT_PTR Id, DWORD) {
        KillTimer(nullptr, Id);
        WatchdogFired = true;
        EndMenu();
        EndModalLoops(1);
    }
};

struct TModalKind {
    const char* Name;
    std::function<void(editor::TfrmEditor&)> Open;
};

const TModalKind kModalKinds[] = {
    {"popup menu", [](editor::TfrmEditor& Form) { Form.ddmMenu.PopupFor(Form.btnMenu, {0, Form.btnMenu.Height()}); }},
    {"input dialog", [](editor::TfrmEditor& Form) { Form.SavePresetAs(); }},
    {"preset browser", [](editor::TfrmEditor& Form) { Form.ShowPresetBrowser(); }},
    // A question: ended unanswered it must not initialise the preset.
    {"message box", [](editor::TfrmEditor& Form) { Form.ddmMenu_InitClick(); }},
};

// CountGdi: the system's menus, dialogs and boxes keep objects they make on
// first use under wine, so only a second round shows what is left over.
void RunCase(const TModalKind& Kind, bool AlsoClose, bool CountGdi) {
    SCOPED_TRACE(std::string(Kind.Name) + (AlsoClose ? " + effClose" : ""));
    const int32_t gdiBefore = ProcessGdiObjects();
    const int32_t windowsBefore = ThreadWindows();
    const size_t modulesBefore = vst2::LiveModuleCount();
    {
        host::THostFrame frame(L"modal close");
        frame.SetClientSize(700, 400);
        frame.Show();
        vst2::AEffect* effect = vst2::CreateEffect(&HostCallback);
        ASSERT_NE(effect, nullptr);
        const float initial = effect->getParameter(effect, 0);
        const float changed = initial < 0.5f ? 0.9f : 0.1f;
        effect->setParameter(effect, 0, changed);
        gOpened = nullptr;
        ASSERT_EQ(effect->dispatcher(effect, vst2::effEditOpen, 0, 0, frame.Hwnd(), 0.0f), 1);
        ASSERT_NE(gOpened, nullptr);
        Pump(30ms);

        THostTimer::Effect = effect;
        THostTimer::AlsoClose = AlsoClose;
        THostTimer::Fired = 0;
        THostTimer::DepthAtFire = 0;
        THostTimer::WatchdogFired = false;
        const UINT_PTR close = SetTimer(nullptr, 0, 300, &THostTimer::Close);
        const UINT_PTR watchdog = SetTimer(nullptr, 0, 5000, &THostTimer::Watchdog);
        Kind.Open(*gOpened);  // returns once its loop has ended
        KillTimer(nullptr, close);
        KillTimer(nullptr, watchdog);

        EXPECT_EQ(THostTimer::Fired, 1) << "the host's timer ran inside the modal loop";
        EXPECT_GE(THostTimer::DepthAtFire, 1u) << "a modal loop was running when the host closed";
        EXPECT_FALSE(THostTimer::WatchdogFired) << "closing ended the loop, not the watchdog";
        EXPECT_EQ(ModalDepth(), 0u);

        // The host's loop runs on: the deferred destruction happens there.
        Pump(2s, [] { return ui::win32::BackendCounters().Windows == 0; });
        EXPECT_EQ(ui::win32::BackendCounters().Windows, 0) << "no editor or dialog window is left";
        EXPECT_EQ(frame.ChildCount(), 0) << "the editor left the host's window";

        if (AlsoClose) {
            Pump(100ms, [modulesBefore] { return vst2::LiveModuleCount() == modulesBefore; });
            EXPECT_EQ(vst2::LiveModuleCount(), modulesBefore) << "the module is gone once the loops returned";
        } else {
            EXPECT_EQ(effect->getParameter(effect, 0), changed) << "nothing was done unasked";
            effect->setParameter(effect, 0, initial);
            EXPECT_EQ(effect->getParameter(effect, 0), initial) << "the module keeps working";
            ASSERT_EQ(effect->dispatcher(effect, vst2::effEditOpen, 0, 0, frame.Hwnd(), 0.0f), 1)
                << "and opens its editor again";
            EXPECT_EQ(frame.ChildCount(), 1);
            effect->dispatcher(effect, vst2::effEditClose, 0, 0, nullptr, 0.0f);
            effect->dispatcher(effect, vst2::effClose, 0, 0, nullptr, 0.0f);
            EXPECT_EQ(vst2::LiveModuleCount(), modulesBefore);
        }
    }
    Pump(50ms);
    EXPECT_EQ(ThreadWindows(), windowsBefore) << "no window of this thread is left";
    if (CountGdi) {
        EXPECT_EQ(ProcessGdiObjects(), gdiBefore) << "no GDI object is left";
    }
}

TEST(EditorModalClose, EditCloseInsideEachModalPartEndsItAndTheModuleKeepsWorking) {
    const TRealEditorFactory factory;
    for (int round = 0; round < 2; ++round)
        for (const TModalKind& kind : kModalKinds) RunCase(kind, false, round == 1);
}

TEST(EditorModalClose, EditCloseAndCloseInsideEachModalPartEndItAndFreeEverythingAfterwards) {
    const TRealEditorFactory factory;
    for (int round = 0; round < 2; ++round)
        for (const TModalKind& kind : kModalKinds) RunCase(kind, true, round == 1);
}

}  // namespace
}  // namespace kandrel::test
