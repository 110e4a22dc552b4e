/*
 * Implements the control tree. A parent keeps raw pointers to all its children, in drawing order,
 * and unique pointers to the children it owns. SetParent and Unlink tell the root window about a
 * change of parent, and while the window has a backend they run BackendChanged over the moved
 * subtree. Bounds are kept relative to the parent and mapped to window or screen coordinates by
 * walking up the parents. Bounds, visibility and enabled changes repaint through the window and
 * then call their hooks, and the other virtuals only fire events.
 */
#include "ui/Control.h"

#include <algorithm>
#include <stdexcept>

#include "ui/PopupMenu.h"
#include "ui/Window.h"

namespace kandrel::ui {

TControl::TControl(TControl* AParent) {
    if (AParent != nullptr) SetParent(AParent);
}

TControl::~TControl() {
    // Children go first, while this control is still linked, so each child's Unlink still reaches
    // the window through it.
    DestroyChildren();
    Unlink();
}

void TControl::DestroyChildren() {
    // Owned children unlink themselves while being destroyed; last first, so
    // the list shrinks from its end.
    while (!FOwned.empty()) {
        std::unique_ptr<TControl> child = std::move(FOwned.back());
        FOwned.pop_back();
        child.reset();
    }
    // What is left are children not owned: they are only detached, without Unlink's window notices
    // or repaint.
    for (TControl* child : FChildren) child->FParent = nullptr;
    FChildren.clear();
}

void TControl::Unlink() {
    if (FParent == nullptr) return;
    if (TWindow* window = Window()) {
        // The window hears of the detach and peers are dropped while the control is still in the
        // tree.
        window->ControlDetaching(*this);
        if (window->Backend() != nullptr) NotifyBackendTree(nullptr);
    }
    // Repaints the old area while WindowRect still maps through the old parent.
    Invalidate();
    auto& siblings = FParent->FChildren;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    FParent = nullptr;
}

void TControl::SetParent(TControl* AParent) {
    if (AParent == FParent) return;
    // Contains is true for AParent == this too, so a control cannot be made its own parent.
    if (AParent != nullptr && Contains(AParent)) throw std::logic_error("A control cannot be its own ancestor");
    Unlink();
    if (AParent == nullptr) return;
    FParent = AParent;
    AParent->FChildren.push_back(this);
    // A control joining a loading parent becomes loading with its whole subtree.
    if (AParent->FLoading) SetLoadingTree(true);
    Invalidate();
    // Peers are made only after joining, so WindowRect is already in the new window's coordinates.
    if (TWindow* window = Window(); window != nullptr && window->Backend() != nullptr)
        NotifyBackendTree(window->Backend());
}

void TControl::NotifyBackendTree(IWindowBackend* Backend) {
    BackendChanged(Backend);
    for (TControl* child : FChildren) child->NotifyBackendTree(Backend);
}

void TControl::AdoptOwned(std::unique_ptr<TControl> Child) {
    TControl* child = Child.get();
    // The owner is recorded before SetParent, which may already reach BackendChanged.
    child->FOwner = this;
    FOwned.push_back(std::move(Child));
    child->SetParent(this);
}

TWindow* TControl::Window() const {
    const TControl* root = this;
    while (root->FParent != nullptr) root = root->FParent;
    // The flag decides: a tree whose root is not a window has no window.
    return root->FIsWindow ? static_cast<TWindow*>(const_cast<TControl*>(root)) : nullptr;
}

bool TControl::Contains(const TControl* Other) const {
    for (const TControl* c = Other; c != nullptr; c = c->FParent)
        if (c == this) return true;
    return false;
}

void TControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    // Negative sizes clamp to 0, so SetBounds(0, 0, -5, 10) stores a 0x10 rect.
    const TRect bounds = TRect::FromBounds(ALeft, ATop, std::max(AWidth, 0), std::max(AHeight, 0));
    if (bounds == FBounds) return;
    const bool resized = bounds.Width() != FBounds.Width() || bounds.Height() != FBounds.Height();
    // Both the old and the new area are repainted.
    Invalidate();
    FBounds = bounds;
    Invalidate();
    NotifyBoundsTree();
    // A pure move fires BoundsChanged down the tree but no Resize.
    if (resized) Resize();
}

void TControl::NotifyBoundsTree() {
    BoundsChanged();
    for (TControl* child : FChildren) child->NotifyBoundsTree();
}

TPoint TControl::ClientToWindow(TPoint P) const {
    // Stops before the root, so the window's own offset is not added. A point (1,1) in a control
    // at (10,5) inside a panel at (20,30) maps to (31,36).
    for (const TControl* c = this; c->FParent != nullptr; c = c->FParent) {
        P.X += c->FBounds.Left;
        P.Y += c->FBounds.Top;
    }
    return P;
}

TPoint TControl::WindowToClient(TPoint P) const {
    const TPoint origin = ClientToWindow({0, 0});
    return {P.X - origin.X, P.Y - origin.Y};
}

TPoint TControl::ClientToScreen(TPoint P) const {
    const TPoint w = ClientToWindow(P);
    const TWindow* window = Window();
    return window != nullptr && window->Backend() != nullptr ? window->Backend()->ClientToScreen(w) : w;
}

TRect TControl::WindowRect() const {
    const TPoint origin = ClientToWindow({0, 0});
    return TRect::FromBounds(origin.X, origin.Y, Width(), Height());
}

void TControl::SetVisible(bool Value) {
    if (Value == FVisible) return;
    if (!Value) {
        // Invalidate does nothing once the control is hidden, so hiding repaints first and showing
        // repaints after.
        Invalidate();
        FVisible = false;
        if (TWindow* window = Window()) window->ControlDetaching(*this);
    } else {
        FVisible = true;
        Invalidate();
    }
    VisibleChanged();
}

void TControl::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    FEnabled = Value;
    Invalidate();
    EnabledChanged();
}

bool TControl::Showing() const {
    for (const TControl* c = this; c != nullptr; c = c->FParent)
        if (!c->FVisible) return false;
    return true;
}

void TControl::SetFocus() {
    if (TWindow* window = Window()) window->FocusControl(this);
}

void TControl::SetFocusOnHover() {
    if (TWindow* window = Window()) window->FocusControlOnHover(this);
}

bool TControl::Focused() const {
    const TWindow* window = Window();
    return window != nullptr && window->FocusedControl() == this;
}

void TControl::Invalidate() {
    // Hidden controls and controls outside any window repaint nothing.
    if (!Showing()) return;
    if (TWindow* window = Window()) window->InvalidateRect(WindowRect());
}

void TControl::SetLoadingTree(bool Value) {
    FLoading = Value;
    for (TControl* child : FChildren) child->SetLoadingTree(Value);
}

void TControl::BeginLoading() { SetLoadingTree(true); }

void TControl::CollectLoading(std::vector<TControl*>& List) {
    if (FLoading) List.push_back(this);
    for (TControl* child : FChildren) child->CollectLoading(List);
}

void TControl::EndLoading() {
    std::vector<TControl*> list;
    // Collected first, parent before children, so Loaded runs on the set that was loading even if
    // it changes the tree.
    CollectLoading(list);
    for (TControl* control : list) control->Loaded();
}

// Clears only this control's flag; the loop in EndLoading reaches each descendant.
void TControl::Loaded() { FLoading = false; }

void TControl::Click() {
    if (OnClick) OnClick(*this);
}

void TControl::Paint(ICanvas& /*Canvas*/) {}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    if (OnMouseDown) OnMouseDown(*this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
    if (OnMouseMove) OnMouseMove(*this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    if (OnMouseUp) OnMouseUp(*this, Button, Shift, X, Y);
}

bool TControl::DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) {
    bool handled = false;
    if (OnMouseWheel) OnMouseWheel(*this, Shift, WheelDelta, MousePos, handled);
    // A handler that sets Handled stops the up and down events. A delta of 0 fires neither of
    // them.
    if (!handled) {
        if (WheelDelta < 0 && OnMouseWheelDown) OnMouseWheelDown(*this, Shift, MousePos, handled);
        else if (WheelDelta > 0 && OnMouseWheelUp) OnMouseWheelUp(*this, Shift, MousePos, handled);
    }
    return handled;
}

void TControl::KeyDown(uint16_t& Key, TShiftState Shift) {
    if (OnKeyDown) OnKeyDown(*this, Key, Shift);
}

void TControl::KeyPress(char32_t& Key) {
    if (OnKeyPress) OnKeyPress(*this, Key);
}

void TControl::KeyUp(uint16_t& Key, TShiftState Shift) {
    if (OnKeyUp) OnKeyUp(*this, Key, Shift);
}

void TControl::DoEnter() {
    if (OnEnter) OnEnter(*this);
}

void TControl::DoExit() {
    if (OnExit) OnExit(*this);
}

void TControl::MouseEnter() {
    if (OnMouseEnter) OnMouseEnter(*this);
}

void TControl::MouseLeave() {
    if (OnMouseLeave) OnMouseLeave(*this);
}

bool TControl::ContextPopup(TPoint ClientPos) {
    // With no menu the request is declined, and false is the answer.
    if (PopupMenu == nullptr) return false;
    PopupMenu->PopupFor(*this, ClientPos);
    return true;
}

void TControl::Resize() {
    if (OnResize) OnResize(*this);
}

}  // namespace kandrel::ui
