// kandrel-host as users run it: errors, info and midi on the real plug-in.
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "host/TestPaths.h"
#include "host/Utf8Path.h"
#include "tests/cli/CliTestSupport.h"

namespace {

using namespace kandrel::clitest;

// Uses only the scratch folder, for files these cases need to create or name.
class CliErrors : public TScratchFolder {};

TEST_F(CliErrors, EndWithOneLineAndADistinctCode) {
    const std::string missing = PathOf("missing.so");
    // A file that exists but is not a library must fail at loading, not as "file not found".
    const std::string text = WriteFile("notes.txt", "not a library\n");
    const std::string noEntry = NoEntryFixturePath();
    const std::string nullEntry = NullEntryFixturePath();
    const std::string kandrel = KandrelPath();
    ExpectErrors({
        {{"frobnicate"}, "", 2, "unknown command 'frobnicate' (see kandrel-host --help)"},
        {{"info"}, "", 2, "info: missing PLUGIN (see kandrel-host --help)"},
        {{"info", kandrel, "extra"}, "", 2, "info: unexpected argument 'extra'"},
        {{"midi", kandrel, "--verbose"}, "", 2, "midi: unknown option '--verbose'"},
        {{"info", missing}, "", 3, missing + ": file not found"},
        {{"midi", missing}, "", 3, missing + ": file not found"},
        {{"info", text}, "", 3, text + ": not a plug-in (not a loadable library)"},
        {{"info", noEntry}, "", 3, noEntry + ": not a plug-in (no VSTPluginMain or main entry point)"},
        {{"midi", nullEntry}, "", 3, nullEntry + ": entry point returned no plug-in"},
        {{"midi", kandrel, "--set", "36=0.5"}, "", 2, "--set '36=0.5': no parameter 36 (the plug-in has 36 parameters)"},
        {{"midi", kandrel, "--set", "6=1.5"}, "", 2, "--set '6=1.5': value '1.5' is not a number from 0 to 1"},
        {{"midi", kandrel, "--set", "6=-0.1"}, "", 2, "--set '6=-0.1': value '-0.1' is not a number from 0 to 1"},
        {{"midi", kandrel, "--set", "6=half"}, "", 2, "--set '6=half': value 'half' is not a number from 0 to 1"},
        {{"midi", kandrel, "--set", "6="}, "", 2, "--set '6=': value '' is not a number from 0 to 1"},
        {{"midi", kandrel, "--set", "six=0.5"}, "", 2,
         "--set 'six=0.5': no parameter named 'six' (kandrel-host info lists the names)"},
        {{"midi", kandrel, "--set", "band1 velocity scale=0.5"}, "", 2,
         "--set 'band1 velocity scale=0.5': no parameter named 'band1 velocity scale' (kandrel-host info lists the "
         "names)"},
        {{"midi", kandrel, "--set", "99999999999=0.5"}, "", 2, "--set '99999999999=0.5': no parameter 99999999999"},
        {{"midi", kandrel, "--set", "6"}, "", 2, "--set '6': expected INDEX=VALUE or NAME=VALUE"},
        {{"midi", kandrel, "--set", "=0.5"}, "", 2, "--set '=0.5': expected INDEX=VALUE or NAME=VALUE"},
        {{"midi", kandrel, "--set"}, "", 2, "--set needs a value"},
        {{"midi", kandrel, "--block", "0"}, "", 2, "--block '0': expected a number of frames from 1 to 1048576"},
        {{"midi", kandrel, "--seed", "-1"}, "", 2, "--seed '-1': expected a number from 0 to 4294967295"},
        {{"midi", kandrel, "--seed", "4294967296"}, "", 2, "--seed '4294967296': expected a number from 0 to 4294967295"},
        {{"midi", EchoFixturePath(), "--seed", "1"}, "", 3,
         EchoFixturePath() + ": the plug-in cannot repeat its random draws (it does not answer the capability "
                             "'kandrelRandomSeed'), so --seed cannot be used with it"},
        {{"midi", kandrel, PathOf("events.txt")}, "", 4, PathOf("events.txt") + ": cannot open the event file"},
        {{"midi", kandrel}, "0 90 3C 64\n\n# fine so far\n1 90\n", 4,
         "standard input: line 4: expected two or three hex bytes after the delta frames"},
    });
}

#if defined(_WIN32)
// libsmf has no Windows build: the Windows host says where MIDI files are processed.
TEST_F(CliErrors, TheWindowsBuildSaysWhereMidiFilesAreProcessed) {
    ExpectErrors({{{"process", KandrelPath(), PathOf("in.mid"), "-o", PathOf("out.mid")}, "", 3,
                   "process: MIDI files need the Linux build of kandrel-host (libsmf)"}});
    // The refusal comes before any output file is made.
    EXPECT_FALSE(std::filesystem::exists(kandrel::host::PathFromUtf8(PathOf("out.mid"))));
}
#endif

TEST(CliUsage, HelpGoesToOutputAndNoArgumentsIsAUsageError) {
    const TRunResult help = RunHost({"--help"});
    EXPECT_EQ(help.Code, 0);
    // rfind with position 0 only matches at the start, so help must begin with the usage line.
    EXPECT_EQ(help.Out.rfind("usage: kandrel-host", 0), 0u) << help.Out;
    // Each synopsis is searched with its newline, so it must stand as one whole line of the help.
    for (const char* synopsis :
         {"midi PLUGIN [--preset PRESET] [--set INDEX=VALUE ...] [--block FRAMES] [--seed N] [--show-automation] "
          "[FILE]\n",
          "chunk get PLUGIN [--preset PRESET] [--set INDEX=VALUE ...] [--name NAME | --bank] OUT\n",
          "chunk set PLUGIN [--bank] [--show-automation] IN\n"})
        EXPECT_NE(help.Out.find(synopsis), std::string::npos) << synopsis;
    // With no arguments the exit code is 2, and standard error carries the same text that --help
    // prints.
    const TRunResult none = RunHost({});
    EXPECT_EQ(none.Code, 2);
    EXPECT_EQ(none.Err, help.Out);
}

// getline drops each newline, so the returned lines have none; rfind at position 0 keeps only
// lines that begin with Prefix.
std::vector<std::string> LinesStartingWith(const std::string& Text, const std::string& Prefix) {
    std::vector<std::string> lines;
    std::istringstream in(Text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(Prefix, 0) == 0) lines.push_back(line);
    return lines;
}

TEST(CliInfo, DescribesTheKandrelPlugin) {
    const TRunResult r = RunHost({"info", KandrelPath()});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    // The trailing newline in each expected line means the value must end the line, not just start
    // it.
    for (const char* line : {"effect name: Kandrel\n", "vendor: Ostrik88\n", "product: Kandrel\n",
                             "unique id: qz06 (0x717A3036)\n", "category: 2 (synth)\n", "inputs: 0\n",
                             "outputs: 2\n", "parameters: 36\n", "program 0: \"Default\"\n",
                             "canDo receiveVstMidiEvent: 1\n", "canDo receiveVstEvents: -1\n"})
        EXPECT_NE(r.Out.find(line), std::string::npos) << line << " missing from:\n" << r.Out;
    // Band2 Velocity Scale, parameter 13, starts at 0.5.
    EXPECT_NE(r.Out.find("parameter 13: name \"Band2 Velocity Scale\", value 0.500000, display "), std::string::npos);
    // One line per parameter, matching "parameters: 36" above.
    EXPECT_EQ(LinesStartingWith(r.Out, "parameter ").size(), 36u);
    // The info output holds 28 canDo lines, the answered one and the -1 one above among them.
    EXPECT_EQ(LinesStartingWith(r.Out, "canDo ").size(), 28u);
}

class CliMidi : public TScratchFolder {};

TEST_F(CliMidi, PlaysEventsThroughKandrel) {
    // A note-on with velocity 0 comes back as a note-off (0x80). In the block case, the comment
    // line is dropped and the controller event passes unscaled.
    const std::vector<TMidiRunCase> cases = {
        {"defaults leave velocities alone", {}, "0 90 3C 64\n", "0 90 3C 64\n"},
        // Band1 Velocity Scale +50: 100 moves half way to 127.
        {"scaled velocity", {"--set", "6=0.75"}, "0 90 3C 64\n0 90 3C 00\n", "0 90 3C 72\n0 80 3C 00\n"},
        {"option after the plug-in, other form", {"--block=64", "--set=6=0.75"}, "0 90 3C 64\n", "0 90 3C 72\n"},
        {"blocks stay apart", {"--set", "6=0.75"}, "# first\n7 90 3C 64\n\n3 B0 07 7F\n", "7 90 3C 72\n\n3 B0 07 7F\n"},
        {"no events, no output", {}, "# nothing\n\n", ""},
    };
    // The "--block=64" and "--set=6=0.75" case shows that the first '=' splits an option from its
    // value.
    ExpectMidiRuns(KandrelPath(), cases);
}

TEST_F(CliMidi, ReadsAnEventFileInsteadOfStandardInput) {
    // CRLF line ends are read, and the output uses plain newlines.
    const std::string events = WriteFile("events.txt", "0 90 3C 64\r\n\r\n5 90 40 64\r\n");
    // When an event file is given, standard input is ignored: its controller event never shows in
    // the output.
    const TRunResult r = RunHost({"midi", KandrelPath(), "--set", "6=0.75", events}, "0 B0 01 01\n");
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "0 90 3C 72\n\n5 90 40 72\n");
}

// Band1 at -100 % with a random share of 200: every velocity a draw.
TEST_F(CliMidi, TheSameSeedRepeatsTheRandomShareExactly) {
    std::string events;
    // 64 identical note-ons at velocity 0x40 give 64 draws to compare.
    for (int i = 0; i < 64; ++i) events += "0 90 3C 40\n";
    auto run = [&](const std::string& Seed) {
        const TRunResult r = RunHost({"midi", KandrelPath(), "--set", "6=0", "--set", "7=1", "--seed", Seed}, events);
        EXPECT_EQ(r.Code, 0) << r.Err;
        return r.Out;
    };
    const std::string first = run("7");
    // The same seed must repeat all 64 outputs, and a different seed must change at least one.
    EXPECT_EQ(run("7"), first);
    EXPECT_NE(run("8"), first);
}

TEST(CliMidiBlocks, KeepAnEmptyOutputBlockSoBlocksLineUp) {
    // The echo fixture sends back everything but active sensing (FE).
    const TRunResult r = RunHost({"midi", EchoFixturePath(), "--block", "16"}, "0 90 3C 64\n\n0 FE 00\n\n5 80 3C 00\n");
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "0 90 3C 64\n\n\n5 80 3C 00\n");
}

// Windows turns the UTF-8 name into UTF-16; an ANSI detour would lose these characters.
TEST_F(CliMidi, LoadsAPluginFromANonAsciiPath) {
    using kandrel::host::PathFromUtf8;
    // Non-ASCII characters in the folder, the plug-in's copy and the event file name exercise
    // every path the host opens.
    const std::string folder = PathOf("Plug-ins \u00e4\u00f8 \u65e5\u672c");
    std::filesystem::create_directory(PathFromUtf8(folder));
    // ModuleFileName gives the platform's library file name, so the copy stays loadable on each
    // platform.
    const std::string copy = folder + "/" + kandrel::host::ModuleFileName("Kandrel");
    std::filesystem::copy_file(PathFromUtf8(KandrelPath()), PathFromUtf8(copy));
    const std::string events = WriteFile("\u00e9v\u00e9nements.txt", "0 90 3C 64\n");
    const TRunResult r = RunHost({"midi", copy, "--set", "6=0.75", events});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "0 90 3C 72\n");
}

}  // namespace
