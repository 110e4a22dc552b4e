// Names the LV2 face of Kandrel is known by. Chosen once and never changed:
// hosts keep them in their sessions and preset lists.
#pragma once

#include <cstdint>
#include <string_view>

namespace kandrel::lv2face {

// The plug-in's URI: a name of our own that needs no web address behind it.
inline constexpr std::string_view kPluginUri = "urn:ostrik88:kandrel";
// The one state property: the program chunk, the same bytes the VST 2.4 chunk holds.
inline constexpr std::string_view kStateChunkUri = "urn:ostrik88:kandrel#chunk";
// Presets shipped in the bundle: this prefix plus a name made from the preset's.
inline constexpr std::string_view kPresetUriPrefix = "urn:ostrik88:kandrel:preset:";
// The bundle's user interface (the editor, an X11 UI in the plug-in's binary).
inline constexpr std::string_view kUiUri = "urn:ostrik88:kandrel#ui";
// Its description inside the bundle.
inline constexpr std::string_view kUiTtlName = "KandrelUi.ttl";
// The binary inside the bundle.
inline constexpr std::string_view kBinaryName = "Kandrel.so";

// Ports: the 36 parameters first, at their parameter index, then the MIDI
// input and output sequences.
constexpr uint32_t MidiInPort(uint32_t ParameterCount) { return ParameterCount; }
constexpr uint32_t MidiOutPort(uint32_t ParameterCount) { return ParameterCount + 1; }

}  // namespace kandrel::lv2face
