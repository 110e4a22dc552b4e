#include "ui/x11/X11WindowBackend.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <cairo-xlib.h>
#include <cairo.h>

#include <cstdlib>
#include <stdexcept>

#include "ui/cairo/CairoCanvas.h"
#include "ui/cairo/PangoText.h"
#include "ui/x11/X11PopupMenu.h"

namespace kandrel::ui::x11 {

namespace {

// Windows' defaults: a second press within this time and this box around the
// first is a double click.
constexpr unsigned long kDoubleClickMs = 500;
constexpr int32_t kDoubleClickHalfBox = 2;
// More rectangles than this are painted as their bounding box.
constexpr int kMostPaintRects = 8;

constexpr long kEventMask = ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | EnterWindowMask | LeaveWindowMask;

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

bool MouseButtonOf(unsigned int Button, TMouseButton& Result) {
    switch (Button) {
        case Button1: Result = TMouseButton::mbLeft; return true;
        case Button2: Result = TMouseButton::mbMiddle; return true;
        case Button3: Result = TMouseButton::mbRight; return true;
        default: return false;
    }
}

void AddRect(cairo_region_t* Region, const TRect& Rect) {
    if (Rect.IsEmpty()) return;
    const cairo_rectangle_int_t r{Rect.Left, Rect.Top, Rect.Width(), Rect.Height()};
    cairo_region_union_rectangle(Region, &r);
}

TRect RectOf(const cairo_rectangle_int_t& R) { return TRect::FromBounds(R.x, R.y, R.width, R.height); }

}  // namespace

TX11WindowBackend::TX11WindowBackend(TEditorThread& Thread, TWindow& Window, unsigned long Parent,
                                     std::recursive_mutex* ModuleLock)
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
    FThread.SyncErrors();
    FXWindow = XCreateWindow(display, Parent, 0, 0, static_cast<unsigned>(std::max(Window.Width(), 1)),
                             static_cast<unsigned>(std::max(Window.Height(), 1)), 0, DefaultDepth(display, screen),
                             InputOutput, DefaultVisual(display, screen),
                             CWEventMask | CWBackPixmap | CWColormap | CWBorderPixel, &attributes);
    // The parent's id comes from the host: a wrong one fails only on the server.
    if (FThread.SyncErrors() != 0) {
        FGone = true;
        Close();
        throw std::runtime_error("the editor window could not be created");
    }
    FThread.AddWindow(FXWindow, *this);
    try {
        XGCValues values{};
        values.graphics_exposures = False;
        FGc = XCreateGC(display, FXWindow, GCGraphicsExposures, &values);
        EnsureBuffer();
        Window.SetBackend(this);
    } catch (...) {
        Close();
        throw;
    }
    XMapWindow(display, FXWindow);
    InvalidateRect(TRect::FromBounds(0, 0, Window.Width(), Window.Height()));
}

TX11WindowBackend::~TX11WindowBackend() { Close(); }

void TX11WindowBackend::Close() noexcept {
    if (FWindow != nullptr && FWindow->Backend() == this) FWindow->SetBackend(nullptr);
    FWindow = nullptr;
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
    if (FXWindow != 0 && !FGone) XDestroyWindow(display, FXWindow);
    FXWindow = 0;
    cairo_region_destroy(FRender);
    cairo_region_destroy(FCopy);
    FRender = FCopy = nullptr;
    // The window is gone on the server when the host's close returns.
    FThread.SyncErrors();
}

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
    if (cairo_surface_status(FSurface) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("the editor's back buffer could not be made");
    FBufferSize = size;
    AddRect(FRender, TRect::FromBounds(0, 0, size.Width, size.Height));
}

void TX11WindowBackend::Hide() {
    if (!FGone && FXWindow != 0) XUnmapWindow(FThread.Display(), FXWindow);
}

void TX11WindowBackend::InvalidateRect(const TRect& Rect) {
    if (FWindow == nullptr) return;
    AddRect(FRender, Rect.Intersect(TRect::FromBounds(0, 0, FWindow->Width(), FWindow->Height())));
    if (!cairo_region_is_empty(FRender)) FThread.MarkDirty(*this);
}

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
        cairo_region_union(FCopy, FRender);
        cairo_region_subtract(FRender, FRender);
        cairo_t* context = cairo_create(FSurface);
        for (const TRect& area : areas) {
            cairo::TCairoCanvas canvas(context, area);
            FWindow->HandlePaint(canvas);
        }
        cairo_destroy(context);
        cairo_surface_flush(FSurface);
    }
    Display* display = FThread.Display();
    for (int i = 0; i < cairo_region_num_rectangles(FCopy); ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(FCopy, i, &r);
        XCopyArea(display, FPixmap, FXWindow, static_cast<GC>(FGc), r.x, r.y, static_cast<unsigned>(r.width),
                  static_cast<unsigned>(r.height), r.x, r.y);
    }
    cairo_region_subtract(FCopy, FCopy);
}

void TX11WindowBackend::HandleEvent(XEvent& Event) {
    if (Event.type == DestroyNotify && Event.xdestroywindow.window == FXWindow) {
        // The parent went first and took our window with it.
        FGone = true;
        FThread.RemoveWindow(FXWindow);
        return;
    }
    if (FWindow == nullptr || FGone) return;
    switch (Event.type) {
        case Expose: {
            AddRect(FCopy, TRect::FromBounds(Event.xexpose.x, Event.xexpose.y, Event.xexpose.width,
                                             Event.xexpose.height));
            FThread.MarkDirty(*this);
            break;
        }
        case ConfigureNotify: {
            const TSize size{Event.xconfigure.width, Event.xconfigure.height};
            if (size.Width != FWindow->Width() || size.Height != FWindow->Height()) FWindow->HandleResize(size);
            break;
        }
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
            while (XEventsQueued(display, QueuedAlready) > 0) {
                XEvent next;
                XPeekEvent(display, &next);
                if (next.type != MotionNotify || next.xmotion.window != FXWindow) break;
                XNextEvent(display, &Event);
            }
            FWindow->HandleMouseMove(ShiftOf(Event.xmotion.state), {Event.xmotion.x, Event.xmotion.y});
            break;
        }
        case LeaveNotify: {
            const XCrossingEvent& leave = Event.xcrossing;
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
    const bool isDouble = !FLastWasDouble && press.button == FLastButton &&
                          press.time - FLastPressTime <= kDoubleClickMs &&
                          std::abs(point.X - FLastPressPoint.X) <= kDoubleClickHalfBox &&
                          std::abs(point.Y - FLastPressPoint.Y) <= kDoubleClickHalfBox;
    FLastWasDouble = isDouble;
    FLastButton = press.button;
    FLastPressTime = press.time;
    FLastPressPoint = point;
    TShiftState shift = ShiftOf(press.state) | ButtonShift(button);
    if (isDouble) shift |= ssDouble;
    FWindow->HandleMouseDown(button, shift, point);
}

void TX11WindowBackend::OnButtonRelease(const XEvent& Event) {
    const XButtonEvent& release = Event.xbutton;
    TMouseButton button;
    if (!MouseButtonOf(release.button, button)) return;
    FWindow->HandleMouseUp(button, ShiftOf(release.state) & ~ButtonShift(button), {release.x, release.y});
}

void TX11WindowBackend::HandleTimer(uint32_t Id) {
    if (FWindow != nullptr) FWindow->HandleTimer(Id);
}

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
    for (int depth = 0; depth < 64 && current != 0; ++depth) {
        ::Window root = 0;
        ::Window parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(Connection, current, &root, &parent, &children, &count) == 0) return 0;
        if (children != nullptr) XFree(children);
        if (parent == root || parent == 0) return current;
        current = parent;
    }
    return 0;
}

}  // namespace

bool TX11WindowBackend::IsTopLevelActive() const {
    if (FGone) return false;
    Display* display = FThread.Display();
    const ::Window topLevel = TopLevelOf(display, FXWindow);
    if (topLevel == 0) return false;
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

TMenuItem* TX11WindowBackend::TrackPopupMenu(TMenuItem& Root, TPoint ScreenPoint) {
    if (FGone) return nullptr;
    TX11PopupMenu menu(FThread, Root, FModuleLock);
    return menu.Track(FXWindow, ScreenPoint);
}

TPoint TX11WindowBackend::ClientToScreen(TPoint ClientPoint) const {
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
    if (FGone || Size.Width <= 0 || Size.Height <= 0) return;
    XResizeWindow(FThread.Display(), FXWindow, static_cast<unsigned>(Size.Width), static_cast<unsigned>(Size.Height));
    if (FWindow != nullptr) FWindow->HandleResize(Size);
}

TSize TX11WindowBackend::MeasureText(const std::string& Text, const TFont& Font) {
    return cairo::MeasureText(Text, Font);
}

}  // namespace kandrel::ui::x11
