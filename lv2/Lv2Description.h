// The texts of the bundle's description, made from the parameter table (and,
// for presets, from preset files read by the engine). Used by the generator
// program at build time; nothing here is written by hand into the bundle.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/KandrelParameters.h"

namespace kandrel::lv2face {

// A port symbol from a parameter name: lower case, runs of other characters
// become one underscore ("Band1 Velocity Scale" -> "band1_velocity_scale").
std::string PortSymbol(std::string_view Name);

// A preset as the bundle ships it.
struct TPresetDescription {
    std::string Label;         // the preset's name
    std::string FileName;      // its .ttl inside the bundle
    std::vector<float> Values; // the 36 values, in the table's order
    std::vector<uint8_t> Chunk;  // the program chunk, the same bytes the state holds
};
// The preset's URI (prefix plus a symbol made from its name).
std::string PresetUri(const TPresetDescription& Preset);

// The label a value of an enumerated parameter shows (the engine's display text).
using TValueLabel = std::function<std::string(int32_t Index, float Value)>;

std::string ManifestTtl(const std::vector<TPresetDescription>& Presets);
// The user interface's description (the editor as an X11 UI).
std::string UiTtl();
std::string PluginTtl(const std::vector<TKandrelParameter>& Table, const TValueLabel& Label);
std::string PresetTtl(const std::vector<TKandrelParameter>& Table, const TPresetDescription& Preset);

}  // namespace kandrel::lv2face
