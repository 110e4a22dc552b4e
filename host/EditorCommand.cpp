/*
 * Runs the editor command. It parses the options, loads the plug-in and refuses one without the
 * editor flag, then applies the preset and --set values and hands over to the platform editor
 * session. Options that TPluginSetup takes are tried first, so they are never parsed here.
 */
#include "host/EditorCommand.h"

#include <cstdio>
#include <limits>

#include "host/CommandSupport.h"
#include "host/EditorSession.h"
#include "host/PluginSetup.h"

namespace kandrel::host {

namespace {

struct TEditorOptions {
    std::string PluginPath;
    TPluginSetup Setup{false};
    TEditorSessionOptions Session;
};

TEditorOptions ParseOptions(const std::vector<std::string>& Args) {
    TEditorOptions options;
    std::vector<std::string> positional;
    TArgReader args(Args);
    while (!args.AtEnd()) {
        if (options.Setup.TakeOption(args)) continue;
        if (auto shot = args.Option("--screenshot")) {
            // An empty file name is a usage error, not "no screenshot".
            if (shot->empty()) throw TCliError(kExitUsage, "--screenshot needs a file name");
            options.Session.ScreenshotPath = *shot;
        } else if (auto seconds = args.Option("--seconds")) {
            const auto value = ParseNumber(*seconds);
            // Only values above 0 and up to 86400 (one day) pass; zero, negatives and longer times
            // are usage errors.
            if (!value || *value <= 0.0 || *value > 86400.0)
                throw TCliError(kExitUsage, "--seconds '" + *seconds + "': expected a number of seconds above 0");
            options.Session.Seconds = *value;
        } else if (args.AtOption()) {
            throw TCliError(kExitUsage, "editor: unknown option '" + args.Take() + "'");
        } else {
            positional.push_back(args.Take());
        }
    }
    if (positional.empty()) throw TCliError(kExitUsage, "editor: missing PLUGIN (see kandrel-host --help)");
    // Exactly one positional argument, the plug-in path, is accepted.
    if (positional.size() > 1) throw TCliError(kExitUsage, "editor: unexpected argument '" + positional[1] + "'");
    options.PluginPath = positional[0];
    return options;
}

std::string HexFlags(int32_t Flags) {
    char text[16];
    // Formatted through unsigned so that a negative flags value shows all its bits; 16 bytes hold
    // the longest result, "0x" and eight digits plus the terminator.
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(Flags));
    return text;
}

}  // namespace

int RunEditorCommand(const std::vector<std::string>& Args, std::istream&, std::ostream& Out) {
    TEditorOptions options = ParseOptions(Args);
    TLoadedPlugin loaded(options.PluginPath);
    THostedPlugin& plugin = *loaded.Plugin;
    const int32_t flags = plugin.Effect()->flags;
    // The editor flag is tested before the setup is checked or applied, so a plug-in without an
    // editor fails with the load code and takes no state.
    if ((flags & vst2::effFlagsHasEditor) == 0)
        throw TCliError(kExitLoad, options.PluginPath + ": the plug-in has no editor (flags " + HexFlags(flags) +
                                       " lack HasEditor, 0x1)");
    options.Setup.Check(loaded);
    options.Setup.ApplyState(loaded);
    RunEditorSession(plugin, options.Session, Out);
    return kExitOk;
}

}  // namespace kandrel::host
