/*
 * Provides the editor thread's X11 platform: modal windows and geometry, the CLIPBOARD selection,
 * waits, the bell volume, pointer queries, synthesised clicks and message boxes. A hidden
 * InputOnly window, registered with the thread as an event target, owns the selection. HandleEvent
 * answers other programs' requests for the selection through AnswerRequest, and collects the reply
 * that ClipboardText waits for. Waits turn the thread's loop with a tick timer until a condition
 * holds or a deadline passes. A click asked for is held as FPendingButton and retried from
 * HandleTimer until its button is up. TX11PlatformUse installs the platform and later restores
 * what was there before.
 */
#include "ui/x11/X11Platform.h"

#include <chrono>
#include <stdexcept>

#include "ui/cairo/PangoText.h"
#include "ui/x11/MessageBoxForm.h"
#include "ui/x11/X11ModalWindow.h"

// After our headers: Xlib's macros (KeyPress) would rename their members.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace kandrel::ui::x11 {

namespace {

using TClock = std::chrono::steady_clock;

// A wait's wake-up: the loop otherwise sleeps until an event arrives.
constexpr uint32_t kWaitTickMs = 10;
// The timer of a click waiting to be sent (the waits count up from 1).
constexpr uint32_t kClickTimer = 0xFFFFFFFFu;

}  // namespace

// The 1x1 window sits off screen and is never mapped. Registering it through AddWindow routes its
// events to HandleEvent. The atoms interned here are the ones HandleEvent and AnswerRequest
// compare against.
TX11Platform::TX11Platform(TEditorThread& Thread) : FThread(Thread) {
    Display* display = FThread.Display();
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    FWindow = XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent,
                            CWEventMask, &attributes);
    if (FWindow == 0) throw std::runtime_error("the clipboard's window could not be made");
    FClipboard = XInternAtom(display, "CLIPBOARD", False);
    FUtf8 = XInternAtom(display, "UTF8_STRING", False);
    FTargets = XInternAtom(display, "TARGETS", False);
    FProperty = XInternAtom(display, "_KANDREL_CLIPBOARD", False);
    FThread.AddWindow(FWindow, *this);
}

// The target is removed before the window is destroyed, so no event reaches this object while it
// is being torn down. Destroying the window also gives up any selection it owns.
TX11Platform::~TX11Platform() {
    FThread.RemoveTarget(*this);
    XDestroyWindow(FThread.Display(), FWindow);
    FThread.SyncErrors();
}

std::unique_ptr<IModalWindow> TX11Platform::CreateModalWindow(TForm& Form, TWindow* Owner) {
    return std::make_unique<TX11ModalWindow>(FThread, Form, Owner);
}

// Without a live X11 backend the size comes from the TWindow, and the origin is its client origin,
// or (0,0) when it has no backend.
TWindowGeometry TX11Platform::GeometryOf(const TWindow& Window) {
    TX11WindowBackend* backend = X11BackendOf(&Window);
    if (backend != nullptr && !backend->WindowGone()) return GeometryOfXWindow(FThread.Display(), backend->XWindow());
    const TPoint origin = Window.Backend() != nullptr ? Window.Backend()->ClientToScreen({0, 0}) : TPoint{};
    return {origin, {Window.Width(), Window.Height()}};
}

// --- the clipboard

void TX11Platform::SetClipboardText(const std::string& Text) {
    Display* display = FThread.Display();
    // The text is stored before taking ownership, so a request handled right after the ownership
    // change already finds it.
    FClipboardText = Text;
    XSetSelectionOwner(display, FClipboard, FWindow, CurrentTime);
    // XSetSelectionOwner reports no failure, so the owner is read back to learn whether ownership
    // was taken.
    if (XGetSelectionOwner(display, FClipboard) != FWindow)
        throw std::runtime_error("the clipboard did not take the text");
}

std::string TX11Platform::ClipboardText() {
    Display* display = FThread.Display();
    const ::Window owner = XGetSelectionOwner(display, FClipboard);
    if (owner == FWindow) return FClipboardText;
    if (owner == None) return {};
    // Each asking gets a new serial. The wait also ends when a nested asking during the loop moves
    // FSerial on. For example, an outer call at serial 4 whose loop runs a nested call (which
    // leaves FSerial at 6) returns empty.
    const uint32_t serial = ++FSerial;
    FAnswered = false;
    FAnswer.clear();
    // The property is cleared first so that data left from an earlier reply is not read as this
    // one.
    XDeleteProperty(display, FWindow, FProperty);
    XConvertSelection(display, FClipboard, FUtf8, FProperty, FWindow, CurrentTime);
    XFlush(display);
    Wait(kClipboardWaitMs, [this, serial] { return FAnswered || FSerial != serial; });
    // An answer that came too late is dropped with the next asking.
    std::string answer = FAnswered && FSerial == serial ? std::move(FAnswer) : std::string();
    FAnswered = false;
    // Moving the serial on again ends this asking, so a reply that comes late is not taken as the
    // answer to any later call.
    ++FSerial;
    return answer;
}

void TX11Platform::HandleEvent(XEvent& Event) {
    Display* display = FThread.Display();
    switch (Event.type) {
        case SelectionRequest:
            AnswerRequest(Event);
            break;
        case SelectionClear:
            // Another client took the selection, so our text is no longer offered.
            if (Event.xselectionclear.selection == FClipboard) FClipboardText.clear();
            break;
        case SelectionNotify: {
            const XSelectionEvent& notify = Event.xselection;
            // Only the first notification after an asking is read. Later ones are ignored until
            // ClipboardText resets FAnswered.
            if (notify.selection != FClipboard || FAnswered) break;
            FAnswered = true;
            FAnswer.clear();
            if (notify.property == None) break;  // the owner has no text
            Atom type = None;
            int format = 0;
            unsigned long items = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            // Texts sent in pieces (INCR, for very large ones) are not read: empty.
            if (XGetWindowProperty(display, FWindow, FProperty, 0, 1 << 20, True, AnyPropertyType, &type, &format,
                                   &items, &after, &data) == Success &&
                data != nullptr) {
                // The length given is in 32-bit units (up to 4 MiB of text). Passing True deletes
                // the property once it is read. Data of any other type or format leaves the answer
                // empty, and STRING data is kept as its raw bytes.
                if ((type == FUtf8 || type == XA_STRING) && format == 8)
                    FAnswer.assign(reinterpret_cast<const char*>(data), items);
                XFree(data);
            }
            break;
        }
        default:
            break;
    }
}

void TX11Platform::AnswerRequest(const XEvent& Event) {
    Display* display = FThread.Display();
    const XSelectionRequestEvent& request = Event.xselectionrequest;
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    // A reply carrying property None refuses the request. That is what is sent for any other
    // target, or when we no longer own the selection.
    reply.property = None;
    // Old clients name no property: the target's name is theirs then.
    const Atom property = request.property != None ? request.property : request.target;
    // Ownership is checked again because a SelectionClear may not have been handled yet.
    if (request.selection == FClipboard && XGetSelectionOwner(display, FClipboard) == FWindow) {
        if (request.target == FTargets) {
            // TARGETS lists the only two targets answered here: TARGETS itself and UTF8_STRING.
            const Atom targets[] = {FTargets, FUtf8};
            XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(targets), 2);
            reply.property = property;
        } else if (request.target == FUtf8) {
            XChangeProperty(display, request.requestor, property, FUtf8, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(FClipboardText.data()),
                            static_cast<int>(FClipboardText.size()));
            reply.property = property;
        }
    }
    XEvent sent{};
    sent.xselection = reply;
    // A requestor that went meanwhile only counts an error of ours.
    XSendEvent(display, request.requestor, False, NoEventMask, &sent);
    XFlush(display);
}

// --- waiting, text, beep, pointer

void TX11Platform::Wait(uint32_t Milliseconds, const std::function<bool()>& Done) {
    // Each wait gets its own timer id, so nested waits do not stop one another's timers. The tick
    // wakes the loop every 10 ms, so the deadline is checked even when no events arrive. A 500 ms
    // wait thus ends within about one tick after its deadline.
    const TClock::time_point end = TClock::now() + std::chrono::milliseconds(Milliseconds);
    const uint32_t timer = ++FTimerId;
    FThread.StartTimer(*this, timer, kWaitTickMs);
    FThread.RunUntil([&] { return Done() || TClock::now() >= end; });
    FThread.StopTimer(*this, timer);
}

TSize TX11Platform::MeasureText(const std::string& Text, const TFont& Font) { return cairo::MeasureText(Text, Font); }

void TX11Platform::Pause(uint32_t Milliseconds) {
    // The condition is never true, so only the deadline ends the pause.
    Wait(Milliseconds, [] { return false; });
}

bool TX11Platform::WarningBeep() {
    XKeyboardState state{};
    XGetKeyboardControl(FThread.Display(), &state);
    // The beep counts as on when the volume is above 0.
    return state.bell_percent > 0;
}

void TX11Platform::SetWarningBeep(bool On) {
    Display* display = FThread.Display();
    XKeyboardControl control{};
    if (On) {
        // Turning it on while it is already on changes nothing and keeps the current volume.
        if (WarningBeep()) return;
        control.bell_percent = FBellPercent;  // -1: the server's default
    } else {
        XKeyboardState state{};
        XGetKeyboardControl(display, &state);
        if (state.bell_percent == 0) return;
        // The volume is saved before it is zeroed. For example, 50 is saved, and a later call that
        // turns it on sets 50 again.
        FBellPercent = state.bell_percent;
        control.bell_percent = 0;
    }
    XChangeKeyboardControl(display, KBBellPercent, &control);
    // In effect for every client once this returns, as the system setting is on
    // Windows (a flush alone may leave it unprocessed behind another client's query).
    XSync(display, False);
}

namespace {

// The pointer as the server sees it from Window: its screen position, the
// child of Window it is over, the buttons and modifiers held.
struct TPointerState {
    bool OnScreen = false;  // false: on another screen than Window's
    int X = 0;
    int Y = 0;
    ::Window Child = None;
    unsigned int Mask = 0;
};

TPointerState QueryPointer(Display* Connection, ::Window Window) {
    TPointerState state;
    ::Window root = 0;
    int windowX = 0;
    int windowY = 0;
    // XQueryPointer returns False when the pointer is on another screen. Child is None when the
    // pointer is over no child of Window.
    state.OnScreen = XQueryPointer(Connection, Window, &root, &state.Child, &state.X, &state.Y, &windowX, &windowY,
                                   &state.Mask) != False;
    return state;
}

}  // namespace

TPoint TX11Platform::CursorPos() {
    const TPointerState pointer = QueryPointer(FThread.Display(), DefaultRootWindow(FThread.Display()));
    return {pointer.X, pointer.Y};
}

void TX11Platform::SendMouseClick(TMouseButton Button) {
    // Right maps to Button3, and any other button to Button1.
    FPendingButton = Button == TMouseButton::mbRight ? Button3 : Button1;
    FClickDeadline = TClock::now() + std::chrono::milliseconds(kClickWaitMs);
    FThread.StartTimer(*this, kClickTimer, kWaitTickMs);
    // The first try is made at once. If the button is still held, the timer retries every 10 ms.
    SendPendingClick();
}

void TX11Platform::HandleTimer(uint32_t Id) {
    if (Id == kClickTimer) SendPendingClick();
}

void TX11Platform::SendPendingClick() {
    if (FPendingButton == 0) return;
    // Once the deadline has passed, the click is sent even if the button is still down.
    if (ButtonDown(FPendingButton == Button1) && TClock::now() < FClickDeadline) return;
    FThread.StopTimer(*this, kClickTimer);
    const unsigned int button = FPendingButton;
    // The pending click is cleared before the window check, so a click over another program's
    // window is dropped, not retried.
    FPendingButton = 0;
    if (!PointerOverOurWindow()) return;
    Display* display = FThread.Display();
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XFlush(display);
}

bool TX11Platform::PointerOverOurWindow() {
    Display* display = FThread.Display();
    ::Window current = DefaultRootWindow(display);
    // Descends from the root through the child under the pointer, at most 64 levels, to the
    // deepest window. TargetOf then tells whether that window is one of ours.
    for (int depth = 0; depth < 64; ++depth) {
        const TPointerState pointer = QueryPointer(display, current);
        if (!pointer.OnScreen || pointer.Child == None) break;
        current = pointer.Child;
    }
    return FThread.TargetOf(current) != nullptr;
}

bool TX11Platform::ButtonDown(bool Left) noexcept {
    const TPointerState pointer = QueryPointer(FThread.Display(), DefaultRootWindow(FThread.Display()));
    // False when the pointer is on another screen.
    return pointer.OnScreen && (pointer.Mask & (Left ? Button1Mask : Button3Mask)) != 0;
}

int32_t TX11Platform::MessageBox(const void* Owner, const std::string& Text, const std::string& Title,
                                 TMsgDlgType /*Kind*/, TMsgDlgButtons Buttons) noexcept {
    try {
        // The owner's handle is its X window: the window of ours showing it.
        TWindow* owner = nullptr;
        if (Owner != nullptr) {
            // Owner carries an X window id in a pointer. Only a live TX11WindowBackend found under
            // that id becomes the box's owner.
            auto* backend = dynamic_cast<TX11WindowBackend*>(
                FThread.TargetOf(static_cast<unsigned long>(reinterpret_cast<uintptr_t>(Owner))));
            if (backend != nullptr && !backend->WindowGone()) owner = backend->UiWindow();
        }
        Display* display = FThread.Display();
        const int screen = DefaultScreen(display);
        // The box is placed against the whole default screen.
        const TWindowGeometry whole{{0, 0}, {DisplayWidth(display, screen), DisplayHeight(display, screen)}};
        return RunMessageBox(owner, whole, Text, Title, Buttons);
    } catch (...) {
        // Any exception from building or running the box turns into MessageBoxAnswer(Buttons, 0).
        return MessageBoxAnswer(Buttons, 0);
    }
}

// --- installing

TX11PlatformUse::TX11PlatformUse(TEditorThread& Thread)
    : FPlatform(Thread), FPrevious(SetPlatform(&FPlatform)), FPreviousUi(kandrel::SetThreadUserInterface(&FPlatform)) {}

// Restores in the reverse order of installing.
TX11PlatformUse::~TX11PlatformUse() {
    kandrel::SetThreadUserInterface(FPreviousUi);
    SetPlatform(FPrevious);
}

}  // namespace kandrel::ui::x11
