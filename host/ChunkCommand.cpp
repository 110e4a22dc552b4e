/*
 * Runs the two chunk subcommands. The arguments are first parsed into TChunkOptions. Get loads the
 * plug-in, applies the requested preset and parameter settings, and writes the program or bank
 * chunk to a file or to standard output, optionally with a preset name stored in it. Set reads a
 * chunk from a file or from standard input and hands it to a freshly opened instance. It then
 * prints the automation that instance reported, if asked, and every parameter's resulting value.
 */
#include "host/ChunkCommand.h"

#include <utf8/cpp17.h>

#include <optional>
#include <stdexcept>

#include "host/ByteFiles.h"
#include "host/ChunkTransfer.h"
#include "host/CommandSupport.h"
#include "host/PluginSetup.h"
#include "host/PluginStateText.h"
#include "host/PresetStreamName.h"

namespace kandrel::host {

namespace {

// The file name that stands for standard input (set) or standard output (get).
constexpr std::string_view kStandardStream = "-";

struct TChunkOptions {
    std::string Command;  // "chunk get", "chunk set": for messages
    std::string PluginPath;
    std::string FilePath;  // OUT or IN
    TChunkKind Kind = TChunkKind::Program;
    bool ShowAutomation = false;
    TPluginSetup Setup{false};  // chunk get: the state to write
    std::optional<std::string> PresetName;  // chunk get --name: stored in the preset stream
};

// FileName only shapes the message for a missing second positional argument: "OUT" for get, "IN"
// for set.
TChunkOptions ParseOptions(const std::string& Sub, const std::vector<std::string>& Args, const char* FileName) {
    TChunkOptions options;
    options.Command = "chunk " + Sub;
    const bool isSet = Sub == "set";
    std::vector<std::string> positional;
    TArgReader args(Args);
    while (!args.AtEnd()) {
        // Only get lets the setup take its options first, so for set those options fall through to
        // the unknown-option error.
        if (!isSet && options.Setup.TakeOption(args)) continue;
        if (args.Flag("--bank")) {
            options.Kind = TChunkKind::Bank;
        } else if (auto name = isSet ? std::nullopt : args.Option("--name")) {
            if (!utf8::is_valid(*name)) throw TCliError(kExitUsage, "--name '" + *name + "': not valid UTF-8");
            options.PresetName = *name;
        } else if (isSet && args.Flag("--show-automation")) {
            options.ShowAutomation = true;
        } else if (args.AtOption()) {
            throw TCliError(kExitUsage, options.Command + ": unknown option '" + args.Take() + "'");
        } else {
            positional.push_back(args.Take());
        }
    }
    const std::string seeHelp = " (see kandrel-host --help)";
    // Exactly two positionals are required: "chunk get plug.so" stops with "missing OUT", and a
    // third argument is reported by its value.
    if (positional.empty()) throw TCliError(kExitUsage, options.Command + ": missing PLUGIN" + seeHelp);
    if (positional.size() == 1)
        throw TCliError(kExitUsage, options.Command + ": missing " + FileName + seeHelp);
    if (positional.size() > 2)
        throw TCliError(kExitUsage, options.Command + ": unexpected argument '" + positional[2] + "'");
    // Checked after the loop because --name and --bank may come in either order.
    if (options.PresetName && options.Kind == TChunkKind::Bank)
        throw TCliError(kExitUsage, "chunk get: --name names the preset of a program chunk, not of a --bank");
    options.PluginPath = positional[0];
    options.FilePath = positional[1];
    return options;
}

int RunGet(TChunkOptions& Options, std::ostream& Out) {
    TLoadedPlugin loaded(Options.PluginPath);
    Options.Setup.Check(loaded);
    // The instance is opened before the state is applied and the chunk is taken, so the chunk
    // holds the preset and settings given.
    loaded.Plugin->Dispatch(vst2::effOpen);
    Options.Setup.ApplyState(loaded);
    std::string bytes = GetChunk(loaded, Options.Kind);
    if (Options.PresetName) {
        try {
            // A name that the preset stream cannot hold is reported with the load exit code, not
            // as a usage error.
            bytes = WithPresetName(bytes, *Options.PresetName);
        } catch (const std::invalid_argument& error) {
            throw TCliError(kExitLoad, Options.PluginPath + ": --name cannot be stored: " + error.what());
        }
    }
    if (Options.FilePath != kStandardStream) {
        WriteByteFileAtomically(Options.FilePath, bytes, "chunk");
        return kExitOk;
    }
    UseBinaryMode(Out);
    Out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    Out.flush();
    // Checked after the flush, so a write failure that only shows when buffered bytes go out still
    // ends with an error.
    if (!Out) throw TCliError(kExitInput, "standard output: cannot write the chunk");
    return kExitOk;
}

int RunSet(const TChunkOptions& Options, std::istream& In, std::ostream& Out) {
    TLoadedPlugin loaded(Options.PluginPath);
    // Checked before any input is read, so a plug-in without chunk support fails before standard
    // input is consumed.
    RequireChunkSupport(loaded);
    std::string bytes = Options.FilePath == kStandardStream ? ReadByteStream(In, "standard input", "chunk")
                                                            : ReadByteFile(Options.FilePath, "chunk");
    THostedPlugin& plugin = *loaded.Plugin;
    plugin.Dispatch(vst2::effOpen);
    SetChunk(loaded, Options.Kind, std::move(bytes));
    // What the plug-in reported while it took the chunk over, then where it ended up.
    const std::vector<TAutomation> automation = plugin.TakeAutomation();
    if (Options.ShowAutomation) PrintAutomation(Out, automation);
    // One line per parameter, from 0 to numParams - 1, each showing the value the chunk led to.
    for (int32_t i = 0; i < plugin.Effect()->numParams; ++i) Out << ParameterLine(plugin, i) << '\n';
    return kExitOk;
}

}  // namespace

int RunChunkCommand(const std::vector<std::string>& Args, std::istream& In, std::ostream& Out) {
    if (Args.empty()) throw TCliError(kExitUsage, "chunk: missing get or set (see kandrel-host --help)");
    const std::string& sub = Args[0];
    const std::vector<std::string> rest(Args.begin() + 1, Args.end());
    if (sub == "get") {
        // Kept as a named variable because RunGet takes the options by non-const reference.
        TChunkOptions options = ParseOptions(sub, rest, "OUT");
        return RunGet(options, Out);
    }
    if (sub == "set") return RunSet(ParseOptions(sub, rest, "IN"), In, Out);
    throw TCliError(kExitUsage, "chunk: unknown subcommand '" + sub + "' (expected get or set)");
}

}  // namespace kandrel::host
