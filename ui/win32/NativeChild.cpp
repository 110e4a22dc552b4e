/*
 * Owns one subclassed native child window. Create makes the window, records this object in
 * GWLP_USERDATA, swaps in SubclassProc, and applies the stored bounds, font, enabled state and
 * visibility. The setters always store their values and apply them only while a window exists.
 * SubclassProc hands messages to the virtual Message. On WM_NCDESTROY it restores the original
 * procedure and clears the handle, so a window destroyed through Destroy or together with its
 * parent ends in the same state. Create and Destroy run muted.
 */
#include "ui/win32/NativeChild.h"

#include <stdexcept>

#include "ui/win32/BackendCounters.h"
#include "ui/win32/ModuleResources.h"
#include "ui/win32/Win32NativeControls.h"

namespace kandrel::ui::win32 {

TNativeChild::TNativeChild(TWin32NativeControls& Owner) : FOwner(&Owner) { FOwner->Attach(*this); }

TNativeChild::~TNativeChild() {
    // The window goes while the owner still has this control attached.
    Destroy();
    if (FOwner != nullptr) FOwner->Detach(*this);
}

void TNativeChild::Orphan() noexcept {
    Destroy();
    FOwner = nullptr;
}

void TNativeChild::Create(const wchar_t* ClassName, DWORD Style, DWORD ExStyle, const std::wstring& Text,
                          HWND InsertAfter) {
    if (FOwner == nullptr) throw std::runtime_error("the native control's window is gone");
    TMute mute(*this);
    // Uses the stored bounds even before Place, and takes the control ID from the owner's NextId;
    // whether it is shown is left to ApplyVisibility below.
    HWND hwnd = CreateWindowExW(ExStyle, ClassName, Text.c_str(), WS_CHILD | Style, FBounds.Left, FBounds.Top,
                                FBounds.Width(), FBounds.Height(), FOwner->Parent(),
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(FOwner->NextId())),
                                static_cast<HINSTANCE>(CodeModuleHandle()), nullptr);
    if (hwnd == nullptr) throw std::runtime_error("the native control could not be created");
    CountWindows(1);
    FHwnd = hwnd;
    // The object is recorded before the procedure is swapped, so SubclassProc finds it from its
    // first message.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    FDefault = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TNativeChild::SubclassProc)));
    // The tab order is the z-order.
    SetWindowPos(hwnd, InsertAfter, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // A font is sent only after ApplyFont; otherwise the control keeps its default font.
    if (FFontSet) SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(FOwner->Fonts().FontOf(FFont)), FALSE);
    EnableWindow(hwnd, FEnabled ? TRUE : FALSE);
    ApplyVisibility();
}

void TNativeChild::Destroy() noexcept {
    // A second call, such as the destructor after Orphan, does nothing.
    if (FHwnd == nullptr) return;
    TMute mute(*this);
    // WM_NCDESTROY clears FHwnd and undoes the subclassing.
    DestroyWindow(FHwnd);
}

LRESULT CALLBACK TNativeChild::SubclassProc(HWND Hwnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
    auto* self = reinterpret_cast<TNativeChild*>(GetWindowLongPtrW(Hwnd, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(Hwnd, Msg, WParam, LParam);
    if (Msg == WM_NCDESTROY) {
        // The procedure is restored and USERDATA cleared before forwarding, so the original
        // procedure handles this last message and no later message reaches this object; the count
        // undoes Create's CountWindows(1).
        const WNDPROC original = self->FDefault;
        SetWindowLongPtrW(Hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        SetWindowLongPtrW(Hwnd, GWLP_USERDATA, 0);
        self->FHwnd = nullptr;
        CountWindows(-1);
        return CallWindowProcW(original, Hwnd, Msg, WParam, LParam);
    }
    // An exception must never unwind into the system's frames.
    try {
        return self->Message(Msg, WParam, LParam);
    } catch (...) {
        // The error goes to the owner, if there still is one, and the message returns 0.
        if (self->FOwner != nullptr) self->FOwner->Report();
        return 0;
    }
}

LRESULT TNativeChild::Message(UINT Msg, WPARAM WParam, LPARAM LParam) { return CallDefault(Msg, WParam, LParam); }

LRESULT TNativeChild::CallDefault(UINT Msg, WPARAM WParam, LPARAM LParam) {
    return CallWindowProcW(FDefault, FHwnd, Msg, WParam, LParam);
}

void TNativeChild::Place(const TRect& Rect) {
    // The first Place always moves the window; ApplyVisibility runs every time, because the first
    // Place is what makes the control showable.
    const bool moved = !FPlaced || Rect != FBounds;
    FBounds = Rect;
    FPlaced = true;
    if (FHwnd == nullptr) return;
    if (moved) MoveWindow(FHwnd, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), TRUE);
    ApplyVisibility();
}

void TNativeChild::Show(bool Visible) {
    FVisible = Visible;
    ApplyVisibility();
}

void TNativeChild::ApplyVisibility() {
    if (FHwnd == nullptr) return;
    const bool show = FVisible && FPlaced;
    // Checking WS_VISIBLE skips ShowWindow when the state already matches; SW_SHOWNA shows the
    // control without activating it.
    if (((GetWindowLongW(FHwnd, GWL_STYLE) & WS_VISIBLE) != 0) == show) return;
    ShowWindow(FHwnd, show ? SW_SHOWNA : SW_HIDE);
}

void TNativeChild::Enable(bool Enabled) {
    FEnabled = Enabled;
    // The value is kept without a window for Create to apply.
    if (FHwnd != nullptr) EnableWindow(FHwnd, Enabled ? TRUE : FALSE);
}

void TNativeChild::ApplyFont(const TFont& Font) {
    FFont = Font;
    FFontSet = true;
    if (FHwnd != nullptr && FOwner != nullptr)
        SendMessageW(FHwnd, WM_SETFONT, reinterpret_cast<WPARAM>(FOwner->Fonts().FontOf(Font)), TRUE);
}

void TNativeChild::Focus() {
    // Does nothing without a window or an owner.
    if (FHwnd == nullptr || FOwner == nullptr) return;
    // A window not on the screen yet cannot take the focus: its activation
    // gives it to this control.
    if (!IsWindowVisible(FOwner->Parent())) FOwner->RememberFocus(FHwnd);
    else ::SetFocus(FHwnd);
}

}  // namespace kandrel::ui::win32
