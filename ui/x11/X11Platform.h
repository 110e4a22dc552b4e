// The platform (ui/Platform.h) of the Linux editor thread, installed by that
// thread for as long as it runs (TX11PlatformUse): on Linux no other thread
// of the plug-in builds windows, so the process-wide platform is the editor
// thread's. It also answers the editor thread's message boxes and mouse
// button queries (common/JovCommon.h, IThreadUserInterface); other threads
// keep the behaviour without a user interface.
//
// - Modal windows: X11ModalWindow.h.
// - The clipboard: the CLIPBOARD selection as UTF8_STRING. Setting it makes
//   a hidden window of ours its owner, which answers the requests of other
//   programs from the thread's event dispatch; reading it from another owner
//   turns the thread's loop until the answer arrives or kClipboardWaitMs have
//   passed (then empty), so a silent owner never blocks the editor. The text
//   stays available while the editor thread runs (the last editor closed, it
//   goes with our window, as is usual for X clients without a clipboard
//   manager).
// - The warning beep: the X keyboard control's bell volume (XKB's bell
//   percent), server-wide for the session as the system beep setting is on
//   Windows; off is 0, and switching it back on restores the volume that was
//   there when it went off (else the server's default).
// - Pause turns the thread's loop (events, timers and paints go on).
// - The pointer: XQueryPointer. Synthesised clicks: XTest's fake button
//   events, which the server treats as the user's. A click is replayed (the
//   preset browser's click outside it) only where X held the user's own
//   click back: over a window of ours (the editor, which ignored it while
//   the dialog ran); another program's window has had the click already.
//   It is sent once the user has let go of the button (at most
//   kClickWaitMs later), so the replay is a whole click of its own.
//
// Editor thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "common/JovCommon.h"
#include "ui/Platform.h"
#include "ui/x11/EditorThread.h"

namespace kandrel::ui::x11 {

class TX11Platform final : public IPlatform, public IEventTarget, public kandrel::IThreadUserInterface {
public:
    static constexpr uint32_t kClipboardWaitMs = 500;
    static constexpr uint32_t kClickWaitMs = 2000;

    // Throws std::runtime_error when its window cannot be made.
    explicit TX11Platform(TEditorThread& Thread);
    ~TX11Platform() override;
    TX11Platform(const TX11Platform&) = delete;
    TX11Platform& operator=(const TX11Platform&) = delete;

    // --- IPlatform
    std::unique_ptr<IModalWindow> CreateModalWindow(TForm& Form, TWindow* Owner) override;
    TWindowGeometry GeometryOf(const TWindow& Window) override;
    std::string ClipboardText() override;
    void SetClipboardText(const std::string& Text) override;
    TSize MeasureText(const std::string& Text, const TFont& Font) override;
    void Pause(uint32_t Milliseconds) override;
    bool WarningBeep() override;
    void SetWarningBeep(bool On) override;
    TPoint CursorPos() override;
    void SendMouseClick(TMouseButton Button) override;

    // --- IEventTarget (the clipboard's window)
    void HandleEvent(_XEvent& Event) override;
    void HandleTimer(uint32_t Id) override;
    void PaintPending() override {}
    std::recursive_mutex* ModuleLock() const override { return nullptr; }

    // --- IThreadUserInterface
    int32_t MessageBox(const void* Owner, const std::string& Text, const std::string& Title, TMsgDlgType Kind,
                       TMsgDlgButtons Buttons) noexcept override;
    bool ButtonDown(bool Left) noexcept override;

private:
    // Turns the loop until Done() or Milliseconds have passed.
    void Wait(uint32_t Milliseconds, const std::function<bool()>& Done);
    void AnswerRequest(const _XEvent& Event);
    // The click waiting to be sent, once its button is up.
    void SendPendingClick();
    bool PointerOverOurWindow();

    TEditorThread& FThread;
    unsigned long FWindow = 0;
    unsigned long FClipboard = 0;  // atoms
    unsigned long FUtf8 = 0;
    unsigned long FTargets = 0;
    unsigned long FProperty = 0;
    std::string FClipboardText;  // while our window owns the selection
    // The answer to a conversion asked for (Serial counts the askings).
    uint32_t FSerial = 0;
    uint32_t FTimerId = 0;
    bool FAnswered = false;
    std::string FAnswer;
    int FBellPercent = -1;
    unsigned int FPendingButton = 0;  // 0: none
    std::chrono::steady_clock::time_point FClickDeadline;  // the volume before the beep went off (-1: the default)
};

// Installs a TX11Platform for this object's lifetime (the editor thread's
// run), then puts the previous platform back.
class TX11PlatformUse {
public:
    explicit TX11PlatformUse(TEditorThread& Thread);
    ~TX11PlatformUse();
    TX11PlatformUse(const TX11PlatformUse&) = delete;
    TX11PlatformUse& operator=(const TX11PlatformUse&) = delete;

private:
    TX11Platform FPlatform;
    IPlatform* FPrevious;
    kandrel::IThreadUserInterface* FPreviousUi;
};

}  // namespace kandrel::ui::x11
