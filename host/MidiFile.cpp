/*
 * Keeps every payload of a track in one byte array: Store appends the bytes and returns an event
 * giving their offset and length, and Add also appends that event, with its tick, to Events.
 */
#include "host/MidiFile.h"

#include <cstdint>

namespace kandrel::host {

TFileEvent TMidiTrack::Store(uint8_t Status, uint8_t Type, std::span<const uint8_t> Payload) {
    if (Payload.size() > UINT32_MAX - Bytes.size()) throw TMidiFileError("a track of more than 4 GB");
    const auto at = static_cast<uint32_t>(Bytes.size());
    Bytes.insert(Bytes.end(), Payload.begin(), Payload.end());
    return {0, at, static_cast<uint32_t>(Payload.size()), Status, Type};
}

void TMidiTrack::Add(int64_t Tick, uint8_t Status, uint8_t Type, std::span<const uint8_t> Payload) {
    TFileEvent& event = Events.emplace_back(Store(Status, Type, Payload));
    event.Tick = Tick;
}

}  // namespace kandrel::host
