// kandrel-host curve: its command line, and how the answers of a block are
// paired with the notes sent. The pictures are checked in CliCurvePictureTests.cpp.
#include <filesystem>

#include <gtest/gtest.h>

#include "host/CurveMeasure.h"
#include "host/Utf8Path.h"
#include "tests/cli/CliTestSupport.h"

namespace {

using namespace kandrel::clitest;
using kandrel::host::MatchAnswers;
using kandrel::host::MidiMessage;
using kandrel::host::TMidiMessage;

// Gives the usage test a folder whose emptiness after every refusal shows that no refused command
// line wrote a picture.
class CliCurveUsage : public TScratchFolder {};

// Each case pairs the arguments and an empty standard input with exit code 2 and the single error
// line. ExpectErrors also requires that nothing reaches standard output. The cases cover a missing
// plug-in or output, a stray argument, an unknown option, values just outside each range, options
// that do not go with the chosen --by, and output names without an .svg or .png ending. One of
// those names is a bare "svg" with no dot.
TEST_F(CliCurveUsage, BadCommandLinesEndWithOneLineAndCode2) {
    const std::string k = KandrelPath();
    const std::string png = PathOf("curve.png");
    ExpectErrors({
        {{"curve"}, "", 2, "curve: missing PLUGIN (see kandrel-host --help)"},
        {{"curve", k}, "", 2, "curve: missing -o FILE.svg|FILE.png"},
        {{"curve", k, "-o", png, "extra"}, "", 2, "curve: unexpected argument 'extra'"},
        {{"curve", k, "-o", png, "--verbose"}, "", 2, "curve: unknown option '--verbose'"},
        {{"curve", k, "-o", png, "--by", "pitch"}, "", 2, "--by 'pitch': expected velocity or note"},
        {{"curve", k, "-o", png, "--draws", "0"}, "", 2, "--draws '0': expected a number of draws from 1 to 4096"},
        {{"curve", k, "-o", png, "--draws=4097"}, "", 2, "--draws '4097': expected a number of draws from 1 to 4096"},
        {{"curve", k, "-o", png, "--note", "128"}, "", 2, "--note '128': expected a note number from 0 to 127"},
        {{"curve", k, "-o", png, "--by", "note", "--velocity", "0"}, "", 2,
         "--velocity '0': expected a velocity from 1 to 127"},
        {{"curve", k, "-o", png, "--velocity", "90"}, "", 2,
         "curve: --velocity goes with --by note (--by velocity plays every velocity)"},
        {{"curve", k, "-o", png, "--by", "note", "--note", "60"}, "", 2,
         "curve: --note goes with --by velocity (--by note plays every note)"},
        {{"curve", k, "-o", PathOf("curve.jpg")}, "", 2,
         "-o '" + PathOf("curve.jpg") + "': expected a file name ending in .svg or .png"},
        {{"curve", k, "-o", PathOf("svg")}, "", 2,
         "-o '" + PathOf("svg") + "': expected a file name ending in .svg or .png"},
        {{"curve", k, "-o", png, "--seed", "x"}, "", 2, "--seed 'x': expected a number from 0 to 4294967295"},
    });
    // Checked after all the cases, so it fails if any single refused run left a file behind.
    EXPECT_TRUE(std::filesystem::is_empty(FFolder.Path()));
}

// Inputs at delta frames 0, 2, 4, 6; note-offs and other events are no answers.
TEST(CurveAnswers, PairEachNoteOnWithItsOwnAnswer) {
    using TAnswers = std::vector<std::optional<int32_t>>;
    // Each case's Expected holds one slot per entry here, in the same order: the velocity of the
    // answer matched to that input, or nullopt when none was matched.
    const std::vector<int32_t> inputs = {0, 2, 4, 6};
    struct TCase {
        const char* Name;
        std::vector<TMidiMessage> Received;
        // One slot per input. A slot is nullopt, not missing, when no answer is matched, so a lost
        // note never shifts the later answers.
        TAnswers Expected;
    };
    // Trace of the dropped-note case: answers at frames 0, 4 and 6 fill slots 0, 2 and 3, and slot
    // 1 stays empty instead of taking 13. In the moved-in-time case no answer shares a frame with
    // an input, so answers at 1, 3 and 9 fill slots 0 to 2 in order.
    const TCase cases[] = {
        {"every note answered, other events between",
         {MidiMessage(0, 0x90, 60, 11), MidiMessage(1, 0x80, 60, 0), MidiMessage(2, 0x90, 60, 12),
          MidiMessage(2, 0xB0, 7, 100), MidiMessage(4, 0x91, 61, 13), MidiMessage(6, 0x90, 60, 14)},
         {11, 12, 13, 14}},
        {"a dropped note leaves the later ones their own answers",
         {MidiMessage(0, 0x90, 60, 11), MidiMessage(4, 0x90, 60, 13), MidiMessage(6, 0x90, 60, 14)},
         {11, std::nullopt, 13, 14}},
        {"a note-on with velocity 0 is a note-off",
         {MidiMessage(0, 0x90, 60, 0), MidiMessage(2, 0x90, 60, 12)},
         {std::nullopt, 12, std::nullopt, std::nullopt}},
        {"added notes: the first at each frame counts",
         {MidiMessage(0, 0x90, 60, 11), MidiMessage(0, 0x90, 64, 99), MidiMessage(2, 0x90, 60, 12)},
         {11, 12, std::nullopt, std::nullopt}},
        {"moved in time: taken in order",
         {MidiMessage(1, 0x90, 60, 11), MidiMessage(3, 0x90, 60, 12), MidiMessage(9, 0x90, 60, 13)},
         {11, 12, 13, std::nullopt}},
        {"nothing came back", {}, {std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
    };
    // The case name is printed with a failure, so a mismatch names the pairing rule it broke.
    for (const TCase& c : cases) EXPECT_EQ(MatchAnswers(inputs, c.Received), c.Expected) << c.Name;
}

}  // namespace
