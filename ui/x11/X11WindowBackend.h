// The X11 backend of one TWindow: a borderless child of a host's X window
// (created and mapped by us, no XEmbed), or a top-level window of our own.
// Painting goes through a back buffer (a pixmap the cairo canvas draws on):
// invalidations only collect a region, exposes only ask for a copy, and the
// editor thread's turn paints once what was collected (PaintPending), so
// nothing is drawn while nothing changes. Events become the TWindow's: mouse
// buttons (double clicks by time and distance as Windows detects them), the
// wheel (buttons 4 and 5; 6 and 7, sideways, have no use here), moves with
// enter/leave, the capture (X's own grab while a button is held), timers
// (the editor thread's) and size.
//
// Edit boxes and push buttons are drawn by the backend (ui/drawn): the
// window's NativeControls() is a TDrawnControls painted after the window,
// taking the mouse presses on its peers and the window's keys (X11Keyboard.h).
// A top-level window (made on the root) routes Tab, Enter and Escape as a
// dialog does. The X keyboard focus is taken only while an edit box has the
// focus (never on hover); a child of a host's window gives it back to where
// it was when no edit box has it any more.
//
// A host may destroy its window, and with it ours, before it closes the
// editor: the backend then notices its window's DestroyNotify and never uses
// its id again; requests already on their way fail into our own error handler.
//
// Threads: the editor thread only (EditorThread.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "ui/Window.h"
#include "ui/WindowBackend.h"
#include "ui/drawn/DrawnControls.h"
#include "ui/x11/EditorThread.h"
#include "ui/x11/X11Keyboard.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_region cairo_region_t;

namespace kandrel::ui::x11 {

// How the X window is made: a top-level window (Parent is then the root)
// is set up by its owner (hints, properties) before it maps it.
struct TX11WindowOptions {
    bool MapAtOnce = true;
};

class TX11WindowBackend final : public IWindowBackend, public IEventTarget, private drawn::IDrawnControlsHost {
public:
    // Creates a child of Parent (the root window: a top-level window) at 0, 0 with Window's size, maps it (unless
    // Options say otherwise) and attaches itself to Window; ModuleLock is the
    // lock its events run under. Throws std::runtime_error when the window
    // cannot be made (a parent that does not exist).
    TX11WindowBackend(TEditorThread& Thread, TWindow& Window, unsigned long Parent, std::recursive_mutex* ModuleLock,
                      TX11WindowOptions Options = {});
    // Detaches from the window, then destroys the X window and its buffer.
    ~TX11WindowBackend() override;
    TX11WindowBackend(const TX11WindowBackend&) = delete;
    TX11WindowBackend& operator=(const TX11WindowBackend&) = delete;

    unsigned long XWindow() const { return FXWindow; }
    // True once the X window was destroyed from outside (its parent went).
    bool WindowGone() const { return FGone; }
    void Hide();
    // The TWindow it belongs to (null once detached).
    TWindow* UiWindow() const { return FWindow; }

    // While disabled the window ignores the pointer (presses, releases, moves,
    // crossings), as a disabled owner window does while a dialog runs over it;
    // disabling it ends a press it was following (the window loses its capture).
    void SetInputEnabled(bool Enabled);
    bool InputEnabled() const { return FInputEnabled; }
    // Sees each of the window's events first; true: the event is dealt with.
    // A top-level window's owner takes its window-manager messages this way.
    void SetEventHook(std::function<bool(_XEvent& Event)> Hook) { FEventHook = std::move(Hook); }

    // --- IWindowBackend
    void InvalidateRect(const TRect& Rect) override;
    void SetCapture() override {}
    void ReleaseCapture() override {}
    // The window itself takes the focus from its edit boxes and buttons.
    void SetFocus() override;
    // The host's top-level window holding ours is the active one: the window
    // manager's _NET_ACTIVE_WINDOW, else the X input focus lying inside it.
    bool IsTopLevelActive() const override;
    void SetCursor(TCursor Cursor) override;
    void StartTimer(uint32_t Id, uint32_t IntervalMs) override;
    void StopTimer(uint32_t Id) override;
    TMenuItem* TrackPopupMenu(TMenuItem& Root, TPoint ScreenPoint) override;
    TPoint ClientToScreen(TPoint ClientPoint) const override;
    TPoint ScreenToClient(TPoint ScreenPoint) const override;
    void SetClientSize(TSize Size) override;
    TSize MeasureText(const std::string& Text, const TFont& Font) override;
    void* NativeHandle() const override { return reinterpret_cast<void*>(FXWindow); }
    INativeControlFactory* NativeControls() override { return FControls.get(); }

    // The drawn edit boxes and buttons of the window (tests, dialogs).
    drawn::TDrawnControls& DrawnControls() { return *FControls; }
    bool TopLevel() const { return FTopLevel; }
    // The window holds the X keyboard focus now.
    bool HoldsKeyboard() const { return FHasXFocus; }

    // A key a host forwarded (effEditKeyDown/Up): goes to the window whose edit
    // box took the focus last while a box there has the focus (a focused
    // button: only Space, Enter, Escape and Tab), unless that window holds the
    // X keyboard focus (the key then came through X already and is not typed
    // twice). Down: its virtual key, then Character when it types one. Answers
    // whether a window of ours used it (also when it came through X). A child
    // window's box keeps its focus when the host takes the keyboard back into
    // its own top-level window (such hosts forward the keys).
    // Only a window running under ModuleLock (the forwarding module's) takes it.
    static bool HostKey(std::recursive_mutex* ModuleLock, bool Down, uint16_t VirtualKey, TShiftState Shift,
                        char32_t Character);

    // --- IEventTarget
    void HandleEvent(_XEvent& Event) override;
    void HandleTimer(uint32_t Id) override;
    void PaintPending() override;
    std::recursive_mutex* ModuleLock() const override { return FModuleLock; }

    // How many times the back buffer was painted (benchmarks and tests: nothing
    // changes, nothing is painted).
    uint64_t PaintCount() const { return FPaintCount; }

private:
    void Close() noexcept;
    void EnsureBuffer();
    void OnButtonPress(const _XEvent& Event);
    void OnButtonRelease(const _XEvent& Event);
    void OnKey(_XEvent& Event);
    void OnFocus(const _XEvent& Event);
    void TakeKeyboard();
    // Whether the window holds (or has asked for) the X keyboard; a child
    // window selects key events only meanwhile.
    void SetHoldsKeyboard(bool Holds);

    // --- IDrawnControlsHost
    void InvalidatePeers(const TRect& Rect) override { InvalidateRect(Rect); }
    TSize MeasurePeerText(const std::string& Text, const TFont& Font) override { return MeasureText(Text, Font); }
    void EditFocusChanged(bool EditFocused) override;

    TEditorThread& FThread;
    TWindow* FWindow;  // null once detached
    std::recursive_mutex* FModuleLock;
    unsigned long FXWindow = 0;
    unsigned long FPixmap = 0;
    void* FGc = nullptr;
    cairo_surface_t* FSurface = nullptr;
    TSize FBufferSize;
    cairo_region_t* FRender;  // to paint into the buffer, then copy
    cairo_region_t* FCopy;    // exposed: only to copy from the buffer
    unsigned long FCursorSizeNS = 0;
    bool FGone = false;
    bool FInputEnabled = true;
    std::function<bool(_XEvent& Event)> FEventHook;
    uint64_t FPaintCount = 0;
    // The last press, for double clicks.
    unsigned int FLastButton = 0;
    unsigned long FLastPressTime = 0;
    TPoint FLastPressPoint;
    bool FLastWasDouble = false;
    bool FTopLevel = false;
    std::unique_ptr<drawn::TDrawnControls> FControls;
    std::unique_ptr<TX11Keyboard> FKeyboard;
    bool FHasXFocus = false;
    // Where the X focus was when an edit box took it (a host's window), to give it back.
    unsigned long FFocusBefore = 0;
};

}  // namespace kandrel::ui::x11
