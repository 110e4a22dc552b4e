// How the commands that run a plug-in prepare it from the command line: a
// preset file (--preset), parameter values (--set INDEX=VALUE or NAME=VALUE,
// NAME as the plug-in reports it through effGetParamName) and, where a
// command offers it, a random seed (--seed), checked against the loaded
// plug-in and applied as a host restores a project (the preset, then the values).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/CommandSupport.h"

namespace kandrel::host {

struct TParameterSetting {
    std::string Argument;  // as given, for messages
    std::string Name;      // the parameter's name when given by name, else empty
    int32_t Index;         // given, or found by the name once checked
    float Value;           // normalised, 0..1
};

class TPluginSetup {
public:
    explicit TPluginSetup(bool OffersSeed) : FOffersSeed(OffersSeed) {}

    // Takes the next argument when it is one of this setup's options; false
    // when it is something else. Throws TCliError(kExitUsage) for a bad value.
    bool TakeOption(TArgReader& Args);

    // Checks the options against the loaded plug-in (parameter indexes, names
    // looked up among the plug-in's, chunk support for a preset, the seed
    // request for a seed) and reads the preset file; call before the plug-in is
    // opened or sent anything else. Throws TCliError.
    void Check(TLoadedPlugin& Loaded);
    // Hands over the preset and sets the values, in that order.
    void ApplyState(TLoadedPlugin& Loaded);
    // Sends the seed, if any: the plug-in's draws start from it at the next block.
    void ApplySeed(TLoadedPlugin& Loaded) const;

private:
    bool FOffersSeed;
    std::string FPresetPath;  // empty: none
    std::string FPreset;      // its bytes, once checked
    std::vector<TParameterSetting> FSettings;
    std::optional<uint32_t> FSeed;
};

// "INDEX=VALUE" or "NAME=VALUE" (split at the last '=', a name is anything that
// is not a decimal number) with VALUE from 0 to 1. Throws TCliError(kExitUsage).
TParameterSetting ParseSetting(const std::string& Text);

}  // namespace kandrel::host
