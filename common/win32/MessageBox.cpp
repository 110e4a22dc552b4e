// The message box on Windows: the system's own box, moved onto the window
// that asks before it shows, and kept from ending a question unanswered.
// User-interface thread only.
#include <windows.h>

#include <string>
#include <string_view>

#include "common/JovCommon.h"
#include "common/ModalLoops.h"
#include "common/win32/WideText.h"

namespace kandrel {

namespace {

UINT BoxStyle(TMsgDlgType Kind, TMsgDlgButtons Buttons) {
    // The first button (OK, or Yes) is the default.
    UINT style = (Buttons == mbYesNo ? MB_YESNO : MB_OK) | MB_DEFBUTTON1 | MB_TASKMODAL;
    switch (Kind) {
        case TMsgDlgType::Warning: style |= MB_ICONWARNING; break;
        case TMsgDlgType::Error: style |= MB_ICONERROR; break;
        case TMsgDlgType::Information: style |= MB_ICONINFORMATION; break;
        case TMsgDlgType::Confirmation: style |= MB_ICONQUESTION; break;
        case TMsgDlgType::Custom: break;
    }
    return style;
}

// What the box is centred on: the screen position of a client-area origin and an outer size.
struct TCentreFrame {
    int32_t ClientLeft = 0;
    int32_t ClientTop = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};

bool FrameOf(HWND Window, TCentreFrame& Frame) {
    RECT outer{};
    POINT origin{0, 0};
    if (!GetWindowRect(Window, &outer) || !ClientToScreen(Window, &origin)) return false;
    Frame = {origin.x, origin.y, outer.right - outer.left, outer.bottom - outer.top};
    return true;
}

// The primary screen without the task bar; its origin stands for a client origin.
TCentreFrame WorkArea() {
    RECT area{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0))
        area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return {area.left, area.top, area.right - area.left, area.bottom - area.top};
}

// Without an owner the box goes over the window the user is working in, as
// long as it is one of ours: the thread's active window, else the foreground
// window when this process owns it.
HWND ActiveWindowOfProcess() {
    HWND active = GetActiveWindow();
    if (active == nullptr) {
        HWND foreground = GetForegroundWindow();
        DWORD process = 0;
        if (foreground != nullptr && GetWindowThreadProcessId(foreground, &process) != 0 &&
            process == GetCurrentProcessId())
            active = foreground;
    }
    if (active != nullptr && (!IsWindowVisible(active) || IsIconic(active))) return nullptr;
    return active;
}

// What the hook needs to know about the box this thread is about to show.
struct TBoxSetup {
    TCentreFrame Frame;
    bool Question = false;
    int DefaultButton = IDOK;
    HWND Box = nullptr;  // set once the box has been found
    bool EndAsked = false;  // ended before it was found: ends as soon as it is
};

// Ends the box unanswered: a question as No, any other box as OK.
void EndBox(const TBoxSetup& Setup) { EndDialog(Setup.Box, Setup.Question ? IDNO : IDOK); }

// The box being shown on this thread; a box shown while another is open
// (from a timer, say) stacks its own setup over the outer one.
thread_local TBoxSetup* tSetup = nullptr;

constexpr wchar_t kBoxProcProperty[] = L"Kandrel.MessageBox.Proc";

// A question's box answers only through its Yes and No buttons: Escape,
// Alt+F4 and WM_CLOSE arrive as IDCANCEL or SC_CLOSE, which it swallows.
// Anything that still ends the box some other way counts as No.
LRESULT CALLBACK QuestionBoxProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
    const auto previous = reinterpret_cast<WNDPROC>(GetPropW(Window, kBoxProcProperty));
    if (previous == nullptr) return DefWindowProcW(Window, Message, WParam, LParam);
    switch (Message) {
        case WM_COMMAND:
            if (LOWORD(WParam) == IDCANCEL) return 0;
            break;
        case WM_CLOSE: return 0;
        case WM_SYSCOMMAND:
            if ((WParam & 0xFFF0) == SC_CLOSE) return 0;
            break;
        case WM_NCDESTROY:
            SetWindowLongPtrW(Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
            RemovePropW(Window, kBoxProcProperty);
            break;
        default: break;
    }
    return CallWindowProcW(previous, Window, Message, WParam, LParam);
}

// Takes the close box (and with it the system menu) away; the frame is
// redrawn when the box is moved into place.
void KeepOpenUntilAnswered(HWND Box) {
    SetWindowLongPtrW(Box, GWL_STYLE, GetWindowLongPtrW(Box, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_SYSMENU));
    const LONG_PTR previous = GetWindowLongPtrW(Box, GWLP_WNDPROC);
    if (previous == 0 || !SetPropW(Box, kBoxProcProperty, reinterpret_cast<HANDLE>(previous))) return;
    SetWindowLongPtrW(Box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&QuestionBoxProc));
}

bool IsDialogBox(HWND Window) {
    wchar_t name[16] = {};
    return GetClassNameW(Window, name, 16) > 0 && std::wstring_view(name) == L"#32770";
}

// Right after the box has set itself up (text, size, its own placement) and
// before it shows: the moment to move it. Activation comes too early for this
// under wine, where a box without owner can be activated before it has sized
// itself, and its own placement would then win.
LRESULT CALLBACK OnMessageHandled(int Code, WPARAM WParam, LPARAM LParam) {
    TBoxSetup* setup = tSetup;
    const auto* message = reinterpret_cast<const CWPRETSTRUCT*>(LParam);
    if (Code == HC_ACTION && message->message == WM_INITDIALOG && setup != nullptr && setup->Box == nullptr &&
        IsDialogBox(message->hwnd)) {
        const HWND box = message->hwnd;
        setup->Box = box;
        if (setup->Question) KeepOpenUntilAnswered(box);
        RECT outer{};
        if (GetWindowRect(box, &outer)) {
            const TWindowPlace place = CentredOn(setup->Frame.ClientLeft, setup->Frame.ClientTop, setup->Frame.Width,
                                                 setup->Frame.Height, outer.right - outer.left,
                                                 outer.bottom - outer.top);
            SetWindowPos(box, nullptr, place.Left, place.Top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
        }
        // Return chooses the first button even when the focus has left it.
        SendMessageW(box, DM_SETDEFID, static_cast<WPARAM>(setup->DefaultButton), 0);
        if (setup->EndAsked) EndBox(*setup);
    }
    return CallNextHookEx(nullptr, Code, WParam, LParam);
}

// Watches this thread's windows for as long as one box is shown.
class TBoxHook {
public:
    explicit TBoxHook(TBoxSetup& Setup)
        : FOuter(tSetup),
          FHook(SetWindowsHookExW(WH_CALLWNDPROCRET, &OnMessageHandled, nullptr, GetCurrentThreadId())) {
        tSetup = &Setup;
    }
    ~TBoxHook() {
        if (FHook != nullptr) UnhookWindowsHookEx(FHook);
        tSetup = FOuter;
    }
    TBoxHook(const TBoxHook&) = delete;
    TBoxHook& operator=(const TBoxHook&) = delete;

private:
    TBoxSetup* FOuter;
    HHOOK FHook;
};

}  // namespace

int32_t ShowMessageBox(const void* Owner, const std::string& Text, const std::string& Title, TMsgDlgType Kind,
                       TMsgDlgButtons Buttons) {
    // Callers run inside the host's calls, where no exception may escape; a box
    // that cannot be shown answers as if declined, so nothing is done unasked.
    int closed = 0;
    try {
        HWND owner = static_cast<HWND>(const_cast<void*>(Owner));
        if (owner != nullptr && !IsWindow(owner)) owner = nullptr;
        TBoxSetup setup;
        setup.Question = Buttons == mbYesNo;
        setup.DefaultButton = setup.Question ? IDYES : IDOK;
        HWND over = owner != nullptr ? owner : ActiveWindowOfProcess();
        if (over == nullptr || !FrameOf(over, setup.Frame)) setup.Frame = WorkArea();
        const std::wstring text = win32::Widen(Text);
        const std::wstring caption = win32::Widen(MessageBoxCaption(Title));
        TBoxHook hook(setup);
        // Whoever closes the owner while the box is open ends it unanswered.
        const TModalLoop loop(Owner, [&setup] {
            if (setup.Box != nullptr)
                EndBox(setup);
            else
                setup.EndAsked = true;
        });
        closed = MessageBoxW(owner, text.c_str(), caption.c_str(), BoxStyle(Kind, Buttons));
    } catch (...) {
    }
    return MessageBoxAnswer(Buttons, closed);
}

}  // namespace kandrel
