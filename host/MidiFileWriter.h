// Writes a Standard MIDI File: encoded into bytes in memory, then handed to
// the project's all-or-nothing file writer. What changes the output bytes is
// decided here, once:
// - each track's events are written in the order of its array, which must not
//   go back in ticks (events at one tick keep the order they were given in);
// - every End of Track in the array is left out and exactly one is written as
//   the track's last event, at the later of the last event's tick and the tick
//   of the track's own End of Track;
// - channel messages use running status: a status byte equal to the previous
//   channel message's is left out, unless a meta or system-exclusive event
//   came between them (those cancel running status for readers);
// - system-exclusive packets (F0 and F7) and meta events are written with
//   their own status, a variable-length length and the payload as held.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/MidiFile.h"

namespace kandrel::host {

// Throws TMidiFileError when File cannot be written as a Standard MIDI File
// (ticks going back, a gap beyond the format's longest delta, too many tracks).
std::vector<uint8_t> EncodeMidiFile(const TMidiFile& File);

// Replaces Path with the encoded file in one step (a temporary file in the same
// folder, renamed over Path when complete). Throws TMidiFileError when it cannot.
void WriteMidiFile(const TMidiFile& File, const std::string& Path);

}  // namespace kandrel::host
