/*
 * Turns a key forwarded by the host into a virtual key, a shift state and the character it types.
 * A host code inside the table's range takes precedence over the character. It maps through the
 * table and types only a few control characters and the keypad digits. Otherwise a letter, digit,
 * space or control character is mapped from the character itself, upper and lower case alike. In
 * both paths, Alt without Ctrl types nothing.
 */
#include "ui/drawn/HostKeys.h"

#include <iterator>

#include "ui/Keys.h"

namespace kandrel::ui::drawn {

namespace {

// The interface's key codes 1 .. 57 in order; 0 where the editor has no use.
constexpr uint16_t kCodeKeys[] = {
    0,
    vkBack, vkTab, 0 /*clear*/, vkReturn, 0 /*pause*/, vkEscape, vkSpace, vkNext, vkEnd, vkHome,
    vkLeft, vkUp, vkRight, vkDown, vkPrior, vkNext, 0 /*select*/, 0 /*print*/, vkReturn /*keypad enter*/,
    0 /*snapshot*/, vkInsert, vkDelete, 0 /*help*/,
    vkNumpad0, vkNumpad0 + 1, vkNumpad0 + 2, vkNumpad0 + 3, vkNumpad0 + 4, vkNumpad0 + 5, vkNumpad0 + 6,
    vkNumpad0 + 7, vkNumpad0 + 8, vkNumpad0 + 9,
    vkMultiply, vkAdd, vkDecimal /*separator*/, vkSubtract, vkDecimal, vkDivide,
    vkF1, vkF1 + 1, vkF1 + 2, vkF1 + 3, vkF1 + 4, vkF1 + 5, vkF1 + 6, vkF1 + 7, vkF1 + 8, vkF1 + 9, vkF1 + 10,
    vkF1 + 11,
    0 /*num lock*/, 0 /*scroll lock*/, vkShift, vkControl, vkMenu, 187 /*equals*/,
};

constexpr int32_t kShiftBit = 1;
constexpr int32_t kAltBit = 2;
constexpr int32_t kCommandBit = 4;
constexpr int32_t kControlBit = 8;

}  // namespace

THostKey HostKeyOf(int32_t Character, intptr_t KeyCode, float Modifiers) {
    THostKey key;
    // The bits are the float's integer part; bits 4 and 8 both become Ctrl.
    const auto bits = static_cast<int32_t>(Modifiers);
    if (bits & kShiftBit) key.Shift |= ssShift;
    if (bits & kAltBit) key.Shift |= ssAlt;
    if (bits & (kCommandBit | kControlBit)) key.Shift |= ssCtrl;
    const bool ctrl = (key.Shift & ssCtrl) != 0;
    const bool alt = (key.Shift & ssAlt) != 0;
    // Code 0, negative codes and codes past the table fall through to the character; a 0 table
    // entry leaves VirtualKey 0.
    if (KeyCode > 0 && KeyCode < static_cast<intptr_t>(std::size(kCodeKeys))) {
        key.VirtualKey = kCodeKeys[KeyCode];
        switch (key.VirtualKey) {
            case vkBack: key.Character = 8; break;
            case vkTab: key.Character = 9; break;
            case vkReturn: key.Character = 13; break;
            case vkEscape: key.Character = 27; break;
            case vkSpace: key.Character = U' '; break;
            default:
                if (key.VirtualKey >= vkNumpad0 && key.VirtualKey <= vkNumpad0 + 9)
                    key.Character = U'0' + (key.VirtualKey - vkNumpad0);
                break;
        }
        // Alt together with Ctrl keeps the character.
        if (alt && !ctrl) key.Character = 0;
        return key;
    }
    // A non-positive or out-of-range character gives a key with only the shift bits set.
    if (Character <= 0 || Character > 0x10FFFF) return key;
    auto c = static_cast<char32_t>(Character);
    // Example: 'C' with Ctrl is lowered to 'c', gets vkA + 2 and types 3; with Shift alone it
    // types 'C'.
    if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
    if (c >= U'a' && c <= U'z') {
        key.VirtualKey = static_cast<uint16_t>(vkA + (c - U'a'));
        // As Windows types them: Ctrl+letter the control code, Shift the capital.
        if (ctrl) c = c - U'a' + 1;
        else if ((key.Shift & ssShift) != 0) c = c - U'a' + U'A';
    } else if (c >= U'0' && c <= U'9') {
        key.VirtualKey = static_cast<uint16_t>(vk0 + (c - U'0'));
    } else if (c == U' ') {
        key.VirtualKey = vkSpace;
    } else if (c == 8 || c == 9 || c == 13 || c == 27) {
        key.VirtualKey = static_cast<uint16_t>(c);
    }
    key.Character = alt && !ctrl ? 0 : c;
    // The control codes of Ctrl+letter are below 32 and survive this line.
    if (ctrl && key.Character >= 32) key.Character = 0;  // Ctrl with a digit or sign types nothing
    return key;
}

}  // namespace kandrel::ui::drawn
