#include "host/MidiFile.h"

#include <cstdint>

namespace kandrel::host {

void TMidiTrack::Add(int64_t Tick, uint8_t Status, uint8_t Type, std::span<const uint8_t> Payload) {
    if (Payload.size() > UINT32_MAX - Bytes.size()) throw TMidiFileError("a track of more than 4 GB");
    const auto at = static_cast<uint32_t>(Bytes.size());
    Bytes.insert(Bytes.end(), Payload.begin(), Payload.end());
    Events.push_back({Tick, at, static_cast<uint32_t>(Payload.size()), Status, Type});
}

void TMidiTrack::AddCopy(const TMidiTrack& Source, const TFileEvent& Event, int64_t Tick) {
    Add(Tick, Event.Status, Event.Type, Source.Payload(Event));
}

}  // namespace kandrel::host
