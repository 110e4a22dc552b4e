/*
 * Keeps the native child peers of one parent window and routes the parent's messages to them. A
 * peer made through CreateEdit or CreateButton joins the list with Attach and leaves it with
 * Detach. ParentMessage finds the peer by the control handle that a message carries and hands it
 * the notification or the colour request. The remembered focus, or else the first tab stop, gives
 * the child to focus on activation.
 */
#include "ui/win32/Win32NativeControls.h"

#include <algorithm>

#include "ui/Window.h"
#include "ui/win32/NativeChild.h"
#include "ui/win32/Win32ButtonPeer.h"
#include "ui/win32/Win32EditPeer.h"

namespace kandrel::ui::win32 {

namespace {

// A child that could take the focus now.
bool CanFocus(HWND Child) {
    // Both bits are masked, so the result equals WS_VISIBLE only for a visible child without
    // WS_DISABLED.
    return (GetWindowLongW(Child, GWL_STYLE) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE;
}

}  // namespace

TWin32NativeControls::TWin32NativeControls(HWND Parent, TFontCache& Fonts, TWindow& Window)
    : FParent(Parent), FFonts(Fonts), FWindow(Window) {}

TWin32NativeControls::~TWin32NativeControls() {
    // Peers a control still holds do nothing from now on.
    for (TNativeChild* child : std::vector<TNativeChild*>(FChildren)) child->Orphan();
}

std::unique_ptr<IEditPeer> TWin32NativeControls::CreateEdit(IEditPeerEvents& Events, const TEditStyle& Style) {
    return std::make_unique<TWin32EditPeer>(*this, Events, Style);
}

std::unique_ptr<IButtonPeer> TWin32NativeControls::CreateButton(IButtonPeerEvents& Events) {
    return std::make_unique<TWin32ButtonPeer>(*this, Events);
}

void TWin32NativeControls::Attach(TNativeChild& Child) { FChildren.push_back(&Child); }

void TWin32NativeControls::Detach(TNativeChild& Child) {
    FChildren.erase(std::remove(FChildren.begin(), FChildren.end(), &Child), FChildren.end());
}

TNativeChild* TWin32NativeControls::Find(HWND Hwnd) const {
    if (Hwnd == nullptr) return nullptr;
    for (TNativeChild* child : FChildren)
        if (child->Hwnd() == Hwnd) return child;
    return nullptr;
}

bool TWin32NativeControls::ParentMessage(UINT Message, WPARAM WParam, LPARAM LParam, LRESULT& Result) noexcept {
    try {
        switch (Message) {
            case WM_COMMAND:
                // A control's notification carries its handle in LParam and its code in the high
                // word of WParam; a menu or accelerator command carries no handle and is left to
                // the window.
                if (TNativeChild* child = Find(reinterpret_cast<HWND>(LParam))) {
                    child->Command(HIWORD(WParam));
                    Result = 0;
                    return true;
                }
                return false;
            case WM_CTLCOLOREDIT:
            case WM_CTLCOLORSTATIC:
                if (TNativeChild* child = Find(reinterpret_cast<HWND>(LParam)))
                    if (HBRUSH brush = child->ControlColor(reinterpret_cast<HDC>(WParam))) {
                        Result = reinterpret_cast<LRESULT>(brush);
                        return true;
                    }
                return false;
            default:
                return false;
        }
    } catch (...) {
        // A failing handler is reported and the message counts as handled with result 0, so the
        // exception goes no further.
        Report();
        Result = 0;
        return true;
    }
}

HWND TWin32NativeControls::FocusTarget() const {
    // The remembered handle may have been destroyed, moved to another parent or hidden since,
    // hence each check.
    if (FFocus != nullptr && IsWindow(FFocus) && IsChild(FParent, FFocus) && CanFocus(FFocus)) return FFocus;
    // Walks only the direct children, from the top of the Z order down.
    for (HWND child = GetWindow(FParent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        if ((GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP) != 0 && CanFocus(child)) return child;
    return nullptr;
}

void TWin32NativeControls::RememberFocus(HWND Child) {
    // Ignores a null focus and one outside the parent, such as the focus in another window when
    // this one is deactivated.
    if (Child != nullptr && IsChild(FParent, Child)) FFocus = Child;
}

void ReportToWindow(TWindow& Window) noexcept {
    if (!Window.OnException) return;
    try {
        Window.OnException(std::current_exception());
    } catch (...) {
    }
}

}  // namespace kandrel::ui::win32
