/*
 * Builds the bundle's Turtle documents as strings: the manifest, the plug-in's ports (one control
 * port per table row, then the two MIDI atom ports), the UI and one document per preset. Each
 * document begins with the same prefix block, and literals go through Number, Quoted, Uri and
 * Base64. PluginTtl and PresetTtl both derive port symbols from DisplayName through PortSymbol, so
 * the two agree, and PresetUri builds preset URIs from the same function.
 */
#include "lv2/Lv2Description.h"

#include <array>
#include <charconv>
#include <sstream>

#include <lv2/instance-access/instance-access.h>

#include "lv2/Lv2Identity.h"

namespace kandrel::lv2face {

namespace {

// Every document repeats these declarations, so the short forms used later resolve in each file on
// its own.
constexpr std::string_view kPrefixes =
    "@prefix atom:  <http://lv2plug.in/ns/ext/atom#> .\n"
    "@prefix doap:  <http://usefulinc.com/ns/doap#> .\n"
    "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix midi:  <http://lv2plug.in/ns/ext/midi#> .\n"
    "@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .\n"
    "@prefix rdf:   <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
    "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
    "@prefix ui:    <http://lv2plug.in/ns/extensions/ui#> .\n"
    "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
    "@prefix urid:  <http://lv2plug.in/ns/ext/urid#> .\n"
    "@prefix xsd:   <http://www.w3.org/2001/XMLSchema#> .\n\n";

// A decimal literal ("127.0", "-0.5"): read back as a float by every RDF reader.
std::string Number(float Value) {
    // Without a format argument, to_chars writes the shortest text that reads back to the same
    // float.
    std::array<char, 32> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), Value).ptr;
    std::string result(text.data(), end);
    // 127.0f comes out as "127" and becomes "127.0"; "-0.5" and exponent forms such as "1e+20" are
    // left as they are.
    if (result.find_first_of(".e") == std::string::npos) result += ".0";
    return result;
}

// A Turtle string: quotes and backslashes escaped.
std::string Quoted(std::string_view Text) {
    std::string result = "\"";
    for (const char c : Text) {
        // A name such as a"b becomes "a\"b".
        if (c == '"' || c == '\\') result += '\\';
        result += c;
    }
    return result + "\"";
}

// Standard base64: every 3 bytes become 4 digits, and a short final group is padded with '='.
std::string Base64(const std::vector<uint8_t>& Bytes) {
    constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < Bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, Bytes.size() - i);
        uint32_t group = 0;
        // Packs up to three bytes into 24 bits, with missing bytes taken as zero.
        for (size_t k = 0; k < 3; ++k) group = (group << 8) | (k < n ? Bytes[i + k] : 0u);
        // n real bytes give n + 1 real digits. One byte 0x4D makes group 0x4D0000, which gives
        // "TQ" and then "==".
        for (size_t k = 0; k < 4; ++k) text += k <= n ? kDigits[(group >> (18 - 6 * k)) & 0x3F] : '=';
    }
    return text;
}

// Used both for URIs and for file names relative to the bundle.
std::string Uri(std::string_view Text) { return "<" + std::string(Text) + ">"; }

// Index is both the port's lv2:index and the parameter index passed to Label, because ports follow
// the table's order.
void WriteControlPort(std::ostringstream& Out, uint32_t Index, const TKandrelParameter& P, const TValueLabel& Label) {
    Out << "    [\n        a lv2:InputPort , lv2:ControlPort ;\n"
        << "        lv2:index " << Index << " ;\n"
        << "        lv2:symbol " << Quoted(PortSymbol(P.DisplayName)) << " ;\n"
        << "        lv2:name " << Quoted(P.DisplayName) << " ;\n"
        << "        lv2:default " << Number(P.DefaultValue) << " ;\n"
        << "        lv2:minimum " << Number(P.Min) << " ;\n"
        << "        lv2:maximum " << Number(P.Max);
    // Kind chooses the port properties. A FilterType with MinInteger 0 and MaxInteger 3 gets four
    // scale points, each labelled with the engine's display text for that value.
    switch (P.Kind) {
        case TParameterKind::Active:
            Out << " ;\n        lv2:portProperty lv2:toggled";
            break;
        case TParameterKind::FilterType:
            Out << " ;\n        lv2:portProperty lv2:integer , lv2:enumeration";
            for (int32_t v = P.MinInteger; v <= P.MaxInteger; ++v)
                Out << " ;\n        lv2:scalePoint [ rdfs:label " << Quoted(Label(static_cast<int32_t>(Index),
                                                                                    static_cast<float>(v)))
                    << " ; rdf:value " << Number(static_cast<float>(v)) << " ]";
            break;
        case TParameterKind::VelocityScale:
        case TParameterKind::ScaleRandom:
            // These two kinds are shown as integer percentages.
            Out << " ;\n        lv2:portProperty lv2:integer ;\n        units:unit units:pc";
            break;
        // Every other kind is marked as an integer port.
        default:
            Out << " ;\n        lv2:portProperty lv2:integer";
            break;
    }
    Out << "\n    ]";
}

// Both MIDI ports carry event sequences; only the direction, symbol and name differ.
void WriteAtomPort(std::ostringstream& Out, uint32_t Index, bool Input) {
    Out << "    [\n        a " << (Input ? "lv2:InputPort" : "lv2:OutputPort") << " , atom:AtomPort ;\n"
        << "        atom:bufferType atom:Sequence ;\n"
        << "        atom:supports midi:MidiEvent ;\n"
        << "        lv2:designation lv2:control ;\n"
        << "        lv2:index " << Index << " ;\n"
        << "        lv2:symbol " << Quoted(Input ? "midi_in" : "midi_out") << " ;\n"
        << "        lv2:name " << Quoted(Input ? "MIDI In" : "MIDI Out") << "\n    ]";
}

}  // namespace

// Leading and trailing non-alphanumerics leave no underscore: " -Gain!" gives "gain", "2nd Band"
// gives "_2nd_band" and an empty name gives "_".
std::string PortSymbol(std::string_view Name) {
    std::string symbol;
    bool gap = false;
    for (const char c : Name) {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum) {
            // A gap is only recorded after something has been written, and it becomes an
            // underscore only when another letter or digit follows.
            gap = !symbol.empty();
            continue;
        }
        if (gap) symbol += '_';
        gap = false;
        symbol += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    // The symbol never starts with a digit and is never empty.
    if (symbol.empty() || (symbol[0] >= '0' && symbol[0] <= '9')) symbol.insert(0, "_");
    return symbol;
}

// "Fast Attack" becomes "fast_attack", then "fast-attack" after the prefix. Labels that differ
// only in case or punctuation give the same URI.
std::string PresetUri(const TPresetDescription& Preset) {
    std::string symbol = PortSymbol(Preset.Label);
    for (char& c : symbol)
        if (c == '_') c = '-';
    return std::string(kPresetUriPrefix) + symbol;
}

// Lists the plug-in, its UI and each preset, each pointing at the file that describes it.
std::string ManifestTtl(const std::vector<TPresetDescription>& Presets) {
    std::ostringstream out;
    out << kPrefixes;
    out << Uri(kPluginUri) << "\n    a lv2:Plugin , lv2:MIDIPlugin ;\n"
        << "    lv2:binary " << Uri(kBinaryName) << " ;\n"
        << "    ui:ui " << Uri(kUiUri) << " ;\n"
        << "    rdfs:seeAlso <Kandrel.ttl> .\n\n";
    out << Uri(kUiUri) << "\n    a ui:X11UI ;\n"
        << "    lv2:binary " << Uri(kBinaryName) << " ;\n"
        << "    rdfs:seeAlso " << Uri(kUiTtlName) << " .\n";
    for (const TPresetDescription& p : Presets)
        out << "\n" << Uri(PresetUri(p)) << "\n    a pset:Preset ;\n"
            << "    lv2:appliesTo " << Uri(kPluginUri) << " ;\n"
            << "    rdfs:seeAlso " << Uri(p.FileName) << " .\n";
    return out.str();
}

std::string PluginTtl(const std::vector<TKandrelParameter>& Table, const TValueLabel& Label) {
    const auto count = static_cast<uint32_t>(Table.size());
    std::ostringstream out;
    out << kPrefixes;
    out << Uri(kPluginUri) << "\n    a lv2:Plugin , lv2:MIDIPlugin ;\n"
        << "    doap:name \"Kandrel\" ;\n"
        << "    lv2:requiredFeature urid:map ;\n"
        << "    lv2:optionalFeature lv2:hardRTCapable ;\n"
        << "    lv2:extensionData state:interface ;\n"
        << "    lv2:port\n";
    // Each control port ends with a comma, because the two MIDI ports always follow; the output
    // port closes the list with " .".
    for (uint32_t i = 0; i < count; ++i) {
        WriteControlPort(out, i, Table[i], Label);
        out << " ,\n";
    }
    WriteAtomPort(out, MidiInPort(count), true);
    out << " ,\n";
    WriteAtomPort(out, MidiOutPort(count), false);
    out << " .\n\n";
    // The state's one property, defined so that sessions and presets name a known property.
    out << Uri(kStateChunkUri) << "\n    a rdf:Property ;\n"
        << "    rdfs:label \"Kandrel program chunk\" ;\n"
        << "    rdfs:range atom:Chunk .\n";
    return out.str();
}

std::string UiTtl() {
    std::ostringstream out;
    out << kPrefixes;
    // The editor embeds itself in the host's window, is driven by the host's
    // idle calls and works on the instance itself; its size is fixed.
    out << Uri(kUiUri) << "\n    a ui:X11UI ;\n"
        << "    lv2:binary " << Uri(kBinaryName) << " ;\n"
        << "    lv2:requiredFeature ui:idleInterface , ui:parent , <" << LV2_INSTANCE_ACCESS_URI << "> ;\n"
        << "    lv2:optionalFeature ui:resize , ui:noUserResize , ui:fixedSize ;\n"
        << "    lv2:extensionData ui:idleInterface .\n";
    return out.str();
}

// Values are matched to table rows by position, and the loop stops at the shorter of the two.
std::string PresetTtl(const std::vector<TKandrelParameter>& Table, const TPresetDescription& Preset) {
    std::ostringstream out;
    out << kPrefixes;
    out << Uri(PresetUri(Preset)) << "\n    a pset:Preset ;\n"
        << "    lv2:appliesTo " << Uri(kPluginUri) << " ;\n"
        << "    rdfs:label " << Quoted(Preset.Label) << " ;\n"
        << "    lv2:port\n";
    for (size_t i = 0; i < Table.size() && i < Preset.Values.size(); ++i)
        out << "        [ lv2:symbol " << Quoted(PortSymbol(Table[i].DisplayName)) << " ; pset:value "
            << Number(Preset.Values[i]) << " ]" << (i + 1 < Table.size() ? " ,\n" : " ;\n");
    // The program chunk is embedded as a base64 literal under the one state property.
    out << "    state:state [\n        " << Uri(kStateChunkUri) << " " << Quoted(Base64(Preset.Chunk))
        << "^^xsd:base64Binary\n    ] .\n";
    return out.str();
}

}  // namespace kandrel::lv2face
