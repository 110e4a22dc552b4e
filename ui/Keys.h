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
inline constexpr uint16_t vkDelete = 46;
inline constexpr uint16_t vkA = 65;

// Characters that arrive through KeyPress for control keys.
inline constexpr char32_t chCopy = 3;    // Ctrl+C
inline constexpr char32_t chBack = 8;    // Backspace
inline constexpr char32_t chReturn = 13;
inline constexpr char32_t chPaste = 22;  // Ctrl+V
inline constexpr char32_t chCut = 24;    // Ctrl+X
inline constexpr char32_t chEscape = 27;

}  // namespace kandrel::ui
