// UTF-8 texts counted in code points, as the edit boxes count caret and
// selection positions. Malformed bytes read as U+FFFD, one per byte.
// Pure functions: any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kandrel::ui {

std::u32string Utf8ToCodePoints(std::string_view Text);
std::string CodePointsToUtf8(std::u32string_view CodePoints);
std::string CodePointToUtf8(char32_t CodePoint);
int32_t CodePointCount(std::string_view Text);
// The length of a code-point text as the edit boxes count positions.
inline int32_t Length(const std::u32string& Text) { return static_cast<int32_t>(Text.size()); }
// An ASCII digit 0 .. 9 (the only digits the edit boxes take).
inline bool IsDigit(char32_t C) { return C >= U'0' && C <= U'9'; }

}  // namespace kandrel::ui
