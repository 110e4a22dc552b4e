/*
 * Turns X key events into the toolkit's Windows-style virtual key codes, shift state and UTF-8
 * text. A TX11Keyboard opens an input method and a context for one window. Each event goes through
 * Filter first, so that keys consumed by a composition are dropped. FocusChanged keeps the
 * context's focus in step, and Translate then chooses the key code and the text. Without a
 * context, text comes from XLookupString.
 */
#include "ui/x11/X11Keyboard.h"

#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "ui/Keys.h"
#include "ui/Utf8Text.h"

namespace kandrel::ui::x11 {

namespace {

struct TKeyPair {
    unsigned long Keysym;
    uint16_t Key;
};

// Searched in order only after the ranges in VirtualKeyOfKeysym miss. Keypad and main keys share
// codes, and a symbol not listed maps to 0.
constexpr TKeyPair kKeys[] = {
    {XK_BackSpace, vkBack},     {XK_Tab, vkTab},           {XK_ISO_Left_Tab, vkTab},  {XK_Return, vkReturn},
    {XK_KP_Enter, vkReturn},    {XK_Escape, vkEscape},     {XK_space, vkSpace},       {XK_KP_Space, vkSpace},
    {XK_Prior, vkPrior},        {XK_KP_Prior, vkPrior},    {XK_Next, vkNext},         {XK_KP_Next, vkNext},
    {XK_End, vkEnd},            {XK_KP_End, vkEnd},        {XK_Home, vkHome},         {XK_KP_Home, vkHome},
    {XK_Left, vkLeft},          {XK_KP_Left, vkLeft},      {XK_Up, vkUp},             {XK_KP_Up, vkUp},
    {XK_Right, vkRight},        {XK_KP_Right, vkRight},    {XK_Down, vkDown},         {XK_KP_Down, vkDown},
    {XK_Insert, vkInsert},      {XK_KP_Insert, vkInsert},  {XK_Delete, vkDelete},     {XK_KP_Delete, vkDelete},
    {XK_Shift_L, vkShift},      {XK_Shift_R, vkShift},     {XK_Control_L, vkControl}, {XK_Control_R, vkControl},
    {XK_Alt_L, vkMenu},         {XK_Alt_R, vkMenu},        {XK_KP_Multiply, vkMultiply}, {XK_KP_Add, vkAdd},
    {XK_KP_Subtract, vkSubtract}, {XK_KP_Decimal, vkDecimal}, {XK_KP_Separator, vkDecimal}, {XK_KP_Divide, vkDivide},
    // The punctuation keys of a US layout, as Windows numbers them.
    {XK_semicolon, 186},        {XK_equal, 187},           {XK_comma, 188},           {XK_minus, 189},
    {XK_period, 190},           {XK_slash, 191},           {XK_grave, 192},           {XK_bracketleft, 219},
    {XK_backslash, 220},        {XK_bracketright, 221},    {XK_apostrophe, 222},
};

// The range covers the keypad's movement keys as well as its digits.
bool IsKeypad(unsigned long Keysym) { return Keysym >= XK_KP_Space && Keysym <= XK_KP_9; }

}  // namespace

uint16_t VirtualKeyOfKeysym(unsigned long Keysym) {
    // Lower and upper case give the same code: XK_c and XK_C both give vkA + 2.
    if (Keysym >= XK_a && Keysym <= XK_z) return static_cast<uint16_t>(vkA + (Keysym - XK_a));
    if (Keysym >= XK_A && Keysym <= XK_Z) return static_cast<uint16_t>(vkA + (Keysym - XK_A));
    if (Keysym >= XK_0 && Keysym <= XK_9) return static_cast<uint16_t>(vk0 + (Keysym - XK_0));
    if (Keysym >= XK_KP_0 && Keysym <= XK_KP_9) return static_cast<uint16_t>(vkNumpad0 + (Keysym - XK_KP_0));
    // Only F1 to F12 are ranged; higher function keys fall through to the table and give 0.
    if (Keysym >= XK_F1 && Keysym <= XK_F12) return static_cast<uint16_t>(vkF1 + (Keysym - XK_F1));
    for (const TKeyPair& pair : kKeys)
        if (pair.Keysym == Keysym) return pair.Key;
    return 0;
}

TShiftState ShiftOfKeyState(unsigned int State) {
    TShiftState shift = 0;
    if (State & ShiftMask) shift |= ssShift;
    if (State & ControlMask) shift |= ssCtrl;
    // Mod1 is read as Alt; every other modifier is ignored.
    if (State & Mod1Mask) shift |= ssAlt;
    return shift;
}

TX11Keyboard::TX11Keyboard(Display* Connection, unsigned long Window) {
    FMethod = XOpenIM(Connection, nullptr, nullptr, nullptr);
    // Without an input method the keyboard still works, taking the XLookupString path.
    if (FMethod == nullptr) return;
    FContext = XCreateIC(FMethod, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, Window,
                         XNFocusWindow, Window, nullptr);
    // The method is closed when no context can be made, so either both are kept or neither is.
    if (FContext == nullptr) {
        XCloseIM(FMethod);
        FMethod = nullptr;
    }
}

TX11Keyboard::~TX11Keyboard() {
    if (FContext != nullptr) XDestroyIC(FContext);
    if (FMethod != nullptr) XCloseIM(FMethod);
}

// With None, XFilterEvent uses the event's own window. True means the input method took the event,
// and the caller should not handle it further.
bool TX11Keyboard::Filter(XEvent& Event) { return FContext != nullptr && XFilterEvent(&Event, None) == True; }

void TX11Keyboard::FocusChanged(bool Focused) {
    if (FContext == nullptr) return;
    if (Focused) XSetICFocus(FContext);
    else XUnsetICFocus(FContext);
}

TX11Key TX11Keyboard::Translate(XEvent& Event) {
    TX11Key key;
    XKeyEvent& press = Event.xkey;
    key.Shift = ShiftOfKeyState(press.state);
    // The key's own symbol, unshifted (Shift+1 is still the key 1), except on
    // the keypad, where NumLock decides between digits and movement.
    const KeySym plain = XLookupKeysym(&press, 0);
    KeySym typed = NoSymbol;
    char buffer[64];
    int length = 0;
    if (Event.type == KeyPress) {
        if (FContext != nullptr) {
            Status status = 0;
            length = Xutf8LookupString(FContext, &press, buffer, sizeof buffer - 1, &typed, &status);
            // Any status other than chars, keysym or both (a buffer overflow, for one) leaves
            // neither text nor symbol.
            if (status != XLookupChars && status != XLookupBoth) length = 0;
            if (status != XLookupKeySym && status != XLookupBoth) typed = NoSymbol;
            if (length > 0) key.Text.assign(buffer, static_cast<size_t>(length));
        } else {
            length = XLookupString(&press, buffer, sizeof buffer - 1, &typed, nullptr);
            // Each byte is read as a Latin-1 code point, so byte 0xE9 becomes two UTF-8 bytes.
            for (int i = 0; i < length; ++i) key.Text += CodePointToUtf8(static_cast<unsigned char>(buffer[i]));
            // Keysyms with the 0x01000000 prefix carry a Unicode code point in their low 24 bits:
            // 0x010020AC gives U+20AC.
            if (length == 0 && (typed & 0xFF000000UL) == 0x01000000UL)
                key.Text = CodePointToUtf8(static_cast<char32_t>(typed & 0x00FFFFFFUL));
        }
    } else {
        // A release only looks up the symbol; it never produces text.
        XLookupString(&press, buffer, sizeof buffer - 1, &typed, nullptr);
    }
    // For keypad symbols, NumLock decides: KP_7 reads as XK_KP_Home (vkHome) with NumLock off and
    // XK_KP_7 (vkNumpad7) with it on. Other keys use the unshifted symbol, so Shift+1 still gives
    // vk0 + 1.
    key.VirtualKey = VirtualKeyOfKeysym(typed != NoSymbol && IsKeypad(typed) ? typed : plain);
    // When the unshifted symbol has no code, the typed symbol is tried as well.
    if (key.VirtualKey == 0 && typed != NoSymbol) key.VirtualKey = VirtualKeyOfKeysym(typed);
    // What Windows types no character for.
    if (key.Text == "\x7f" || ((press.state & Mod1Mask) != 0 && (press.state & ControlMask) == 0)) key.Text.clear();
    return key;
}

}  // namespace kandrel::ui::x11
