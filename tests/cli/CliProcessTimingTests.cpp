// kandrel-host process with plug-ins that do not answer each event at once at
// its own frame: late (a delay longer than many blocks, with and without a
// reported tail), reordered, dropped; and what every plug-in is handed.
// The song: 480 ticks per quarter note at 48 kHz in blocks of 400 frames;
// 120 bpm (50 frames a tick) until tick 960, then 150 bpm (40 frames a tick),
// so every chord and every note-off below falls exactly on a block boundary.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>

#include "host/MidiFileReader.h"
#include "host/Utf8Path.h"
#include "tests/cli/CliTestSupport.h"
#include "tests/cli/MidiFileBytes.h"

namespace kandrel::clitest {
namespace {

using host::PathFromUtf8;

constexpr int64_t kDelayFrames = 36000;  // the delay fixture's, 0.75 s

// Frames of a tick and the tick of a frame, by this song's tempo map.
int64_t FrameOf(int64_t Tick) { return Tick <= 960 ? Tick * 50 : 48000 + (Tick - 960) * 40; }
int64_t TickOf(int64_t Frame) { return Frame <= 48000 ? (Frame + 25) / 50 : 960 + (Frame - 48000 + 20) / 40; }

class CliProcessTiming : public TScratchFolder {
protected:
    void SetUp() override {
        const int64_t chords[] = {0, 480, 960, 1200, 1440};
        std::vector<std::pair<int64_t, TBytes>> part;
        for (int64_t tick : chords) {
            for (uint8_t key : {60, 64, 67}) part.push_back({tick, {0x90, key, static_cast<uint8_t>(key + tick % 7)}});
            for (uint8_t key : {60, 64, 67}) part.push_back({tick + 240, {0x80, key, 0}});
        }
        std::stable_sort(part.begin(), part.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
        std::vector<TTrackEvent> events{{0, Text(0x03, "Keys")}};
        int64_t now = 0;
        for (const auto& [tick, bytes] : part) {
            events.push_back({static_cast<uint32_t>(tick - now), bytes});
            now = tick;
        }
        const TBytes file = MidiFileBytes(
            1, 480, {TrackChunk({{0, Tempo(500000)}, {960, Tempo(400000)}}), TrackChunk(events)});
        FInput = WriteFile("song.mid", AsString(file));
        FIn = EventsOf(Read(FInput).Tracks[1]);
    }

    host::TMidiFile Read(const std::string& Path) const {
        std::ifstream in(PathFromUtf8(Path), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return host::ReadMidiFile(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    }

    // Runs process with the fixture and answers the part's events and the summary.
    std::pair<std::vector<TTickedBytes>, std::string> Run(const std::string& Mode,
                                                            std::vector<std::string> Options = {}) {
        const std::string out = PathOf(Mode + ".mid");
        std::vector<std::string> args{"process", TimingFixturePath(Mode), "--block", "400", "--force"};
        args.insert(args.end(), Options.begin(), Options.end());
        args.insert(args.end(), {FInput, "-o", out});
        const TRunResult r = RunHost(args);
        EXPECT_EQ(r.Code, 0) << r.Err;
        const host::TMidiFile file = Read(out);
        EXPECT_EQ(EventsOf(file.Tracks[0]), EventsOf(Read(FInput).Tracks[0])) << "the conductor track stays";
        return {EventsOf(file.Tracks[1]), r.Out};
    }

    std::string FInput;
    std::vector<TTickedBytes> FIn;  // the part as read, name first and End of Track last
};

TEST_F(CliProcessTiming, ALateAnswerTakesTheTickOfItsFrameAndTheTailIsKept) {
    // Each event 0.75 s later, across the tempo change; End of Track after the last.
    std::vector<TTickedBytes> expected{FIn.front()};
    for (size_t i = 1; i + 1 < FIn.size(); ++i)
        expected.push_back({TickOf(FrameOf(FIn[i].Tick) + kDelayFrames), FIn[i].Bytes});
    std::stable_sort(expected.begin(), expected.end(), [](const auto& A, const auto& B) { return A.Tick < B.Tick; });
    expected.push_back({expected.back().Tick, {0xFF, 0x2F}});
    ASSERT_EQ(expected[1].Tick, 720);  // a note-on lands on the frame of note-offs: not taken for them
    ASSERT_EQ(expected.back().Tick, 2580);

    for (const auto& [mode, options] : {std::pair<std::string, std::vector<std::string>>{"delay", {}},
                                        {"delay_notail", {"--tail", "1"}},
                                        {"delay", {"--tail", "0.5"}}}) {
        SCOPED_TRACE(mode + (options.empty() ? "" : " --tail " + options[1]));
        const auto [events, summary] = Run(mode, options);
        EXPECT_EQ(events, expected);
        EXPECT_NE(summary.find("note-on              15      15  (0 changed)\n"), std::string::npos) << summary;
        EXPECT_EQ(summary.find("not returned"), std::string::npos) << summary;
    }
    // Without a tail, what comes after one block past the last input is lost, and the summary says so.
    const auto [events, summary] = Run("delay_notail");
    EXPECT_LT(events.size(), expected.size());
    EXPECT_NE(summary.find("not returned by the plug-in"), std::string::npos) << summary;
}

TEST_F(CliProcessTiming, ReorderedAndMissingAnswersAreMatchedByKindChannelAndKey) {
    const auto [reversed, reversedSummary] = Run("reverse");
    EXPECT_EQ(reversed, FIn) << "each chord in the input's order, at its ticks";
    EXPECT_NE(reversedSummary.find("note-on              15      15  (0 changed)\n"), std::string::npos)
        << reversedSummary;

    std::vector<TTickedBytes> expected;
    for (const TTickedBytes& e : FIn)
        if (e.Bytes[0] != 0x90 || e.Bytes[1] != 64) expected.push_back(e);
    const auto [dropped, droppedSummary] = Run("drop");
    EXPECT_EQ(dropped, expected);
    EXPECT_NE(droppedSummary.find("note-on              15      10  (0 changed)  (5 not returned by the plug-in)"),
              std::string::npos)
        << droppedSummary;
}

TEST_F(CliProcessTiming, EveryEventReachesThePluginInsideItsCall) {
    for (const std::vector<std::string>& options : {std::vector<std::string>{}, {"--rate", "1000", "--block", "1"},
                                                    {"--block", "7"}}) {
        const auto [events, summary] = Run("count", options);
        EXPECT_EQ(events, FIn) << "no controller 119: no deltaFrames outside its call";
    }
}

}  // namespace
}  // namespace kandrel::clitest
