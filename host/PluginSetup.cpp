#include "host/PluginSetup.h"

#include <cstdint>
#include <limits>
#include <utility>

#include "host/ByteFiles.h"
#include "host/ChunkTransfer.h"

namespace kandrel::host {

TParameterSetting ParseSetting(const std::string& Text) {
    const size_t equals = Text.find('=');
    if (equals == std::string::npos) throw TCliError(kExitUsage, "--set '" + Text + "': expected INDEX=VALUE");
    const std::string index = Text.substr(0, equals);
    const std::string value = Text.substr(equals + 1);
    const auto parsedIndex = ParseInteger(index, 0, std::numeric_limits<int32_t>::max());
    if (!parsedIndex)
        throw TCliError(kExitUsage, "--set '" + Text + "': parameter index '" + index + "' is not a number");
    const auto parsedValue = ParseNumber(value);
    if (!parsedValue || *parsedValue < 0.0 || *parsedValue > 1.0)
        throw TCliError(kExitUsage, "--set '" + Text + "': value '" + value + "' is not a number from 0 to 1");
    return {Text, static_cast<int32_t>(*parsedIndex), static_cast<float>(*parsedValue)};
}

bool TPluginSetup::TakeOption(TArgReader& Args) {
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
    for (const TParameterSetting& s : FSettings)
        if (s.Index >= numParams)
            throw TCliError(kExitUsage, "--set '" + s.Argument + "': no parameter " + std::to_string(s.Index) +
                                            " (the plug-in has " + std::to_string(numParams) + " parameters)");
    if (FSeed) RequireRandomSeed(Loaded);
    if (!FPresetPath.empty()) {
        RequireChunkSupport(Loaded);
        FPreset = ReadByteFile(FPresetPath, "preset");
    }
}

void TPluginSetup::ApplyState(TLoadedPlugin& Loaded) {
    if (!FPresetPath.empty()) SetChunk(Loaded, TChunkKind::Program, std::move(FPreset));
    for (const TParameterSetting& s : FSettings) Loaded.Plugin->SetParameter(s.Index, s.Value);
}

void TPluginSetup::ApplySeed(TLoadedPlugin& Loaded) const {
    if (FSeed) SendRandomSeed(Loaded, *FSeed);
}

}  // namespace kandrel::host
