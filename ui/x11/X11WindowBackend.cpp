/*
 * Backs one editor TWindow with an X window. It creates the window under a parent given by the
 * host, or under the root for a top-level dialog, paints through an off-screen pixmap, and passes
 * X input to the drawn controls first and to the window second. Invalidated areas collect in
 * FRender. PaintPending renders them into the pixmap, moves them into FCopy, which Expose also
 * feeds, and copies FCopy to the window. Key events are selected for embedded windows only while
 * they hold the X focus; TakeKeyboard and EditFocusChanged move that focus in and back, and
 * HostKey feeds keys the host forwards to GKeyTarget.
 */
#include "ui/x11/X11WindowBackend.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <cairo-xlib.h>
#include <cairo.h>

#include <cstdlib>
#include <stdexcept>

#include "ui/Keys.h"
#include "ui/cairo/CairoCanvas.h"
#include "ui/cairo/PangoText.h"
#include "ui/x11/X11PopupMenu.h"

namespace kandrel::ui::x11 {

namespace {

// Windows' defaults: a second press within this time and this box around the
// first is a double click.
constexpr unsigned long kDoubleClickMs = 500;
// The limit applies to each axis. For example, a first press at (10,10) pairs with a second at
// (12,8), but not with one at (13,10).
constexpr int32_t kDoubleClickHalfBox = 2;
// More rectangles than this are painted as their bounding box.
constexpr int kMostPaintRects = 8;

// Selected for every window. kKeyMask joins it for top-level windows always, and for embedded
// windows only while they hold the X focus.
constexpr long kEventMask = ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | EnterWindowMask | LeaveWindowMask | FocusChangeMask;
// Selected only while the window takes keys: X hands a key to the window under
// the pointer inside the focus window when it selects them, and keys typed
// into the host with the pointer over the editor must stay the host's.
constexpr long kKeyMask = KeyPressMask | KeyReleaseMask;

// The window whose edit box took the focus last: where a host's forwarded keys go.
TX11WindowBackend* GKeyTarget = nullptr;

::Window TopLevelOf(Display* Connection, ::Window Window);

// Maps X modifier and button bits onto TShiftState. Mod1 is taken as Alt, and buttons 4 and 5 get
// no flag.
TShiftState ShiftOf(unsigned int State) {
    TShiftState shift = 0;
    if (State & ShiftMask) shift |= ssShift;
    if (State & ControlMask) shift |= ssCtrl;
    if (State & Mod1Mask) shift |= ssAlt;
    if (State & Button1Mask) shift |= ssLeft;
    if (State & Button2Mask) shift |= ssMiddle;
    if (State & Button3Mask) shift |= ssRight;
    return shift;
}

// Returns false for any button other than 1 to 3. Callers therefore drop wheel releases and extra
// buttons.
bool MouseButtonOf(unsigned int Button, TMouseButton& Result) {
    switch (Button) {
        case Button1: Result = TMouseButton::mbLeft; return true;
        case Button2: Result = TMouseButton::mbMiddle; return true;
        case Button3: Result = TMouseButton::mbRight; return true;
        default: return false;
    }
}

// Empty rectangles are skipped, so an invalidation clipped to nothing leaves the region empty and
// schedules no paint.
void AddRect(cairo_region_t* Region, const TRect& Rect) {
    if (Rect.IsEmpty()) return;
    const cairo_rectangle_int_t r{Rect.Left, Rect.Top, Rect.Width(), Rect.Height()};
    cairo_region_union_rectangle(Region, &r);
}

TRect RectOf(const cairo_rectangle_int_t& R) { return TRect::FromBounds(R.x, R.y, R.width, R.height); }

}  // namespace

// Creates the X window at the TWindow's size, at least 1 by 1 since X rejects a zero size. It
// registers the window and builds the controls, keyboard, GC and back buffer. On any failure Close
// undoes what was made and the exception propagates. Invalidating the whole client area schedules
// the first paint.
TX11WindowBackend::TX11WindowBackend(TEditorThread& Thread, TWindow& Window, unsigned long Parent,
                                     std::recursive_mutex* ModuleLock, TX11WindowOptions Options)
    : FThread(Thread),
      FWindow(&Window),
      FModuleLock(ModuleLock),
      FRender(cairo_region_create()),
      FCopy(cairo_region_create()) {
    Display* display = FThread.Display();
    XSetWindowAttributes attributes{};
    attributes.event_mask = kEventMask;
    attributes.background_pixmap = None;  // the paint covers everything: nothing flickers
    const int screen = DefaultScreen(display);
    // Our own colormap and border: a host's window may use another visual than
    // the screen's default (GTK 3 plugs do), and copying those from it would fail.
    attributes.colormap = DefaultColormap(display, screen);
    attributes.border_pixel = 0;
    // SyncErrors is called before and after the creation, so the second result covers just this
    // XCreateWindow.
    FThread.SyncErrors();
    FXWindow = XCreateWindow(display, Parent, 0, 0, static_cast<unsigned>(std::max(Window.Width(), 1)),
                             static_cast<unsigned>(std::max(Window.Height(), 1)), 0, DefaultDepth(display, screen),
                             InputOutput, DefaultVisual(display, screen),
                             CWEventMask | CWBackPixmap | CWColormap | CWBorderPixel, &attributes);
    // The parent's id comes from the host: a wrong one fails only on the server.
    if (FThread.SyncErrors() != 0) {
        // Setting FGone stops Close from destroying a window id that never became valid.
        FGone = true;
        Close();
        throw std::runtime_error("the editor window could not be created");
    }
    FThread.AddWindow(FXWindow, *this);
    // A window whose parent is the root is a top-level dialog. It always selects key events, and
    // its controls handle dialog keys.
    FTopLevel = Parent == RootWindow(display, screen);
    if (FTopLevel) XSelectInput(display, FXWindow, kEventMask | kKeyMask);
    try {
        FControls = std::make_unique<drawn::TDrawnControls>(static_cast<drawn::IDrawnControlsHost&>(*this), &Window);
        FControls->DialogKeys = FTopLevel;
        FKeyboard = std::make_unique<TX11Keyboard>(display, FXWindow);
        XGCValues values{};
        // With graphics exposures off, an XCopyArea from the pixmap raises no GraphicsExpose or
        // NoExpose events.
        values.graphics_exposures = False;
        FGc = XCreateGC(display, FXWindow, GCGraphicsExposures, &values);
        // EnsureBuffer also queues the whole new buffer for rendering.
        EnsureBuffer();
        // This is set last inside the try, so a failure before it leaves the TWindow without a
        // pointer to this backend.
        Window.SetBackend(this);
    } catch (...) {
        Close();
        throw;
    }
    // Otherwise the caller maps the window later. The MapNotify then hands the keyboard to any
    // edit box focused in the meantime.
    if (Options.MapAtOnce) XMapWindow(display, FXWindow);
    InvalidateRect(TRect::FromBounds(0, 0, Window.Width(), Window.Height()));
}

TX11WindowBackend::~TX11WindowBackend() { Close(); }

// Each handle is reset after it is released, so a repeated call skips what is already freed.
void TX11WindowBackend::Close() noexcept {
    // The TWindow is detached only if it still points to this backend; a backend set on it since
    // then is left alone.
    if (FWindow != nullptr && FWindow->Backend() == this) FWindow->SetBackend(nullptr);
    FWindow = nullptr;
    // The peers went with the window; the keyboard goes before the X window.
    if (GKeyTarget == this) GKeyTarget = nullptr;
    FControls.reset();
    FKeyboard.reset();
    FThread.RemoveTarget(*this);
    Display* display = FThread.Display();
    if (FSurface != nullptr) cairo_surface_destroy(FSurface);
    FSurface = nullptr;
    if (FPixmap != 0) XFreePixmap(display, FPixmap);
    FPixmap = 0;
    if (FGc != nullptr) XFreeGC(display, static_cast<GC>(FGc));
    FGc = nullptr;
    if (FCursorSizeNS != 0) XFreeCursor(display, FCursorSizeNS);
    FCursorSizeNS = 0;
    // A window that went with its parent (FGone) is not destroyed again.
    if (FXWindow != 0 && !FGone) XDestroyWindow(display, FXWindow);
    FXWindow = 0;
    cairo_region_destroy(FRender);
    cairo_region_destroy(FCopy);
    FRender = FCopy = nullptr;
    // The window is gone on the server when the host's close returns.
    FThread.SyncErrors();
}

// Keeps a pixmap and cairo surface the size of the window, at least 1 by 1. When the size changes,
// both are recreated and the whole new buffer is queued for rendering, because its contents start
// undefined. Example: a 0-by-300 window gets a 1-by-300 pixmap.
void TX11WindowBackend::EnsureBuffer() {
    const TSize size{std::max(FWindow->Width(), 1), std::max(FWindow->Height(), 1)};
    if (FPixmap != 0 && size == FBufferSize) return;
    Display* display = FThread.Display();
    if (FSurface != nullptr) cairo_surface_destroy(FSurface);
    FSurface = nullptr;
    if (FPixmap != 0) XFreePixmap(display, FPixmap);
    const int screen = DefaultScreen(display);
    FPixmap = XCreatePixmap(display, FXWindow, static_cast<unsigned>(size.Width), static_cast<unsigned>(size.Height),
                            static_cast<unsigned>(DefaultDepth(display, screen)));
    FSurface = cairo_xlib_surface_create(display, FPixmap, DefaultVisual(display, screen), size.Width, size.Height);
    // On failure, FBufferSize keeps the old size, so the next call sees a size change and builds
    // the buffer again.
    if (cairo_surface_status(FSurface) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("the editor's back buffer could not be made");
    FBufferSize = size;
    AddRect(FRender, TRect::FromBounds(0, 0, size.Width, size.Height));
}

// Turning input off ends any mouse capture, because presses, releases, moves and crossings are
// dropped from then on.
void TX11WindowBackend::SetInputEnabled(bool Enabled) {
    FInputEnabled = Enabled;
    if (!Enabled && FWindow != nullptr) FWindow->HandleCaptureLost();
}

void TX11WindowBackend::Hide() {
    if (!FGone && FXWindow != 0) XUnmapWindow(FThread.Display(), FXWindow);
}

// The area is clipped to the client area; an area entirely outside adds nothing and requests no
// paint.
void TX11WindowBackend::InvalidateRect(const TRect& Rect) {
    if (FWindow == nullptr) return;
    AddRect(FRender, Rect.Intersect(TRect::FromBounds(0, 0, FWindow->Width(), FWindow->Height())));
    if (!cairo_region_is_empty(FRender)) FThread.MarkDirty(*this);
}

// Renders FRender into the back buffer, then copies everything in FCopy to the window. Beyond
// kMostPaintRects rectangles, one bounding box is painted instead, trading overdraw for fewer
// HandlePaint calls; for example, 9 scattered rectangles become their extents. Each area gets its
// own canvas, with the window painted first and the controls on top.
void TX11WindowBackend::PaintPending() {
    if (FWindow == nullptr || FGone) return;
    EnsureBuffer();
    if (!cairo_region_is_empty(FRender)) {
        ++FPaintCount;
        std::vector<TRect> areas;
        if (cairo_region_num_rectangles(FRender) > kMostPaintRects) {
            cairo_rectangle_int_t extents;
            cairo_region_get_extents(FRender, &extents);
            areas.push_back(RectOf(extents));
        } else {
            for (int i = 0; i < cairo_region_num_rectangles(FRender); ++i) {
                cairo_rectangle_int_t r;
                cairo_region_get_rectangle(FRender, i, &r);
                areas.push_back(RectOf(r));
            }
        }
        // The rendered areas join FCopy, and FRender is emptied before HandlePaint runs, so an
        // invalidation made during painting stays queued for the next pass.
        cairo_region_union(FCopy, FRender);
        cairo_region_subtract(FRender, FRender);
        cairo_t* context = cairo_create(FSurface);
        for (const TRect& area : areas) {
            cairo::TCairoCanvas canvas(context, area);
            FWindow->HandlePaint(canvas);
            FControls->Paint(canvas);
        }
        cairo_destroy(context);
        // The flush ensures cairo's drawing is in the pixmap before XCopyArea reads it.
        cairo_surface_flush(FSurface);
    }
    Display* display = FThread.Display();
    // This runs even when nothing was rendered, since Expose areas only need copying from a pixmap
    // that already holds them.
    for (int i = 0; i < cairo_region_num_rectangles(FCopy); ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(FCopy, i, &r);
        XCopyArea(display, FPixmap, FXWindow, static_cast<GC>(FGc), r.x, r.y, static_cast<unsigned>(r.width),
                  static_cast<unsigned>(r.height), r.x, r.y);
    }
    cairo_region_subtract(FCopy, FCopy);
}

// Dispatches one X event. A DestroyNotify for this window is handled even after FWindow is
// cleared; every other event is dropped once the window is detached or gone. FEventHook sees each
// event first and consumes those for which it returns true.
void TX11WindowBackend::HandleEvent(XEvent& Event) {
    if (Event.type == DestroyNotify && Event.xdestroywindow.window == FXWindow) {
        // The parent went first and took our window with it.
        FGone = true;
        FThread.RemoveWindow(FXWindow);
        return;
    }
    if (FWindow == nullptr || FGone) return;
    if (FEventHook && FEventHook(Event)) return;
    // With input off, only mouse and crossing events are dropped; keys, focus, exposure and
    // resizes still pass.
    if (!FInputEnabled && (Event.type == ButtonPress || Event.type == ButtonRelease || Event.type == MotionNotify ||
                           Event.type == EnterNotify || Event.type == LeaveNotify))
        return;
    switch (Event.type) {
        case Expose: {
            // An exposed area is only copied again from the pixmap; nothing is re-rendered.
            AddRect(FCopy, TRect::FromBounds(Event.xexpose.x, Event.xexpose.y, Event.xexpose.width,
                                             Event.xexpose.height));
            FThread.MarkDirty(*this);
            break;
        }
        case ConfigureNotify: {
            const TSize size{Event.xconfigure.width, Event.xconfigure.height};
            // Only a real size change reaches HandleResize; a ConfigureNotify for a move or
            // restack keeps the same size.
            if (size.Width != FWindow->Width() || size.Height != FWindow->Height()) FWindow->HandleResize(size);
            break;
        }
        case MapNotify:
            // An edit box focused before the window could take the keyboard.
            if (FControls->EditFocused() && !FHasXFocus) TakeKeyboard();
            break;
        case KeyPress:
        case KeyRelease:
            OnKey(Event);
            break;
        case FocusIn:
        case FocusOut:
            OnFocus(Event);
            break;
        case ButtonPress:
            OnButtonPress(Event);
            break;
        case ButtonRelease:
            OnButtonRelease(Event);
            break;
        case MotionNotify: {
            // Only the newest of the moves queued right behind this one counts
            // (never one that comes after a press or release).
            Display* display = FThread.Display();
            // QueuedAlready looks only at events Xlib has already read. Each newer move is read
            // into Event itself, so the newest position and modifier state are used.
            while (XEventsQueued(display, QueuedAlready) > 0) {
                XEvent next;
                XPeekEvent(display, &next);
                if (next.type != MotionNotify || next.xmotion.window != FXWindow) break;
                XNextEvent(display, &Event);
            }
            const TShiftState shift = ShiftOf(Event.xmotion.state);
            const TPoint point{Event.xmotion.x, Event.xmotion.y};
            if (!FControls->MouseMove(shift, point)) FWindow->HandleMouseMove(shift, point);
            break;
        }
        case LeaveNotify: {
            const XCrossingEvent& leave = Event.xcrossing;
            // A normal leave while a button is held reports nothing. That leave is reported only
            // when the ungrab leave arrives after the release.
            const bool buttonsHeld = (leave.state & (Button1Mask | Button2Mask | Button3Mask)) != 0;
            if (leave.mode == NotifyGrab) {
                // Someone else (a host, a menu) took the pointer from a held press.
                if (buttonsHeld) FWindow->HandleCaptureLost();
                FWindow->HandleMouseLeave();
            } else if (!buttonsHeld || leave.mode == NotifyUngrab) {
                FWindow->HandleMouseLeave();
            }
            break;
        }
        default:
            break;
    }
}

// Each wheel press becomes one notch of wheel delta, positive for button 4 and negative for button
// 5. Other presses are checked for a double click, then offered to the controls before the window.
void TX11WindowBackend::OnButtonPress(const XEvent& Event) {
    const XButtonEvent& press = Event.xbutton;
    const TPoint point{press.x, press.y};
    if (press.button == Button4 || press.button == Button5) {
        const int32_t delta = press.button == Button4 ? kWheelDeltaPerNotch : -kWheelDeltaPerNotch;
        FWindow->HandleMouseWheel(ShiftOf(press.state), delta, point);
        return;
    }
    TMouseButton button;
    if (!MouseButtonOf(press.button, button)) return;
    // A press can be a double click only if the previous press was not one, so a third quick click
    // starts a new pair. Example: presses at 1000 and 1400 ms at the same point pair up, and a
    // third at 1700 counts as single.
    const bool isDouble = !FLastWasDouble && press.button == FLastButton &&
                          press.time - FLastPressTime <= kDoubleClickMs &&
                          std::abs(point.X - FLastPressPoint.X) <= kDoubleClickHalfBox &&
                          std::abs(point.Y - FLastPressPoint.Y) <= kDoubleClickHalfBox;
    FLastWasDouble = isDouble;
    FLastButton = press.button;
    FLastPressTime = press.time;
    FLastPressPoint = point;
    // X reports the state from before the press, so the pressed button's own flag is added here.
    TShiftState shift = ShiftOf(press.state) | ButtonShift(button);
    if (isDouble) shift |= ssDouble;
    if (FControls->MouseDown(button, shift, point)) {
        // A click into the box that kept its focus while the host had the keyboard.
        if (FControls->EditFocused() && !FHasXFocus) TakeKeyboard();
        return;
    }
    FWindow->HandleMouseDown(button, shift, point);
}

void TX11WindowBackend::OnButtonRelease(const XEvent& Event) {
    const XButtonEvent& release = Event.xbutton;
    TMouseButton button;
    if (!MouseButtonOf(release.button, button)) return;
    // The state still includes the released button, so its flag is removed.
    const TShiftState shift = ShiftOf(release.state) & ~ButtonShift(button);
    if (FControls->MouseUp(button, shift, {release.x, release.y})) return;
    FWindow->HandleMouseUp(button, shift, {release.x, release.y});
}

// The input method sees every key first. A release followed by a press with the same keycode and
// time is auto-repeat, so it is dropped and only presses reach the controls. A real release calls
// KeyUp. On a press, the controls try the virtual key, and if they do not use it, the typed text
// goes in.
void TX11WindowBackend::OnKey(XEvent& Event) {
    if (FKeyboard->Filter(Event)) return;  // the input method is composing
    if (Event.type == KeyRelease) {
        // A held key repeats as a release and a press at the same time: one more press.
        Display* display = FThread.Display();
        // QueuedAfterReading also reads events already waiting on the connection, so the repeat's
        // press is visible here.
        if (XEventsQueued(display, QueuedAfterReading) > 0) {
            XEvent next;
            XPeekEvent(display, &next);
            if (next.type == KeyPress && next.xkey.window == Event.xkey.window &&
                next.xkey.keycode == Event.xkey.keycode && next.xkey.time == Event.xkey.time)
                return;
        }
        const TX11Key key = FKeyboard->Translate(Event);
        if (key.VirtualKey != 0) FControls->KeyUp(key.VirtualKey, key.Shift);
        return;
    }
    const TX11Key key = FKeyboard->Translate(Event);
    const bool used = key.VirtualKey != 0 && FControls->KeyDown(key.VirtualKey, key.Shift);
    if (!used && !key.Text.empty() && FWindow != nullptr) FControls->TypeText(key.Text);
}

void TX11WindowBackend::OnFocus(const XEvent& Event) {
    const XFocusChangeEvent& change = Event.xfocus;
    // A menu's keyboard grab is not a change of focus; nor are the pointer's notes.
    if (change.mode == NotifyGrab || change.mode == NotifyUngrab) return;
    if (change.detail == NotifyPointer || change.detail == NotifyInferior) return;
    // For embedded windows, holding the keyboard also switches key selection on or off; the
    // keyboard object is told of the change either way.
    const bool in = Event.type == FocusIn;
    SetHoldsKeyboard(in);
    FKeyboard->FocusChanged(in);
    if (in) {
        FControls->WindowFocusGained();
        return;
    }
    // A host that takes the keyboard back into its own window and forwards the
    // keys (effEditKeyDown) leaves the box its focus; focus going anywhere else
    // ends the box's, as a click elsewhere does on Windows.
    if (!FTopLevel && !FGone) {
        Display* display = FThread.Display();
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        // If the focus stays within this window's top-level, as with the host's own widget, the
        // edit box keeps its focus, so forwarded keys still reach it through HostKey.
        if (focus != None && focus != PointerRoot && TopLevelOf(display, focus) == TopLevelOf(display, FXWindow))
            return;
    }
    FControls->WindowFocusLost();
}

// X refuses focus on a window that is not viewable, so an unmapped window waits for MapNotify. The
// previous focus holder is remembered, unless it is this window, so EditFocusChanged can give the
// focus back.
void TX11WindowBackend::TakeKeyboard() {
    if (FGone) return;
    Display* display = FThread.Display();
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, FXWindow, &attributes) == 0 || attributes.map_state != IsViewable)
        return;  // once it is mapped (MapNotify)
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    if (focus != FXWindow) FFocusBefore = focus;
    // With RevertToParent, if this window becomes unviewable, the focus falls to its parent.
    XSetInputFocus(display, FXWindow, RevertToParent, CurrentTime);
    SetHoldsKeyboard(true);
}

// Updates FHasXFocus. For embedded windows it also selects key events only while the flag is set;
// top-level windows kept them selected from the constructor.
void TX11WindowBackend::SetHoldsKeyboard(bool Holds) {
    if (Holds == FHasXFocus) return;
    FHasXFocus = Holds;
    if (!FTopLevel && !FGone) XSelectInput(FThread.Display(), FXWindow, kEventMask | (Holds ? kKeyMask : 0));
}

void TX11WindowBackend::SetFocus() {
    if (FControls) FControls->ClearFocus();
}

// Runs as an edit box gains or loses focus. Gaining makes this window the target for forwarded
// keys and takes the X focus. Losing returns the focus to whatever held it before TakeKeyboard,
// PointerRoot included, and does nothing if that was None.
void TX11WindowBackend::EditFocusChanged(bool EditFocused) {
    if (EditFocused) {
        GKeyTarget = this;
        if (!FHasXFocus) TakeKeyboard();
        return;
    }
    // A dialog keeps the keyboard for its buttons; the editor gives it back to the host.
    if (FTopLevel || !FHasXFocus || FGone) return;
    Display* display = FThread.Display();
    // FFocusBefore is cleared first, so a later loss does not restore an outdated window.
    const ::Window back = FFocusBefore;
    FFocusBefore = 0;
    SetHoldsKeyboard(false);
    if (back == PointerRoot) XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
    else if (back != None) XSetInputFocus(display, back, RevertToParent, CurrentTime);
}

// Handles a key the host forwards and returns true when the key belongs to the editor, so the host
// should leave it alone. While the window holds the X focus, the key is claimed but not delivered,
// since X delivers it directly. Otherwise a press goes to KeyDown, and if KeyDown does not use it,
// its character goes to Char.
bool TX11WindowBackend::HostKey(std::recursive_mutex* ModuleLock, bool Down, uint16_t VirtualKey, TShiftState Shift,
                                char32_t Character) {
    TX11WindowBackend* target = GKeyTarget;
    // A target set up under another module lock is not this caller's window, so the key is
    // declined.
    if (target == nullptr || target->FModuleLock != ModuleLock || target->FWindow == nullptr || target->FGone)
        return false;
    // A box takes every key; a focused button only the keys buttons and dialogs use.
    const bool buttonKey = VirtualKey == vkSpace || VirtualKey == vkReturn || VirtualKey == vkEscape ||
                           VirtualKey == vkTab;
    // With only a button focused, just Space, Return, Escape and Tab are claimed; any other key
    // stays with the host.
    if (!target->FControls->EditFocused() && !(target->FControls->HasFocus() && buttonKey)) return false;
    if (target->FHasXFocus) return true;  // the same key reaches the window through X
    drawn::TDrawnControls& controls = *target->FControls;
    if (!Down) {
        if (VirtualKey != 0) controls.KeyUp(VirtualKey, Shift);
        return true;
    }
    const bool used = VirtualKey != 0 && controls.KeyDown(VirtualKey, Shift);
    if (!used && Character != 0) controls.Char(Character);
    return true;
}

void TX11WindowBackend::HandleTimer(uint32_t Id) {
    if (FWindow != nullptr) FWindow->HandleTimer(Id);
}

// Only the vertical sizing cursor is made, once, and Close frees it. Any other TCursor undefines
// the cursor, so the parent's cursor shows.
void TX11WindowBackend::SetCursor(TCursor Cursor) {
    if (FGone) return;
    Display* display = FThread.Display();
    if (Cursor == TCursor::crSizeNS) {
        if (FCursorSizeNS == 0) FCursorSizeNS = XCreateFontCursor(display, XC_sb_v_double_arrow);
        XDefineCursor(display, FXWindow, FCursorSizeNS);
    } else {
        XUndefineCursor(display, FXWindow);
    }
}

namespace {

// The ancestor of Window just below the root (the top-level window), or 0.
::Window TopLevelOf(Display* Connection, ::Window Window) {
    ::Window current = Window;
    // Walks up with XQueryTree until the parent is the root, and returns that child. A failed
    // query, or a tree deeper than 64 steps, gives 0.
    for (int depth = 0; depth < 64 && current != 0; ++depth) {
        ::Window root = 0;
        ::Window parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(Connection, current, &root, &parent, &children, &count) == 0) return 0;
        // XQueryTree allocates the children list, which is not needed here.
        if (children != nullptr) XFree(children);
        if (parent == root || parent == 0) return current;
        current = parent;
    }
    return 0;
}

}  // namespace

// Prefers _NET_ACTIVE_WINDOW on the root window. When the atom or the property is missing, it
// falls back to comparing the X input focus's top-level with this window's.
bool TX11WindowBackend::IsTopLevelActive() const {
    if (FGone) return false;
    Display* display = FThread.Display();
    const ::Window topLevel = TopLevelOf(display, FXWindow);
    if (topLevel == 0) return false;
    // With only_if_exists set to True, a missing atom gives None and skips the property check.
    const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", True);
    if (active != None) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, DefaultRootWindow(display), active, 0, 1, False, XA_WINDOW, &type, &format,
                               &items, &after, &data) == Success &&
            data != nullptr) {
            // If the property holds no window, the code falls through to the input-focus test.
            const ::Window activeWindow = items == 1 ? *reinterpret_cast<::Window*>(data) : 0;
            XFree(data);
            // A window manager's frame may hold the host's window: compare top-levels.
            if (items == 1) return activeWindow != 0 && TopLevelOf(display, activeWindow) == topLevel;
        }
    }
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    if (focus == None || focus == PointerRoot) return false;
    return TopLevelOf(display, focus) == topLevel;
}

void TX11WindowBackend::StartTimer(uint32_t Id, uint32_t IntervalMs) { FThread.StartTimer(*this, Id, IntervalMs); }

void TX11WindowBackend::StopTimer(uint32_t Id) { FThread.StopTimer(*this, Id); }

// The popup lives on this stack for the whole nested loop, and this window's id is the owner the
// loop is registered against.
TMenuItem* TX11WindowBackend::TrackPopupMenu(TMenuItem& Root, TPoint ScreenPoint) {
    if (FGone) return nullptr;
    TX11PopupMenu menu(FThread, Root, FModuleLock);
    return menu.Track(FXWindow, ScreenPoint);
}

TPoint TX11WindowBackend::ClientToScreen(TPoint ClientPoint) const {
    // Once the window is gone, points pass through unchanged.
    if (FGone) return ClientPoint;
    Display* display = FThread.Display();
    int x = 0;
    int y = 0;
    ::Window child = 0;
    XTranslateCoordinates(display, FXWindow, DefaultRootWindow(display), ClientPoint.X, ClientPoint.Y, &x, &y,
                          &child);
    return {x, y};
}

TPoint TX11WindowBackend::ScreenToClient(TPoint ScreenPoint) const {
    if (FGone) return ScreenPoint;
    Display* display = FThread.Display();
    int x = 0;
    int y = 0;
    ::Window child = 0;
    XTranslateCoordinates(display, DefaultRootWindow(display), FXWindow, ScreenPoint.X, ScreenPoint.Y, &x, &y,
                          &child);
    return {x, y};
}

void TX11WindowBackend::SetClientSize(TSize Size) {
    // Non-positive sizes are ignored. The TWindow is told of the new size at once, without waiting
    // for the server's ConfigureNotify.
    if (FGone || Size.Width <= 0 || Size.Height <= 0) return;
    XResizeWindow(FThread.Display(), FXWindow, static_cast<unsigned>(Size.Width), static_cast<unsigned>(Size.Height));
    if (FWindow != nullptr) FWindow->HandleResize(Size);
}

TSize TX11WindowBackend::MeasureText(const std::string& Text, const TFont& Font) {
    return cairo::MeasureText(Text, Font);
}

}  // namespace kandrel::ui::x11
