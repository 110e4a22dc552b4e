#include "ui/x11/X11ModalWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdexcept>
#include <string>

#include "common/ModalLoops.h"
#include "ui/x11/MessageBoxForm.h"

namespace kandrel::ui::x11 {

namespace {

constexpr int32_t kCancel = 2;

Atom AtomOf(Display* Connection, const char* Name) { return XInternAtom(Connection, Name, False); }

// The parent and root of Window; false when it does not exist.
bool ParentOf(Display* Connection, ::Window Window, ::Window& Parent, ::Window& Root) {
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(Connection, Window, &Root, &Parent, &children, &count) == 0) return false;
    if (children != nullptr) XFree(children);
    return true;
}

bool HasProperty(Display* Connection, ::Window Window, Atom Property) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const bool read = XGetWindowProperty(Connection, Window, Property, 0, 0, False, AnyPropertyType, &type, &format,
                                         &items, &after, &data) == Success;
    if (data != nullptr) XFree(data);
    return read && type != None;
}

// The host's top-level window holding Window: the outermost ancestor the
// window manager manages (it carries WM_STATE), else the ancestor just below
// the root (no window manager); 0 when none.
::Window HostTopLevelOf(Display* Connection, ::Window Window) {
    const Atom wmState = AtomOf(Connection, "WM_STATE");
    ::Window managed = 0;
    ::Window current = Window;
    for (int depth = 0; depth < 64 && current != 0; ++depth) {
        ::Window parent = 0;
        ::Window root = 0;
        if (!ParentOf(Connection, current, parent, root)) return 0;
        if (HasProperty(Connection, current, wmState)) managed = current;
        if (parent == root || parent == 0) return managed != 0 ? managed : current;
        current = parent;
    }
    return managed;
}

// The frame a window manager has put around Window (_NET_FRAME_EXTENTS:
// left, right, top, bottom), zero without one.
void FrameExtentsOf(Display* Connection, ::Window Window, long Extents[4]) {
    for (int i = 0; i < 4; ++i) Extents[i] = 0;
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(Connection, Window, AtomOf(Connection, "_NET_FRAME_EXTENTS"), 0, 4, False, XA_CARDINAL,
                           &type, &format, &items, &after, &data) == Success &&
        data != nullptr) {
        if (format == 32 && items == 4)
            for (int i = 0; i < 4; ++i) Extents[i] = reinterpret_cast<long*>(data)[i];
        XFree(data);
    }
}

// Motif's hints, the one way to ask window managers for no frame.
struct TMotifHints {
    unsigned long Flags;
    unsigned long Functions;
    unsigned long Decorations;
    long Input;
    unsigned long State;
};

}  // namespace

TWindowGeometry GeometryOfXWindow(Display* Connection, unsigned long Window) {
    int x = 0;
    int y = 0;
    ::Window child = 0;
    XTranslateCoordinates(Connection, Window, DefaultRootWindow(Connection), 0, 0, &x, &y, &child);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(Connection, Window, &attributes) == 0) return {{x, y}, {}};
    long extents[4];
    FrameExtentsOf(Connection, Window, extents);
    const int32_t border = attributes.border_width * 2;
    return {{x, y},
            {attributes.width + border + static_cast<int32_t>(extents[0] + extents[1]),
             attributes.height + border + static_cast<int32_t>(extents[2] + extents[3])}};
}

TX11WindowBackend* X11BackendOf(const TWindow* Window) {
    return Window != nullptr ? dynamic_cast<TX11WindowBackend*>(Window->Backend()) : nullptr;
}

TX11ModalWindow::TX11ModalWindow(TEditorThread& Thread, TForm& Form, TWindow* Owner)
    : FThread(Thread), FForm(Form), FOwnerBackend(X11BackendOf(Owner)), FOwnerWindow(nullptr) {
    Display* display = FThread.Display();
    if (FOwnerBackend != nullptr && !FOwnerBackend->WindowGone()) {
        FOwnerWindow = FOwnerBackend->NativeHandle();
        FTransientFor = HostTopLevelOf(display, FOwnerBackend->XWindow());
    }
    TX11WindowOptions options;
    options.MapAtOnce = false;
    FBackend = std::make_unique<TX11WindowBackend>(
        FThread, Form, DefaultRootWindow(display),
        FOwnerBackend != nullptr ? FOwnerBackend->ModuleLock() : nullptr, options);
    FBackend->SetEventHook([this](XEvent& Event) { return OnEvent(Event); });
    SetUpTopLevel();
}

TX11ModalWindow::~TX11ModalWindow() = default;

void TX11ModalWindow::SetUpTopLevel() {
    Display* display = FThread.Display();
    const ::Window window = FBackend->XWindow();
    const Atom utf8 = AtomOf(display, "UTF8_STRING");
    const std::string caption = FForm.Caption();
    XStoreName(display, window, caption.c_str());  // the old property, for window managers without the new
    XChangeProperty(display, window, AtomOf(display, "_NET_WM_NAME"), utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(caption.data()), static_cast<int>(caption.size()));
    const Atom dialogType = AtomOf(display, "_NET_WM_WINDOW_TYPE_DIALOG");
    XChangeProperty(display, window, AtomOf(display, "_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dialogType), 1);
    Atom deleteWindow = AtomOf(display, "WM_DELETE_WINDOW");
    XSetWMProtocols(display, window, &deleteWindow, 1);
    if (FTransientFor != 0) XSetTransientForHint(display, window, FTransientFor);

    // A fixed size, and the place its caller gives it.
    XSizeHints* hints = XAllocSizeHints();
    if (hints != nullptr) {
        hints->flags = PMinSize | PMaxSize | USPosition | PPosition | PWinGravity;
        hints->min_width = hints->max_width = std::max(FForm.Width(), 1);
        hints->min_height = hints->max_height = std::max(FForm.Height(), 1);
        hints->win_gravity = NorthWestGravity;
        XSetWMNormalHints(display, window, hints);
        XFree(hints);
    }
    XWMHints* wm = XAllocWMHints();
    if (wm != nullptr) {
        wm->flags = InputHint | StateHint;
        wm->input = True;
        wm->initial_state = NormalState;
        XSetWMHints(display, window, wm);
        XFree(wm);
    }
    if (FForm.Frameless) {
        const TMotifHints motif{2 /* decorations given */, 0, 0 /* none */, 0, 0};
        const Atom motifAtom = AtomOf(display, "_MOTIF_WM_HINTS");
        XChangeProperty(display, window, motifAtom, motifAtom, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&motif), 5);
    }
}

TWindowGeometry TX11ModalWindow::Geometry() const {
    if (FBackend->WindowGone()) return {{}, {FForm.Width(), FForm.Height()}};
    return GeometryOfXWindow(FThread.Display(), FBackend->XWindow());
}

void TX11ModalWindow::MoveTo(TPoint ScreenPoint) {
    if (FBackend->WindowGone()) return;
    // North-west gravity: the window manager puts the frame's corner there.
    XMoveWindow(FThread.Display(), FBackend->XWindow(), ScreenPoint.X, ScreenPoint.Y);
}

bool TX11ModalWindow::OnEvent(XEvent& Event) {
    Display* display = FThread.Display();
    if (Event.type == ClientMessage && Event.xclient.format == 32 &&
        static_cast<Atom>(Event.xclient.data.l[0]) == AtomOf(display, "WM_DELETE_WINDOW")) {
        const auto* box = dynamic_cast<const TMessageBoxForm*>(&FForm);
        if (box == nullptr || !box->Question()) FForm.ModalResult = kCancel;
        return true;
    }
    if (Event.type == MapNotify && FRunning) {
        // Viewable now: the keys go to the dialog, whose first control then
        // takes the focus (as a dialog shows on Windows). A window manager
        // may still refuse (its frame not yet mapped): the error only counts.
        XSetInputFocus(display, FBackend->XWindow(), RevertToParent, CurrentTime);
        return false;
    }
    return false;
}

int32_t TX11ModalWindow::RunModal() {
    Display* display = FThread.Display();
    // Whoever closes the owner while the loop runs ends it as a Cancel.
    const kandrel::TModalLoop loop(FOwnerWindow, [this] { FForm.ModalResult = kCancel; });
    ::Window previousFocus = None;
    int revert = 0;
    XGetInputFocus(display, &previousFocus, &revert);
    const bool ownerWasEnabled = FOwnerBackend != nullptr && FOwnerBackend->InputEnabled();
    if (ownerWasEnabled) FOwnerBackend->SetInputEnabled(false);
    FRunning = true;
    if (!FBackend->WindowGone()) {
        XMapRaised(display, FBackend->XWindow());
        XFlush(display);
    }
    FThread.RunUntil([this] { return FForm.ModalResult != mrNone || FBackend->WindowGone(); });
    FRunning = false;
    // The owner may have been closed meanwhile: its backend is then gone with
    // it only after this loop has returned (its destruction waits for us).
    if (ownerWasEnabled) FOwnerBackend->SetInputEnabled(true);
    if (!FBackend->WindowGone()) {
        ::Window focus = None;
        XGetInputFocus(display, &focus, &revert);
        // The focus goes back only when the dialog still has it.
        if (focus == FBackend->XWindow() && previousFocus != None && previousFocus != FBackend->XWindow()) {
            FThread.SyncErrors();
            XSetInputFocus(display, previousFocus, RevertToParent, CurrentTime);
            FThread.SyncErrors();  // that window may be gone: only counted
        }
        FBackend->Hide();
        XFlush(display);
    }
    if (FForm.ModalResult == mrNone) FForm.ModalResult = kCancel;
    return FForm.ModalResult;
}

}  // namespace kandrel::ui::x11
