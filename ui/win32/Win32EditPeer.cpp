/*
 * Implements the edit-box peer over a subclassed EDIT window. Message sees key, character, focus,
 * clipboard, size and enable messages and reports each to IEditPeerEvents around the default
 * procedure. The parent passes EN_CHANGE through Command and asks ControlColor for the colours.
 * Selection positions are converted between code points and UTF-16 units with PointsIn and
 * UnitsOf. TMute, FHoldChange and FEnabling keep each change from being reported twice, and
 * SetStyle rebuilds the window while carrying over its text, selection, focus, place among
 * siblings, read-only state and limit.
 */
#include "ui/win32/Win32EditPeer.h"

#include <algorithm>

#include "common/win32/WideText.h"
#include "ui/FlagScope.h"
#include "ui/win32/ColorRef.h"

namespace kandrel::ui::win32 {

namespace {

bool IsHigh(wchar_t Unit) { return Unit >= 0xD800 && Unit <= 0xDBFF; }
bool IsLow(wchar_t Unit) { return Unit >= 0xDC00 && Unit <= 0xDFFF; }

// The characters (code points) in the first Units UTF-16 units of Text.
int32_t PointsIn(const std::wstring& Text, size_t Units) {
    // Units past the end are clamped. A low unit right after a high one completes a pair and is
    // not counted: "a😀b" is 4 units, and PointsIn(text, 4) is 3. A lone surrogate counts as one
    // character.
    Units = std::min(Units, Text.size());
    int32_t points = 0;
    for (size_t i = 0; i < Units; ++i)
        if (!(IsLow(Text[i]) && i > 0 && IsHigh(Text[i - 1]))) ++points;
    return points;
}

// The UTF-16 units of Text's first Points characters (all of it when it has fewer).
size_t UnitsOf(const std::wstring& Text, int32_t Points) {
    size_t i = 0;
    // Steps over two units only when both halves of a pair are present: for "a😀b", UnitsOf(text,
    // 2) is 3.
    for (int32_t p = 0; p < Points && i < Text.size(); ++p)
        i += IsHigh(Text[i]) && i + 1 < Text.size() && IsLow(Text[i + 1]) ? 2 : 1;
    return i;
}

DWORD StyleBits(const TEditStyle& Style) {
    DWORD bits = WS_TABSTOP | ES_AUTOHSCROLL;
    if (Style.MultiLine) bits |= ES_MULTILINE;
    if (Style.DigitsOnly) bits |= ES_NUMBER;
    if (Style.Alignment == TEditAlignment::Right) bits |= ES_RIGHT;
    else if (Style.Alignment == TEditAlignment::Center) bits |= ES_CENTER;
    return bits;
}

// The modifier keys held now.
TShiftState KeyboardShift() {
    TShiftState shift = 0;
    if (GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
    return shift;
}

}  // namespace

TWin32EditPeer::TWin32EditPeer(TWin32NativeControls& Owner, IEditPeerEvents& Events, const TEditStyle& Style)
    : TNativeChild(Owner), FEvents(Events), FStyle(Style) {
    CreateWindowFor(Style, HWND_BOTTOM);
}

TWin32EditPeer::~TWin32EditPeer() {
    // The window asks for its colour until it is gone.
    Destroy();
    if (FBrush != nullptr) DeleteObject(FBrush);
}

void TWin32EditPeer::CreateWindowFor(const TEditStyle& Style, HWND InsertAfter) {
    Create(L"EDIT", StyleBits(Style), WS_EX_CLIENTEDGE, L"", InsertAfter);
    // Reapplies the stored read-only state and limit, so a window rebuilt by SetStyle keeps them;
    // a negative limit is sent as 0.
    SendMessageW(Hwnd(), EM_SETREADONLY, FReadOnly ? TRUE : FALSE, 0);
    SendMessageW(Hwnd(), EM_SETLIMITTEXT, static_cast<WPARAM>(std::max(FMaxLength, 0)), 0);
}

std::wstring TWin32EditPeer::WideText() const {
    if (Hwnd() == nullptr) return {};
    const int length = GetWindowTextLengthW(Hwnd());
    // One extra unit leaves room for the terminator; the string is then cut to the count
    // GetWindowTextW reports copying.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(Hwnd(), text.data(), length + 1)));
    return text;
}

std::string TWin32EditPeer::Text() const { return kandrel::win32::Narrow(WideText()); }

void TWin32EditPeer::SetText(const std::string& Text) {
    // Setting the same text does nothing and reports no change.
    if (Text == this->Text()) return;
    {
        // The notification comes once, below, whatever the control sends.
        TMute mute(*this);
        SetWindowTextW(Hwnd(), kandrel::win32::Widen(Text).c_str());
    }
    // While the control is muted, its own EN_CHANGE is ignored, so the change is reported exactly
    // once here unless the peer is muted.
    if (!Muted()) FEvents.PeerChange();
}

void TWin32EditPeer::UnitSelection(DWORD& Start, DWORD& End) const {
    Start = End = 0;
    if (Hwnd() != nullptr)
        SendMessageW(Hwnd(), EM_GETSEL, reinterpret_cast<WPARAM>(&Start), reinterpret_cast<LPARAM>(&End));
}

int32_t TWin32EditPeer::SelStart() const {
    DWORD start;
    DWORD end;
    UnitSelection(start, end);
    // EM_GETSEL counts UTF-16 units; the start is converted to code points.
    return PointsIn(WideText(), start);
}

int32_t TWin32EditPeer::SelLength() const {
    DWORD start;
    DWORD end;
    UnitSelection(start, end);
    const std::wstring text = WideText();
    // The length is the difference of the two point positions: with text "😀b" and the selection at
    // units 0 to 3, it is 2.
    return PointsIn(text, end) - PointsIn(text, start);
}

void TWin32EditPeer::SetSelection(int32_t Start, int32_t Length) {
    const std::wstring text = WideText();
    Start = std::max(Start, 0);
    const size_t start = UnitsOf(text, Start);
    // A negative start or length counts as 0, and a range past the end stops at the end of the
    // text.
    const size_t end = UnitsOf(text, Start + std::max(Length, 0));
    SendMessageW(Hwnd(), EM_SETSEL, start, static_cast<LPARAM>(end));
    SendMessageW(Hwnd(), EM_SCROLLCARET, 0, 0);
}

void TWin32EditPeer::SetEnabled(bool Enabled) {
    if (Enabled == IsEnabled()) return;
    // The PeerEnabling handler called SetEnabled again: the state changes without a second event.
    // The outer call then applies its own value once the handler returns.
    if (FEnabling) {  // the handler of the change below set it again
        Enable(Enabled);
        return;
    }
    // While FEnabling is set, the WM_ENABLE the change causes is not reported a second time.
    TFlagScope enabling(FEnabling);
    if (!Muted()) FEvents.PeerEnabling(Enabled);
    Enable(Enabled);
}

void TWin32EditPeer::SetReadOnly(bool ReadOnly) {
    FReadOnly = ReadOnly;
    SendMessageW(Hwnd(), EM_SETREADONLY, ReadOnly ? TRUE : FALSE, 0);
}

void TWin32EditPeer::SetMaxLength(int32_t MaxLength) {
    FMaxLength = MaxLength;
    SendMessageW(Hwnd(), EM_SETLIMITTEXT, static_cast<WPARAM>(std::max(MaxLength, 0)), 0);
}

void TWin32EditPeer::SetColor(TColor Color) {
    HBRUSH brush = CreateSolidBrush(ToColorRef(Color));
    // The brush is made first, so a failure keeps the previous brush and colour.
    if (brush == nullptr) return;  // the system's colours stay
    if (FBrush != nullptr) DeleteObject(FBrush);
    FBrush = brush;
    FColor = Color;
    // Repaints so that the new brush is used at once.
    if (Hwnd() != nullptr) InvalidateRect(Hwnd(), nullptr, TRUE);
}

void TWin32EditPeer::SetStyle(const TEditStyle& Style) {
    if (Style == FStyle || Hwnd() == nullptr) return;
    // Muted so that destroying and rebuilding the window reports no focus, change or size events.
    TMute mute(*this);
    const std::wstring text = WideText();
    DWORD start;
    DWORD end;
    UnitSelection(start, end);
    const bool focused = Focused();
    // The new window is inserted after the same sibling, so it keeps its place in the z-order;
    // with no sibling above, it goes on top.
    HWND previous = GetWindow(Hwnd(), GW_HWNDPREV);
    Destroy();
    FStyle = Style;
    CreateWindowFor(Style, previous != nullptr ? previous : HWND_TOP);
    SetWindowTextW(Hwnd(), text.c_str());
    SendMessageW(Hwnd(), EM_SETSEL, start, static_cast<LPARAM>(end));
    if (focused) ::SetFocus(Hwnd());
}

bool TWin32EditPeer::Focused() const { return Hwnd() != nullptr && GetFocus() == Hwnd(); }

void TWin32EditPeer::Command(WORD Code) {
    if (Code == EN_CHANGE && !Muted() && !FHoldChange) FEvents.PeerChange();
}

HBRUSH TWin32EditPeer::ControlColor(HDC Dc) {
    if (FBrush == nullptr) return nullptr;
    SetBkColor(Dc, ToColorRef(FColor));
    // The text takes the current font's colour over the chosen background.
    SetTextColor(Dc, ToColorRef(CurrentFont().Color));
    return FBrush;
}

LRESULT TWin32EditPeer::Message(UINT Msg, WPARAM WParam, LPARAM LParam) {
    switch (Msg) {
        case WM_GETDLGCODE: {
            // Asked without the message, the control never takes on the dialog
            // manager's ways with Enter, Escape and Tab (closing its parent,
            // pressing a default button, moving the focus itself).
            LRESULT code = CallDefault(WM_GETDLGCODE, WParam, 0);
            const auto* msg = reinterpret_cast<const MSG*>(LParam);
            // Only Tab loses the control's claim, so the dialog manager moves the focus; Enter and
            // Escape keep whatever the default procedure answers.
            if (msg != nullptr && msg->wParam == VK_TAB && (msg->message == WM_KEYDOWN || msg->message == WM_CHAR))
                code &= ~static_cast<LRESULT>(DLGC_WANTTAB | DLGC_WANTALLKEYS);
            return code;
        }
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYUP:
            return KeyMessage(Msg, WParam, LParam);
        case WM_CHAR:
            return CharMessage(WParam, LParam);
        case WM_SETFOCUS: {
            const LRESULT result = CallDefault(Msg, WParam, LParam);
            // FLeftPress is set only while a left-button press is inside the default procedure,
            // which is where the focus arrives on a click.
            if (!Muted()) FEvents.PeerEnter(FLeftPress);
            return result;
        }
        case WM_KILLFOCUS: {
            const LRESULT result = CallDefault(Msg, WParam, LParam);
            if (!Muted()) FEvents.PeerExit();
            return result;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            TFlagScope press(FLeftPress);
            return CallDefault(Msg, WParam, LParam);
        }
        case WM_CUT:
            // A true answer from the handler skips the native cut; the paste below works the same
            // way.
            if (!Muted() && FEvents.PeerCut()) return 0;
            break;
        case WM_PASTE:
            if (!Muted() && FEvents.PeerPaste()) return 0;
            break;
        case WM_SIZE: {
            const LRESULT result = CallDefault(Msg, WParam, LParam);
            if (!Muted()) FEvents.PeerResized();
            return result;
        }
        case WM_ENABLE:
            // A change made by SetEnabled was already reported before it happened; only changes
            // from elsewhere are reported here, after the fact.
            if (!FEnabling && !Muted()) FEvents.PeerEnabling(WParam != FALSE);
            break;
        default:
            break;
    }
    return CallDefault(Msg, WParam, LParam);
}

LRESULT TWin32EditPeer::KeyMessage(UINT Msg, WPARAM WParam, LPARAM LParam) {
    auto key = static_cast<uint16_t>(WParam);
    HWND window = Hwnd();
    if (!Muted()) {
        if (Msg == WM_KEYDOWN || Msg == WM_SYSKEYDOWN) FEvents.PeerKeyDown(key, KeyboardShift());
        else FEvents.PeerKeyUp(key, KeyboardShift());
    }
    // A handler that re-created the control has left this message behind.
    if (key == 0 || Hwnd() != window) return 0;
    // The default procedure gets key, not the raw WParam.
    return CallDefault(Msg, key, LParam);
}

LRESULT TWin32EditPeer::CharMessage(WPARAM WParam, LPARAM LParam) {
    const auto unit = static_cast<wchar_t>(WParam);
    // A high unit is held until its low half arrives in the next WM_CHAR.
    if (IsHigh(unit)) {  // the character is complete with the next message
        FHighSurrogate = unit;
        return 0;
    }
    char32_t key = unit;
    // A high unit 0xD83D followed by a low unit 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 =
    // 0x1F600. A low unit with no pending high unit passes on as itself.
    if (IsLow(unit) && FHighSurrogate != 0)
        key = 0x10000 + ((static_cast<char32_t>(FHighSurrogate) - 0xD800) << 10) +
              (static_cast<char32_t>(unit) - 0xDC00);
    FHighSurrogate = 0;
    HWND window = Hwnd();
    if (!Muted()) FEvents.PeerKeyPress(key);
    // Nothing reaches the control when the handler refused the character, the value is not a valid
    // code point, or the window was rebuilt.
    if (key == 0 || key > 0x10FFFF || Hwnd() != window) return 0;
    // A character below 0x10000 is a single unit and goes straight to the control.
    if (key < 0x10000) return CallDefault(WM_CHAR, key, LParam);
    // Two units, one character: one change, once both are in.
    const std::wstring before = WideText();
    const char32_t offset = key - 0x10000;
    {
        // FHoldChange silences the EN_CHANGE between the two halves; a single PeerChange follows
        // if the text changed.
        TFlagScope hold(FHoldChange);
        CallDefault(WM_CHAR, 0xD800 + (offset >> 10), LParam);
        CallDefault(WM_CHAR, 0xDC00 + (offset & 0x3FF), LParam);
    }
    if (WideText() != before && !Muted()) FEvents.PeerChange();
    return 0;
}

}  // namespace kandrel::ui::win32
