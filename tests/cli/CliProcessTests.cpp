// kandrel-host process: MIDI files through the real plug-in and back.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>

#include "host/MidiFileReader.h"
#include "host/TestPaths.h"
#include "host/Utf8Path.h"
#include "tests/cli/CliTestSupport.h"
#include "tests/cli/MidiFileBytes.h"

namespace kandrel::clitest {
namespace {

using host::PathFromUtf8;
using host::TMidiFile;

// Adds file helpers to the scratch folder: write raw MIDI bytes, read a file back byte for byte,
// and parse it with the host's own MIDI file reader so that input and output are compared in the
// same form.
class CliProcess : public TScratchFolder {
protected:
    // Returns the UTF-8 path of the written file, which can go straight into a host command line.
    std::string Write(const std::string& Name, const TBytes& Bytes) { return WriteFile(Name, AsString(Bytes)); }
    std::string ReadBytes(const std::string& Path) const {
        // Binary mode keeps every byte as it is, and PathFromUtf8 lets names with non-ASCII
        // characters open.
        std::ifstream in(PathFromUtf8(Path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    TMidiFile Read(const std::string& Path) const {
        const std::string bytes = ReadBytes(Path);
        // The string's chars are viewed as unsigned bytes for the reader's span. The string lives
        // until the reader returns.
        return host::ReadMidiFile(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    }
    bool Exists(const std::string& Path) const { return std::filesystem::exists(PathFromUtf8(Path)); }
};

// A song in two tracks: a conductor with three tempo changes, a time
// signature and a marker; a part with notes on two channels, running status,
// a note-on of velocity 0, controllers, pitch bend, pressure, a lyric, a
// program change and a system-exclusive message.
std::vector<TBytes> SongTracks() {
    // Deltas are in ticks after the previous event. The {64, 80} entry has no status byte, so by
    // running status it is a note-on on channel 1 reusing 0x90. Tempo 500000 microseconds per
    // quarter note is 120 bpm.
    return {TrackChunk({{0, Text(0x03, "Conductor")},
                        {0, Tempo(500000)},
                        {0, {0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08}},
                        {480, Tempo(400000)},
                        {240, Text(0x06, "Chorus")},
                        {240, Tempo(600000)}}),
            TrackChunk({{0, Text(0x03, "Keys")},
                        {0, {0xC0, 5}},
                        {0, {0xF0, 0x03, 0x7E, 0x09, 0xF7}},
                        {0, {0x90, 60, 100}},
                        {0, {64, 80}},
                        {7, {0x91, 48, 33}},
                        {113, {0x80, 60, 0}},
                        {0, {0x90, 64, 0}},
                        {5, {0xB0, 7, 100}},
                        {0, {0xE0, 0, 64}},
                        {3, Text(0x05, "la")},
                        {200, {0xD1, 40}},
                        {1, {0xA0, 62, 30}},
                        {0, {0x90, 62, 127}},
                        {600, {0x81, 48, 0}},
                        {1, {0x80, 62, 64}}})};
}

// What Kandrel at its defaults sends back: the same, without program changes
// and system messages, and with a note-on of velocity 0 as a note-off.
std::vector<TTickedBytes> AsReturnedAtDefaults(std::vector<TTickedBytes> Events) {
    // Drops system-exclusive messages (0xF0) and program changes (0xC0 to 0xCF, any channel); meta
    // events start with 0xFF and stay.
    std::erase_if(Events, [](const TTickedBytes& e) { return e.Bytes[0] == 0xF0 || (e.Bytes[0] & 0xF0) == 0xC0; });
    // Example: {0x90, 64, 0} becomes {0x80, 64, 0}. The channel nibble, key and velocity 0 are
    // kept.
    for (TTickedBytes& e : Events)
        if ((e.Bytes[0] & 0xF0) == 0x90 && e.Bytes[2] == 0) e.Bytes[0] = static_cast<uint8_t>(0x80 | (e.Bytes[0] & 0x0F));
    return Events;
}

// The size is asserted first so that the indexed loop cannot read past either vector. Each
// mismatch then names its event index.
void ExpectSameEvents(const std::vector<TTickedBytes>& Actual, const std::vector<TTickedBytes>& Expected) {
    ASSERT_EQ(Actual.size(), Expected.size());
    for (size_t i = 0; i < Actual.size(); ++i) {
        EXPECT_EQ(Actual[i].Tick, Expected[i].Tick) << "event " << i;
        EXPECT_EQ(Actual[i].Bytes, Expected[i].Bytes) << "event " << i;
    }
}

TEST_F(CliProcess, AtItsDefaultsKandrelGivesBackTheFileForEveryBlockSize) {
    const std::vector<TBytes> tracks = SongTracks();
    // A format 0 file at 1920 ticks per quarter note with a tempo change at tick 240. The ticks
    // must survive frames of changing length.
    const std::string format0 = Write(
        "format0.mid", MidiFileBytes(0, 1920, {TrackChunk({{0, Tempo(400000)}, {0, {0x90, 60, 100}}, {240, Tempo(700000)},
                                                           {0, {0x80, 60, 0}}, {100, {0xB0, 1, 5}}})}));
    const std::string format1 = Write("format1.mid", MidiFileBytes(1, 1920, tracks));
    for (const std::string& input : {format0, format1}) {
        const TMidiFile in = Read(input);
        // At 1000 Hz four ticks share a frame: the ticks must come from the input, not the frames.
        for (const auto& [rate, block] : {std::pair{"48000", "1"}, {"48000", "5"}, {"48000", "64"}, {"48000", "512"},
                                          {"48000", "4096"}, {"1000", "1"}, {"1000", "64"}}) {
            SCOPED_TRACE(input + ", --rate " + rate + " --block " + block);
            // Both rates use blocks 1 and 64, so the same output name comes round twice. Without
            // --force an existing output is refused, which is why each output is removed at the
            // end of the loop.
            const std::string output = PathOf(std::string("out-") + block + ".mid");
            const TRunResult r =
                RunHost({"process", KandrelPath(), "--rate", rate, "--block", block, input, "-o", output});
            ASSERT_EQ(r.Code, 0) << r.Err;
            const TMidiFile out = Read(output);
            EXPECT_EQ(out.Format, in.Format);
            // Ticks per quarter note come from the input, even at 1000 Hz where a frame is coarser
            // than a tick.
            EXPECT_EQ(out.TicksPerQuarterNote, 1920);
            ASSERT_EQ(out.Tracks.size(), in.Tracks.size());
            for (size_t t = 0; t < in.Tracks.size(); ++t) ExpectSameEvents(EventsOf(out.Tracks[t]), AsReturnedAtDefaults(EventsOf(in.Tracks[t])));
            std::filesystem::remove(PathFromUtf8(output));
        }
    }
    // At the default rate and block size, the summary lists each kind with the count sent, the
    // count returned and a note. The song has 4 note-ons: 60/100, the running-status 64/80, 48/33
    // and 62/127. The 64/0 counts as a note-off.
    const TRunResult r = RunHost({"process", KandrelPath(), format1, "-o", PathOf("summary.mid")});
    EXPECT_NE(r.Out.find("program change        1       0  (1 not returned by the plug-in)"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("system exclusive      1       0  (1 not returned by the plug-in)"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("note-on               4       4  (0 changed)"), std::string::npos) << r.Out;
}

// Band 1 (notes 0..63) pushes up by 50 %, band 2 (64..127) down by 50 %:
// v + R((127 - v) / 2) and v - R(v / 2), halves to even.
TEST_F(CliProcess, VelocitiesFollowTheBandArithmeticAndKeepTheirTicks) {
    struct TNote {
        uint8_t Key, Velocity, Expected;
    };
    // Band 1 uses keys up to 63 and band 2 keys from 64. Worked values: key 60 v100 gives 100 +
    // R(13.5) = 114, and key 63 v126 gives 126 + R(0.5) = 126. Key 70 v127 gives 127 - R(63.5) =
    // 63, and key 90 v3 gives 3 - R(1.5) = 1. Keys 63, 10 and 127 keep their velocities, which
    // leaves 6 of the 9 changed.
    const TNote notes[] = {{60, 100, 114}, {40, 1, 64}, {63, 126, 126}, {10, 127, 127}, {64, 100, 50},
                           {90, 3, 1},     {127, 1, 1}, {70, 127, 63},  {80, 64, 32}};
    std::vector<TTrackEvent> events;
    for (const TNote& n : notes) {
        // Each note-on comes 30 ticks after the previous note-off, and its note-off comes 10 ticks
        // later. The events therefore alternate on, off, which the index 2 * i below relies on.
        events.push_back({30, {0x90, n.Key, n.Velocity}});
        events.push_back({10, {0x80, n.Key, 0}});
    }
    const std::string input = Write("bands.mid", MidiFileBytes(0, 96, {TrackChunk(events)}));
    const std::string output = PathOf("bands-out.mid");
    const TRunResult r = RunHost({"process", KandrelPath(), "--set", "0=0",                                     // by note
                                  "--set", "1=1", "--set", "3=" + std::to_string(63.0 / 127), "--set", "6=0.75",  // band 1
                                  "--set", "8=1", "--set", "9=" + std::to_string(64.0 / 127), "--set", "13=0.25",  // band 2
                                  input, "-o", output});
    ASSERT_EQ(r.Code, 0) << r.Err;
    // Both sides go through the reader, so ticks are absolute and End of Track is counted on each
    // side.
    const std::vector<TTickedBytes> in = EventsOf(Read(input).Tracks[0]), out = EventsOf(Read(output).Tracks[0]);
    ASSERT_EQ(out.size(), in.size());
    for (size_t i = 0; i < std::size(notes); ++i) {
        const TTickedBytes& on = out[2 * i];
        // A changed velocity must not move its note in time.
        EXPECT_EQ(on.Tick, in[2 * i].Tick);
        EXPECT_EQ(on.Bytes, (TBytes{0x90, notes[i].Key, notes[i].Expected})) << "note " << int(notes[i].Key);
    }
    // Matches the trace above: six velocities differ from the input.
    EXPECT_NE(r.Out.find("(6 changed)"), std::string::npos) << r.Out;
}

TEST_F(CliProcess, TheSameSeedRepeatsTheRandomShareExactly) {
    std::vector<TTrackEvent> events;
    // 200 identical note-ons, 12 ticks apart, with no note-offs. Any difference between outputs
    // can only come from the random share that the settings turn on.
    for (int i = 0; i < 200; ++i) events.push_back({12, {0x90, 60, 64}});
    const std::string input = Write("random.mid", MidiFileBytes(0, 96, {TrackChunk(events)}));
    // The whole output file is compared byte for byte, so the same seed must repeat every velocity
    // and every tick.
    auto run = [&](const std::string& Seed, const std::string& Name) {
        const TRunResult r = RunHost({"process", KandrelPath(), "--set", "6=0", "--set", "7=1", "--seed", Seed, input, "-o",
                                      PathOf(Name)});
        EXPECT_EQ(r.Code, 0) << r.Err;
        return ReadBytes(PathOf(Name));
    };
    const std::string first = run("7", "a.mid");
    EXPECT_EQ(run("7", "b.mid"), first);
    // A different seed must change at least one byte of the 200 notes.
    EXPECT_NE(run("8", "c.mid"), first);
}

TEST_F(CliProcess, DensePassagesLoseNothing) {
    std::vector<TTrackEvent> events;
    // 3000 note-ons at one tick, cycling through keys 0 to 127. This is far more than one block
    // usually carries.
    for (int i = 0; i < 3000; ++i) events.push_back({0, {0x90, static_cast<uint8_t>(i % 128), 90}});
    const std::string input = Write("dense.mid", MidiFileBytes(0, 96, {TrackChunk(events)}));
    const TRunResult r = RunHost({"process", KandrelPath(), input, "-o", PathOf("dense-out.mid")});
    ASSERT_EQ(r.Code, 0) << r.Err;
    const TMidiFile out = Read(PathOf("dense-out.mid"));
    // 3000 note-ons plus the End of Track that the reader reports.
    ASSERT_EQ(out.Tracks[0].Events.size(), 3001u) << "3000 note-ons at one tick, all back, at that tick";
    for (const host::TFileEvent& e : out.Tracks[0].Events) EXPECT_EQ(e.Tick, 0);
}

// A longer header and an unknown chunk are read; a system-exclusive message
// split over packets and an escape have no form a plug-in takes: they stay
// where they were, as they were, while the notes around them are played.
TEST_F(CliProcess, SplitSystemExclusiveAndEscapesStayWhereTheyWere) {
    // The 0xF0 packet and the first 0xF7 form one split system-exclusive message. The second 0xF7,
    // of length 1, is an escape carrying 0xFA. The length bytes follow each status byte.
    TBytes file = MidiFileBytes(0, 96, {TrackChunk({{0, {0x90, 60, 100}},
                                                    {5, {0xF0, 0x02, 0x43, 0x12}},
                                                    {1, {0xF7, 0x02, 0x00, 0xF7}},
                                                    {0, {0xF7, 0x01, 0xFA}},
                                                    {4, {0x80, 60, 0}}})});
    // Byte 7 is the low byte of the header chunk's length, here raised from 6 to 8. The two zero
    // bytes inserted at offset 14, right after the original six header bytes, fill the longer
    // header.
    file[7] = 8;
    file.insert(file.begin() + 14, {0, 0});
    const TBytes unknown{'X', 'Y', 'Z', 'W', 0, 0, 0, 1, 7};
    // Inserted at offset 16, right after the lengthened header: a chunk of unknown type with
    // length 1 and one data byte, placed before the track chunk.
    file.insert(file.begin() + 16, unknown.begin(), unknown.end());
    const std::string input = Write("packets.mid", file);
    const TRunResult r = RunHost({"process", KandrelPath(), input, "-o", PathOf("packets-out.mid")});
    ASSERT_EQ(r.Code, 0) << r.Err;
    // The reader shows these messages without their length bytes and with absolute ticks 5, 6 and
    // 6. The End of Track lands at tick 10 with the note-off.
    const std::vector<TTickedBytes> expected{{0, {0x90, 60, 100}}, {5, {0xF0, 0x43, 0x12}}, {6, {0xF7, 0x00, 0xF7}},
                                             {6, {0xF7, 0xFA}},    {10, {0x80, 60, 0}},     {10, {0xFF, 0x2F}}};
    EXPECT_EQ(EventsOf(Read(PathOf("packets-out.mid")).Tracks[0]), expected);
    // These messages are never sent to the plug-in, so the summary has no system-exclusive row to
    // report on them.
    EXPECT_EQ(r.Out.find("system exclusive"), std::string::npos) << r.Out;
}

TEST_F(CliProcess, ManyFilesIntoAFolderWithAProgressLineEachAndATotal) {
    const std::string a = Write("a.mid", MidiFileBytes(0, 96, {TrackChunk({{0, {0x90, 60, 100}}})}));
    const std::string b = Write("b.mid", MidiFileBytes(0, 96, {TrackChunk({{0, {0x90, 62, 100}}})}));
    const std::string folder = PathOf("out");
    std::filesystem::create_directory(PathFromUtf8(folder));
    // With --out-dir, each output takes its input's file name inside the folder.
    const TRunResult r = RunHost({"process", KandrelPath(), a, b, "--out-dir", folder});
    ASSERT_EQ(r.Code, 0) << r.Err;
    // Each input gets a progress line "[i/n]" followed by its path.
    EXPECT_NE(r.Out.find("[1/2] " + a), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("[2/2] " + b), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("total of 2 files"), std::string::npos) << r.Out;
    EXPECT_TRUE(Exists(PathOf("out/a.mid")));
    EXPECT_TRUE(Exists(PathOf("out/b.mid")));
}

TEST_F(CliProcess, RefusalsWriteNothing) {
    const std::string good = Write("good.mid", MidiFileBytes(0, 96, {TrackChunk({{0, {0x90, 60, 100}}})}));
    // A tempo of 0 makes this file unreadable, so it serves as the bad input.
    const std::string bad = Write("bad.mid", MidiFileBytes(0, 96, {TrackChunk({{0, Tempo(0)}})}));
    const std::string existing = WriteFile("existing.mid", "keep me");
    const std::string out = PathOf("out.mid");
    const std::string folder = PathOf("results");
    std::filesystem::create_directory(PathFromUtf8(folder));
    const std::string kandrel = KandrelPath();
    // Refusals about files end with code 4 and command-line errors with code 2. In the first case
    // the good file comes first, yet the batch must still write nothing.
    ExpectErrors({
        {{"process", kandrel, good, bad, "--out-dir", folder}, "", 4,
         bad + ": track 1: byte 22: tempo of 0 microseconds per quarter note"},
        {{"process", kandrel, good, "-o", existing}, "", 4, existing + ": exists already (--force replaces it)"},
        {{"process", kandrel, good, "-o", good, "--force"}, "", 2, good + ": is an input file; it is never written over"},
        {{"process", kandrel, good, bad, "-o", out}, "", 2,
         "process: -o takes one input file; use --out-dir DIR for several"},
        {{"process", kandrel, good}, "", 2, "process: give either -o OUT.mid or --out-dir DIR (see kandrel-host --help)"},
        {{"process", kandrel, "-o", out}, "", 2, "process: missing the MIDI files to process (see kandrel-host --help)"},
        {{"process", kandrel, good, "-o", out, "--block", "0"}, "", 2,
         "--block '0': expected a number of frames from 1 to 1048576"},
        {{"process", kandrel, good, "-o", out, "--tail", "-1"}, "", 2, "--tail '-1': expected seconds from 0 to 3600"},
        {{"process", kandrel, good, "-o", out, "--tail", "0.5s"}, "", 2, "--tail '0.5s': expected seconds from 0 to 3600"},
    });
    EXPECT_FALSE(Exists(out));
    // The good input was listed before the bad one, so this shows that every input is read before
    // any output is written.
    EXPECT_TRUE(std::filesystem::is_empty(PathFromUtf8(folder))) << "a bad input stops the batch before any writing";
    EXPECT_EQ(ReadBytes(existing), "keep me");
    // Only --force lets an existing output be replaced. The next check shows that it really was.
    EXPECT_EQ(RunHost({"process", kandrel, good, "-o", existing, "--force"}).Code, 0);
    EXPECT_NE(ReadBytes(existing), "keep me");
}

}  // namespace
}  // namespace kandrel::clitest
