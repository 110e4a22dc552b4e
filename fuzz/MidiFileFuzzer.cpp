// libFuzzer target: arbitrary bytes as a Standard MIDI File, through the reader
// the way `kandrel-host process` reads its inputs. A file that is read must
// encode and read back, in memory, to the same events.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "host/MidiFileReader.h"
#include "host/MidiFileWriter.h"

namespace {

bool SameEvents(const kandrel::host::TMidiTrack& A, const kandrel::host::TMidiTrack& B) {
    if (A.Events.size() != B.Events.size()) return false;
    for (size_t e = 0; e < A.Events.size(); ++e) {
        const auto& a = A.Events[e];
        const auto& b = B.Events[e];
        const auto pa = A.Payload(a), pb = B.Payload(b);
        if (a.Tick != b.Tick || a.Status != b.Status || a.Type != b.Type ||
            !std::equal(pa.begin(), pa.end(), pb.begin(), pb.end()))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    using namespace kandrel::host;
    TMidiFile file;
    try {
        file = ReadMidiFile(std::span(Data, Size));
    } catch (const TMidiFileError&) {
        return 0;
    }
    // What was read encodes and reads back as the same events.
    std::vector<uint8_t> bytes;
    try {
        bytes = EncodeMidiFile(file);
    } catch (const TMidiFileError&) {
        std::abort();
    }
    const TMidiFile again = ReadMidiFile(bytes);
    if (again.Format != file.Format || again.TicksPerQuarterNote != file.TicksPerQuarterNote ||
        again.Tracks.size() != file.Tracks.size())
        std::abort();
    for (size_t t = 0; t < file.Tracks.size(); ++t)
        if (!SameEvents(file.Tracks[t], again.Tracks[t])) std::abort();
    return 0;
}
