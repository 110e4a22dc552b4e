/*
 * Shared helpers for the command-line tests. They run the host and check its exit code, standard
 * error and standard output for refusals and for midi runs. They find the plug-in and fixture
 * modules built beside the test program by module name, and they write files into a test's scratch
 * folder.
 */
#include "tests/cli/CliTestSupport.h"

#include <fstream>

#include "host/TestPaths.h"

namespace kandrel::clitest {

using kandrel::host::ModuleFileName;
using kandrel::host::PluginPathBesideProgram;

// A refusal must exit with the case's code and write exactly "kandrel-host: ", the message and a
// newline to standard error. It must write nothing to standard output.
void ExpectErrors(const std::vector<TErrorCase>& Cases) {
    for (const TErrorCase& c : Cases) {
        const TRunResult r = RunHost(c.Args, c.Input);
        EXPECT_EQ(r.Code, c.Code) << c.Message;
        EXPECT_EQ(r.Err, "kandrel-host: " + c.Message + "\n");
        EXPECT_EQ(r.Out, "") << c.Message;
    }
}

// The case's options follow the plug-in path, and the case's Input is fed on standard input. A run
// passes only with exit code 0 and standard output equal to Expected.
void ExpectMidiRuns(const std::string& Plugin, const std::vector<TMidiRunCase>& Cases) {
    for (const TMidiRunCase& c : Cases) {
        std::vector<std::string> args = {"midi", Plugin};
        args.insert(args.end(), c.Options.begin(), c.Options.end());
        const TRunResult r = RunHost(args, c.Input);
        EXPECT_EQ(r.Code, 0) << c.Name << ": " << r.Err;
        EXPECT_EQ(r.Out, c.Expected) << c.Name;
    }
}

// ModuleFileName turns a module name into its file name, and the file is looked up beside the
// running program.
std::string KandrelPath() { return PluginPathBesideProgram(ModuleFileName("Kandrel")); }
std::string NoEntryFixturePath() { return PluginPathBesideProgram(ModuleFileName("kandrel_fixture_noentry")); }
std::string NullEntryFixturePath() { return PluginPathBesideProgram(ModuleFileName("kandrel_fixture_nullentry")); }
std::string EchoFixturePath() { return PluginPathBesideProgram(ModuleFileName("kandrel_fixture_echo")); }
std::string EchoVariantPath(const std::string& Variant) {
    return PluginPathBesideProgram(ModuleFileName("kandrel_fixture_echo_" + Variant));
}
std::string TimingFixturePath(const std::string& Mode) {
    return PluginPathBesideProgram(ModuleFileName("kandrel_fixture_timing_" + Mode));
}

std::string TScratchFolder::WriteFile(const std::string& Name, const std::string& Text) const {
    const std::string path = PathOf(Name);
    // The file is opened in binary, so Text is written byte for byte. The caller gets the UTF-8
    // path for use on command lines.
    std::ofstream file(FFolder.PathOf(Name), std::ios::binary);
    file << Text;
    return path;
}

}  // namespace kandrel::clitest
