/*
 * Creates and runs the native window of one TWindow, either as a child of a host window or as a
 * top-level dialog. The shared window class is registered with the first backend and unregistered
 * with the last, under a lock. The window procedure finds the backend through the window's user
 * data, set from the creation parameter. It passes each message first to the native child
 * controls, then turns it into the TWindow's events; painting goes through the back buffer. Close
 * detaches from the TWindow, drops the controls and destroys the window, skipping DestroyWindow
 * when the system already destroyed it.
 */
#include "ui/win32/Win32WindowBackend.h"

#include <mutex>
#include <stdexcept>

#include "ui/Menu.h"
#include "ui/win32/BackendCounters.h"
#include "ui/win32/ModuleResources.h"
#include "ui/win32/NativeMenu.h"
#include "ui/win32/Win32Canvas.h"

namespace kandrel::ui::win32 {

namespace {

constexpr const wchar_t* kClassName = L"KandrelEditorWindow";

// Windows registered by a library stay registered after it is unloaded, so
// the class lives exactly as long as one of our windows does. Hosts may open
// editors on more than one user-interface thread.
std::mutex gClassLock;
int32_t gClassUsers = 0;

HINSTANCE Instance() { return static_cast<HINSTANCE>(CodeModuleHandle()); }

// Counts users, and only the first registers. ERROR_CLASS_ALREADY_EXISTS is accepted; on failure
// the count is taken back, so the next backend tries again.
void UseClass(WNDPROC Procedure) {
    std::lock_guard<std::mutex> guard(gClassLock);
    if (gClassUsers++ > 0) return;
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.style = CS_DBLCLKS;  // no CS_HREDRAW/VREDRAW: WM_PAINT repaints what is needed
    cls.lpfnWndProc = Procedure;
    cls.hInstance = Instance();
    cls.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    cls.lpszClassName = kClassName;
    if (RegisterClassExW(&cls) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        --gClassUsers;
        throw std::runtime_error("the editor's window class could not be registered");
    }
}

void ReleaseClass() {
    std::lock_guard<std::mutex> guard(gClassLock);
    // Each UseClass that succeeded is matched by one call here, and at 0 the class is
    // unregistered.
    if (--gClassUsers == 0) UnregisterClassW(kClassName, Instance());
}

constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
// WS_CAPTION brings the single border; no WS_SYSMENU, WS_THICKFRAME or boxes.
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN;

// Throws before the delegating constructor registers the class or creates anything.
HWND CheckedParent(HWND Parent) {
    if (Parent == nullptr) throw std::runtime_error("no parent window");
    return Parent;
}

// Sign-extends each half, so a point left of or above the client area (with the mouse captured) is
// negative: a low word of 0xFFF6 gives -10.
int16_t LowWord(LPARAM Value) { return static_cast<int16_t>(static_cast<uint16_t>(Value & 0xFFFF)); }
int16_t HighWord(LPARAM Value) { return static_cast<int16_t>(static_cast<uint16_t>((Value >> 16) & 0xFFFF)); }
TPoint PointOf(LPARAM LParam) { return {LowWord(LParam), HighWord(LParam)}; }

// The message's key flags, with Alt (which they do not carry) from the keyboard state.
TShiftState ShiftOf(WPARAM Keys) {
    TShiftState shift = 0;
    if (Keys & MK_SHIFT) shift |= ssShift;
    if (Keys & MK_CONTROL) shift |= ssCtrl;
    // GetKeyState sets the high bit while the key is down, which makes the value negative.
    if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
    if (Keys & MK_LBUTTON) shift |= ssLeft;
    if (Keys & MK_RBUTTON) shift |= ssRight;
    if (Keys & MK_MBUTTON) shift |= ssMiddle;
    return shift;
}

}  // namespace

TWin32WindowBackend::TWin32WindowBackend(TWindow& Window, HWND Parent)
    : TWin32WindowBackend(Window, CheckedParent(Parent), kChildStyle, L"") {}

TWin32WindowBackend::TWin32WindowBackend(TWindow& Window, const TTopLevelFrame& Frame)
    : TWin32WindowBackend(Window, Frame.Owner, kDialogStyle, Frame.Title) {}

TWin32WindowBackend::TWin32WindowBackend(TWindow& Window, HWND ParentOrOwner, DWORD Style, const std::wstring& Title)
    : FWindow(&Window), FTopLevel((Style & WS_CHILD) == 0) {
    UseClass(&TWin32WindowBackend::WindowProc);
    RECT outer{0, 0, Window.Width(), Window.Height()};
    // For a top-level window the client size is grown by the frame and caption, so the client area
    // gets exactly Window's size; a child has no border and keeps the size as it is.
    if (FTopLevel) AdjustWindowRectEx(&outer, Style, FALSE, 0);
    // The procedure finds this object through the creation parameter from the first message on.
    HWND hwnd = CreateWindowExW(0, kClassName, Title.c_str(), Style, 0, 0, outer.right - outer.left,
                                outer.bottom - outer.top, ParentOrOwner, nullptr, Instance(), this);
    // On failure only the class use is undone; no window and no count exist yet.
    if (hwnd == nullptr) {
        ReleaseClass();
        throw std::runtime_error("the editor window could not be created");
    }
    CountWindows(1);
    FCursor = LoadCursorW(nullptr, IDC_ARROW);
    try {
        // Uses FHwnd, which WM_NCCREATE filled in during CreateWindowExW.
        FNativeControls = std::make_unique<TWin32NativeControls>(FHwnd, FFonts, Window);
        Window.SetBackend(this);
    } catch (...) {
        Close();  // no destructor runs for an object that was never made
        throw;
    }
    ::InvalidateRect(FHwnd, nullptr, FALSE);
}

TWin32WindowBackend::~TWin32WindowBackend() { Close(); }

void TWin32WindowBackend::Close() noexcept {
    // The native child controls go first, with their peers, while the window is whole.
    if (FWindow != nullptr && FWindow->Backend() == this) FWindow->SetBackend(nullptr);
    FWindow = nullptr;  // messages sent while the window goes reach no control
    FNativeControls.reset();
    // The handle is stale once the system has destroyed the window itself, so DestroyWindow is
    // then skipped; ReleaseClass and CountWindows(-1) balance the constructor.
    if (!FWindowGone.load(std::memory_order_acquire)) DestroyWindow(FHwnd);
    ReleaseClass();
    CountWindows(-1);
}

LRESULT CALLBACK TWin32WindowBackend::WindowProc(HWND Hwnd, UINT Message, WPARAM WParam, LPARAM LParam) {
    // An exception must never unwind into the system's or the host's frames.
    try {
        // WM_NCCREATE is the first message carrying the creation parameter; messages before it
        // find no backend and reach the default procedure.
        if (Message == WM_NCCREATE) {
            auto* created = reinterpret_cast<TWin32WindowBackend*>(
                reinterpret_cast<const CREATESTRUCTW*>(LParam)->lpCreateParams);
            SetWindowLongPtrW(Hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
            created->FHwnd = Hwnd;
        }
        auto* self = reinterpret_cast<TWin32WindowBackend*>(GetWindowLongPtrW(Hwnd, GWLP_USERDATA));
        // After WM_NCDESTROY the handle is stale: the pointer is cleared and the backend marked,
        // though this last message is still handled below.
        if (Message == WM_NCDESTROY) {
            SetWindowLongPtrW(Hwnd, GWLP_USERDATA, 0);
            if (self != nullptr) self->FWindowGone.store(true, std::memory_order_release);
        }
        if (self != nullptr && self->FWindow != nullptr) return self->Handle(Message, WParam, LParam);
        // Without a TWindow the area is still validated, or the system would keep sending
        // WM_PAINT.
        if (Message == WM_PAINT) {
            PAINTSTRUCT ps;
            BeginPaint(Hwnd, &ps);
            EndPaint(Hwnd, &ps);
            return 0;
        }
        if (Message == WM_ERASEBKGND) return 1;
    } catch (...) {
    }
    try {
        return DefWindowProcW(Hwnd, Message, WParam, LParam);
    } catch (...) {
        return 0;
    }
}

LRESULT TWin32WindowBackend::Handle(UINT Message, WPARAM WParam, LPARAM LParam) {
    LRESULT result = 0;
    // The controls see each message first, for the notifications and colours of their own handles.
    if (FNativeControls && FNativeControls->ParentMessage(Message, WParam, LParam, result)) return result;
    switch (Message) {
        case WM_ERASEBKGND:
            return 1;  // the paint covers everything, from the back buffer
        case WM_PAINT:
            Paint();
            return 0;
        case WM_PRINTCLIENT: {
            RECT client;
            GetClientRect(FHwnd, &client);
            PaintInto(reinterpret_cast<HDC>(WParam), client);
            return 0;
        }
        case WM_SIZE:
            // The client size comes unsigned in the two words of LParam.
            FWindow->HandleResize({LOWORD(LParam), HIWORD(LParam)});
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
        case WM_MBUTTONUP:
            MouseButton(Message, WParam, LParam);
            return 0;  // also keeps WM_CONTEXTMENU from the host: the window shows its own menus
        case WM_MOUSEMOVE:
            // TrackMouseEvent is armed once per entry; WM_MOUSELEAVE clears the flag, so the next
            // move arms it again.
            if (!FTrackingLeave) {
                TRACKMOUSEEVENT track{};
                track.cbSize = sizeof track;
                track.dwFlags = TME_LEAVE;
                track.hwndTrack = FHwnd;
                FTrackingLeave = TrackMouseEvent(&track) != FALSE;
            }
            FWindow->HandleMouseMove(ShiftOf(WParam), PointOf(LParam));
            return 0;
        case WM_MOUSELEAVE:
            FTrackingLeave = false;
            FWindow->HandleMouseLeave();
            return 0;
        case WM_MOUSEWHEEL: {
            // The wheel's point is in screen coordinates.
            const TPoint client = ScreenToClient(PointOf(LParam));
            // A signed multiple of WHEEL_DELTA (120) per notch, positive away from the user; the
            // key flags are in the low word.
            const auto delta = static_cast<int16_t>(HIWORD(WParam));
            if (FWindow->HandleMouseWheel(ShiftOf(LOWORD(WParam)), delta, client)) return 0;
            break;  // unhandled: the default procedure offers it to the parent
        }
        case WM_CAPTURECHANGED:
            // LParam is the window that gains the capture, so neither our own release nor this
            // window taking it again counts as a loss.
            if (!FReleasingCapture && reinterpret_cast<HWND>(LParam) != FHwnd) FWindow->HandleCaptureLost();
            return 0;
        case WM_TIMER:
            FWindow->HandleTimer(static_cast<uint32_t>(WParam));
            return 0;
        case WM_SETCURSOR:
            // Only over the client area; on the frame the default procedure picks the sizing or
            // arrow cursor.
            if (LOWORD(LParam) == HTCLIENT && FCursor != nullptr) {
                ::SetCursor(FCursor);
                return TRUE;
            }
            break;
        case WM_SHOWWINDOW:
            // Only when the window is being shown; the default procedure still runs.
            if (WParam != FALSE && FShowHandler) FShowHandler();
            break;
        case WM_CLOSE:
            // Without a handler the default procedure destroys the window.
            if (!FCloseHandler) break;
            FCloseHandler();
            return 0;
        case WM_ACTIVATE:
            // Returning 0 after a child took the focus keeps the default procedure from focusing
            // the window itself.
            if (FTopLevel && Activate(LOWORD(WParam))) return 0;
            break;
        default:
            break;
    }
    return DefWindowProcW(FHwnd, Message, WParam, LParam);
}

void TWin32WindowBackend::MouseButton(UINT Message, WPARAM WParam, LPARAM LParam) {
    TMouseButton button = TMouseButton::mbLeft;
    // Each range holds that button's down, up and double-click messages; anything else is the left
    // button.
    if (Message >= WM_RBUTTONDOWN && Message <= WM_RBUTTONDBLCLK) button = TMouseButton::mbRight;
    if (Message >= WM_MBUTTONDOWN && Message <= WM_MBUTTONDBLCLK) button = TMouseButton::mbMiddle;
    const TShiftState shift = ShiftOf(WParam);
    const TPoint point = PointOf(LParam);
    switch (Message) {
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            FWindow->HandleMouseUp(button, shift, point);
            break;
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
            // A double click arrives in place of the second down and is reported as a down with
            // ssDouble.
            FWindow->HandleMouseDown(button, shift | ssDouble, point);
            break;
        default:
            FWindow->HandleMouseDown(button, shift, point);
            break;
    }
}

bool TWin32WindowBackend::Activate(WORD State) {
    if (!FNativeControls) return false;
    if (State == WA_INACTIVE) {
        // Returns false, so the default procedure still handles the deactivation.
        FNativeControls->RememberFocus(GetFocus());
        return false;
    }
    HWND target = FNativeControls->FocusTarget();
    if (target == nullptr) return false;  // the window itself takes the focus
    ::SetFocus(target);
    return true;
}

void TWin32WindowBackend::Paint() {
    // EndPaint also when painting throws: otherwise the area stays invalid and
    // the system sends WM_PAINT again and again.
    struct TPaintScope {
        HWND Hwnd;
        PAINTSTRUCT Ps{};
        HDC Dc;
        explicit TPaintScope(HWND Window) : Hwnd(Window), Dc(BeginPaint(Window, &Ps)) {}
        ~TPaintScope() { EndPaint(Hwnd, &Ps); }
    } scope(FHwnd);
    // BeginPaint can fail and return no context; then only EndPaint runs.
    if (scope.Dc != nullptr) PaintInto(scope.Dc, scope.Ps.rcPaint);
}

void TWin32WindowBackend::PaintInto(HDC Target, const RECT& Area) {
    RECT client;
    GetClientRect(FHwnd, &client);
    // The buffer follows the client size before every paint, even when there is nothing to paint.
    FBuffer.Resize({client.right - client.left, client.bottom - client.top});
    const TRect area{Area.left, Area.top, Area.right, Area.bottom};
    if (area.IsEmpty()) return;
    {
        // The canvas ends before the copy, which moves the painted rectangle from the buffer to
        // the same place on Target: an area of 10, 20, 110, 70 copies 100 by 50 pixels at 10, 20.
        TWin32Canvas canvas(FBuffer, FFonts, area);
        FWindow->HandlePaint(canvas);
    }
    BitBlt(Target, area.Left, area.Top, area.Width(), area.Height(), FBuffer.Dc(), area.Left, area.Top, SRCCOPY);
}

void TWin32WindowBackend::InvalidateRect(const TRect& Rect) {
    const RECT r{Rect.Left, Rect.Top, Rect.Right, Rect.Bottom};
    ::InvalidateRect(FHwnd, &r, FALSE);
}

void TWin32WindowBackend::SetCapture() { ::SetCapture(FHwnd); }

void TWin32WindowBackend::ReleaseCapture() {
    // Releases only a capture this window holds, so another window's capture is left alone.
    if (GetCapture() != FHwnd) return;
    // Our own release is no loss of capture for the window.
    FReleasingCapture = true;
    ::ReleaseCapture();
    FReleasingCapture = false;
}

void TWin32WindowBackend::SetFocus() { ::SetFocus(FHwnd); }

bool TWin32WindowBackend::IsTopLevelActive() const {
    if (WindowGone()) return false;
    // GA_ROOT climbs the parents, so a child in a host counts as active when the host's top-level
    // window is in the foreground.
    HWND root = GetAncestor(FHwnd, GA_ROOT);
    return root != nullptr && root == GetForegroundWindow();
}

void TWin32WindowBackend::SetCursor(TCursor Cursor) {
    // Only crSizeNS has its own shape; every other cursor is the arrow.
    FCursor = LoadCursorW(nullptr, Cursor == TCursor::crSizeNS ? IDC_SIZENS : IDC_ARROW);
    POINT p;
    // Applied now only when this window has the capture or lies under the mouse; otherwise the
    // next WM_SETCURSOR shows it.
    if (GetCapture() == FHwnd || (GetCursorPos(&p) && WindowFromPoint(p) == FHwnd)) ::SetCursor(FCursor);
}

// Id is the timer's identifier, which WM_TIMER hands back to HandleTimer.
void TWin32WindowBackend::StartTimer(uint32_t Id, uint32_t IntervalMs) { SetTimer(FHwnd, Id, IntervalMs, nullptr); }

void TWin32WindowBackend::StopTimer(uint32_t Id) { KillTimer(FHwnd, Id); }

void TWin32WindowBackend::Hide() {
    // A window the system already destroyed has a stale handle.
    if (!WindowGone()) ShowWindow(FHwnd, SW_HIDE);
}

TMenuItem* TWin32WindowBackend::TrackPopupMenu(TMenuItem& Root, TPoint ScreenPoint) {
    TNativeMenu menu(Root);
    return menu.Track(FHwnd, POINT{ScreenPoint.X, ScreenPoint.Y});
}

TPoint TWin32WindowBackend::ClientToScreen(TPoint ClientPoint) const {
    POINT p{ClientPoint.X, ClientPoint.Y};
    ::ClientToScreen(FHwnd, &p);
    return {p.x, p.y};
}

TPoint TWin32WindowBackend::ScreenToClient(TPoint ScreenPoint) const {
    POINT p{ScreenPoint.X, ScreenPoint.Y};
    ::ScreenToClient(FHwnd, &p);
    return {p.x, p.y};
}

void TWin32WindowBackend::SetClientSize(TSize Size) {
    // A child is borderless: its size is its client area's.
    RECT outer{0, 0, Size.Width, Size.Height};
    // The top-level frame is computed from the window's current styles.
    if (FTopLevel)
        AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongW(FHwnd, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongW(FHwnd, GWL_EXSTYLE)));
    SetWindowPos(FHwnd, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

TSize TWin32WindowBackend::MeasureText(const std::string& Text, const TFont& Font) {
    // Measures on the back buffer's context with this backend's own font cache.
    return FFonts.Measure(FBuffer.Dc(), Text, Font);
}

}  // namespace kandrel::ui::win32
