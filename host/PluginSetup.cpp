/*
 * Turns the --set, --preset and --seed arguments into stored settings, then checks them against a
 * loaded plug-in and applies them. TakeOption only collects and range-checks the text. Check
 * resolves names to indexes, bounds-checks given indexes, requires seed and chunk support, and
 * reads the preset bytes. ApplyState and ApplySeed then send what Check prepared. Check must come
 * first: a by-name setting holds Index -1 until Check fills it in, and FPreset stays empty until
 * Check reads the file.
 */
#include "host/PluginSetup.h"

#include <cstdint>
#include <limits>
#include <utility>

#include "host/ByteFiles.h"
#include "host/ChunkTransfer.h"

namespace kandrel::host {

TParameterSetting ParseSetting(const std::string& Text) {
    // Splitting at the last '=' lets a name contain '=': "a=b=0.5" gives the parameter "a=b" and
    // the value "0.5". Position 0 rejects an empty parameter such as "=0.5".
    const size_t equals = Text.rfind('=');
    if (equals == std::string::npos || equals == 0)
        throw TCliError(kExitUsage, "--set '" + Text + "': expected INDEX=VALUE or NAME=VALUE");
    const std::string parameter = Text.substr(0, equals);
    const std::string value = Text.substr(equals + 1);
    const auto parsedValue = ParseNumber(value);
    if (!parsedValue || *parsedValue < 0.0 || *parsedValue > 1.0)
        throw TCliError(kExitUsage, "--set '" + Text + "': value '" + value + "' is not a number from 0 to 1");
    // Only a plain digit string is an index; "-1" or "1.5" count as names and are looked up later.
    // The string cannot be empty here, because equals == 0 was refused above.
    const bool byIndex = parameter.find_first_not_of("0123456789") == std::string::npos;
    // Index -1 marks a by-name setting until Check finds its index.
    if (!byIndex) return {Text, parameter, -1, static_cast<float>(*parsedValue)};
    // The upper bound keeps the cast below in range; a digit string too large for int32_t, such as
    // "99999999999", fails and is reported as a missing parameter.
    const auto parsedIndex = ParseInteger(parameter, 0, std::numeric_limits<int32_t>::max());
    if (!parsedIndex) throw TCliError(kExitUsage, "--set '" + Text + "': no parameter " + parameter);
    return {Text, "", static_cast<int32_t>(*parsedIndex), static_cast<float>(*parsedValue)};
}

namespace {

// The index of the parameter the plug-in calls Name, exactly; throws when none is.
int32_t FindParameter(THostedPlugin& Plugin, const TParameterSetting& Setting) {
    const int32_t numParams = Plugin.Effect()->numParams;
    // The comparison is exact and case-sensitive, and the lowest matching index wins when two
    // parameters share a name.
    for (int32_t index = 0; index < numParams; ++index)
        if (Plugin.ParameterName(index) == Setting.Name) return index;
    throw TCliError(kExitUsage, "--set '" + Setting.Argument + "': no parameter named '" + Setting.Name +
                                    "' (kandrel-host info lists the names)");
}

}  // namespace

bool TPluginSetup::TakeOption(TArgReader& Args) {
    // Repeated --set options are kept in order, and ApplyState sets them in that order, so the
    // last value given for a parameter is the one that stays.
    if (auto set = Args.Option("--set")) {
        FSettings.push_back(ParseSetting(*set));
    } else if (auto preset = Args.Option("--preset")) {
        // "-" would be standard input, which carries the events or the output.
        if (preset->empty() || *preset == "-")
            throw TCliError(kExitUsage, "--preset '" + *preset + "': expected the name of a preset file");
        FPresetPath = *preset;
    } else if (auto seed = FOffersSeed ? Args.Option("--seed") : std::nullopt) {
        const auto value = ParseInteger(*seed, 0, UINT32_MAX);
        if (!value) throw TCliError(kExitUsage, "--seed '" + *seed + "': expected a number from 0 to 4294967295");
        FSeed = static_cast<uint32_t>(*value);
    } else {
        return false;
    }
    return true;
}

void TPluginSetup::Check(TLoadedPlugin& Loaded) {
    const int32_t numParams = Loaded.Plugin->Effect()->numParams;
    // Indexes given as numbers are compared with numParams only here, so ApplyState can pass every
    // Index on unchecked.
    for (TParameterSetting& s : FSettings)
        if (!s.Name.empty())
            s.Index = FindParameter(*Loaded.Plugin, s);
        else if (s.Index >= numParams)
            throw TCliError(kExitUsage, "--set '" + s.Argument + "': no parameter " + std::to_string(s.Index) +
                                            " (the plug-in has " + std::to_string(numParams) + " parameters)");
    if (FSeed) RequireRandomSeed(Loaded);
    if (!FPresetPath.empty()) {
        RequireChunkSupport(Loaded);
        FPreset = ReadByteFile(FPresetPath, "preset");
    }
}

void TPluginSetup::ApplyState(TLoadedPlugin& Loaded) {
    // The preset goes first so the --set values override what it restores. FPreset is moved out,
    // so a second ApplyState without a new Check sends an empty chunk.
    if (!FPresetPath.empty()) SetChunk(Loaded, TChunkKind::Program, std::move(FPreset));
    for (const TParameterSetting& s : FSettings) Loaded.Plugin->SetParameter(s.Index, s.Value);
}

void TPluginSetup::ApplySeed(TLoadedPlugin& Loaded) const {
    if (FSeed) SendRandomSeed(Loaded, *FSeed);
}

}  // namespace kandrel::host
