// Reads a Standard MIDI File in one pass that checks and decodes together, so
// nothing can differ between what was checked and what is used. Formats 0 and
// 1 with a ticks-per-quarter-note division; running status, system-exclusive
// packets (F0 and F7) and every meta event are kept. As the format asks of
// readers, a header longer than six bytes is read by its six known bytes and
// chunks of unknown types are skipped. Every length is checked against the
// bytes present before it is used.
#pragma once

#include <cstdint>
#include <span>

#include "host/MidiFile.h"

namespace kandrel::host {

// Throws TMidiFileError with one line for a file that must not be processed.
TMidiFile ReadMidiFile(std::span<const uint8_t> Bytes);

}  // namespace kandrel::host
