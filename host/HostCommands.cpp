/*
 * Dispatches the kandrel-host command line. The first argument picks a command from a fixed table,
 * the remaining ones go to that command's runner, and each error a runner throws becomes one
 * message on Err and an exit code. The usage text is both the help output and the reply to an
 * empty command line. Every runner shares one signature taking the input and output streams; info,
 * which reads no input, is adapted by a small wrapper.
 */
#include "host/HostCommands.h"

#include <string_view>

#include "host/ChunkCommand.h"
#include "host/CommandSupport.h"
#include "host/CurveCommand.h"
#include "host/EditorCommand.h"
#include "host/InfoCommand.h"
#include "host/MidiCommand.h"
#include "host/ProcessCommand.h"

namespace kandrel::host {

namespace {

// Printed to Out with exit 0 for help, and to Err with the usage code when no arguments are given.
// It documents every command's options, the event text format and the exit codes, so it has to
// follow any change to them.
constexpr std::string_view kUsage =
    "usage: kandrel-host COMMAND ...\n"
    "\n"
    "commands:\n"
    "  info PLUGIN\n"
    "      identity, flags, programs, parameters and capability answers of the plug-in\n"
    "  midi PLUGIN [--preset PRESET] [--set INDEX=VALUE ...] [--block FRAMES] [--seed N] [--show-automation] [FILE]\n"
    "      plays MIDI event text (FILE, or standard input when absent or \"-\") through the\n"
    "      plug-in and prints the events it sends back in the same format\n"
    "      --preset PRESET    loads the file PRESET (program chunk bytes, as 'chunk get' writes\n"
    "                         them) into the plug-in first\n"
    "      --set INDEX=VALUE  sets parameter INDEX to the normalised VALUE (0 to 1), after the preset;\n"
    "                         INDEX may also be the parameter's name as info lists it\n"
    "                         (--set \"Band1 Velocity Scale=0.75\")\n"
    "      --block FRAMES     frames per processing call (default 512)\n"
    "      --seed N           makes the plug-in's random draws repeat exactly from run to run\n"
    "                         (N from 0 to 4294967295); for plug-ins that offer it (capability\n"
    "                         \"kandrelRandomSeed\"), else exit code 3\n"
    "      --show-automation  also prints each automation message the plug-in sends as a line\n"
    "                         \"automate INDEX VALUE\" (VALUE with 6 decimals), in the order sent:\n"
    "                         after the events of the output block during which it arrived; those\n"
    "                         sent before the first block (opening, preset, --set values) come\n"
    "                         before the first block's events, those sent while processing was\n"
    "                         switched off after the last block's\n"
    "  chunk get PLUGIN [--preset PRESET] [--set INDEX=VALUE ...] [--name NAME | --bank] OUT\n"
    "      writes the program chunk (--bank: the bank chunk) of a fresh instance to the file OUT,\n"
    "      replacing it in one step, or to standard output when OUT is \"-\"; prints nothing else.\n"
    "      With --preset and --set the instance first takes that preset and those values, as in\n"
    "      midi: a preset file made on the command line\n"
    "      --name NAME        stores NAME as the preset's name in the chunk, as the editor's Save\n"
    "                         does (Kandrel's preset streams; not with --bank)\n"
    "  chunk set PLUGIN [--bank] [--show-automation] IN\n"
    "      loads the file IN (standard input when \"-\") into a fresh instance as its program chunk\n"
    "      (--bank: bank chunk), then prints one line per parameter as info does\n"
    "      --show-automation  first prints the automation messages sent until the chunk was taken\n"
    "                         over, as midi does\n"
    "  editor PLUGIN [--preset PRESET] [--set INDEX=VALUE ...] [--screenshot FILE.png] [--seconds N]\n"
    "      opens the plug-in's editor in a window of its own (Windows build only) and runs it\n"
    "      until the window is closed, calling the editor's idle about 30 times a second\n"
    "      --preset, --set    the state before opening, as in midi\n"
    "      --screenshot FILE  writes the editor's client area as a PNG file, then closes\n"
    "      --seconds N        closes after N seconds (with --screenshot: takes the shot then)\n"
    "  process PLUGIN [--preset PRESET] [--set INDEX=VALUE ...] [--seed N] [--rate HZ] [--block FRAMES]\n"
    "          [--force] IN.mid [IN2.mid ...] (-o OUT.mid | --out-dir DIR)\n"
    "      plays Standard MIDI Files (formats 0 and 1) through the plug-in and writes what it sends\n"
    "      back as a new file per input, tracks kept, meta events where they were, an event the\n"
    "      plug-in does not move at its exact tick (Linux build only); prints per file the events\n"
    "      in and out by kind, the note-ons changed and the velocities before and after. Every\n"
    "      input is read before anything is written; outputs are replaced in one step, never an\n"
    "      input file, and an existing one only with --force\n"
    "      --preset, --set, --seed  the state and the random draws, as in midi\n"
    "      --rate HZ          the sample rate ticks become frames at (default 48000)\n"
    "      --block FRAMES     frames per processing call (default 512); at most 256 events go into\n"
    "                         one call, denser passages are fed in shorter calls\n"
    "      -o OUT.mid         the output of the one input; --out-dir DIR: DIR/<input name> each\n"
    "  curve PLUGIN [--preset PRESET] [--set INDEX=VALUE ...] [--seed N] [--by velocity|note] [--note N]\n"
    "        [--velocity V] [--draws K] -o FILE.svg|FILE.png\n"
    "      plays note-ons over the whole input range through the plug-in and draws the velocities\n"
    "      it sends back: the mean as a line, the span of the random share\n"
    "      shaded, the unchanged velocity dashed; prints a short summary (notes sent and dropped,\n"
    "      lowest and highest output). The picture is replaced in one step, never half written\n"
    "      --preset, --set, --seed  the state and the random draws, as in midi\n"
    "      --by velocity      velocities 1 to 127 at note --note N (default 60); the default\n"
    "      --by note          notes 0 to 127 at velocity --velocity V (default 100)\n"
    "      --draws K          note-ons per input value (default 64, 1 to 4096)\n"
    "      -o FILE            the picture, SVG or PNG by the name's extension (800 x 500)\n"
    "\n"
    "event text, one event a line:  DELTA B1 B2 [B3]\n"
    "  DELTA is the frame offset in the block (decimal), B1..B3 the message bytes in hex.\n"
    "  A blank line ends a block: one processing call each. Lines starting with '#' are\n"
    "  comments. Output blocks are separated by one blank line, one per input block.\n"
    "\n"
    "exit codes: 0 success, 1 anything else (such as an editor on a build that cannot show one),\n"
    "2 usage error, 3 plug-in error (cannot be loaded, does not accept chunks or hands over none,\n"
    "has no editor or does not open it; process in a build without it), 4 input or output\n"
    "error (unreadable, empty or malformed input, an output file that cannot be written)\n";

struct TCommand {
    // Matched exactly and case-sensitively against the first argument.
    std::string_view Name;
    // Gets only the arguments after the command name, together with the shared input and output
    // streams.
    int (*Run)(const std::vector<std::string>& Args, std::istream& In, std::ostream& Out);
};

// Adapts info's runner, which takes no input stream, to the table's signature; the stream is
// ignored.
int RunInfo(const std::vector<std::string>& Args, std::istream&, std::ostream& Out) {
    return RunInfoCommand(Args, Out);
}

// New commands join this table.
constexpr TCommand kCommands[] = {
    {"info", RunInfo},
    {"midi", RunMidiCommand},
    {"chunk", RunChunkCommand},
    {"process", RunProcessCommand},
    {"editor", RunEditorCommand},
    {"curve", RunCurveCommand},
};

}  // namespace

// Returns the process exit code; standard error output never goes to Out, only to Err.
int RunKandrelHost(const std::vector<std::string>& Args, std::istream& In, std::ostream& Out, std::ostream& Err) {
    // With no arguments at all, the usage is an error report, so it goes to Err rather than Out.
    if (Args.empty()) {
        Err << kUsage;
        return kExitUsage;
    }
    // Help is recognised only as the first argument, so "midi --help" reaches the midi runner as
    // one of its options.
    if (Args[0] == "--help" || Args[0] == "-h" || Args[0] == "help") {
        Out << kUsage;
        return kExitOk;
    }
    try {
        // Linear search over the table; the first entry whose name matches runs, and the command
        // name itself is dropped, so "curve x.dll -o a.svg" gives the curve runner "x.dll", "-o"
        // and "a.svg".
        for (const TCommand& command : kCommands)
            if (Args[0] == command.Name)
                return command.Run(std::vector<std::string>(Args.begin() + 1, Args.end()), In, Out);
        // Thrown inside the try so that an unknown command is reported by the same handler as any
        // runner's error, with the usage code.
        throw TCliError(kExitUsage, "unknown command '" + Args[0] + "' (see kandrel-host --help)");
    } catch (const TCliError& error) {
        // Every message carries the program's name as a prefix, one line each.
        Err << "kandrel-host: " << error.what() << '\n';
        // The runner's own exit code is kept, such as 3 for a plug-in error or 4 for an input or
        // output error.
        return error.Code();
    } catch (const std::exception& error) {
        Err << "kandrel-host: " << error.what() << '\n';
        return kExitFailure;
    }
}

}  // namespace kandrel::host
