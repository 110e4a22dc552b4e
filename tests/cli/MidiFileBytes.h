// Standard MIDI Files written byte by byte for the tests: a header and track
// chunks from events given as (delta ticks, bytes), so that a test states
// exactly what the file holds, malformed files included.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "host/MidiFile.h"

namespace kandrel::clitest {

using TBytes = std::vector<uint8_t>;

inline TBytes VariableLength(uint32_t Value) {
    TBytes bytes{static_cast<uint8_t>(Value & 0x7F)};
    while ((Value >>= 7) != 0) bytes.insert(bytes.begin(), static_cast<uint8_t>(0x80 | (Value & 0x7F)));
    return bytes;
}

struct TTrackEvent {
    uint32_t Delta;
    TBytes Bytes;  // as written after the delta (running status, meta and sysex lengths included)
};

// A track chunk around Body, the events' bytes as they stand.
inline TBytes TrackChunkOf(const TBytes& Body) {
    TBytes chunk{'M', 'T', 'r', 'k'};
    const auto n = static_cast<uint32_t>(Body.size());
    chunk.insert(chunk.end(), {static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16),
                               static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)});
    chunk.insert(chunk.end(), Body.begin(), Body.end());
    return chunk;
}

// The bytes of a track chunk; an end-of-track event is added unless told not to.
inline TBytes TrackChunk(const std::vector<TTrackEvent>& Events, bool AddEndOfTrack = true) {
    TBytes body;
    for (const TTrackEvent& e : Events) {
        const TBytes delta = VariableLength(e.Delta);
        body.insert(body.end(), delta.begin(), delta.end());
        body.insert(body.end(), e.Bytes.begin(), e.Bytes.end());
    }
    if (AddEndOfTrack) body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
    return TrackChunkOf(body);
}

inline TBytes MidiFileBytes(uint16_t Format, uint16_t Division, const std::vector<TBytes>& Tracks,
                            int32_t AnnouncedTracks = -1) {
    const auto count = static_cast<uint16_t>(AnnouncedTracks >= 0 ? AnnouncedTracks : static_cast<int32_t>(Tracks.size()));
    TBytes file{'M', 'T', 'h', 'd', 0, 0, 0, 6, static_cast<uint8_t>(Format >> 8), static_cast<uint8_t>(Format),
                static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count), static_cast<uint8_t>(Division >> 8),
                static_cast<uint8_t>(Division)};
    for (const TBytes& t : Tracks) file.insert(file.end(), t.begin(), t.end());
    return file;
}

inline TBytes Tempo(uint32_t MicrosecondsPerQuarterNote) {
    return {0xFF, 0x51, 0x03, static_cast<uint8_t>(MicrosecondsPerQuarterNote >> 16),
            static_cast<uint8_t>(MicrosecondsPerQuarterNote >> 8), static_cast<uint8_t>(MicrosecondsPerQuarterNote)};
}

inline TBytes Text(uint8_t Type, const std::string& Value) {
    TBytes bytes{0xFF, Type};
    const TBytes length = VariableLength(static_cast<uint32_t>(Value.size()));
    bytes.insert(bytes.end(), length.begin(), length.end());
    bytes.insert(bytes.end(), Value.begin(), Value.end());
    return bytes;
}

// An event of a track read back, as one message: the status, a meta event's
// type, then the payload (no length).
struct TTickedBytes {
    int64_t Tick;
    TBytes Bytes;
    friend bool operator==(const TTickedBytes&, const TTickedBytes&) = default;
};

inline std::vector<TTickedBytes> EventsOf(const host::TMidiTrack& Track) {
    std::vector<TTickedBytes> events;
    for (const host::TFileEvent& e : Track.Events) {
        TBytes bytes{e.Status};
        if (e.IsMeta()) bytes.push_back(e.Type);
        const auto payload = Track.Payload(e);
        bytes.insert(bytes.end(), payload.begin(), payload.end());
        events.push_back({e.Tick, std::move(bytes)});
    }
    return events;
}

inline std::string AsString(const TBytes& Bytes) { return std::string(Bytes.begin(), Bytes.end()); }

}  // namespace kandrel::clitest
