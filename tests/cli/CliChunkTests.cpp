// kandrel-host chunk get / chunk set, midi --preset and --show-automation:
// against the echo fixture, which keeps what it is given and shows it, and its
// variants that answer chunk requests badly; one round trip through Kandrel.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "host/Utf8Path.h"
#include "tests/cli/CliTestSupport.h"

namespace {

using namespace kandrel::clitest;
using kandrel::host::PathFromUtf8;
using kandrel::host::Utf8FromPath;

// What a fresh echo instance hands over.
const std::string kProgramChunk("echo\0program\n", 13);
// The explicit length is needed because the text holds a NUL, where a plain char pointer would end
// the string: "echo" 4 + NUL 1 + "bank" 4 + newline 1 = 10 bytes.
const std::string kBankChunk("echo\0bank\n", 10);
// Bytes a text-mode or string-based transfer would mangle. The first, '3' (51),
// moves the fixture's parameter to 51 / 255 = 0.2.
const std::string kGivenChunk("3\0\r\n\xff" "chunk", 10);

// Adds two checks to the scratch folder: a byte-exact read of a file, and a listing of what the
// folder holds. The tests use the listing to prove that no output or temporary file was left
// behind.
class CliChunk : public TScratchFolder {
protected:
    // Reads in binary mode, so NUL, CR, LF and 0xFF bytes come back as written. A file that cannot
    // be opened reads as an empty string.
    std::string ReadFile(const std::string& Path) const {
        std::ifstream in(PathFromUtf8(Path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Names in the scratch folder, sorted: leftovers of a write show here.
    std::vector<std::string> Entries() const {
        // Only the folder's top level is listed: directory_iterator does not recurse, so files
        // inside "sub" are checked separately.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(FFolder.Path()))
            names.push_back(Utf8FromPath(entry.path().filename()));
        // The order of directory_iterator is unspecified, so the names are sorted before they are
        // compared with a fixed vector.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// In this table, exit code 2 goes with malformed arguments, 3 with what the plug-in lacks or
// answers, and 4 with chunk, preset and output files that cannot be read or written.
TEST_F(CliChunk, ErrorsEndWithOneLineAndADistinctCode) {
    const std::string echo = EchoFixturePath();
    const std::string noChunks = EchoVariantPath("nochunks");
    const std::string zeroChunk = EchoVariantPath("zerochunk");
    const std::string nullChunk = EchoVariantPath("nullchunk");
    const std::string missingPlugin = PathOf("missing.so");
    const std::string in = WriteFile("in.bin", kGivenChunk);
    const std::string empty = WriteFile("empty.bin", "");
    const std::string missing = PathOf("missing.bin");
    // The real folder "sub" is used both as a chunk file to read and as an output to write, so
    // that both paths must reject a directory.
    const std::string folder = PathOf("sub");
    std::filesystem::create_directory(PathFromUtf8(folder));
    // out.bin is never meant to come into being; the listing after the table checks that no case
    // created it.
    const std::string out = PathOf("out.bin");
    // One message is shared by chunk get, chunk set and midi --preset, since all three need the
    // plug-in to accept chunks.
    const std::string noChunksMessage =
        ": the plug-in does not accept chunks (its flag effFlagsProgramChunks, 0x20, is not set)";
    ExpectErrors({
        {{"chunk"}, "", 2, "chunk: missing get or set (see kandrel-host --help)"},
        {{"chunk", "put", echo, out}, "", 2, "chunk: unknown subcommand 'put' (expected get or set)"},
        {{"chunk", "get"}, "", 2, "chunk get: missing PLUGIN (see kandrel-host --help)"},
        {{"chunk", "get", echo}, "", 2, "chunk get: missing OUT (see kandrel-host --help)"},
        {{"chunk", "set", echo, "--bank"}, "", 2, "chunk set: missing IN (see kandrel-host --help)"},
        {{"chunk", "get", echo, out, "extra"}, "", 2, "chunk get: unexpected argument 'extra'"},
        {{"chunk", "get", echo, "--show-automation", out}, "", 2, "chunk get: unknown option '--show-automation'"},
        {{"chunk", "set", echo, "--bank=1", in}, "", 2, "chunk set: unknown option '--bank=1'"},
        {{"midi", echo, "--preset", "-"}, "", 2, "--preset '-': expected the name of a preset file"},
        {{"midi", echo, "--preset"}, "", 2, "--preset needs a value"},
        {{"chunk", "get", missingPlugin, out}, "", 3, missingPlugin + ": file not found"},
        {{"chunk", "get", noChunks, out}, "", 3, noChunks + noChunksMessage},
        {{"chunk", "set", noChunks, in}, "", 3, noChunks + noChunksMessage},
        {{"midi", noChunks, "--preset", in}, "", 3, noChunks + noChunksMessage},
        {{"chunk", "get", zeroChunk, out}, "", 3, zeroChunk + ": the plug-in answered the program chunk request with 0 bytes"},
        {{"chunk", "get", nullChunk, "--bank", out}, "", 3,
         nullChunk + ": the plug-in answered the bank chunk request with 16 bytes but no data (a null pointer)"},
        {{"chunk", "set", echo, missing}, "", 4, missing + ": cannot open the chunk file"},
        {{"chunk", "set", echo, folder}, "", 4, folder + ": cannot open the chunk file"},
        {{"chunk", "set", echo, empty}, "", 4, empty + ": the chunk is empty (0 bytes)"},
        {{"chunk", "set", echo, "-"}, "", 4, "standard input: the chunk is empty (0 bytes)"},
        {{"midi", echo, "--preset", missing}, "0 90 3C 64\n", 4, missing + ": cannot open the preset file"},
        {{"midi", echo, "--preset", empty}, "0 90 3C 64\n", 4, empty + ": the preset is empty (0 bytes)"},
        {{"chunk", "get", echo, PathOf("no-such-folder/out.bin")}, "", 4,
         PathOf("no-such-folder/out.bin") + ": cannot write the chunk file"},
        {{"chunk", "get", echo, folder}, "", 4, folder + ": cannot write the chunk file"},
    });
    // No output file appeared, no temporary file was left behind, the folder stayed a folder.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"empty.bin", "in.bin", "sub"}));
    // Writing the chunk to the folder's own path must not have put anything inside it.
    EXPECT_TRUE(std::filesystem::is_empty(PathFromUtf8(folder)));
}

TEST_F(CliChunk, GetWritesExactlyTheBytesTheFixtureHandsOver) {
    struct TCase {
        std::vector<std::string> Options;
        std::string Expected;
    };
    // With no option the program chunk is read; --bank reads the bank chunk.
    const TCase cases[] = {{{}, kProgramChunk}, {{"--bank"}, kBankChunk}};
    for (const TCase& c : cases) {
        // An older, longer file is replaced whole, not overwritten in part.
        const std::string out = WriteFile("state.bin", "an older state file, longer than the new chunk\n");
        std::vector<std::string> args = {"chunk", "get", EchoFixturePath(), out};
        // Options go in at index 3, after PLUGIN, so OUT stays last and can be swapped for "-"
        // below.
        args.insert(args.begin() + 3, c.Options.begin(), c.Options.end());
        const TRunResult toFile = RunHost(args);
        EXPECT_EQ(toFile.Code, 0) << toFile.Err;
        EXPECT_EQ(toFile.Out, "");
        EXPECT_EQ(ReadFile(out), c.Expected);
        // Only state.bin remains, so any temporary file used for the replacement was renamed or
        // removed.
        EXPECT_EQ(Entries(), std::vector<std::string>{"state.bin"});

        // "-" sends the chunk to standard output. Nothing may go to standard error, and the output
        // must hold the chunk bytes alone.
        args.back() = "-";
        const TRunResult toOutput = RunHost(args);
        EXPECT_EQ(toOutput.Code, 0) << toOutput.Err;
        EXPECT_EQ(toOutput.Err, "");
        EXPECT_EQ(toOutput.Out, c.Expected);
    }
}

TEST_F(CliChunk, SetHandsTheBytesOverAndPrintsTheParameters) {
    const std::string in = WriteFile("given.bin", kGivenChunk);
    // The display shows the chunk the fixture keeps, with each non-printable byte as a dot.
    // "echo\0program\n" shows as "echo.program.", and the given chunk as "3....chunk".
    const std::string programAtStart = "parameter 0: name \"Program\", value 0.000000, display \"echo.program.\", label \"\"\n";
    const std::string bankAtStart = "parameter 1: name \"Bank\", value 0.000000, display \"echo.bank.\", label \"\"\n";
    const std::string programGiven = "parameter 0: name \"Program\", value 0.200000, display \"3....chunk\", label \"\"\n";
    const std::string bankGiven = "parameter 1: name \"Bank\", value 0.200000, display \"3....chunk\", label \"\"\n";
    struct TCase {
        const char* Name;
        std::vector<std::string> Options;
        bool FromStandardInput;
        std::string Expected;
    };
    // A program chunk changes only parameter 0 and a bank chunk only parameter 1; the other
    // parameter keeps its starting value. With --show-automation, the automate line comes before
    // the parameter lines.
    const TCase cases[] = {
        {"program chunk", {}, false, programGiven + bankAtStart},
        {"bank chunk", {"--bank"}, false, programAtStart + bankGiven},
        {"automation before the parameters", {"--show-automation"}, false,
         "automate 0 0.200000\n" + programGiven + bankAtStart},
        {"bank chunk from standard input", {"--show-automation", "--bank"}, true,
         "automate 1 0.200000\n" + programAtStart + bankGiven},
    };
    for (const TCase& c : cases) {
        // Options come after IN here, while the get test puts them before OUT, so both orders are
        // exercised. "-" takes the chunk from standard input.
        std::vector<std::string> args = {"chunk", "set", EchoFixturePath(), c.FromStandardInput ? "-" : in};
        args.insert(args.end(), c.Options.begin(), c.Options.end());
        // Standard input carries the chunk only in the case that reads it; the others get nothing
        // there.
        const TRunResult r = RunHost(args, c.FromStandardInput ? kGivenChunk : "");
        EXPECT_EQ(r.Code, 0) << c.Name << ": " << r.Err;
        EXPECT_EQ(r.Out, c.Expected) << c.Name;
    }
}

TEST_F(CliChunk, MidiLoadsThePresetFirstAndShowsAutomationAfterItsBlock) {
    const std::string preset = WriteFile("preset.bin", kGivenChunk);
    // The fixture reports controllers 0 and 1 as automation of parameters 0 and 1 (value / 127).
    const std::vector<TMidiRunCase> cases = {
        {"preset, then --set, then the blocks",
         {"--preset", preset, "--set", "0=0.5", "--show-automation"},
         "0 B0 01 40\n\n5 90 3C 64\n",
         "automate 0 0.200000\nautomate 0 0.500000\n0 B0 01 40\nautomate 1 0.503937\n\n5 90 3C 64\n"},
        {"automation stays with its block",
         {"--show-automation"},
         "0 90 3C 64\n\n0 B0 00 7F\n1 B0 01 00\n\n0 90 3C 00\n",
         "0 90 3C 64\n\n0 B0 00 7F\n1 B0 01 00\nautomate 0 1.000000\nautomate 1 0.000000\n\n0 90 3C 00\n"},
        {"no blocks", {"--preset=" + preset, "--show-automation"}, "", "automate 0 0.200000\n"},
        {"automation hidden without the option", {"--preset", preset}, "0 B0 01 40\n", "0 B0 01 40\n"},
    };
    // In the first case, the preset's 0.2 and then --set's 0.5 are reported before any block.
    // Controller 1 at 0x40 = 64 gives 64 / 127 = 0.503937, printed after that block's echoed event
    // and before the blank line that ends the block.
    ExpectMidiRuns(EchoFixturePath(), cases);
}

TEST_F(CliChunk, KandrelTakesBackTheChunkItHandsOver) {
    const std::string state = PathOf("kandrel.bin");
    // ASSERT, because set below reads the file that get writes.
    const TRunResult get = RunHost({"chunk", "get", KandrelPath(), state});
    ASSERT_EQ(get.Code, 0) << get.Err;
    const TRunResult set = RunHost({"chunk", "set", KandrelPath(), state});
    EXPECT_EQ(set.Code, 0) << set.Err;
    // The set output lists the parameters, and a Kandrel parameter name in it shows the chunk was
    // accepted by Kandrel itself.
    EXPECT_NE(set.Out.find("name \"Band2 Velocity Scale\""), std::string::npos) << set.Out;
}

// A preset made on the command line: the values given, on top of a preset
// given, and the result plays as that state.
TEST_F(CliChunk, GetWritesTheStateMadeFromAPresetAndValues) {
    const std::string scaled = PathOf("scaled.ostrik88p");
    // Parameter 6 at 0.75 takes velocity 100 (0x64) up by half of the 27 left to 127: 13.5 rounds
    // to 14, giving 114 (0x72).
    ASSERT_EQ(RunHost({"chunk", "get", KandrelPath(), "--set", "6=0.75", scaled}).Code, 0);
    const TRunResult played = RunHost({"midi", KandrelPath(), "--preset", scaled}, "0 90 3C 64\n");
    EXPECT_EQ(played.Out, "0 90 3C 72\n") << played.Err;

    // The preset again, with band 1's scale moved on: the later value wins.
    const std::string pushed = PathOf("pushed.ostrik88p");
    // The preset sets parameter 6 to 0.75 and the later --set 1 replaces it, so 0x64 comes out as
    // 0x7F.
    ASSERT_EQ(RunHost({"chunk", "get", KandrelPath(), "--preset", scaled, "--set", "6=1", pushed}).Code, 0);
    EXPECT_EQ(RunHost({"midi", KandrelPath(), "--preset", pushed}, "0 90 3C 64\n").Out, "0 90 3C 7F\n");

    const std::string copy = PathOf("copy.ostrik88p");
    // With no --set, the written state must equal the preset file byte for byte.
    ASSERT_EQ(RunHost({"chunk", "get", KandrelPath(), "--preset", scaled, copy}).Code, 0);
    EXPECT_EQ(ReadFile(copy), ReadFile(scaled)) << "a preset alone comes back byte for byte";

    // Index 36 is one past the last of Kandrel's 36 parameters. The error comes before anything is
    // written, so none.bin must not exist.
    const TRunResult bad = RunHost({"chunk", "get", KandrelPath(), "--set", "36=1", PathOf("none.bin")});
    EXPECT_EQ(bad.Code, 2);
    EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(PathOf("none.bin"))));
    // chunk get does not accept --seed; the result is the same usage code 2.
    EXPECT_EQ(RunHost({"chunk", "get", KandrelPath(), "--seed", "1", PathOf("none.bin")}).Code, 2)
        << "a seed is not part of a preset";
}

// --set by the name the plug-in reports does what --set by its index does, in
// every command that takes --set; a name it does not report writes nothing.
TEST_F(CliChunk, SetByNameEqualsSetByIndex) {
    const std::string byIndex = PathOf("index.ostrik88p");
    const std::string byName = PathOf("name.ostrik88p");
    // Parameter 6 is Band1 and 13 is Band2 Velocity Scale, the names the info command reports, so
    // both runs must write identical bytes.
    ASSERT_EQ(RunHost({"chunk", "get", KandrelPath(), "--set", "6=0.75", "--set", "13=0.25", byIndex}).Code, 0);
    const TRunResult named = RunHost({"chunk", "get", KandrelPath(), "--set", "Band1 Velocity Scale=0.75", "--set",
                                      "Band2 Velocity Scale=0.25", byName});
    ASSERT_EQ(named.Code, 0) << named.Err;
    EXPECT_EQ(ReadFile(byName), ReadFile(byIndex));

    // A name works in midi as well: the same 100 to 114 as by index.
    const TRunResult played = RunHost({"midi", KandrelPath(), "--set", "Band1 Velocity Scale=0.75"}, "0 90 3C 64\n");
    EXPECT_EQ(played.Out, "0 90 3C 72\n") << played.Err;
    // Any plug-in: the echo fixture's second parameter is "Bank".
    const TRunResult echoNamed =
        RunHost({"midi", EchoFixturePath(), "--set", "Bank=0.5", "--show-automation"}, "0 90 3C 64\n");
    EXPECT_EQ(echoNamed.Code, 0) << echoNamed.Err;
    EXPECT_NE(echoNamed.Out.find("automate 1 0.500000\n"), std::string::npos) << echoNamed.Out;
    // The name and the index must give the whole output alike, not just the automate line.
    EXPECT_EQ(echoNamed.Out, RunHost({"midi", EchoFixturePath(), "--set", "1=0.5", "--show-automation"},
                                     "0 90 3C 64\n").Out);

    const std::string none = PathOf("unknown.ostrik88p");
    // Kandrel reports no parameter of that name. The usage error leaves unknown.ostrik88p
    // unwritten, which the listing below confirms.
    ExpectErrors({{{"chunk", "get", KandrelPath(), "--set", "Band6 Velocity Scale=0.5", none}, "", 2,
                   "--set 'Band6 Velocity Scale=0.5': no parameter named 'Band6 Velocity Scale' (kandrel-host info "
                   "lists the names)"}});
    EXPECT_EQ(Entries(), (std::vector<std::string>{"index.ostrik88p", "name.ostrik88p"}));
}

// chunk get --name stores the preset name in the stream where the editor's Save
// puts it, in the writer's smallest text form; every other byte stays.
TEST_F(CliChunk, GetNameStoresThePresetNameInTheStream) {
    const std::string plain = PathOf("plain.ostrik88p");
    ASSERT_EQ(RunHost({"chunk", "get", KandrelPath(), "--set", "7=0.05", plain}).Code, 0);
    const std::string unnamed = ReadFile(plain);
    // The header: "mmst", the length, "TPF0", a list, the version "1.00", then the name (empty: 12 00 00 00 00).
    constexpr size_t kNameAt = 19;
    // Checks that kNameAt really points at the five bytes of the empty name, so the comparisons
    // below measure from the right place.
    ASSERT_EQ(unnamed.substr(kNameAt, 5), std::string("\x12\0\0\0\0", 5));
    struct TCase {
        std::string Name;
        std::string Stored;
    };
    // The cases are a plain ASCII name, names with non-ASCII characters, and a name of 300
    // characters.
    const TCase cases[] = {
        {"Humanize", "\x06\x08Humanize"},
        {"B\xC3\xA4nd", std::string("\x14\x05\0\0\0B\xC3\xA4nd", 10)},
        {"\xE6\x9F\x94", std::string("\x12\x01\0\0\0\xD4\x67", 7)},  // one UTF-16 unit is shorter than three bytes
        {std::string(300, 'x'), std::string("\x0C\x2C\x01\0\0", 5) + std::string(300, 'x')},
    };
    for (const TCase& c : cases) {
        const std::string named = PathOf("named.ostrik88p");
        const TRunResult r = RunHost({"chunk", "get", KandrelPath(), "--set", "7=0.05", "--name", c.Name, named});
        ASSERT_EQ(r.Code, 0) << r.Err;
        const std::string bytes = ReadFile(named);
        // The empty name's 5 bytes are replaced by the stored form. For "Humanize" that form is 2
        // + 8 = 10 bytes, so the file grows by 5.
        ASSERT_EQ(bytes.size(), unnamed.size() - 5 + c.Stored.size()) << c.Name;
        EXPECT_EQ(bytes.substr(kNameAt, c.Stored.size()), c.Stored) << c.Name;
        // Everything after the name must equal what followed the empty name in the unnamed stream.
        EXPECT_EQ(bytes.substr(kNameAt + c.Stored.size()), unnamed.substr(kNameAt + 5)) << c.Name;
        // The length sits little-endian in bytes 4 to 7. The top byte is widened to uint32_t
        // before the shift by 24, so it does not land in an int's sign bit.
        const uint32_t length = static_cast<uint8_t>(bytes[4]) | static_cast<uint8_t>(bytes[5]) << 8 |
                                static_cast<uint8_t>(bytes[6]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(bytes[7])) << 24;
        // The length counts everything after "mmst" and itself, 8 bytes, so it must grow with the
        // name.
        EXPECT_EQ(length, bytes.size() - 8) << c.Name;
    }

    const std::string out = PathOf("out.bin");
    ExpectErrors({
        {{"chunk", "get", KandrelPath(), "--bank", "--name", "x", out}, "", 2,
         "chunk get: --name names the preset of a program chunk, not of a --bank"},
        {{"chunk", "set", KandrelPath(), "--name", "x", plain}, "", 2, "chunk set: unknown option '--name'"},
        {{"chunk", "get", EchoFixturePath(), "--name", "x", out}, "", 3,
         EchoFixturePath() + ": --name cannot be stored: not a preset stream (no \"mmst\" container)"},
    });
    // None of the three errors may create out.bin.
    EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(out)));
}

}  // namespace
