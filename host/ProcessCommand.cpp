/*
 * Runs the process command. It parses the arguments, works out each output path and refuses unsafe
 * ones, and reads every MIDI input. Only then does it load the plug-in, prepare and switch it on
 * once, and render each file through it, writing the result and printing statistics. The plug-in
 * is not reset between files, so a later file starts from whatever state the earlier renders left
 * behind. The setup calls keep the order that TPluginSetup requires: Check before effOpen,
 * ApplyState after the rate and block size, and ApplySeed after the plug-in is switched on.
 */
#include "host/ProcessCommand.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <span>
#include <system_error>

#include "host/ByteFiles.h"
#include "host/CommandSupport.h"
#include "host/MidiFileReader.h"
#include "host/MidiFileRender.h"
#include "host/MidiFileWriter.h"
#include "host/PluginSetup.h"
#include "host/Utf8Path.h"

namespace kandrel::host {

namespace {

struct TProcessOptions {
    std::string PluginPath;
    std::vector<std::string> Inputs;
    std::string OutputPath;  // -o
    std::string OutputFolder;  // --out-dir
    // true: this command offers --seed.
    TPluginSetup Setup{true};
    TRenderOptions Render;
    bool Force = false;
};

// Seconds, such as 0.75, from 0 to 3600.
double ParseTailSeconds(const std::string& Text) {
    double seconds = -1;
    const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), seconds);
    // The negated range test also rejects a NaN, which from_chars accepts from "nan"; end must
    // reach the last character, so "1s" is refused.
    if (Text.empty() || error != std::errc() || end != Text.data() + Text.size() || !(seconds >= 0 && seconds <= 3600))
        throw TCliError(kExitUsage, "--tail '" + Text + "': expected seconds from 0 to 3600");
    return seconds;
}

TProcessOptions ParseOptions(const std::vector<std::string>& Args) {
    TProcessOptions options;
    std::vector<std::string> positional;
    TArgReader args(Args);
    while (!args.AtEnd()) {
        // Setup options are tried first, so --set, --preset and --seed are never taken for unknown
        // options.
        if (options.Setup.TakeOption(args)) continue;
        if (auto out = args.Option("-o")) {
            if (out->empty()) throw TCliError(kExitUsage, "-o needs a file name");
            options.OutputPath = *out;
        } else if (auto folder = args.Option("--out-dir")) {
            if (folder->empty()) throw TCliError(kExitUsage, "--out-dir needs a folder name");
            options.OutputFolder = *folder;
        } else if (auto rate = args.Option("--rate")) {
            const auto value = ParseInteger(*rate, 1000, 1000000);
            if (!value) throw TCliError(kExitUsage, "--rate '" + *rate + "': expected a sample rate from 1000 to 1000000");
            options.Render.SampleRate = static_cast<int32_t>(*value);
        } else if (auto block = args.Option("--block")) {
            options.Render.BlockFrames = ParseBlockFrames(*block);
        } else if (auto tail = args.Option("--tail")) {
            options.Render.TailSeconds = ParseTailSeconds(*tail);
        } else if (args.Flag("--force")) {
            options.Force = true;
        } else if (args.AtOption()) {
            throw TCliError(kExitUsage, "process: unknown option '" + args.Take() + "'");
        } else {
            positional.push_back(args.Take());
        }
    }
    const std::string seeHelp = " (see kandrel-host --help)";
    if (positional.empty()) throw TCliError(kExitUsage, "process: missing PLUGIN" + seeHelp);
    if (positional.size() == 1) throw TCliError(kExitUsage, "process: missing the MIDI files to process" + seeHelp);
    options.PluginPath = positional[0];
    options.Inputs.assign(positional.begin() + 1, positional.end());
    // Exactly one of the two is required: both empty and both set are refused alike.
    if (options.OutputPath.empty() == options.OutputFolder.empty())
        throw TCliError(kExitUsage, "process: give either -o OUT.mid or --out-dir DIR" + seeHelp);
    if (!options.OutputPath.empty() && options.Inputs.size() > 1)
        throw TCliError(kExitUsage, "process: -o takes one input file; use --out-dir DIR for several");
    return options;
}

// Where each input's result goes; refuses to write over an input, and over an
// existing file without --force.
std::vector<std::string> OutputPaths(const TProcessOptions& Options) {
    std::vector<std::string> outputs;
    // With --out-dir each output keeps its input's file name: "songs/a.mid" with --out-dir out
    // gives "out/a.mid".
    for (const std::string& input : Options.Inputs)
        outputs.push_back(!Options.OutputPath.empty()
                              ? Options.OutputPath
                              : Utf8FromPath(PathFromUtf8(Options.OutputFolder) / PathFromUtf8(input).filename()));
    // The error_code overloads do not throw; a failed query simply reads as false.
    std::error_code error;
    if (!Options.OutputFolder.empty() && !std::filesystem::is_directory(PathFromUtf8(Options.OutputFolder), error))
        throw TCliError(kExitInput, Options.OutputFolder + ": no such folder");
    for (size_t i = 0; i < outputs.size(); ++i) {
        // weakly_canonical works for outputs that do not exist yet, so "./a.mid" and "a.mid" are
        // both recognised as the input a.mid.
        const std::filesystem::path out = std::filesystem::weakly_canonical(PathFromUtf8(outputs[i]), error);
        for (const std::string& input : Options.Inputs)
            if (out == std::filesystem::weakly_canonical(PathFromUtf8(input), error))
                throw TCliError(kExitUsage, outputs[i] + ": is an input file; it is never written over");
        // Inputs from different folders can clash: "x/a.mid" and "y/a.mid" with --out-dir out both
        // map to "out/a.mid".
        for (size_t j = 0; j < i; ++j)
            if (outputs[j] == outputs[i]) throw TCliError(kExitUsage, outputs[i] + ": two inputs would be written there");
        if (!Options.Force && std::filesystem::exists(PathFromUtf8(outputs[i]), error))
            throw TCliError(kExitInput, outputs[i] + ": exists already (--force replaces it)");
    }
    return outputs;
}

TMidiFile ReadInput(const std::string& Path) {
    const std::string bytes = ReadByteFile(Path, "MIDI file");
    try {
        return ReadMidiFile(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    } catch (const TMidiFileError& error) {
        // Parse errors get the file's path in front and the input exit code.
        throw TCliError(kExitInput, Path + ": " + error.what());
    }
}

void PrintHistogram(std::ostream& Out, const TRenderStats& Stats) {
    constexpr int kBins = 8, kBarWidth = 24;
    int64_t before[kBins] = {}, after[kBins] = {};
    // Velocity 0 is left out; 1–16 go in bin 0 and 113–127 in bin 7, which therefore holds only 15
    // values.
    for (int v = 1; v < 128; ++v) {
        before[(v - 1) / 16] += Stats.VelocitiesIn[static_cast<size_t>(v)];
        after[(v - 1) / 16] += Stats.VelocitiesOut[static_cast<size_t>(v)];
    }
    // Both columns are scaled to one shared maximum so their bars can be compared; with no
    // note-ons at all, nothing is printed.
    const int64_t most = std::max(*std::max_element(before, before + kBins), *std::max_element(after, after + kBins));
    if (most == 0) return;
    auto bar = [&](int64_t Count) {
        // Rounding up gives any non-zero count at least one '#': a count of 1 out of 1000 gives
        // (24 + 999) / 1000 = 1, and the largest count fills all 24 columns.
        const auto width = static_cast<int>((Count * kBarWidth + most - 1) / most);
        return std::string(static_cast<size_t>(width), '#') + std::string(static_cast<size_t>(kBarWidth - width), ' ');
    };
    Out << "  note-on velocities  before" << std::string(kBarWidth - 1, ' ') << "after\n";
    for (int b = 0; b < kBins; ++b) {
        char range[16];
        std::snprintf(range, sizeof range, "%3d-%3d", b * 16 + 1, std::min(b * 16 + 16, 127));
        char counts[2][16];
        std::snprintf(counts[0], sizeof counts[0], "%6lld", static_cast<long long>(before[b]));
        std::snprintf(counts[1], sizeof counts[1], "%6lld", static_cast<long long>(after[b]));
        Out << "    " << range << "  " << bar(before[b]) << counts[0] << "  " << bar(after[b]) << counts[1] << '\n';
    }
}

void PrintSummary(std::ostream& Out, const TRenderStats& Stats) {
    Out << "  events            in      out\n";
    for (size_t k = 0; k < kEventKinds; ++k) {
        // Event kinds with no events on either side get no line.
        if (Stats.In[k] == 0 && Stats.Out[k] == 0) continue;
        char line[96];
        std::snprintf(line, sizeof line, "    %-16s %6lld  %6lld", EventKindName(static_cast<TEventKind>(k)),
                      static_cast<long long>(Stats.In[k]), static_cast<long long>(Stats.Out[k]));
        Out << line;
        if (static_cast<TEventKind>(k) == TEventKind::NoteOn) Out << "  (" << Stats.NoteOnsChanged << " changed)";
        if (Stats.Out[k] < Stats.In[k]) Out << "  (" << Stats.In[k] - Stats.Out[k] << " not returned by the plug-in)";
        Out << '\n';
    }
    if (Stats.Unwritable > 0)
        Out << "  " << Stats.Unwritable << " malformed events from the plug-in not written\n";
    PrintHistogram(Out, Stats);
}

}  // namespace

int RunProcessCommand(const std::vector<std::string>& Args, std::istream&, std::ostream& Out) {
    TProcessOptions options = ParseOptions(Args);
    const std::vector<std::string> outputs = OutputPaths(options);
    // Every input is read and checked before anything is written.
    std::vector<TMidiFile> inputs;
    // All inputs are read first, so a bad file fails before the plug-in loads and before any
    // output is written.
    for (const std::string& path : options.Inputs) inputs.push_back(ReadInput(path));

    TLoadedPlugin loaded(options.PluginPath);
    THostedPlugin& plugin = *loaded.Plugin;
    plugin.SetPrefill(false);  // the audio is never looked at
    // Check runs before effOpen, as TPluginSetup requires.
    options.Setup.Check(loaded);
    plugin.Dispatch(vst2::effOpen);
    plugin.Dispatch(vst2::effSetSampleRate, 0, 0, nullptr, static_cast<float>(options.Render.SampleRate));
    plugin.Dispatch(vst2::effSetBlockSize, 0, options.Render.BlockFrames);
    // The preset and values go in after the rate and block size are known and before the plug-in
    // is switched on.
    options.Setup.ApplyState(loaded);
    plugin.Dispatch(vst2::effMainsChanged, 0, 1);
    // The seed is sent once the plug-in is on; its draws start from it at the next block.
    options.Setup.ApplySeed(loaded);
    // Events the plug-in sent during setup are thrown away, so they do not show up in the first
    // file's output.
    plugin.TakeReceivedEvents();
    plugin.TakeReceivedSysEx();

    TRenderStats total;
    for (size_t i = 0; i < inputs.size(); ++i) {
        if (inputs.size() > 1) Out << "[" << i + 1 << "/" << inputs.size() << "] ";
        Out << options.Inputs[i] << " -> " << outputs[i] << '\n';
        TRenderStats stats;
        const TMidiFile result = RenderThroughPlugin(plugin, inputs[i], options.Render, stats);
        try {
            // A failed write stops the command, but the files already written stay.
            WriteMidiFile(result, outputs[i]);
        } catch (const TMidiFileError& error) {
            throw TCliError(kExitInput, outputs[i] + ": " + error.what());
        }
        PrintSummary(Out, stats);
        // The running total is printed only when there are several files.
        total += stats;
    }
    if (inputs.size() > 1) {
        Out << "total of " << inputs.size() << " files\n";
        PrintSummary(Out, total);
    }
    plugin.Dispatch(vst2::effMainsChanged, 0, 0);
    Out.flush();
    return kExitOk;
}

}  // namespace kandrel::host
