/*
 * Turns a TMidiFile into Standard MIDI File bytes in memory, then writes them through
 * WriteFileReplacing. EncodeMidiFile checks the header fields, reserves an estimated size, writes
 * MThd and hands each track to PutTrack. PutTrack writes MTrk with a zero length, the events with
 * their delta times and running status, and one End of Track, then patches the length in place.
 * PutNumber writes the variable-length numbers used for deltas and lengths, and PutBigEndian
 * writes the fixed-width header fields; any broken rule throws TMidiFileError before anything is
 * written.
 */
#include "host/MidiFileWriter.h"

#include <algorithm>

#include "common/FileIO.h"

namespace kandrel::host {

namespace {

// 268435455, the largest value four seven-bit groups can hold; a longer gap between events is
// rejected rather than split.
constexpr uint32_t kLongestDelta = 0x0FFFFFFF;  // four bytes of seven bits

void PutBigEndian(std::vector<uint8_t>& Out, uint32_t Value, int Count) {
    for (int i = Count - 1; i >= 0; --i) Out.push_back(static_cast<uint8_t>(Value >> (8 * i)));
}

// Collects seven-bit groups lowest first, setting 0x80 on all but the lowest, then emits them
// highest first: 200 gives 0x48 and then 0x81, written as 0x81 0x48; zero writes one 0x00 byte,
// and five slots cover all 32 bits.
void PutNumber(std::vector<uint8_t>& Out, uint32_t Value) {
    uint8_t bytes[5];
    int n = 0;
    bytes[n++] = static_cast<uint8_t>(Value & 0x7F);
    while ((Value >>= 7) != 0) bytes[n++] = static_cast<uint8_t>(0x80 | (Value & 0x7F));
    while (n > 0) Out.push_back(bytes[--n]);
}

void PutTrack(std::vector<uint8_t>& Out, const TMidiTrack& Track, size_t Number) {
    const std::string where = "track " + std::to_string(Number) + ": ";
    const size_t start = Out.size();
    // The four zero bytes hold the chunk length until the track is complete.
    Out.insert(Out.end(), {'M', 'T', 'r', 'k', 0, 0, 0, 0});
    // tick is the tick of the last event written (deltas count from it); endTick is the latest End
    // of Track tick seen in the array.
    int64_t tick = 0, endTick = 0;
    uint8_t runningStatus = 0;
    auto putDelta = [&](int64_t Tick) {
        if (Tick < tick) throw TMidiFileError(where + "an event at tick " + std::to_string(Tick) + " after tick " +
                                              std::to_string(tick));
        if (Tick - tick > kLongestDelta)
            throw TMidiFileError(where + "a gap of more than " + std::to_string(kLongestDelta) + " ticks");
        PutNumber(Out, static_cast<uint32_t>(Tick - tick));
        tick = Tick;
    };
    for (const TFileEvent& e : Track.Events) {
        // End of Track events are never written here; only the latest of their ticks is kept for
        // the single one written after the loop.
        if (e.IsEndOfTrack()) {
            endTick = std::max(endTick, e.Tick);
            continue;
        }
        putDelta(e.Tick);
        const std::span<const uint8_t> payload = Track.Payload(e);
        if (e.IsChannel()) {
            if (e.Size != ChannelDataBytes(e.Status) ||
                std::any_of(payload.begin(), payload.end(), [](uint8_t B) { return B >= 0x80; }))
                throw TMidiFileError(where + "a malformed channel message at tick " + std::to_string(e.Tick));
            // runningStatus starts at 0, which is never a status byte, so the first channel
            // message always writes its status.
            if (e.Status != runningStatus) Out.push_back(e.Status);
            runningStatus = e.Status;
        } else {
            // A meta or system-exclusive event clears running status, so the next channel message
            // writes its status byte again.
            runningStatus = 0;
            Out.push_back(e.Status);
            if (e.IsMeta()) Out.push_back(e.Type);
            PutNumber(Out, e.Size);
        }
        Out.insert(Out.end(), payload.begin(), payload.end());
    }
    // A track whose last event is at 960 and whose End of Track is at 1920 gets a delta of 960; an
    // earlier End of Track gives a delta of 0.
    putDelta(std::max(endTick, tick));
    Out.insert(Out.end(), {kMetaStatus, kEndOfTrackType, 0x00});
    // The length excludes the eight bytes of the chunk's name and length fields.
    const size_t length = Out.size() - start - 8;
    if (length > UINT32_MAX) throw TMidiFileError(where + "more than 4 GB");
    for (int i = 0; i < 4; ++i) Out[start + 4 + static_cast<size_t>(i)] = static_cast<uint8_t>(length >> (24 - 8 * i));
}

}  // namespace

std::vector<uint8_t> EncodeMidiFile(const TMidiFile& File) {
    // Format 0 needs exactly one track, the track count is a 16-bit field, and a division with bit
    // 15 set would mean SMPTE timing, so only 1 to 0x7FFF ticks are accepted.
    if (File.Format < 0 || File.Format > 1) throw TMidiFileError("only formats 0 and 1 are written");
    if (File.Tracks.empty() || File.Tracks.size() > 0xFFFF || (File.Format == 0 && File.Tracks.size() != 1))
        throw TMidiFileError("cannot write " + std::to_string(File.Tracks.size()) + " tracks in a format " +
                             std::to_string(File.Format) + " file");
    if (File.TicksPerQuarterNote < 1 || File.TicksPerQuarterNote > 0x7FFF)
        throw TMidiFileError("a division of " + std::to_string(File.TicksPerQuarterNote) + " ticks per quarter note");
    size_t size = 14;
    // Per track, 12 bytes for the chunk header and the End of Track, plus the payload, plus 6 per
    // event for delta, status, type and length; this is only a reservation, and the vector grows
    // past it if needed.
    for (const TMidiTrack& track : File.Tracks) size += 12 + track.Bytes.size() + 6 * track.Events.size();
    std::vector<uint8_t> out;
    out.reserve(size);
    out.insert(out.end(), {'M', 'T', 'h', 'd', 0, 0, 0, 6});
    PutBigEndian(out, static_cast<uint32_t>(File.Format), 2);
    PutBigEndian(out, static_cast<uint32_t>(File.Tracks.size()), 2);
    PutBigEndian(out, static_cast<uint32_t>(File.TicksPerQuarterNote), 2);
    for (size_t t = 0; t < File.Tracks.size(); ++t) PutTrack(out, File.Tracks[t], t + 1);
    return out;
}

void WriteMidiFile(const TMidiFile& File, const std::string& Path) {
    const std::vector<uint8_t> bytes = EncodeMidiFile(File);
    try {
        WriteFileReplacing(Path, bytes.data(), bytes.size());
    } catch (const EFileError&) {
        throw TMidiFileError("cannot write " + Path);
    }
}

}  // namespace kandrel::host
