// Reading and writing Standard MIDI Files: what the reader refuses, with which
// line; what it reads and how the writer writes it back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/MidiFileReader.h"
#include "host/MidiFileWriter.h"
#include "host/TestPaths.h"
#include "host/Utf8Path.h"
#include "tests/cli/MidiFileBytes.h"

namespace kandrel::clitest {
namespace {

using host::EncodeMidiFile;
using host::ReadMidiFile;
using host::TMidiFile;
using host::TMidiFileError;

const TBytes kNote{0x90, 60, 100};

TEST(MidiFileRead, RefusesMalformedFilesWithOneLineSayingWhere) {
    TBytes truncated = MidiFileBytes(0, 96, {TrackChunk({{0, kNote}})});
    truncated.resize(truncated.size() - 3);
    TBytes shortHeader = MidiFileBytes(0, 96, {});
    shortHeader.resize(12);
    struct TCase {
        const char* Name;
        TBytes File;
        std::string Message;
    };
    const TCase cases[] = {
        {"not a MIDI file", {'R', 'I', 'F', 'F', 0, 0, 0, 4, 'W', 'A', 'V', 'E'},
         "not a Standard MIDI File (no MThd header)"},
        {"truncated header", shortHeader, "truncated header chunk"},
        {"short header", {'M', 'T', 'h', 'd', 0, 0, 0, 4, 0, 0, 0, 1, 0, 96}, "header chunk of 4 bytes (at least 6 expected)"},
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
        {"unknown chunk longer than the file", [] {
             TBytes file = MidiFileBytes(0, 96, {TrackChunk({})});
             file.insert(file.end(), {'X', 'F', 'I', 'H', 0, 0, 0, 9, 1});
             return file;
         }(),
         "chunk at byte 26: chunk length 9 goes beyond the end of the file"},
        {"real-time byte in a track", MidiFileBytes(0, 96, {TrackChunk({{0, {0xF8}}})}),
         "track 1: byte 22: unexpected status byte 0xF8"},
        {"status where data belongs", MidiFileBytes(0, 96, {TrackChunk({{0, {0x90, 60, 0x90}}})}),
         "track 1: byte 22: expected a data byte, found 0x90"},
        {"meta longer than the track", MidiFileBytes(0, 96, {TrackChunk({{0, {0xFF, 0x01, 0x40, 'a'}}})}),
         "track 1: byte 22: the meta event goes beyond the end of the track"},
        {"fewer tracks than announced", MidiFileBytes(1, 96, {TrackChunk({})}, 2),
         "the header announces 2 tracks, the file holds 1"},
    };
    for (const TCase& c : cases) {
        try {
            ReadMidiFile(c.File);
            ADD_FAILURE() << c.Name << ": accepted";
        } catch (const TMidiFileError& error) {
            EXPECT_EQ(error.what(), c.Message) << c.Name;
        }
    }
}

// What the reader takes and the writer's choices, on a file that has them all:
// running status in, a divided system-exclusive message (F0 without its end,
// then F7 continuation), an F7 escape, a longer header, unknown chunks.
TEST(MidiFileRead, ReadsWhatTheFormatAllowsAndWritesItBack) {
    const TBytes conductor = TrackChunk({{0, Text(0x03, "Conductor")}, {0, Tempo(500000)}, {960, Tempo(250000)}});
    const TBytes part = TrackChunk({{0, kNote},
                                    {10, {62, 90}},  // running status
                                    {0, {0xF0, 0x03, 0x7E, 0x09, 0xF7}},
                                    {5, {0xF0, 0x02, 0x43, 0x12}},  // a message divided over packets
                                    {1, {0xF7, 0x02, 0x00, 0xF7}},
                                    {0, {0xF7, 0x01, 0xFA}},  // escaped real-time byte
                                    {0, {0x80, 60, 0}},
                                    {0, {0x80, 62, 0}},
                                    {3, {0xC0, 5}},
                                    {0, {0xFF, 0x7F, 0x00}}});
    TBytes file = MidiFileBytes(1, 480, {conductor}, 2);
    file[7] = 10;  // a header of ten bytes, four of them unknown
    file.insert(file.begin() + 14, {0xAB, 0xCD, 0xEF, 0x01});
    const TBytes unknown{'X', 'F', 'I', 'H', 0, 0, 0, 3, 1, 2, 3};
    file.insert(file.end(), unknown.begin(), unknown.end());
    file.insert(file.end(), part.begin(), part.end());
    file.insert(file.end(), unknown.begin(), unknown.end());

    const TMidiFile read = ReadMidiFile(file);
    EXPECT_EQ(read.Format, 1);
    EXPECT_EQ(read.TicksPerQuarterNote, 480);
    ASSERT_EQ(read.Tracks.size(), 2u);
    const std::vector<TTickedBytes> expected{{0, {0x90, 60, 100}}, {10, {0x90, 62, 90}},
                                             {10, {0xF0, 0x7E, 0x09, 0xF7}}, {15, {0xF0, 0x43, 0x12}},
                                             {16, {0xF7, 0x00, 0xF7}}, {16, {0xF7, 0xFA}},
                                             {16, {0x80, 60, 0}}, {16, {0x80, 62, 0}},
                                             {19, {0xC0, 5}}, {19, {0xFF, 0x7F}}, {19, {0xFF, 0x2F}}};
    EXPECT_EQ(EventsOf(read.Tracks[1]), expected);

    // Written back: a six-byte header, no unknown chunk, the conductor as it
    // was, and the part with running status only between channel messages.
    const std::vector<uint8_t> written = EncodeMidiFile(read);
    const TBytes partWritten = TrackChunkOf({0x00, 0x90, 60, 100, 10, 62, 90,
                                             0x00, 0xF0, 0x03, 0x7E, 0x09, 0xF7,
                                             0x05, 0xF0, 0x02, 0x43, 0x12,
                                             0x01, 0xF7, 0x02, 0x00, 0xF7,
                                             0x00, 0xF7, 0x01, 0xFA,
                                             0x00, 0x80, 60, 0, 0x00, 62, 0,
                                             0x03, 0xC0, 5,
                                             0x00, 0xFF, 0x7F, 0x00,
                                             0x00, 0xFF, 0x2F, 0x00});
    const TBytes expectedFile = MidiFileBytes(1, 480, {conductor, partWritten});
    EXPECT_EQ(TBytes(written.begin(), written.end()), expectedFile);
    EXPECT_EQ(EventsOf(ReadMidiFile(written).Tracks[1]), expected);
}

// End of Track: exactly one, last, at the later of its own tick and the last
// event's; events at one tick in the order given; ticks never going back.
TEST(MidiFileWrite, EndsEachTrackOnceAndKeepsTheOrderGiven) {
    TMidiFile file;
    file.Format = 0;
    file.TicksPerQuarterNote = 96;
    host::TMidiTrack& track = file.Tracks.emplace_back();
    const uint8_t c[] = {60, 1}, e[] = {64, 2}, none[1] = {};
    track.Add(0, 0x90, 0, e);
    track.Add(0, 0x90, 0, c);
    track.Add(5, 0xFF, 0x2F, std::span(none, 0));  // too early: moves to the end
    track.Add(40, 0x91, 0, c);
    const std::vector<uint8_t> written = EncodeMidiFile(file);
    EXPECT_EQ(TBytes(written.begin(), written.end()),
              MidiFileBytes(0, 96, {TrackChunkOf({0, 0x90, 64, 2, 0, 60, 1, 40, 0x91, 60, 1, 0, 0xFF, 0x2F, 0})}));
    track.Events.back().Tick = 200;  // an End of Track later than the last event stays where it was
    track.Add(300, 0xFF, 0x2F, std::span(none, 0));
    EXPECT_EQ(EventsOf(ReadMidiFile(EncodeMidiFile(file)).Tracks[0]).back(), (TTickedBytes{300, {0xFF, 0x2F}}));
    track.Add(10, 0x90, 0, c);
    try {
        EncodeMidiFile(file);
        ADD_FAILURE() << "ticks going back were written";
    } catch (const TMidiFileError& error) {
        EXPECT_STREQ(error.what(), "track 1: an event at tick 10 after tick 200");
    }
}

// Every input the MIDI-file fuzzer keeps — its seeds and each one it ever
// stopped on (tests/data/midi-fuzz-crashes/) — is refused with a line, or read,
// written and read back as the same events, in every build.
TEST(MidiFileRead, TakesEveryFuzzInputWithoutHarm) {
    const std::filesystem::path folder = host::PathFromUtf8(host::ProgramFolder() + "midi-fuzz-inputs");
    int32_t files = 0, read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const TBytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ++files;
        try {
            const TMidiFile file = ReadMidiFile(bytes);
            ++read;
            const TMidiFile again = ReadMidiFile(EncodeMidiFile(file));
            ASSERT_EQ(again.Tracks.size(), file.Tracks.size()) << entry.path();
            for (size_t t = 0; t < file.Tracks.size(); ++t)
                EXPECT_EQ(EventsOf(again.Tracks[t]), EventsOf(file.Tracks[t])) << entry.path();
        } catch (const TMidiFileError& error) {
            EXPECT_STRNE(error.what(), "") << entry.path();
        }
    }
    EXPECT_GE(files, 7);
    EXPECT_GE(read, 5) << "the seed files and the findings the reader now takes";
}

}  // namespace
}  // namespace kandrel::clitest
