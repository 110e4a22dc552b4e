// Standard MIDI Files (formats 0 and 1) as kandrel-host holds them: per track
// one flat array of events in file order, each pointing at its payload in the
// track's own bytes, so reading and writing never move events one by one.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace kandrel::host {

// One line saying what is wrong and where ("track 2, byte 31: ...").
class TMidiFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr uint8_t kMetaStatus = 0xFF;
inline constexpr uint8_t kSysExStatus = 0xF0;
inline constexpr uint8_t kEscapeStatus = 0xF7;  // a continuation packet or escaped bytes
inline constexpr uint8_t kEndOfTrackType = 0x2F;
inline constexpr uint8_t kTempoType = 0x51;

struct TFileEvent {
    int64_t Tick = 0;  // from the start of the file
    uint32_t At = 0;   // where the payload starts in the track's Bytes
    uint32_t Size = 0;
    // 0x80..0xEF: a channel message, its data bytes the payload; 0xF0: system
    // exclusive, the bytes after F0 and the length (F7 included when complete);
    // 0xF7: the bytes after F7 and the length; 0xFF: a meta event of type Type.
    uint8_t Status = 0;
    uint8_t Type = 0;

    bool IsMeta() const noexcept { return Status == kMetaStatus; }
    bool IsEndOfTrack() const noexcept { return Status == kMetaStatus && Type == kEndOfTrackType; }
    bool IsChannel() const noexcept { return Status >= 0x80 && Status < 0xF0; }
};

struct TMidiTrack {
    std::vector<TFileEvent> Events;
    std::vector<uint8_t> Bytes;  // every payload lies in here

    std::span<const uint8_t> Payload(const TFileEvent& Event) const noexcept {
        return {Bytes.data() + Event.At, Event.Size};
    }
    // The payload's byte Index, 0 past its end.
    uint8_t Data(const TFileEvent& Event, uint32_t Index) const noexcept {
        return Index < Event.Size ? Bytes[Event.At + Index] : 0;
    }
    // Copies Payload into Bytes and answers an event for it at tick 0, not yet
    // in Events. Throws TMidiFileError when the bytes would outgrow 4 GB.
    TFileEvent Store(uint8_t Status, uint8_t Type, std::span<const uint8_t> Payload);
    // Appends an event whose payload is copied into Bytes (as Store).
    void Add(int64_t Tick, uint8_t Status, uint8_t Type, std::span<const uint8_t> Payload);
};

struct TMidiFile {
    int32_t Format = 1;
    int32_t TicksPerQuarterNote = 96;
    std::vector<TMidiTrack> Tracks;
};

// Data bytes a channel message carries after its status.
inline constexpr uint32_t ChannelDataBytes(uint8_t Status) noexcept {
    return (Status & 0xF0) == 0xC0 || (Status & 0xF0) == 0xD0 ? 1 : 2;
}

}  // namespace kandrel::host
