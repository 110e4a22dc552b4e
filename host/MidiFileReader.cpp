/*
 * Decodes a Standard MIDI File into a TMidiFile in the same pass that validates it. ReadMidiFile
 * checks the header, then walks the chunks, skipping those that are not MTrk and handing each
 * track chunk to TTrackReader together with a new TMidiTrack in file.Tracks. The reader copies the
 * chunk's bytes into the track once and records each event as an absolute tick plus an offset and
 * length into those bytes, so payloads are never copied one by one. Any problem throws
 * TMidiFileError with the track number and the file offset of the failing event.
 */
#include "host/MidiFileReader.h"

#include <cstdio>
#include <limits>
#include <string>

namespace kandrel::host {

namespace {

constexpr uint32_t kHeaderType = 0x4D546864;  // "MThd"
constexpr uint32_t kTrackType = 0x4D54726B;   // "MTrk"

uint32_t BigEndian(std::span<const uint8_t> Bytes, size_t At, size_t Count) {
    uint32_t value = 0;
    for (size_t i = 0; i < Count; ++i) value = (value << 8) | Bytes[At + i];
    return value;
}

std::string Hex(uint8_t Byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", Byte);
    return text;
}

// Walks one track chunk's events and appends them to its track.
class TTrackReader {
public:
    // Number is 1-based; FileOffset is where the chunk's data starts in the file, so errors can
    // report file offsets.
    TTrackReader(std::span<const uint8_t> Chunk, int32_t Number, size_t FileOffset, TMidiTrack& Track)
        : FChunk(Chunk), FNumber(Number), FFileOffset(FileOffset), FTrack(Track) {}

    void Run() {
        // Payloads stay where they are in the chunk's bytes.
        FTrack.Bytes.assign(FChunk.begin(), FChunk.end());
        FTrack.Events.reserve(FChunk.size() / 4);  // a delta and a three-byte message each, mostly
        bool ended = false;
        while (FAt < FChunk.size()) {
            FEventStart = FAt;
            // A byte left after end-of-track fails on the next turn of the loop, with FEventStart
            // pointing at that stray byte.
            if (ended) Fail("data after the end-of-track event");
            // Ticks are absolute: deltas of 100 and then 50 place events at ticks 100 and 150,
            // summed in 64 bits so the limit check below cannot overflow.
            FTick += Number();
            if (FTick > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
                Fail("the track runs past 2147483647 ticks");
            ended = Event();
        }
        if (!ended) throw TMidiFileError(Where() + "no end-of-track event");
    }

private:
    [[noreturn]] void Fail(const std::string& Problem) const {
        // The reported offset is the failing event's first byte, its delta time.
        throw TMidiFileError(Where() + "byte " + std::to_string(FFileOffset + FEventStart) + ": " + Problem);
    }
    std::string Where() const { return "track " + std::to_string(FNumber) + ": "; }

    uint8_t Next(const char* What) {
        if (FAt >= FChunk.size()) Fail(std::string(What) + " goes beyond the end of the track");
        return FChunk[FAt++];
    }
    // A variable-length number: at most four bytes, as the format allows.
    uint32_t Number() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const uint8_t b = Next("a variable-length number");
            // Seven bits per byte, most significant first: 0x81 0x00 gives 128; a fourth byte with
            // its top bit set fails.
            value = (value << 7) | (b & 0x7F);
            if ((b & 0x80) == 0) return value;
        }
        Fail("variable-length number longer than four bytes");
    }
    void Add(uint8_t Status, uint8_t Type, uint32_t Length, const char* What) {
        // Compared against the bytes remaining, so FAt + Length cannot overflow.
        if (Length > FChunk.size() - FAt) Fail(std::string(What) + " goes beyond the end of the track");
        // At is FAt because Bytes is a copy of the chunk, so offsets carry over unchanged; a
        // chunk's length is a 32-bit field, so the cast keeps the value.
        FTrack.Events.push_back({static_cast<int64_t>(FTick), static_cast<uint32_t>(FAt), Length, Status, Type});
        FAt += Length;
    }

    // One event after its delta time; true for the end of the track.
    bool Event() {
        if (FAt >= FChunk.size()) Fail("the event goes beyond the end of the track");
        // A byte below 0x80 in status position means running status and is left unread as the
        // first data byte.
        uint8_t status = FChunk[FAt] < 0x80 ? 0 : Next("the event");
        if (status == 0) {
            if (FRunningStatus == 0) Fail("running status with no status byte before it");
            status = FRunningStatus;
        }
        if (status < 0xF0) {
            FRunningStatus = status;
            const size_t start = FAt;
            for (uint32_t i = 0; i < ChannelDataBytes(status); ++i)
                if (Next("the event") >= 0x80) Fail("expected a data byte, found " + Hex(FChunk[FAt - 1]));
            // The data bytes are validated by reading them, then FAt is rewound so Add records
            // them as the payload; for example 90 3C 64 stores Status 0x90, At at the 3C and Size
            // 2, so the status byte is never part of the payload.
            FAt = start;
            Add(status, 0, ChannelDataBytes(status), "the event");
            return false;
        }
        FRunningStatus = 0;  // system-exclusive and meta events cancel running status
        if (status == kSysExStatus || status == kEscapeStatus) {
            // Both F0 and F7 keep the bytes after their length number as the payload.
            Add(status, 0, Number(), "the system-exclusive event");
            return false;
        }
        // Status bytes F1 to FE are rejected.
        if (status != kMetaStatus) Fail("unexpected status byte " + Hex(status));
        const uint8_t type = Next("the meta event");
        const uint32_t length = Number();
        if (type == kTempoType) {
            if (length != 3) Fail("tempo event of " + std::to_string(length) + " bytes (3 expected)");
            // The zero test runs only when all three bytes are present; otherwise Add reports the
            // overrun.
            if (FChunk.size() - FAt >= 3 && BigEndian(FChunk, FAt, 3) == 0) Fail("tempo of 0 microseconds per quarter note");
        }
        // Tested before Add, so end-of-track with data is reported as such even when that data
        // would also run past the chunk's end.
        if (type == kEndOfTrackType && length != 0) Fail("end-of-track event with data");
        Add(kMetaStatus, type, length, "the meta event");
        return type == kEndOfTrackType;
    }

    std::span<const uint8_t> FChunk;
    int32_t FNumber;
    size_t FFileOffset;
    TMidiTrack& FTrack;
    size_t FAt = 0;
    size_t FEventStart = 0;
    uint64_t FTick = 0;
    uint8_t FRunningStatus = 0;
};

}  // namespace

TMidiFile ReadMidiFile(std::span<const uint8_t> Bytes) {
    if (Bytes.size() < 8 || BigEndian(Bytes, 0, 4) != kHeaderType)
        throw TMidiFileError("not a Standard MIDI File (no MThd header)");
    const uint32_t headerLength = BigEndian(Bytes, 4, 4);
    if (headerLength > Bytes.size() - 8 || Bytes.size() < 14) throw TMidiFileError("truncated header chunk");
    // Longer headers are accepted; only ones shorter than six bytes are refused.
    if (headerLength < 6)
        throw TMidiFileError("header chunk of " + std::to_string(headerLength) + " bytes (at least 6 expected)");
    TMidiFile file;
    file.Format = static_cast<int32_t>(BigEndian(Bytes, 8, 2));
    const auto announced = static_cast<int32_t>(BigEndian(Bytes, 10, 2));
    const uint32_t division = BigEndian(Bytes, 12, 2);
    if (file.Format > 1)
        throw TMidiFileError("format " + std::to_string(file.Format) + " files are not supported (only 0 and 1)");
    if (announced == 0) throw TMidiFileError("the file has 0 tracks");
    if (file.Format == 0 && announced != 1)
        throw TMidiFileError("a format 0 file with " + std::to_string(announced) + " tracks (1 expected)");
    if ((division & 0x8000) != 0) throw TMidiFileError("time code (SMPTE) division is not supported");
    if (division == 0) throw TMidiFileError("a division of 0 ticks per quarter note");
    file.TicksPerQuarterNote = static_cast<int32_t>(division);

    // Bytes of a longer header beyond the six known ones are for later versions of the format.
    size_t at = 8 + headerLength;
    int32_t tracks = 0;
    while (at < Bytes.size()) {
        if (Bytes.size() - at < 8) throw TMidiFileError("truncated chunk header at byte " + std::to_string(at));
        const uint32_t type = BigEndian(Bytes, at, 4);
        const uint32_t length = BigEndian(Bytes, at + 4, 4);
        const bool isTrack = type == kTrackType;
        // Only MTrk chunks are counted, so track numbers in errors follow track order and ignore
        // other chunks.
        if (isTrack) ++tracks;
        // Every chunk's length is checked, including chunks that are skipped, so the jump to the
        // next chunk stays within the file.
        if (length > Bytes.size() - at - 8)
            throw TMidiFileError((isTrack ? "track " + std::to_string(tracks) : "chunk at byte " + std::to_string(at)) +
                                 ": chunk length " + std::to_string(length) + " goes beyond the end of the file");
        if (isTrack) {
            // An extra track is rejected before it is read.
            if (tracks > announced)
                throw TMidiFileError("more track chunks than the " + std::to_string(announced) +
                                     " the header announces");
            // The track is added to file.Tracks before it is read; if reading throws, the whole
            // file is discarded.
            TTrackReader(Bytes.subspan(at + 8, length), tracks, at + 8, file.Tracks.emplace_back()).Run();
        }
        // Chunks of other types are skipped, as the format asks of readers.
        at += 8 + static_cast<size_t>(length);
    }
    // Fewer track chunks than announced fail here, including a file that holds only a header or
    // only other chunks.
    if (tracks != announced)
        throw TMidiFileError("the header announces " + std::to_string(announced) + " tracks, the file holds " +
                             std::to_string(tracks));
    return file;
}

}  // namespace kandrel::host
