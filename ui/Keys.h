// Virtual key codes of the keys the controls react to (the values of the
// platform's virtual keys, which the Win32 backend passes on unchanged) and
// the character codes of the control keys typed as characters.
#pragma once

#include <cstdint>

namespace kandrel::ui {

inline constexpr uint16_t vkBack = 8;
inline constexpr uint16_t vkTab = 9;
inline constexpr uint16_t vkReturn = 13;
inline constexpr uint16_t vkEscape = 27;
inline constexpr uint16_t vkShift = 16;
inline constexpr uint16_t vkControl = 17;
inline constexpr uint16_t vkMenu = 18;  // Alt
inline constexpr uint16_t vkSpace = 32;
inline constexpr uint16_t vkPrior = 33;  // Page Up
inline constexpr uint16_t vkNext = 34;   // Page Down
inline constexpr uint16_t vkEnd = 35;
inline constexpr uint16_t vkHome = 36;
inline constexpr uint16_t vkLeft = 37;
inline constexpr uint16_t vkUp = 38;
inline constexpr uint16_t vkRight = 39;
inline constexpr uint16_t vkDown = 40;
inline constexpr uint16_t vkInsert = 45;
inline constexpr uint16_t vkDelete = 46;
inline constexpr uint16_t vk0 = 48;  // '0' .. '9' follow
inline constexpr uint16_t vkA = 65;  // 'A' .. 'Z' follow
inline constexpr uint16_t vkNumpad0 = 96;  // .. vkNumpad9 = 105
inline constexpr uint16_t vkMultiply = 106;
inline constexpr uint16_t vkAdd = 107;
inline constexpr uint16_t vkSubtract = 109;
inline constexpr uint16_t vkDecimal = 110;
inline constexpr uint16_t vkDivide = 111;
inline constexpr uint16_t vkF1 = 112;  // .. vkF12 = 123

// Characters that arrive through KeyPress for control keys.
inline constexpr char32_t chSelectAll = 1;  // Ctrl+A
inline constexpr char32_t chCopy = 3;    // Ctrl+C
inline constexpr char32_t chBack = 8;    // Backspace
inline constexpr char32_t chReturn = 13;
inline constexpr char32_t chPaste = 22;  // Ctrl+V
inline constexpr char32_t chCut = 24;    // Ctrl+X
inline constexpr char32_t chEscape = 27;

}  // namespace kandrel::ui
