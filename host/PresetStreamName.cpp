/*
 * Replaces the preset name inside a preset stream and keeps every other byte. FindName checks the
 * "mmst" container and the "TPF0" signature with its list marker. It then uses TextEnd to skip the
 * first text and find where the second one, the name, begins and ends. WithPresetName joins the
 * bytes before the name, the newly encoded name and the bytes after it, and writes the container
 * with its new length. Any bytes after the stream are kept as they are. Every structural problem
 * is thrown as std::invalid_argument with a message.
 */
#include "host/PresetStreamName.h"

#include <utf8/cpp17.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace kandrel::host {

namespace {

constexpr std::string_view kContainer = "mmst";
constexpr std::string_view kSignature = "TPF0";
constexpr uint8_t kList = 0x01;
constexpr uint8_t kShortText = 0x06, kLongText = 0x0C, kWideText = 0x12, kUtf8Text = 0x14;

// Reads a little-endian 32-bit length, most significant byte first, shifting as it goes: the bytes
// 01 02 00 00 give 0x0201 = 513.
uint32_t ReadLength(std::string_view Bytes, size_t At) {
    if (At + 4 > Bytes.size()) throw std::invalid_argument("the preset stream ends early");
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(Bytes[At + static_cast<size_t>(i)]);
    return value;
}

void AppendLength(std::string& Bytes, size_t Length) {
    for (int i = 0; i < 4; ++i) Bytes += static_cast<char>(Length >> (8 * i) & 0xFF);
}

// Where a text value starting at At ends; throws for any other value.
size_t TextEnd(std::string_view Stream, size_t At) {
    if (At >= Stream.size()) throw std::invalid_argument("the preset stream ends early");
    const auto tag = static_cast<uint8_t>(Stream[At]);
    size_t end = 0;
    // A short text has a one-byte length after its tag, so it holds at most 255 bytes and ends at
    // At + 2 + length.
    if (tag == kShortText) {
        if (At + 2 > Stream.size()) throw std::invalid_argument("the preset stream ends early");
        end = At + 2 + static_cast<uint8_t>(Stream[At + 1]);
    } else if (tag == kLongText || tag == kUtf8Text || tag == kWideText) {
        // The other text forms have a 4-byte length after the tag; a wide text counts 16-bit
        // units, so 3 units at At = 5 end at 5 + 5 + 6 = 16.
        end = At + 5 + static_cast<size_t>(ReadLength(Stream, At + 1)) * (tag == kWideText ? 2 : 1);
    } else {
        throw std::invalid_argument("the preset stream's header holds no texts");
    }
    if (end > Stream.size()) throw std::invalid_argument("the preset stream ends early");
    return end;
}

struct TNamePlace {
    std::string_view Stream;  // the container's payload
    size_t Begin, End;        // the name value within it
};

TNamePlace FindName(std::string_view Container) {
    if (Container.substr(0, kContainer.size()) != kContainer)
        throw std::invalid_argument("not a preset stream (no \"mmst\" container)");
    const uint32_t length = ReadLength(Container, kContainer.size());
    // ReadLength has just proved that at least 8 bytes exist, so the subtraction cannot wrap.
    if (length > Container.size() - 8) throw std::invalid_argument("the preset stream ends early");
    const std::string_view stream = Container.substr(8, length);
    // The size check comes before stream[4] is read, so a stream holding only "TPF0" is refused
    // without reading past its end.
    if (stream.substr(0, kSignature.size()) != kSignature || stream.size() < 5 ||
        static_cast<uint8_t>(stream[4]) != kList)
        throw std::invalid_argument("not a preset stream (no \"TPF0\" header)");
    // Offset 5 follows the signature and the list marker; the first text is skipped, and the
    // second one is the name.
    const size_t name = TextEnd(stream, 5);  // after the version
    return {stream, name, TextEnd(stream, name)};
}

// The plug-in writer's choice: UTF-16 when no shorter, UTF-8 beyond ASCII, else 8-bit text.
std::string EncodedText(std::string_view Text) {
    const std::u16string units = utf8::utf8to16(Text);
    std::string value;
    // Wide form when the UTF-8 bytes number at least twice the UTF-16 units. Two CJK characters
    // give 6 bytes and 2 units, so wide; "é" gives 2 bytes and 1 unit, so wide; "ab" gives 2 and
    // 2, so not wide. An empty name gives 0 and 0 and becomes an empty wide text.
    if (Text.size() >= 2 * units.size()) {
        value += static_cast<char>(kWideText);
        AppendLength(value, units.size());
        for (char16_t unit : units) {
            // Each unit is written low byte first, matching the little-endian lengths.
            value += static_cast<char>(unit & 0xFF);
            value += static_cast<char>(unit >> 8);
        }
        return value;
    }
    const bool ascii = std::all_of(Text.begin(), Text.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; });
    if (!ascii) {
        value += static_cast<char>(kUtf8Text);
        AppendLength(value, Text.size());
    } else if (Text.size() <= 255) {
        value += static_cast<char>(kShortText);
        value += static_cast<char>(Text.size());
    } else {
        value += static_cast<char>(kLongText);
        AppendLength(value, Text.size());
    }
    return value.append(Text);
}

}  // namespace

std::string WithPresetName(std::string_view Container, std::string_view Name) {
    if (!utf8::is_valid(Name)) throw std::invalid_argument("the name is not valid UTF-8");
    const TNamePlace place = FindName(Container);
    std::string stream(place.Stream.substr(0, place.Begin));
    stream += EncodedText(Name);
    stream += place.Stream.substr(place.End);
    // The length is written again because the new name may be shorter or longer than the old one.
    std::string container(kContainer);
    AppendLength(container, stream.size());
    container += stream;
    // Whatever followed the stream in the chunk stays after it.
    container += Container.substr(8 + place.Stream.size());
    return container;
}

}  // namespace kandrel::host
