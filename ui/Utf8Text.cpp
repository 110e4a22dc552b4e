/*
 * Converts between UTF-8 byte strings and code-point strings. DecodeAt reads one sequence and
 * advances the position. Utf8ToCodePoints and CodePointCount both loop over DecodeAt, so the count
 * always equals the decoded length. A bad lead byte, or a sequence that is truncated, overlong,
 * above U+10FFFF or a surrogate, yields U+FFFD and consumes only the lead byte, so each following
 * continuation byte yields its own U+FFFD. Encoding replaces out-of-range values and surrogates
 * with U+FFFD.
 */
#include "ui/Utf8Text.h"

namespace kandrel::ui {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes the sequence at Text[Pos]; advances Pos past it.
char32_t DecodeAt(std::string_view Text, size_t& Pos) {
    const auto lead = static_cast<unsigned char>(Text[Pos++]);
    if (lead < 0x80) return lead;
    int32_t extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
        return kReplacement;
    }
    size_t p = Pos;
    for (int32_t i = 0; i < extra; ++i, ++p) {
        if (p >= Text.size() || (static_cast<unsigned char>(Text[p]) & 0xC0) != 0x80) return kReplacement;
        cp = (cp << 6) | (static_cast<unsigned char>(Text[p]) & 0x3F);
    }
    // For example, C0 80 decodes to 0, which is below the two-byte minimum of 0x80. The function
    // returns U+FFFD with Pos just past C0, and the 80 then fails every lead test and gives a
    // second U+FFFD.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    Pos = p;
    return cp;
}

}  // namespace

std::u32string Utf8ToCodePoints(std::string_view Text) {
    std::u32string result;
    // Each code point consumes at least one byte, so the byte count bounds the result's length.
    result.reserve(Text.size());
    for (size_t pos = 0; pos < Text.size();) result.push_back(DecodeAt(Text, pos));
    return result;
}

std::string CodePointToUtf8(char32_t C) {
    if (C > 0x10FFFF || (C >= 0xD800 && C <= 0xDFFF)) C = kReplacement;
    std::string out;
    if (C < 0x80) {
        out += static_cast<char>(C);
    } else if (C < 0x800) {
        out += static_cast<char>(0xC0 | (C >> 6));
        out += static_cast<char>(0x80 | (C & 0x3F));
    } else if (C < 0x10000) {
        out += static_cast<char>(0xE0 | (C >> 12));
        out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (C & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (C >> 18));
        out += static_cast<char>(0x80 | ((C >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (C & 0x3F));
    }
    return out;
}

std::string CodePointsToUtf8(std::u32string_view CodePoints) {
    std::string result;
    result.reserve(CodePoints.size());
    for (const char32_t c : CodePoints) result += CodePointToUtf8(c);
    return result;
}

int32_t CodePointCount(std::string_view Text) {
    int32_t count = 0;
    for (size_t pos = 0; pos < Text.size(); ++count) DecodeAt(Text, pos);
    return count;
}

}  // namespace kandrel::ui
