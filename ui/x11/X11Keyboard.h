// Keys of an X window as the widget layer takes them: the virtual key
// (ui/Keys.h, the values the Win32 backend passes on), the modifiers, and the
// text the key types, through the X input method (an input context per
// window, Xutf8LookupString), or, when no input method can be opened,
// XLookupString's Latin-1 text and the key's Unicode keysym.
//
// As on Windows: Ctrl+letter types the control character (Ctrl+A 1, Ctrl+C 3
// ...), Backspace 8, Enter 13, Escape 27, Tab 9; Delete and keys held with
// Alt (but not Ctrl) type nothing.
//
// Editor thread only (EditorThread.h).
#pragma once

#include <cstdint>
#include <string>

#include "ui/UiTypes.h"

struct _XDisplay;
struct _XIM;
struct _XIC;
union _XEvent;

namespace kandrel::ui::x11 {

struct TX11Key {
    uint16_t VirtualKey = 0;  // 0: none of ours
    TShiftState Shift = 0;
    std::string Text;  // UTF-8; empty: types nothing
};

// The virtual key of a keysym (0 when it has none).
uint16_t VirtualKeyOfKeysym(unsigned long Keysym);
// The modifiers of an X event's state field.
TShiftState ShiftOfKeyState(unsigned int State);

class TX11Keyboard {
public:
    // Opens the input method and an input context for Window; without one,
    // keys are read without it.
    TX11Keyboard(_XDisplay* Display, unsigned long Window);
    ~TX11Keyboard();
    TX11Keyboard(const TX11Keyboard&) = delete;
    TX11Keyboard& operator=(const TX11Keyboard&) = delete;

    bool HasInputMethod() const { return FContext != nullptr; }
    // True when the input method took Event (composing): it goes no further.
    bool Filter(_XEvent& Event);
    // A KeyPress (text and key) or KeyRelease (key only).
    TX11Key Translate(_XEvent& Event);
    // The window's keyboard focus came or went (the input context follows it).
    void FocusChanged(bool Focused);

private:
    _XIM* FMethod = nullptr;
    _XIC* FContext = nullptr;
};

}  // namespace kandrel::ui::x11
