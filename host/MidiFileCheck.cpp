/*
 * Validates a Standard MIDI File without keeping any of it. CheckMidiFile checks the 14-byte
 * header, then walks the chunks, requiring each to be MTrk and passing its data to TTrackCheck.
 * TTrackCheck reads delta times and events, including running status, and fails on any length that
 * would pass the chunk's end. The first problem throws TMidiFileError naming the track and the
 * file offset of the failing event. On success only the header's format, track count and division
 * are returned.
 */
#include "host/MidiFileCheck.h"

#include <cstdio>
#include <limits>

namespace kandrel::host {

namespace {

// Reads Count bytes as a big-endian number; callers must already have checked that At + Count is
// in range, and with Count above 4 the leading bytes would be shifted out.
uint32_t BigEndian(std::span<const uint8_t> Bytes, size_t At, size_t Count) {
    uint32_t value = 0;
    for (size_t i = 0; i < Count; ++i) value = (value << 8) | Bytes[At + i];
    return value;
}

std::string Hex(uint8_t Byte) {
    char text[8];
    // Gives text such as "0x9F" for error messages.
    std::snprintf(text, sizeof text, "0x%02X", Byte);
    return text;
}

// Data bytes each channel message carries after its status.
size_t DataBytes(uint8_t Status) { return (Status & 0xF0) == 0xC0 || (Status & 0xF0) == 0xD0 ? 1 : 2; }

// Walks one track chunk's events.
class TTrackCheck {
public:
    // Number is the 1-based track count from CheckMidiFile; FileOffset is where the chunk's data
    // starts in the file, so positions inside the chunk can be reported as file offsets.
    TTrackCheck(std::span<const uint8_t> Track, int32_t Number, size_t FileOffset)
        : FTrack(Track), FNumber(Number), FFileOffset(FileOffset) {}

    void Run() {
        bool ended = false;
        while (FAt < FTrack.size()) {
            FEventStart = FAt;
            // A byte left after end-of-track fails here, on the next turn of the loop, so
            // FEventStart points at that stray byte.
            if (ended) Fail("data after the end-of-track event");
            const uint32_t delta = Number();
            FTick += delta;
            // Ticks are summed in 64 bits, so this check against the 32-bit limit cannot itself
            // overflow; each delta is at most 0x0FFFFFFF.
            if (FTick > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
                Fail("the track runs past 2147483647 ticks");
            ended = Event();
        }
        // An empty chunk also fails here.
        if (!ended) throw TMidiFileError(Where() + "no end-of-track event");
    }

private:
    [[noreturn]] void Fail(const std::string& Problem) const {
        // The reported offset is the event's first byte, its delta time, not the byte that failed.
        throw TMidiFileError(Where() + "byte " + std::to_string(FFileOffset + FEventStart) + ": " + Problem);
    }
    std::string Where() const { return "track " + std::to_string(FNumber) + ": "; }

    uint8_t Next(const char* What) {
        if (FAt >= FTrack.size()) Fail(std::string(What) + " goes beyond the end of the track");
        return FTrack[FAt++];
    }
    // A variable-length number: at most four bytes, as the format allows.
    uint32_t Number() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const uint8_t b = Next("a variable-length number");
            // Seven bits per byte, most significant first: 0x81 0x00 gives (1 << 7) | 0 = 128; a
            // fourth byte with its top bit set fails, which caps values at 0x0FFFFFFF.
            value = (value << 7) | (b & 0x7F);
            if ((b & 0x80) == 0) return value;
        }
        Fail("variable-length number longer than four bytes");
    }
    void Skip(uint32_t Length, const char* What) {
        // Compared against the bytes remaining, so FAt + Length is never computed and cannot
        // overflow.
        if (Length > FTrack.size() - FAt) Fail(std::string(What) + " goes beyond the end of the track");
        FAt += Length;
    }

    // One event after its delta time; true for the end of the track.
    bool Event() {
        if (FAt >= FTrack.size()) Fail("the event goes beyond the end of the track");
        // A byte below 0x80 in status position means running status; it is not consumed, so it is
        // read below as the first data byte.
        uint8_t status = FTrack[FAt] < 0x80 ? 0 : Next("the event");
        if (status == 0) {
            if (FRunningStatus == 0) Fail("running status with no status byte before it");
            status = FRunningStatus;
        }
        if (status < 0xF0) {
            FRunningStatus = status;
            for (size_t i = 0; i < DataBytes(status); ++i)
                if (Next("the event") >= 0x80) Fail("expected a data byte, found " + Hex(FTrack[FAt - 1]));
            return false;
        }
        FRunningStatus = 0;  // system-exclusive and meta events cancel running status
        if (status == 0xF0) {
            // The system-exclusive bytes are skipped by their length without being looked at, so a
            // missing closing F7 is not detected here.
            Skip(Number(), "the system-exclusive event");
            return false;
        }
        // The library reads only whole messages (F0 ... F7); it stops the program on these.
        if (status == 0xF7) Fail("system-exclusive continuation (F7) events are not supported");
        // Status bytes F1 to FE are rejected here.
        if (status != 0xFF) Fail("unexpected status byte " + Hex(status));
        const uint8_t type = Next("the meta event");
        const uint32_t length = Number();
        if (type == 0x51) {
            if (length != 3) Fail("tempo event of " + std::to_string(length) + " bytes (3 expected)");
            // The zero test runs only when all three bytes are present; otherwise Skip below
            // reports the overrun.
            if (FTrack.size() - FAt >= 3 && BigEndian(FTrack, FAt, 3) == 0)
                Fail("tempo of 0 microseconds per quarter note");
        }
        Skip(length, "the meta event");
        if (type == 0x2F) {
            // Checked after Skip, so an end-of-track whose data runs past the chunk reports the
            // overrun first.
            if (length != 0) Fail("end-of-track event with data");
            return true;
        }
        return false;
    }

    std::span<const uint8_t> FTrack;
    int32_t FNumber;
    size_t FFileOffset;
    size_t FAt = 0;
    size_t FEventStart = 0;
    uint64_t FTick = 0;
    uint8_t FRunningStatus = 0;
};

}  // namespace

TMidiFileShape CheckMidiFile(std::span<const uint8_t> Bytes) {
    if (Bytes.size() < 8 || BigEndian(Bytes, 0, 4) != 0x4D546864)  // "MThd"
        throw TMidiFileError("not a Standard MIDI File (no MThd header)");
    const uint32_t headerLength = BigEndian(Bytes, 4, 4);
    // At this point the size is at least 8, so the subtraction cannot wrap; requiring 14 bytes
    // ensures the three 16-bit fields can be read.
    if (headerLength > Bytes.size() - 8 || Bytes.size() < 14) throw TMidiFileError("truncated header chunk");
    // Longer headers are allowed by the format for later use, but the library reads only this one.
    if (headerLength != 6)
        throw TMidiFileError("header chunk of " + std::to_string(headerLength) + " bytes (6 expected)");
    TMidiFileShape shape;
    shape.Format = static_cast<int32_t>(BigEndian(Bytes, 8, 2));
    shape.Tracks = static_cast<int32_t>(BigEndian(Bytes, 10, 2));
    // Format, track count and division are each 16-bit fields at bytes 8, 10 and 12.
    const uint32_t division = BigEndian(Bytes, 12, 2);
    if (shape.Format > 1)
        throw TMidiFileError("format " + std::to_string(shape.Format) + " files are not supported (only 0 and 1)");
    if (shape.Tracks == 0) throw TMidiFileError("the file has 0 tracks");
    if (shape.Format == 0 && shape.Tracks != 1)
        throw TMidiFileError("a format 0 file with " + std::to_string(shape.Tracks) + " tracks (1 expected)");
    // A division with its top bit set is a time-code division.
    if ((division & 0x8000) != 0) throw TMidiFileError("time code (SMPTE) division is not supported");
    if (division == 0) throw TMidiFileError("a division of 0 ticks per quarter note");
    shape.TicksPerQuarterNote = static_cast<int32_t>(division);

    // The header length is 6 here, so the first chunk starts at byte 14.
    size_t at = 8 + headerLength;
    int32_t tracks = 0;
    while (at < Bytes.size()) {
        // Every chunk needs its 8-byte type and length before anything else is read.
        if (Bytes.size() - at < 8) throw TMidiFileError("truncated chunk header at byte " + std::to_string(at));
        const uint32_t type = BigEndian(Bytes, at, 4);
        const uint32_t length = BigEndian(Bytes, at + 4, 4);
        if (type != 0x4D54726B)  // only track chunks: the reader knows no others
            throw TMidiFileError("unknown chunk at byte " + std::to_string(at) + " (only MTrk chunks are read)");
        ++tracks;
        // at + 8 is within the file here, so the subtraction cannot wrap.
        if (length > Bytes.size() - at - 8)
            throw TMidiFileError("track " + std::to_string(tracks) + ": chunk length " + std::to_string(length) +
                                 " goes beyond the end of the file");
        // An extra track is rejected before its contents are checked.
        if (tracks > shape.Tracks)
            throw TMidiFileError("more track chunks than the " + std::to_string(shape.Tracks) +
                                 " the header announces");
        TTrackCheck(Bytes.subspan(at + 8, length), tracks, at + 8).Run();
        at += 8 + length;
    }
    // Fewer chunks than announced fail here, including a file that ends right after its header.
    if (tracks != shape.Tracks)
        throw TMidiFileError("the header announces " + std::to_string(shape.Tracks) + " tracks, the file holds " +
                             std::to_string(tracks));
    return shape;
}

}  // namespace kandrel::host
