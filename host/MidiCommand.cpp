/*
 * Runs the midi command: it parses the arguments into a plug-in path, an optional event file and
 * setup options, then loads and checks the plug-in and reads every block of MIDI text before the
 * plug-in is opened. It then opens the plug-in, sets the sample rate and block size, applies state
 * while suspended, switches it on and applies the seed. Each input block is sent as events and
 * processed for BlockFrames frames. The MIDI the plug-in sends back is printed one message per
 * line, with a blank line between blocks. Automation reports are drained after setup, after each
 * block and after switching off, and are printed only with --show-automation.
 */
#include "host/MidiCommand.h"

#include <fstream>
#include <limits>

#include "host/ByteFiles.h"
#include "host/ChunkTransfer.h"
#include "host/CommandSupport.h"
#include "host/PluginSetup.h"
#include "host/MidiText.h"
#include "host/PluginStateText.h"
#include "host/Utf8Path.h"

namespace kandrel::host {

namespace {

// A compile-time constant, so every run passes this rate to effSetSampleRate.
constexpr double kSampleRate = 44100.0;
constexpr int32_t kDefaultBlockFrames = 512;

struct TMidiOptions {
    std::string PluginPath;
    std::string InputPath;  // empty or "-": the command's standard input
    TPluginSetup Setup{true};
    int32_t BlockFrames = kDefaultBlockFrames;
    bool ShowAutomation = false;
};

TMidiOptions ParseOptions(const std::vector<std::string>& Args) {
    TMidiOptions options;
    std::vector<std::string> positional;
    TArgReader args(Args);
    while (!args.AtEnd()) {
        // Setup options are tried first, so an option the setup takes is never reported as unknown
        // below.
        if (options.Setup.TakeOption(args)) continue;
        if (auto block = args.Option("--block")) {
            options.BlockFrames = ParseBlockFrames(*block);
        } else if (args.Flag("--show-automation")) {
            options.ShowAutomation = true;
        } else if (args.AtOption()) {
            throw TCliError(kExitUsage, "midi: unknown option '" + args.Take() + "'");
        } else {
            positional.push_back(args.Take());
        }
    }
    if (positional.empty()) throw TCliError(kExitUsage, "midi: missing PLUGIN (see kandrel-host --help)");
    // One or two positionals are allowed, PLUGIN then the event file; for example "midi a b c"
    // fails naming 'c'.
    if (positional.size() > 2) throw TCliError(kExitUsage, "midi: unexpected argument '" + positional[2] + "'");
    options.PluginPath = positional[0];
    if (positional.size() == 2) options.InputPath = positional[1];
    return options;
}

std::vector<TMidiBlock> ReadBlocks(const std::string& Source, std::istream& In) {
    try {
        return ReadMidiBlocks(In);
    } catch (const TMidiTextError& error) {
        // The source name is prefixed to the parse message, for example "standard input: ...", and
        // the input exit code is used.
        throw TCliError(kExitInput, Source + ": " + error.what());
    }
}

std::vector<TMidiBlock> ReadInput(const std::string& InputPath, std::istream& StdIn) {
    if (InputPath.empty() || InputPath == "-") return ReadBlocks("standard input", StdIn);
    std::ifstream file;
    // Any exception from converting the path or opening the file is swallowed, so both failures
    // end in the single cannot-open error below.
    try {
        file.open(PathFromUtf8(InputPath), std::ios::binary);
    } catch (const std::exception&) {
    }
    if (!file.is_open()) throw TCliError(kExitInput, InputPath + ": cannot open the event file");
    return ReadBlocks(InputPath, file);
}

}  // namespace

int RunMidiCommand(const std::vector<std::string>& Args, std::istream& In, std::ostream& Out) {
    TMidiOptions options = ParseOptions(Args);
    TLoadedPlugin loaded(options.PluginPath);
    THostedPlugin& plugin = *loaded.Plugin;
    options.Setup.Check(loaded);
    // The input is read before effOpen, so a bad event file fails before anything is dispatched to
    // the plug-in.
    const std::vector<TMidiBlock> blocks = ReadInput(options.InputPath, In);
    // Automation goes out right after the block it arrived in; what the plug-in
    // reports while being set up (preset, --set) comes before the first block,
    // what it reports while being switched off after the last.
    auto flushAutomation = [&] {
        const std::vector<TAutomation> automation = plugin.TakeAutomation();
        if (options.ShowAutomation) PrintAutomation(Out, automation);
    };

    plugin.Dispatch(vst2::effOpen);
    plugin.Dispatch(vst2::effSetSampleRate, 0, 0, nullptr, static_cast<float>(kSampleRate));
    plugin.Dispatch(vst2::effSetBlockSize, 0, options.BlockFrames);
    // Loaded while suspended, as hosts load a project's state.
    options.Setup.ApplyState(loaded);
    plugin.Dispatch(vst2::effMainsChanged, 0, 1);
    options.Setup.ApplySeed(loaded);
    // Events the plug-in sent during setup are discarded, so the first output block holds only
    // what the first input block produced.
    plugin.TakeReceivedEvents();
    flushAutomation();

    // One output block per input block, even an empty one, so the two line up.
    for (size_t i = 0; i < blocks.size(); ++i) {
        // The blank line goes before each block after the first, so there is none at the end.
        if (i > 0) Out << '\n';
        plugin.ProcessEvents(blocks[i]);
        plugin.Process(options.BlockFrames);
        for (const TMidiMessage& message : plugin.TakeReceivedEvents()) Out << FormatMidiMessage(message) << '\n';
        flushAutomation();
    }

    plugin.Dispatch(vst2::effMainsChanged, 0, 0);
    flushAutomation();
    Out.flush();
    return kExitOk;
}

}  // namespace kandrel::host
