/*
 * A small LV2 host for tests, built on lilv. TLv2World sets LV2_PATH, loads every bundle and finds
 * one plug-in by URI. It also owns the URID map and unmap features that every instance and state
 * call shares. TLv2Instance instantiates that plug-in at 48 kHz and connects each control port to
 * a float it owns, and each atom port to an input or output sequence buffer. A run fills the input
 * sequence, resets the output capacity, calls run() and decodes the output. State is saved to
 * Turtle and restored from it, with port values passed through the PortValue and SetPortValue
 * callbacks.
 */
#include "tests/lv2/Lv2TestHost.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <lv2/atom/util.h>
#include <lv2/midi/midi.h>
#include <lv2/state/state.h>

namespace kandrel::test {

namespace {
// This is the input sequence's whole buffer, header included. FInput holds it as kInputBytes / 8
// uint64_t words, so the atoms stay 8-byte aligned.
constexpr uint32_t kInputBytes = 256 * 1024;
}  // namespace

TLv2Event Lv2Midi(int64_t Frame, std::vector<uint8_t> Bytes) { return TLv2Event{Frame, std::move(Bytes)}; }

TLv2World::TLv2World(const std::string& LV2Path, const char* PluginUri) {
    // The variable is overwritten and must be set before lilv_world_load_all, which reads it to
    // find bundles.
    setenv("LV2_PATH", LV2Path.c_str(), 1);
    FWorld = lilv_world_new();
    lilv_world_load_all(FWorld);
    LilvNode* uri = lilv_new_uri(FWorld, PluginUri);
    // This stays null when no loaded bundle has the URI; TLv2Instance checks for that.
    FPlugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(FWorld), uri);
    lilv_node_free(uri);
    FMap.handle = this;
    // These are capture-less lambdas, so they convert to the C function pointers LV2 expects; the
    // handle carries the world back to the member functions.
    FMap.map = [](LV2_URID_Map_Handle Handle, const char* Uri) { return static_cast<TLv2World*>(Handle)->Map(Uri); };
    FUnmap.handle = this;
    FUnmap.unmap = [](LV2_URID_Unmap_Handle Handle, LV2_URID Urid) {
        return static_cast<TLv2World*>(Handle)->Unmap(Urid);
    };
    FMapFeature = {LV2_URID__map, &FMap};
    FUnmapFeature = {LV2_URID__unmap, &FUnmap};
    FFeatureList[0] = &FMapFeature;
    FFeatureList[1] = &FUnmapFeature;
    // The list ends with a null, which is how LV2 marks the end of a feature array.
    FFeatureList[2] = nullptr;
}

TLv2World::~TLv2World() { lilv_world_free(FWorld); }

LV2_URID TLv2World::Map(const char* Uri) {
    // URIDs start at 1 because 0 means "no URID" in LV2. The first new URI gets 1 and the next
    // gets 2, and a repeated URI returns its existing id without adding an entry.
    const auto [it, added] = FIds.try_emplace(Uri, static_cast<LV2_URID>(FUris.size() + 1));
    if (added) FUris.emplace_back(Uri);
    return it->second;
}

const char* TLv2World::Unmap(LV2_URID Urid) const {
    // Id 0, or any id above the number of mapped URIs, yields null.
    return Urid >= 1 && Urid <= FUris.size() ? FUris[Urid - 1].c_str() : nullptr;
}

TLv2Instance::TLv2Instance(TLv2World& World, uint32_t OutputBytes)
    : FWorld(World), FOutputBytes(OutputBytes), FInput(kInputBytes / 8), FOutput(OutputBytes / 8 + 2) {
    const LilvPlugin* plugin = World.Plugin();
    if (plugin == nullptr) return;
    FInstance = lilv_plugin_instantiate(plugin, 48000.0, World.Features());
    if (FInstance == nullptr) return;
    LilvNode* controlClass = World.NewUri(LV2_CORE__ControlPort);
    LilvNode* inputClass = World.NewUri(LV2_CORE__InputPort);
    LilvNode* atomClass = World.NewUri(LV2_ATOM__AtomPort);
    const uint32_t ports = lilv_plugin_get_num_ports(plugin);
    // A first pass sizes FControls for every control port before any port is connected. A later
    // resize could move the vector and leave earlier connected pointers dangling. Non-control
    // indices keep 0 and an empty symbol.
    for (uint32_t i = 0; i < ports; ++i) {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin, i);
        if (lilv_port_is_a(plugin, port, controlClass)) {
            LilvNode* def = nullptr;
            lilv_port_get_range(plugin, port, &def, nullptr, nullptr);
            if (i >= FControls.size()) FControls.resize(i + 1, 0.0f), FSymbols.resize(i + 1);
            FControls[i] = def != nullptr ? lilv_node_as_float(def) : 0.0f;
            FSymbols[i] = lilv_node_as_string(lilv_port_get_symbol(plugin, port));
            lilv_node_free(def);
        }
    }
    // The second pass connects ports. Atom ports that are inputs get FInput and all other atom
    // ports get FOutput.
    for (uint32_t i = 0; i < ports; ++i) {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin, i);
        if (lilv_port_is_a(plugin, port, controlClass))
            lilv_instance_connect_port(FInstance, i, &FControls[i]);
        else if (lilv_port_is_a(plugin, port, atomClass))
            lilv_instance_connect_port(FInstance, i,
                                       lilv_port_is_a(plugin, port, inputClass) ? FInput.data() : FOutput.data());
    }
    lilv_node_free(controlClass);
    lilv_node_free(inputClass);
    lilv_node_free(atomClass);
    // This writes an empty sequence, so the input port is valid before activation and before the
    // first run.
    PrepareInput({});
    lilv_instance_activate(FInstance);
}

TLv2Instance::~TLv2Instance() {
    if (FInstance != nullptr) {
        lilv_instance_deactivate(FInstance);
        lilv_instance_free(FInstance);
    }
}

void TLv2Instance::PrepareInput(const std::vector<TLv2Event>& Events) {
    auto* seq = reinterpret_cast<LV2_Atom_Sequence*>(FInput.data());
    seq->atom.type = FWorld.Map(LV2_ATOM__Sequence);
    // A size equal to just the body header means an empty sequence; each appended event grows it.
    seq->atom.size = sizeof(LV2_Atom_Sequence_Body);
    seq->body.unit = 0;
    seq->body.pad = 0;
    const LV2_URID midi = FWorld.Map(LV2_MIDI__MidiEvent);
    for (const TLv2Event& e : Events) {
        struct {
            LV2_Atom_Event Head;
            uint8_t Bytes[64];
        } record{};
        record.Head.time.frames = e.Frame;
        record.Head.body.type = midi;
        record.Head.body.size = static_cast<uint32_t>(e.Bytes.size());
        std::memcpy(record.Bytes, e.Bytes.data(), std::min<size_t>(e.Bytes.size(), sizeof record.Bytes));
        // The capacity excludes the 8-byte atom header at the start of FInput. A full buffer makes
        // the append fail, and that failure is turned into an exception.
        if (!lv2_atom_sequence_append_event(seq, kInputBytes - sizeof(LV2_Atom), &record.Head))
            throw std::runtime_error("test input too long");
    }
}

void TLv2Instance::RunPrepared(uint32_t Frames) {
    auto* out = reinterpret_cast<LV2_Atom_Sequence*>(FOutput.data());
    // Type 0 with the size set to the free space is how a host offers an output atom port. The
    // plug-in overwrites both, so they must be reset before every run.
    out->atom.type = 0;
    out->atom.size = FOutputBytes - sizeof(LV2_Atom);
    lilv_instance_run(FInstance, Frames);
}

uint32_t TLv2Instance::OutputBodySize() const {
    return reinterpret_cast<const LV2_Atom_Sequence*>(FOutput.data())->atom.size;
}

std::vector<TLv2Event> TLv2Instance::Output() const {
    std::vector<TLv2Event> events;
    const auto* seq = reinterpret_cast<const LV2_Atom_Sequence*>(FOutput.data());
    LV2_ATOM_SEQUENCE_FOREACH(seq, ev) {
        // The MIDI bytes follow the event header directly, and body.size gives their count.
        const auto* bytes = reinterpret_cast<const uint8_t*>(ev + 1);
        events.push_back(Lv2Midi(ev->time.frames, std::vector<uint8_t>(bytes, bytes + ev->body.size)));
    }
    return events;
}

std::vector<TLv2Event> TLv2Instance::Run(const std::vector<TLv2Event>& Events, uint32_t Frames) {
    PrepareInput(Events);
    RunPrepared(Frames);
    return Output();
}

float& TLv2Instance::ControlBySymbol(const char* Symbol) {
    const int32_t index = IndexOfSymbol(Symbol);
    if (index < 0) throw std::runtime_error(std::string("no control port ") + Symbol);
    // This returns a reference, so a caller can set the port value before the next run.
    return FControls[static_cast<size_t>(index)];
}

int32_t TLv2Instance::IndexOfSymbol(const char* Symbol) const {
    for (size_t i = 0; i < FSymbols.size(); ++i)
        if (FSymbols[i] == Symbol) return static_cast<int32_t>(i);
    return -1;
}

// lilv calls this while saving state, once per port symbol. It reports the control's float in
// place, and an unknown symbol returns null.
const void* TLv2Instance::PortValue(const char* Symbol, void* User, uint32_t* Size, uint32_t* Type) {
    auto* self = static_cast<TLv2Instance*>(User);
    const int32_t index = self->IndexOfSymbol(Symbol);
    if (index < 0) return nullptr;
    *Size = sizeof(float);
    *Type = self->FWorld.Map(LV2_ATOM__Float);
    return &self->FControls[static_cast<size_t>(index)];
}

// lilv calls this while restoring state. Float, Double and Int values of matching size are
// converted to the control's float. An unknown symbol is ignored, and any other type throws.
void TLv2Instance::SetPortValue(const char* Symbol, void* User, const void* Value, uint32_t Size, uint32_t Type) {
    auto* self = static_cast<TLv2Instance*>(User);
    const int32_t index = self->IndexOfSymbol(Symbol);
    if (index < 0) return;
    float value = 0.0f;
    if (Type == self->FWorld.Map(LV2_ATOM__Float) && Size == sizeof(float))
        std::memcpy(&value, Value, sizeof value);
    else if (Type == self->FWorld.Map(LV2_ATOM__Double) && Size == sizeof(double))
        value = static_cast<float>(*static_cast<const double*>(Value));
    else if (Type == self->FWorld.Map(LV2_ATOM__Int) && Size == sizeof(int32_t))
        value = static_cast<float>(*static_cast<const int32_t*>(Value));
    else
        throw std::runtime_error(std::string("port value of an unexpected type for ") + Symbol);
    self->FControls[static_cast<size_t>(index)] = value;
}

std::string TLv2Instance::SaveStateText() {
    // No directories are passed. The POD and PORTABLE flags ask the plug-in for a state that can
    // be stored as text.
    LilvState* state = lilv_state_new_from_instance(FWorld.Plugin(), FInstance, FWorld.UridMap(), nullptr, nullptr,
                                                    nullptr, nullptr, &PortValue, this,
                                                    LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, FWorld.Features());
    if (state == nullptr) throw std::runtime_error("no state");
    char* text = lilv_state_to_string(FWorld.World(), FWorld.UridMap(), FWorld.UridUnmap(), state,
                                      "urn:kandrel-test:state", nullptr);
    // A null text gives an empty string.
    std::string result = text != nullptr ? text : "";
    lilv_free(text);
    lilv_state_free(state);
    return result;
}

void TLv2Instance::Restore(const LilvState* State) {
    // Flags of 0 ask for a plain restore, with no POD or portable guarantees.
    lilv_state_restore(State, FInstance, &SetPortValue, this, 0, FWorld.Features());
}

void TLv2Instance::RestoreStateText(const std::string& Text) {
    LilvState* state = lilv_state_new_from_string(FWorld.World(), FWorld.UridMap(), Text.c_str());
    if (state == nullptr) throw std::runtime_error("unreadable state");
    Restore(state);
    lilv_state_free(state);
}

}  // namespace kandrel::test
