// The structural check every MIDI file passes before the MIDI-file library
// reads it: what it refuses, with which line, and what it lets through.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/MidiFileCheck.h"
#include "host/TestPaths.h"
#include "host/Utf8Path.h"
#include "tests/cli/MidiFileBytes.h"

namespace kandrel::clitest {
namespace {

using host::CheckMidiFile;
using host::TMidiFileError;

const TBytes kNote{0x90, 60, 100};

// Each case must make CheckMidiFile throw TMidiFileError with exactly this text. Byte positions
// count from the start of the file: the 14-byte header and the 8-byte track heading ("MTrk" plus
// its length) put a first track's first event at byte 22.
TEST(MidiFileCheck, RefusesMalformedFilesWithOneLineSayingWhere) {
    // The body is 8 bytes: delta 0, the 3 note bytes and the 4 end-of-track bytes. Cutting 3
    // leaves 5, so the announced length 8 runs past the end.
    TBytes truncated = MidiFileBytes(0, 96, {TrackChunk({{0, kNote}})});
    truncated.resize(truncated.size() - 3);
    // Only the 14-byte header, cut to 12 so its six-byte body is incomplete.
    TBytes shortHeader = MidiFileBytes(0, 96, {});
    shortHeader.resize(12);
    struct TCase {
        const char* Name;
        TBytes File;
        std::string Message;
    };
    // The check demands exactly six header bytes, so "long header" is refused. Division 0xE728 has
    // its top bit set, which in the standard marks a time-code division. "byte 26" follows the
    // end-of-track event's four bytes at 22..25.
    const TCase cases[] = {
        {"not a MIDI file", {'R', 'I', 'F', 'F', 0, 0, 0, 4, 'W', 'A', 'V', 'E'},
         "not a Standard MIDI File (no MThd header)"},
        {"truncated header", shortHeader, "truncated header chunk"},
        {"long header", {'M', 'T', 'h', 'd', 0, 0, 0, 8, 0, 0, 0, 1, 0, 96, 0, 0}, "header chunk of 8 bytes (6 expected)"},
        {"track longer than the file", truncated, "track 1: chunk length 8 goes beyond the end of the file"},
        {"running status first", MidiFileBytes(0, 96, {TrackChunk({{0, {60, 100}}})}),
         "track 1: byte 22: running status with no status byte before it"},
        {"long variable-length number", MidiFileBytes(0, 96, {TrackChunkOf({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 100})}),
         "track 1: byte 22: variable-length number longer than four bytes"},
        {"tempo of 0", MidiFileBytes(0, 96, {TrackChunk({{0, Tempo(0)}})}),
         "track 1: byte 22: tempo of 0 microseconds per quarter note"},
        {"no tracks", MidiFileBytes(1, 96, {}), "the file has 0 tracks"},
        {"format 2", MidiFileBytes(2, 96, {TrackChunk({})}), "format 2 files are not supported (only 0 and 1)"},
        {"time code division", MidiFileBytes(0, 0xE728, {TrackChunk({})}),
         "time code (SMPTE) division is not supported"},
        {"no end of track", MidiFileBytes(0, 96, {TrackChunk({{0, kNote}}, false)}),
         "track 1: no end-of-track event"},
        {"events after the end", MidiFileBytes(0, 96, {TrackChunk({{0, {0xFF, 0x2F, 0x00}}, {0, kNote}}, false)}),
         "track 1: byte 26: data after the end-of-track event"},
        {"system-exclusive continuation", MidiFileBytes(0, 96, {TrackChunk({{0, {0xF7, 0x02, 0x01, 0x02}}})}),
         "track 1: byte 22: system-exclusive continuation (F7) events are not supported"},
        {"real-time byte in a track", MidiFileBytes(0, 96, {TrackChunk({{0, {0xF8}}})}),
         "track 1: byte 22: unexpected status byte 0xF8"},
        {"status where data belongs", MidiFileBytes(0, 96, {TrackChunk({{0, {0x90, 60, 0x90}}})}),
         "track 1: byte 22: expected a data byte, found 0x90"},
        {"meta longer than the track", MidiFileBytes(0, 96, {TrackChunk({{0, {0xFF, 0x01, 0x40, 'a'}}})}),
         "track 1: byte 22: the meta event goes beyond the end of the track"},
        {"fewer tracks than announced", MidiFileBytes(1, 96, {TrackChunk({})}, 2),
         "the header announces 2 tracks, the file holds 1"},
    };
    // A case the check returns from is recorded as a failure. An exception of any other type
    // leaves the loop and fails the whole test.
    for (const TCase& c : cases) {
        try {
            CheckMidiFile(c.File);
            ADD_FAILURE() << c.Name << ": accepted";
        } catch (const TMidiFileError& error) {
            EXPECT_EQ(error.what(), c.Message) << c.Name;
        }
    }
}

// One file with the well-formed forms the check must pass: a text meta event, two tempos, running
// status (62, 90 after the note-on), a complete F0...F7 system-exclusive message, a program change
// and a note-off.
TEST(MidiFileCheck, LetsWellFormedFilesThrough) {
    const TBytes format1 = MidiFileBytes(
        1, 480,
        {TrackChunk({{0, Text(0x03, "Conductor")}, {0, Tempo(500000)}, {960, Tempo(250000)}}),
         TrackChunk({{0, kNote}, {10, {62, 90}}, {0, {0xF0, 0x03, 0x7E, 0x09, 0xF7}}, {5, {0xC0, 5}}, {0, {0x80, 60, 0}}})});
    // On success the check answers the header's format, the track count and the division.
    const host::TMidiFileShape shape = CheckMidiFile(format1);
    EXPECT_EQ(shape.Format, 1);
    EXPECT_EQ(shape.Tracks, 2);
    EXPECT_EQ(shape.TicksPerQuarterNote, 480);
}

// Every input the MIDI-file fuzzer keeps — its seeds and each one it ever
// stopped on (tests/data/midi-fuzz-crashes/) — passes or is refused with a
// line, in every build, the sanitizer and Windows builds included.
TEST(MidiFileCheck, TakesEveryFuzzInputWithoutHarm) {
    // The inputs lie in a folder beside the test program; its UTF-8 name is turned into a
    // filesystem path.
    const std::filesystem::path folder = host::PathFromUtf8(host::ProgramFolder() + "midi-fuzz-inputs");
    int32_t files = 0, passed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        // The whole file is read as raw bytes.
        const TBytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ++files;
        try {
            CheckMidiFile(bytes);
            ++passed;
        } catch (const TMidiFileError& error) {
            // A refused input must still come with a message that is not empty.
            EXPECT_STRNE(error.what(), "") << entry.path();
        }
    }
    // The lower bounds stop the test from passing on a folder that holds fewer inputs than
    // expected. Counting does not depend on the directory's iteration order.
    EXPECT_GE(files, 5);
    EXPECT_GE(passed, 3) << "the seed files are well formed";
}

}  // namespace
}  // namespace kandrel::clitest
