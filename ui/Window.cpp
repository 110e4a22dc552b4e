/*
 * Connects a tree of controls to a platform backend. The backend calls the noexcept Handle
 * methods, which route mouse, paint, timer and resize events to controls and pass any exception to
 * OnException through Report. Mouse routing shares FCapture, FCaptureHeld, FButtonsDown, FHovered
 * and FLeftPressed. The first button pressed fixes the target until every button is up or capture
 * is lost, and a left click fires only on release over the control that was pressed.
 * ControlDetaching clears these pointers when a control leaves the tree, and timers are kept by id
 * and started on whichever backend is attached.
 */
#include "ui/Window.h"

#include <stdexcept>
#include <vector>

#include "ui/RecordingCanvas.h"
#include "ui/Timer.h"

namespace kandrel::ui {

namespace {

// Restores the canvas state even when a control's Paint throws.
class TCanvasStateGuard {
public:
    explicit TCanvasStateGuard(ICanvas& Canvas) : FCanvas(Canvas) { FCanvas.Save(); }
    ~TCanvasStateGuard() { FCanvas.Restore(); }
    TCanvasStateGuard(const TCanvasStateGuard&) = delete;
    TCanvasStateGuard& operator=(const TCanvasStateGuard&) = delete;

private:
    ICanvas& FCanvas;
};

// Children are tried last to first because PaintTree paints them first to last, so the one drawn
// on top wins; hidden or disabled children are passed over. Each step shifts the point into child
// coordinates: with a child at Left 10, Top 20, the point (15, 25) becomes (5, 5). With no hit,
// the control itself is returned.
TControl* TopmostAt(TControl& Control, TPoint Local) {
    for (int32_t i = Control.ControlCount() - 1; i >= 0; --i) {
        TControl& child = *Control.Controls(i);
        if (child.Visible() && child.Enabled() && child.BoundsRect().Contains(Local))
            return TopmostAt(child, {Local.X - child.Left(), Local.Y - child.Top()});
    }
    return &Control;
}

}  // namespace

TWindow::TWindow() { FIsWindow = true; }

TWindow::~TWindow() {
    // Set first so that InvalidateRect ignores repaint requests made while the children are being
    // destroyed.
    FDestroying = true;
    for (auto& [id, timer] : FTimers) {
        if (FBackend != nullptr && timer->Running()) FBackend->StopTimer(id);
        // Each timer loses its pointer back to the window before the map is emptied.
        timer->FWindow = nullptr;
    }
    FTimers.clear();
    if (FCaptureHeld && FBackend != nullptr) FBackend->ReleaseCapture();
    DestroyChildren();
    FIsWindow = false;
}

void TWindow::SetBackend(IWindowBackend* Backend) {
    if (Backend == FBackend) return;
    // Running timers are stopped on the old backend here and restarted under the same ids on the
    // new one below.
    if (FBackend != nullptr) {
        for (auto& [id, timer] : FTimers)
            if (timer->Running()) FBackend->StopTimer(id);
        NotifyBackendTree(nullptr);  // native peers go while the old backend still exists
    }
    FBackend = Backend;
    // Capture and held buttons belonged to the old backend, so they are dropped. A mouse up that
    // arrives later finds no button down and produces no click.
    FCaptureHeld = false;
    FButtonsDown = 0;
    FCapture = nullptr;
    if (FBackend != nullptr)
        for (auto& [id, timer] : FTimers)
            if (timer->Running()) FBackend->StartTimer(id, timer->Interval());
    if (FBackend != nullptr) NotifyBackendTree(FBackend);
}

IResourceProvider& TWindow::Resources() const {
    if (FResources == nullptr) throw std::logic_error("The window has no resource provider");
    return *FResources;
}

void TWindow::SetClientSize(TSize Size) {
    if (FBackend != nullptr) FBackend->SetClientSize(Size);
    SetBounds(0, 0, Size.Width, Size.Height);
}

TSize TWindow::MeasureText(const std::string& Text, const TFont& Font) const {
    if (FBackend != nullptr) return FBackend->MeasureText(Text, Font);
    // Without a backend, text is measured with a TRecordingCanvas, so layout can run before a
    // backend is attached.
    return TRecordingCanvas().MeasureText(Text, Font);
}

TControl* TWindow::ControlAt(TPoint WindowPoint) {
    // A point outside the client area gives nullptr; any point inside gives at least the window
    // itself.
    if (!ClientRect().Contains(WindowPoint)) return nullptr;
    return TopmostAt(*this, WindowPoint);
}

void TWindow::FocusControl(TControl* Control) {
    // A control outside this window's tree is ignored. Passing nullptr clears focus without asking
    // the backend for anything.
    if (Control != nullptr && !Contains(Control)) return;
    FFocused = Control;
    if (Control != nullptr && FBackend != nullptr) FBackend->SetFocus();
}

void TWindow::FocusControlOnHover(TControl* Control) {
    if (Control != nullptr && !Contains(Control)) return;
    // Platform focus is requested only while the top-level window is active; otherwise only
    // FFocused changes.
    if (FBackend != nullptr && FBackend->IsTopLevelActive()) {
        FocusControl(Control);
        return;
    }
    FFocused = Control;
}

void TWindow::InvalidateRect(const TRect& Rect) {
    if (FDestroying || FBackend == nullptr) return;
    // Clipped to the client area, so a rectangle lying wholly outside it is dropped.
    const TRect r = Rect.Intersect(ClientRect());
    if (!r.IsEmpty()) FBackend->InvalidateRect(r);
}

void TWindow::ControlDetaching(TControl& Control) {
    // Contains covers the whole subtree, so removing a parent also clears any slot that points at
    // one of its descendants.
    for (TControl** slot : {&FFocused, &FCapture, &FHovered, &FLeftPressed})
        if (*slot != nullptr && Control.Contains(*slot)) *slot = nullptr;
}

void TWindow::Report(std::exception_ptr Error) noexcept {
    if (!OnException) return;
    // Exceptions from the handler itself are swallowed, because Report runs inside noexcept Handle
    // methods, where an escaping exception would end the program.
    try {
        OnException(Error);
    } catch (...) {
    }
}

void TWindow::UpdateHover(TPoint Point) {
    TControl* under = ControlAt(Point);
    if (under == FHovered) return;
    TControl* old = FHovered;
    FHovered = under;
    if (old != nullptr) old->MouseLeave();
    // The leave handler may have removed the new control (ControlDetaching then cleared FHovered).
    if (under != nullptr && FHovered == under) under->MouseEnter();
}

void TWindow::HandleMouseDown(TMouseButton Button, TShiftState Shift, TPoint Point) noexcept {
    try {
        Shift |= ButtonShift(Button);
        UpdateHover(Point);
        // While capture is held, every button goes to the captured control rather than to the
        // control under the pointer.
        TControl* target = FCapture != nullptr ? FCapture : ControlAt(Point);
        if (target == nullptr) return;
        // Only the first button of a press takes capture; buttons pressed later keep the earlier
        // target.
        if (!FCaptureHeld) {
            FCapture = target;
            FCaptureHeld = true;
            if (FBackend != nullptr) FBackend->SetCapture();
        }
        FButtonsDown |= ButtonShift(Button);
        if (Button == TMouseButton::mbLeft) FLeftPressed = target;
        const TPoint local = target->WindowToClient(Point);
        target->MouseDown(Button, Shift, local.X, local.Y);
    } catch (...) {
        Report(std::current_exception());
    }
}

void TWindow::HandleMouseMove(TShiftState Shift, TPoint Point) noexcept {
    try {
        UpdateHover(Point);
        TControl* target = FCapture != nullptr ? FCapture : ControlAt(Point);
        if (target == nullptr) return;
        const TPoint local = target->WindowToClient(Point);
        target->MouseMove(Shift, local.X, local.Y);
    } catch (...) {
        Report(std::current_exception());
    }
}

void TWindow::HandleMouseUp(TMouseButton Button, TShiftState Shift, TPoint Point) noexcept {
    try {
        Shift &= ~ButtonShift(Button);
        UpdateHover(Point);
        // False when capture was lost after the press, because HandleCaptureLost zeroes
        // FButtonsDown; no click follows in that case.
        const bool wasDown = (FButtonsDown & ButtonShift(Button)) != 0;
        FButtonsDown &= ~ButtonShift(Button);
        TControl* target = FCapture != nullptr ? FCapture : ControlAt(Point);
        if (target != nullptr) {
            const TPoint local = target->WindowToClient(Point);
            target->MouseUp(Button, Shift, local.X, local.Y);
        }
        // Capture ends only when the last held button is released.
        if (FButtonsDown == 0) {
            FCapture = nullptr;
            if (FCaptureHeld) {
                FCaptureHeld = false;
                if (FBackend != nullptr) FBackend->ReleaseCapture();
            }
        }
        if (Button == TMouseButton::mbLeft) {
            // Read after MouseUp: a handler that removed the control cleared it.
            TControl* pressed = wasDown ? FLeftPressed : nullptr;
            FLeftPressed = nullptr;
            // The click is cancelled if the release happens outside the pressed control's client
            // area, or if that control was hidden or disabled in the meantime.
            if (pressed != nullptr && pressed->Showing() && pressed->Enabled() &&
                pressed->ClientRect().Contains(pressed->WindowToClient(Point)))
                pressed->Click();
        } else if (Button == TMouseButton::mbRight) {
            // Offers a context popup starting at the control under the pointer and moving up
            // through its parents until one accepts.
            for (TControl* c = ControlAt(Point); c != nullptr; c = c->Parent())
                if (c->ContextPopup(c->WindowToClient(Point))) break;
        }
    } catch (...) {
        Report(std::current_exception());
    }
}

bool TWindow::HandleMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint Point) noexcept {
    try {
        // The focused control gets the wheel first, otherwise the control under the pointer;
        // disabled controls are skipped and the event bubbles up to parents.
        for (TControl* c = FFocused != nullptr ? FFocused : ControlAt(Point); c != nullptr; c = c->Parent())
            if (c->Enabled() && c->DoMouseWheel(Shift, WheelDelta, c->WindowToClient(Point))) return true;
    } catch (...) {
        Report(std::current_exception());
        // An exception counts as handled, so the backend treats the wheel event as consumed.
        return true;
    }
    return false;
}

void TWindow::HandleMouseLeave() noexcept {
    try {
        TControl* old = FHovered;
        FHovered = nullptr;
        if (old != nullptr) old->MouseLeave();
    } catch (...) {
        Report(std::current_exception());
    }
}

void TWindow::HandleCaptureLost() noexcept {
    try {
        TControl* captured = FCapture;
        // State is reset before CancelMode runs, so it stays consistent even if CancelMode throws.
        FCapture = nullptr;
        FCaptureHeld = false;
        FButtonsDown = 0;
        FLeftPressed = nullptr;
        if (captured != nullptr) captured->CancelMode();
    } catch (...) {
        Report(std::current_exception());
    }
}

void TWindow::PaintTree(TControl& Control, ICanvas& Canvas) {
    // One control that cannot paint (a damaged image, say) must not leave the
    // controls after it unpainted.
    try {
        TCanvasStateGuard guard(Canvas);
        Control.Paint(Canvas);
    } catch (...) {
        Report(std::current_exception());
    }
    for (int32_t i = 0; i < Control.ControlCount(); ++i) {
        TControl& child = *Control.Controls(i);
        // Children outside the current clip are skipped. Later children paint over earlier ones,
        // which matches TopmostAt's reverse search.
        if (!child.Visible() || !child.BoundsRect().Intersects(Canvas.ClipRect())) continue;
        TCanvasStateGuard guard(Canvas);
        Canvas.Translate(child.Left(), child.Top());
        // The guard undoes this translation and clip once the child's subtree has been painted.
        Canvas.IntersectClip(child.ClientRect());
        PaintTree(child, Canvas);
    }
}

void TWindow::HandlePaint(ICanvas& Canvas) noexcept {
    try {
        TCanvasStateGuard guard(Canvas);
        Canvas.IntersectClip(ClientRect());
        // The clip is set before this test, so an invisible window paints nothing.
        if (!Visible()) return;
        PaintTree(*this, Canvas);
    } catch (...) {
        Report(std::current_exception());
    }
}

void TWindow::HandleTimer(uint32_t Id) noexcept {
    try {
        const auto found = FTimers.find(Id);
        // An unknown id or a stopped timer is ignored, which covers a tick that arrives after the
        // timer was stopped.
        if (found != FTimers.end() && found->second->Running()) found->second->Fire();
    } catch (...) {
        Report(std::current_exception());
    }
}

void TWindow::HandleResize(TSize ClientSize) noexcept {
    try {
        SetBounds(0, 0, ClientSize.Width, ClientSize.Height);
    } catch (...) {
        Report(std::current_exception());
    }
}

uint32_t TWindow::RegisterTimer(TTimer& Timer) {
    // Each registration takes the next value of FNextTimerId. Nothing is started here;
    // TimerChanged or SetBackend asks the backend once the timer runs.
    const uint32_t id = FNextTimerId++;
    FTimers[id] = &Timer;
    return id;
}

void TWindow::UnregisterTimer(uint32_t Id) {
    const auto found = FTimers.find(Id);
    if (found == FTimers.end()) return;
    // Read before erasing, so the backend is told to stop only a timer that was actually running.
    const bool running = found->second->Running();
    FTimers.erase(found);
    if (running && FBackend != nullptr) FBackend->StopTimer(Id);
}

void TWindow::TimerChanged(TTimer& Timer) {
    if (FBackend == nullptr) return;
    // With no backend, nothing happens here; SetBackend starts the running timers once a backend
    // is attached.
    if (Timer.Running()) FBackend->StartTimer(Timer.Id(), Timer.Interval());
    else FBackend->StopTimer(Timer.Id());
}

}  // namespace kandrel::ui
