// The Win32 backend of one TWindow: a borderless child window of a host
// window, or a top-level dialog window (a modal form, Win32ModalWindow.h). It
// paints through a back buffer (WM_ERASEBKGND is swallowed, so nothing
// flickers) and turns the window's messages into the TWindow's events: mouse
// buttons (double clicks through CS_DBLCLKS), moves with TrackMouseEvent for
// the leave, the wheel (its point comes in screen coordinates), capture and
// its loss, timers and size. It holds the window's native child controls
// (Win32NativeControls.h) and hands them their parent's messages. A top-level
// window gives the focus back to its last focused child control (else its
// first tab stop) when it is activated. No exception leaves the window
// procedure. While a backend exists the Win32 platform is installed
// (Win32Platform.h).
//
// Threads: the thread that created the window (the user-interface thread).
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "ui/win32/Win32Api.h"

#include "ui/win32/BackBuffer.h"
#include "ui/win32/FontCache.h"
#include "ui/win32/GdiplusSession.h"
#include "ui/win32/NativeWindow.h"
#include "ui/win32/Win32NativeControls.h"
#include "ui/win32/Win32Platform.h"

namespace kandrel::ui::win32 {

// A top-level window's frame: a single fixed frame with a caption (Title),
// without system menu (so without close box) and without minimise or maximise
// boxes, owned by Owner (a top-level window, or null).
struct TTopLevelFrame {
    HWND Owner = nullptr;
    std::wstring Title;
};

class TWin32WindowBackend final : public INativeWindow {
public:
    // Creates the child of Parent at 0, 0 with Window's size, visible, and
    // attaches itself to Window. Throws std::runtime_error.
    TWin32WindowBackend(TWindow& Window, HWND Parent);
    // Creates a hidden top-level window with Frame whose client area has
    // Window's size, and attaches itself to Window. Throws std::runtime_error.
    TWin32WindowBackend(TWindow& Window, const TTopLevelFrame& Frame);
    // Detaches from the window, then destroys the native window and its GDI objects.
    ~TWin32WindowBackend() override;

    HWND Hwnd() const { return FHwnd; }
    // True once the system has destroyed the window (its handle is stale).
    bool WindowGone() const { return FWindowGone.load(std::memory_order_acquire); }
    // What a close request (WM_CLOSE, Alt+F4) runs instead of destroying the window.
    void SetCloseHandler(std::function<void()> Handler) { FCloseHandler = std::move(Handler); }

    // --- INativeWindow
    void* Handle() const override { return FHwnd; }
    void SetShowHandler(std::function<void()> Handler) override { FShowHandler = std::move(Handler); }
    void Hide() override;

    // --- IWindowBackend
    void InvalidateRect(const TRect& Rect) override;
    void SetCapture() override;
    void ReleaseCapture() override;
    void SetFocus() override;
    // The root of this window's chain of parents is the foreground window.
    bool IsTopLevelActive() const override;
    void SetCursor(TCursor Cursor) override;
    void StartTimer(uint32_t Id, uint32_t IntervalMs) override;
    void StopTimer(uint32_t Id) override;
    TMenuItem* TrackPopupMenu(TMenuItem& Root, TPoint ScreenPoint) override;
    TPoint ClientToScreen(TPoint ClientPoint) const override;
    TPoint ScreenToClient(TPoint ScreenPoint) const override;
    void SetClientSize(TSize Size) override;
    TSize MeasureText(const std::string& Text, const TFont& Font) override;
    INativeControlFactory* NativeControls() override { return FNativeControls.get(); }
    void* NativeHandle() const override { return FHwnd; }

private:
    TWin32WindowBackend(TWindow& Window, HWND ParentOrOwner, DWORD Style, const std::wstring& Title);
    static LRESULT CALLBACK WindowProc(HWND Hwnd, UINT Message, WPARAM WParam, LPARAM LParam);
    // Detaches from the window, then destroys the native window and its GDI objects.
    void Close() noexcept;
    LRESULT Handle(UINT Message, WPARAM WParam, LPARAM LParam);
    void Paint();
    void PaintInto(HDC Target, const RECT& Area);
    void MouseButton(UINT Message, WPARAM WParam, LPARAM LParam);
    // WM_ACTIVATE of a top-level window: true when a child got the focus.
    bool Activate(WORD State);

    TWin32PlatformUse FPlatformUse;
    TGdiplusSession FSession;  // GDI+ outlives everything below
    TWindow* FWindow;          // null once detached
    HWND FHwnd = nullptr;
    TBackBuffer FBuffer;
    TFontCache FFonts;
    std::unique_ptr<TWin32NativeControls> FNativeControls;  // uses FFonts
    HCURSOR FCursor = nullptr;
    bool FTopLevel;
    bool FTrackingLeave = false;
    bool FReleasingCapture = false;
    // Set when the system destroyed the window first (a host that destroys its
    // frame before closing the editor): its handle must not be used again.
    std::atomic<bool> FWindowGone{false};
    std::function<void()> FShowHandler;
    std::function<void()> FCloseHandler;
};

}  // namespace kandrel::ui::win32
