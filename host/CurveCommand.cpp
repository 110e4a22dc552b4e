/*
 * Measures how a plug-in answers note-ons for the curve command. Options are parsed into
 * TCurveOptions, and the plug-in is loaded and opened. It is then prepared as for playback at
 * 44100 Hz and played by MeasureCurve along the velocity or note axis. The resulting TCurve is
 * drawn into an SVG or PNG file, chosen by the -o extension. It is also summarised on Out: notes
 * sent, notes dropped, inputs without any answer, the output velocity range and the mean change
 * from the unchanged velocity.
 */
#include "host/CurveCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "host/ByteFiles.h"
#include "host/CommandSupport.h"
#include "host/CurveMeasure.h"
#include "host/CurvePicture.h"
#include "host/PluginSetup.h"

namespace kandrel::host {

namespace {

constexpr double kSampleRate = 44100.0;
// What the plug-in is told to expect at most; the measuring blocks are shorter.
constexpr int32_t kCurveBlockFrames = 512;
// Inputs without any answer named in the summary before it says "...".
constexpr size_t kListedGaps = 12;

struct TCurveOptions {
    std::string PluginPath;
    std::string PresetPath;  // empty: none
    std::string PicturePath;
    TPictureFormat Format = TPictureFormat::Png;
    TPluginSetup Setup{true};
    TCurveRequest Request;
    bool NoteGiven = false, VelocityGiven = false;  // checked against the axis once all are read
};

// The part after the last dot of the file name, lower case; empty without one.
std::string Extension(const std::string& Path) {
    const size_t name = Path.find_last_of("/\\");
    const size_t dot = Path.rfind('.');
    // A dot before the last separator belongs to a folder, so "dir.v2/file" gives "" and "Out.PNG"
    // gives "png"; only ASCII letters are lowered.
    if (dot == std::string::npos || (name != std::string::npos && dot < name)) return "";
    std::string extension = Path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return extension;
}

// The file name without folder and extension.
std::string FileTitle(const std::string& Path) {
    const size_t name = Path.find_last_of("/\\");
    std::string title = name == std::string::npos ? Path : Path.substr(name + 1);
    const size_t dot = title.rfind('.');
    // A leading dot is kept, so ".hidden" stays whole, while "a/b.tar.gz" gives "b.tar".
    if (dot != std::string::npos && dot > 0) title.erase(dot);
    return title;
}

int32_t ParseOption(const std::string& Option, const std::string& Value, int32_t Min, int32_t Max,
                    const char* Expected) {
    const auto number = ParseInteger(Value, Min, Max);
    // For example, "--note 200" reports "expected a note number from 0 to 127".
    if (!number)
        throw TCliError(kExitUsage, Option + " '" + Value + "': expected " + Expected + " from " + std::to_string(Min) +
                                        " to " + std::to_string(Max));
    return static_cast<int32_t>(*number);
}

// The setup reads --preset itself; the command keeps the name for the title.
bool TakePreset(TArgReader& Args, TCurveOptions& Options) {
    const std::optional<std::string> preset = Args.Option("--preset");
    if (!preset) return false;
    // Handed to the setup as its own two-argument list, so the setup reads the preset while the
    // command keeps the path for the picture's title.
    const std::vector<std::string> forwarded = {"--preset", *preset};
    TArgReader setupArgs(forwarded);
    Options.Setup.TakeOption(setupArgs);
    Options.PresetPath = *preset;
    return true;
}

void TakePicturePath(const std::string& Path, TCurveOptions& Options) {
    const std::string extension = Extension(Path);
    // The format follows the extension alone; any other extension, or none, is a usage error.
    if (extension == "svg")
        Options.Format = TPictureFormat::Svg;
    else if (extension == "png")
        Options.Format = TPictureFormat::Png;
    else
        throw TCliError(kExitUsage, "-o '" + Path + "': expected a file name ending in .svg or .png");
    Options.PicturePath = Path;
}

TCurveOptions ParseOptions(const std::vector<std::string>& Args) {
    TCurveOptions options;
    std::vector<std::string> positional;
    TArgReader args(Args);
    while (!args.AtEnd()) {
        // TakePreset comes first, so --preset is caught here before the setup's own TakeOption
        // could take it without keeping the path.
        if (TakePreset(args, options) || options.Setup.TakeOption(args)) continue;
        // A later --by replaces an earlier one.
        if (auto by = args.Option("--by")) {
            if (*by == "velocity")
                options.Request.Axis = TCurveAxis::Velocity;
            else if (*by == "note")
                options.Request.Axis = TCurveAxis::Note;
            else
                throw TCliError(kExitUsage, "--by '" + *by + "': expected velocity or note");
        } else if (auto note = args.Option("--note")) {
            options.Request.Note = ParseOption("--note", *note, 0, 127, "a note number");
            options.NoteGiven = true;
        } else if (auto velocity = args.Option("--velocity")) {
            options.Request.Velocity = ParseOption("--velocity", *velocity, 1, 127, "a velocity");
            options.VelocityGiven = true;
        } else if (auto draws = args.Option("--draws")) {
            // Each input is played this many times, from 1 up to kMaxCurveDraws.
            options.Request.Draws = ParseOption("--draws", *draws, 1, kMaxCurveDraws, "a number of draws");
        } else if (auto output = args.Option("-o")) {
            TakePicturePath(*output, options);
        } else if (args.AtOption()) {
            throw TCliError(kExitUsage, "curve: unknown option '" + args.Take() + "'");
        } else {
            positional.push_back(args.Take());
        }
    }
    if (positional.empty()) throw TCliError(kExitUsage, "curve: missing PLUGIN (see kandrel-host --help)");
    if (positional.size() > 1) throw TCliError(kExitUsage, "curve: unexpected argument '" + positional[1] + "'");
    if (options.PicturePath.empty()) throw TCliError(kExitUsage, "curve: missing -o FILE.svg|FILE.png");
    // The option that names what the curve varies would be silently ignored.
    const bool byVelocity = options.Request.Axis == TCurveAxis::Velocity;
    if (byVelocity && options.VelocityGiven)
        throw TCliError(kExitUsage, "curve: --velocity goes with --by note (--by velocity plays every velocity)");
    if (!byVelocity && options.NoteGiven)
        throw TCliError(kExitUsage, "curve: --note goes with --by velocity (--by note plays every note)");
    options.PluginPath = positional[0];
    return options;
}

std::string PictureTitle(THostedPlugin& Plugin, const TCurveOptions& Options) {
    // Falls back from the product string to the effect name, then to the plug-in file's title.
    std::string name = Plugin.StringRequest(vst2::effGetProductString);
    if (name.empty()) name = Plugin.StringRequest(vst2::effGetEffectName);
    if (name.empty()) name = FileTitle(Options.PluginPath);
    // With a preset, its file title follows an em dash, as in "Name — Soft".
    return Options.PresetPath.empty() ? name : name + " \u2014 " + FileTitle(Options.PresetPath);
}

// Prepares the open plug-in as a host does for playback, then plays the request.
TCurve Measure(TLoadedPlugin& Loaded, TCurveOptions& Options) {
    THostedPlugin& plugin = *Loaded.Plugin;
    // The sample rate and block size are set before the state is applied and before mains on; the
    // seed is sent only once the plug-in is resumed.
    plugin.Dispatch(vst2::effSetSampleRate, 0, 0, nullptr, static_cast<float>(kSampleRate));
    plugin.Dispatch(vst2::effSetBlockSize, 0, kCurveBlockFrames);
    Options.Setup.ApplyState(Loaded);
    plugin.Dispatch(vst2::effMainsChanged, 0, 1);
    Options.Setup.ApplySeed(Loaded);
    // Events received while preparing are taken and dropped, so they do not mix into the
    // measurement.
    plugin.TakeReceivedEvents();
    TCurve curve;
    try {
        curve = MeasureCurve(plugin, Options.Request);
    } catch (const THostError& error) {
        throw TCliError(kExitLoad, Options.PluginPath + ": " + error.what());
    }
    // Mains off again once measuring has succeeded.
    plugin.Dispatch(vst2::effMainsChanged, 0, 0);
    return curve;
}

// "+12.5", "-3.0", "+0.0" (never "-0.0").
std::string SignedTenths(double Value) {
    // Adding 0.0 turns a negative zero positive. -0.04 rounds through -0.4 to -0.0, and the
    // addition makes "+0.0"; 12.46 gives "+12.5".
    const double tenths = std::round(Value * 10.0) / 10.0 + 0.0;
    char text[32];
    std::snprintf(text, sizeof text, "%+.1f", tenths);
    return text;
}

// "3, 7..9, 12" for the inputs without any answer.
std::string GapList(const TCurve& Curve) {
    std::vector<std::pair<int32_t, int32_t>> gaps;
    for (const TCurvePoint& point : Curve.Points) {
        if (point.Answers > 0) continue;
        // Neighbouring unanswered inputs extend the current run, so unanswered inputs 3, 7, 8, 9
        // and 12 give "3, 7..9, 12".
        if (!gaps.empty() && gaps.back().second == point.Input - 1)
            gaps.back().second = point.Input;
        else
            gaps.emplace_back(point.Input, point.Input);
    }
    std::string list;
    // At most kListedGaps (12) runs are written; ", ..." marks that more exist.
    for (size_t i = 0; i < gaps.size() && i < kListedGaps; ++i) {
        if (i > 0) list += ", ";
        list += std::to_string(gaps[i].first);
        if (gaps[i].second != gaps[i].first) list += ".." + std::to_string(gaps[i].second);
    }
    if (gaps.size() > kListedGaps) list += ", ...";
    return list;
}

void PrintSummary(std::ostream& Out, const TCurve& Curve, const std::string& Title, const std::string& PicturePath) {
    const TCurveRequest& request = Curve.Request;
    const bool byVelocity = request.Axis == TCurveAxis::Velocity;
    Out << "curve of " << Title << ": output velocity by "
        << (byVelocity ? "input velocity 1..127 at note " + std::to_string(request.Note)
                       : "note number 0..127 at velocity " + std::to_string(request.Velocity))
        << ", " << request.Draws << (request.Draws == 1 ? " draw" : " draws") << " each\n";
    Out << "points measured: " << Curve.NotesSent() << " (" << Curve.Points.size() << " inputs x " << request.Draws
        << (request.Draws == 1 ? " draw" : " draws") << ")\n";
    Out << "notes dropped: " << Curve.NotesDropped();
    const std::string gaps = GapList(Curve);
    if (!gaps.empty()) Out << " (no answer at all, gaps in the curve: " << gaps << ")";
    Out << '\n';

    // Extremes and changes come only from answered points; if none answered, low stays empty and
    // "none" is printed.
    std::optional<int32_t> low, high;
    std::optional<double> lowChange, highChange;
    for (const TCurvePoint& point : Curve.Points) {
        if (point.Answers == 0) continue;
        // A point with mean 70.25 whose unchanged velocity is 64 gives a change of 6.25, shown as
        // "+6.3".
        const double change = point.Mean() - Curve.UnchangedVelocity(point);
        low = low ? std::min(*low, point.Min) : point.Min;
        high = high ? std::max(*high, point.Max) : point.Max;
        lowChange = lowChange ? std::min(*lowChange, change) : change;
        highChange = highChange ? std::max(*highChange, change) : change;
    }
    if (!low) {
        Out << "output velocity: none (no note-on came back)\n";
    } else {
        Out << "output velocity: min " << *low << ", max " << *high << '\n';
        Out << "mean change from "
            << (byVelocity ? std::string("the input velocity") : "velocity " + std::to_string(request.Velocity))
            << ": min " << SignedTenths(*lowChange) << ", max " << SignedTenths(*highChange) << '\n';
    }
    Out << "picture: " << PicturePath << '\n';
}

}  // namespace

// The input stream is not used; the curve reads nothing from it.
int RunCurveCommand(const std::vector<std::string>& Args, std::istream&, std::ostream& Out) {
    TCurveOptions options = ParseOptions(Args);
    TLoadedPlugin loaded(options.PluginPath);
    options.Setup.Check(loaded);
    loaded.Plugin->Dispatch(vst2::effOpen);
    // The title is asked for after effOpen and before any measuring.
    const std::string title = PictureTitle(*loaded.Plugin, options);
    const TCurve curve = Measure(loaded, options);
    // The picture is written before the summary, so a failed write leaves nothing on Out.
    WriteByteFileAtomically(options.PicturePath, DrawCurvePicture(curve, title, options.Format), "picture");
    PrintSummary(Out, curve, title, options.PicturePath);
    Out.flush();
    return kExitOk;
}

}  // namespace kandrel::host
