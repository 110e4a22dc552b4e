// Standard MIDI Files (formats 0 and 1) as kandrel-host processes them: read
// through the MIDI-file library after a strict structural check, and written
// through it again. Events keep their order within each track.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/MidiFileCheck.h"

namespace kandrel::host {

struct TFileEvent {
    int64_t Tick = 0;     // from the start of the file
    double Seconds = 0;   // by the file's tempo map
    // The message as the library holds it: a channel message (status first),
    // a system-exclusive message (F0 ... as stored, without its length), or a
    // meta event (FF, type, length, data).
    std::vector<uint8_t> Bytes;

    bool IsMeta() const noexcept { return !Bytes.empty() && Bytes[0] == 0xFF; }
    bool IsSysEx() const noexcept { return !Bytes.empty() && (Bytes[0] == 0xF0 || Bytes[0] == 0xF7); }
    bool IsEndOfTrack() const noexcept { return Bytes.size() == 3 && Bytes[0] == 0xFF && Bytes[1] == 0x2F; }
};

// One tempo of the file's tempo map, in effect from Tick on.
struct TTempo {
    int64_t Tick = 0;
    double Seconds = 0;
    int32_t MicrosecondsPerQuarterNote = 500000;
};

struct TMidiFile {
    int32_t Format = 1;
    int32_t TicksPerQuarterNote = 96;
    std::vector<std::vector<TFileEvent>> Tracks;
    std::vector<TTempo> TempoMap;  // never empty once read: 120 bpm from tick 0 unless the file says otherwise

    // The tick at Seconds by the tempo map, rounded to the nearest tick.
    int64_t TickAt(double Seconds) const;
};

// Throws TMidiFileError with one line for a file that must not be processed.
TMidiFile ReadMidiFile(std::span<const uint8_t> Bytes);
// Writes File to Path all or nothing (a temporary file in the same folder,
// renamed over Path when complete). Throws TMidiFileError when it cannot.
void WriteMidiFile(const TMidiFile& File, const std::string& Path);

}  // namespace kandrel::host
