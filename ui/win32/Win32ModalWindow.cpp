#include "ui/win32/Win32ModalWindow.h"

#include "common/ModalLoops.h"
#include "common/win32/WideText.h"
#include "ui/win32/Win32NativeControls.h"

namespace kandrel::ui::win32 {

namespace {

constexpr int32_t kCancel = 2;

// Owner's own native window (the one a closing host takes away), or null.
const void* HandleOf(const TWindow* Owner) {
    return Owner != nullptr && Owner->Backend() != nullptr ? Owner->Backend()->NativeHandle() : nullptr;
}

// The top-level window holding Owner's window: the modal window's owner.
HWND TopLevelOf(const TWindow* Owner) {
    if (Owner == nullptr || Owner->Backend() == nullptr) return nullptr;
    auto* handle = static_cast<HWND>(Owner->Backend()->NativeHandle());
    return handle != nullptr ? GetAncestor(handle, GA_ROOT) : nullptr;
}

// Disables a window for its lifetime, when it was enabled.
class TDisabledWindow {
public:
    explicit TDisabledWindow(HWND Window) : FWindow(Window != nullptr && IsWindowEnabled(Window) ? Window : nullptr) {
        if (FWindow != nullptr) EnableWindow(FWindow, FALSE);
    }
    ~TDisabledWindow() { Restore(); }
    TDisabledWindow(const TDisabledWindow&) = delete;
    TDisabledWindow& operator=(const TDisabledWindow&) = delete;

    void Restore() {
        if (FWindow != nullptr && IsWindow(FWindow)) EnableWindow(FWindow, TRUE);
        FWindow = nullptr;
    }

private:
    HWND FWindow;
};

// A frameless form's window: a bare popup whose outer size is the form's
// client size.
void RemoveFrame(HWND Hwnd, TSize ClientSize) {
    SetWindowLongPtrW(Hwnd, GWL_STYLE, static_cast<LONG_PTR>(WS_POPUP | WS_CLIPCHILDREN));
    SetWindowPos(Hwnd, nullptr, 0, 0, ClientSize.Width, ClientSize.Height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}  // namespace

TWindowGeometry GeometryOfHandle(HWND Hwnd) {
    POINT origin{0, 0};
    ClientToScreen(Hwnd, &origin);
    RECT outer{};
    GetWindowRect(Hwnd, &outer);
    return {{origin.x, origin.y}, {outer.right - outer.left, outer.bottom - outer.top}};
}

TWin32ModalWindow::TWin32ModalWindow(TForm& Form, TWindow* Owner)
    : FForm(Form), FOwner(TopLevelOf(Owner)), FOwnerWindow(HandleOf(Owner)) {
    const TTopLevelFrame frame{FOwner, kandrel::win32::Widen(Form.Caption())};
    FBackend = std::make_unique<TWin32WindowBackend>(Form, frame);
    FBackend->SetCloseHandler([this] { FForm.ModalResult = kCancel; });
    if (Form.Frameless) RemoveFrame(FBackend->Hwnd(), {Form.Width(), Form.Height()});
}

TWin32ModalWindow::~TWin32ModalWindow() = default;

void TWin32ModalWindow::MoveTo(TPoint ScreenPoint) {
    SetWindowPos(FBackend->Hwnd(), nullptr, ScreenPoint.X, ScreenPoint.Y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int32_t TWin32ModalWindow::RunModal() {
    HWND hwnd = FBackend->Hwnd();
    // Whoever closes the owner while the loop runs ends it as a Cancel.
    const kandrel::TModalLoop loop(FOwnerWindow, [this] { FForm.ModalResult = kCancel; });
    ShowWindow(hwnd, SW_SHOW);
    TDisabledWindow owner(FOwner);
    while (FForm.ModalResult == mrNone && !FBackend->WindowGone()) {
        MSG msg;
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Messages sent from elsewhere were handled inside PeekMessage and
            // may have ended the dialog: look again before waiting.
            if (FForm.ModalResult != mrNone || FBackend->WindowGone()) break;
            MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            continue;
        }
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop outside
            break;
        }
        if (DialogKey(msg) || IsDialogMessageW(hwnd, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // Enabled before the window hides, so that the system activates the owner again.
    owner.Restore();
    if (!FBackend->WindowGone()) ShowWindow(hwnd, SW_HIDE);
    if (FForm.ModalResult == mrNone) FForm.ModalResult = kCancel;
    return FForm.ModalResult;
}

bool TWin32ModalWindow::DialogKey(const MSG& Msg) {
    if (Msg.message != WM_KEYDOWN || (Msg.wParam != VK_RETURN && Msg.wParam != VK_ESCAPE)) return false;
    HWND hwnd = FBackend->Hwnd();
    if (Msg.hwnd != hwnd && !IsChild(hwnd, Msg.hwnd)) return false;
    const LRESULT code = SendMessageW(Msg.hwnd, WM_GETDLGCODE, Msg.wParam, reinterpret_cast<LPARAM>(&Msg));
    if ((code & DLGC_WANTMESSAGE) != 0) return false;  // the control's own key
    if (Msg.wParam == VK_RETURN && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0) {
        SendMessageW(Msg.hwnd, BM_CLICK, 0, 0);  // the focused button
        return true;
    }
    try {
        if (FForm.DialogKey(static_cast<uint16_t>(Msg.wParam))) return true;
    } catch (...) {
        ReportToWindow(FForm);
        return true;
    }
    // No button took the key: the control gets it as any other key.
    TranslateMessage(&Msg);
    DispatchMessageW(&Msg);
    return true;
}

}  // namespace kandrel::ui::win32
