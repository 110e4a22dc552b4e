// A strict structural check of a Standard MIDI File before the MIDI-file
// library reads it: the library trusts chunk and event lengths (it reads past
// the end of a short buffer and stops the program on some malformed tracks),
// so only files that pass this check reach it. Formats 0 and 1 with a
// ticks-per-quarter-note division are accepted.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace kandrel::host {

// One line saying what is wrong and where ("track 2, byte 31: ...").
class TMidiFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the header says, once the whole file has passed.
struct TMidiFileShape {
    int32_t Format = 0;
    int32_t Tracks = 0;
    int32_t TicksPerQuarterNote = 0;
};

// Throws TMidiFileError for anything the reader must not be given.
TMidiFileShape CheckMidiFile(std::span<const uint8_t> Bytes);

}  // namespace kandrel::host
