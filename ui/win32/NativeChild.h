// One native child control of a backend's window (the edit box and push
// button peers derive from it): makes the control window hidden, subclasses
// it, places it, shows it once it has been placed and is wanted visible, and
// gives it a font and the enabled state. The control keeps its settings, so
// it can be made again in another window style (the edit box's re-creation).
//
// The subclass procedure runs Message; no exception leaves it (an error is
// handed to the window's OnException). While the control is being destroyed
// or re-created it is muted: its handlers report nothing to the widget layer.
//
// User-interface thread only.
#pragma once

#include <string>

#include "ui/win32/Win32Api.h"

#include "ui/Canvas.h"
#include "ui/UiTypes.h"

namespace kandrel::ui::win32 {

class TWin32NativeControls;

class TNativeChild {
public:
    virtual ~TNativeChild();
    TNativeChild(const TNativeChild&) = delete;
    TNativeChild& operator=(const TNativeChild&) = delete;

    HWND Hwnd() const { return FHwnd; }

    // The parent window's notifications about this control: a WM_COMMAND code,
    // and the brush for WM_CTLCOLOR... (null: the system's colours).
    virtual void Command(WORD /*Code*/) {}
    virtual HBRUSH ControlColor(HDC /*Dc*/) { return nullptr; }

    // The factory goes before the control: the window goes with its parent.
    void Orphan() noexcept;

protected:
    explicit TNativeChild(TWin32NativeControls& Owner);

    // Makes the control window (class ClassName, Style besides WS_CHILD and
    // the visibility), subclassed, with the settings given so far, placed in
    // the tab order (the z-order) after InsertAfter: by default last, a
    // re-created window where the old one was. Throws std::runtime_error.
    void Create(const wchar_t* ClassName, DWORD Style, DWORD ExStyle, const std::wstring& Text,
                HWND InsertAfter = HWND_BOTTOM);
    // Destroys the control window, muted.
    void Destroy() noexcept;

    // The control's messages; the default hands them to its own procedure.
    virtual LRESULT Message(UINT Msg, WPARAM WParam, LPARAM LParam);
    LRESULT CallDefault(UINT Msg, WPARAM WParam, LPARAM LParam);

    void Place(const TRect& Rect);
    void Show(bool Visible);
    void Enable(bool Enabled);
    void ApplyFont(const TFont& Font);
    void Focus();
    const TFont& CurrentFont() const { return FFont; }
    bool IsEnabled() const { return FEnabled; }

    // True while handlers must not reach the widget layer.
    bool Muted() const { return FMuted > 0 || FOwner == nullptr; }
    // Mutes the handlers for its lifetime.
    class TMute {
    public:
        explicit TMute(TNativeChild& Child) : FChild(Child) { ++FChild.FMuted; }
        ~TMute() { --FChild.FMuted; }
        TMute(const TMute&) = delete;
        TMute& operator=(const TMute&) = delete;

    private:
        TNativeChild& FChild;
    };

private:
    static LRESULT CALLBACK SubclassProc(HWND Hwnd, UINT Msg, WPARAM WParam, LPARAM LParam);
    void ApplyVisibility();

    TWin32NativeControls* FOwner;
    HWND FHwnd = nullptr;
    WNDPROC FDefault = nullptr;
    int FMuted = 0;
    // The settings, applied again to a re-created window.
    TRect FBounds;
    bool FPlaced = false;  // shown only once it has a place
    bool FVisible = true;
    bool FEnabled = true;
    TFont FFont;
    bool FFontSet = false;
};

}  // namespace kandrel::ui::win32
