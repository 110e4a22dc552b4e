/*
 * The plug-in module for the VST 2.4 host: the constructor describes it and builds one parameter
 * property per parameter entry, bound to a change handler and a display handler. Change handlers
 * store the plain value in the value store and pass the rounded value to the band engine Bands.
 * Presets are nested lists: the filter type, then one list of seven fields per band. MIDI comes in
 * per block through ProcessEventsFrom or per event through VSTModuleProcessMidi, where note-ons
 * get their velocity from Bands and other messages are passed on. Bands exists only between
 * VSTModuleCreate and VSTModuleDestroy, so the change handlers and the MIDI path check it before
 * use.
 */
#include "plugin/Plugin.h"

#include <limits>

#include "common/JovCommon.h"
#include "plugin/PluginBlock.h"

namespace kandrel {

namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;

// A band's fields in the order of a preset's band list ("Band" + number + field).
constexpr const char* kBandFields[] = {" Active",       " Range From",     " Range To",    " Velocity Min",
                                       " Velocity Max", " Velocity Scale", " Scale Random"};

// Preset data is not clamped, so a stored value may exceed any band field's range.
int32_t RoundToField(float Value) noexcept {
    // The value is rounded into 64 bits first so it can be saturated rather than wrapped when
    // narrowed; for example a stored 5e9 becomes the int32 maximum.
    const int64_t r = RoundSingle(Value);
    if (r > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (r < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

}  // namespace

TVSTPlugin::TVSTPlugin() {
    UniqueID = vst2::FourCharCode('q', 'z', '0', '6');
    EffectName = "Kandrel";
    ProductName = "Kandrel";
    VendorName = "Ostrik88";
    VersionMajor = 1;
    VersionMinor = 0;
    VersionRelease = 0;
    // With program chunks the host asks for the plug-in's state as one opaque block instead of
    // value by value.
    Flags = vst2::effFlagsCanReplacing | vst2::effFlagsProgramChunks | vst2::effFlagsIsSynth;
#if KANDREL_HAS_EDITOR
    Flags |= vst2::effFlagsHasEditor;
#endif
    PlugCategory = vst2::kPlugCategSynth;
    CanDos = {"sendVstEvents", "sendVstMidiEvent", "receiveVstMidiEvent", "2in2out"};
    NumInputs = 0;
    NumOutputs = 2;

    // Properties are pushed in the order of KandrelParameters, so each property's position matches
    // its entry there.
    for (const TKandrelParameter& p : KandrelParameters()) {
        vst2::TParameterProperty property;
        property.DisplayName = p.DisplayName;
        property.ShortLabel = p.ShortLabel;
        property.Min = p.Min;
        property.Max = p.Max;
        property.MinInteger = p.MinInteger;
        property.MaxInteger = p.MaxInteger;
        BindHandlers(property, p.Kind);
        ParameterProperties.push_back(std::move(property));
    }
}

TVSTPlugin::~TVSTPlugin() = default;

// The row of kHandlers is chosen by Kind's numeric value, so the rows must follow TParameterKind's
// order. The lambdas capture this, so a property must not be called after the plug-in is gone.
void TVSTPlugin::BindHandlers(vst2::TParameterProperty& Property, TParameterKind Kind) {
    using Change = void (TVSTPlugin::*)(int32_t, float&) noexcept;
    using Display = void (TVSTPlugin::*)(int32_t, std::string&);
    struct Pair {
        Change OnChange;
        Display OnDisplay;
    };
    // Eight rows: the filter type, then seven band fields. One row serves that field in every
    // band, because StoreValue finds the band from the parameter's BandIndex.
    static constexpr Pair kHandlers[] = {
        {&TVSTPlugin::FilterType_ParameterChange, &TVSTPlugin::FilterType_CustomParameterDisplay},
        {&TVSTPlugin::Band1_Active_ParameterChange, &TVSTPlugin::Band1_Active_CustomParameterDisplay},
        {&TVSTPlugin::Band1_RangeFrom_ParameterChange, &TVSTPlugin::Band1_RangeFrom_CustomParameterDisplay},
        {&TVSTPlugin::Band1_RangeTo_ParameterChange, &TVSTPlugin::Band1_RangeTo_CustomParameterDisplay},
        {&TVSTPlugin::Band1_VelocityMin_ParameterChange, &TVSTPlugin::Band1_VelocityMin_CustomParameterDisplay},
        {&TVSTPlugin::Band1_VelocityMax_ParameterChange, &TVSTPlugin::Band1_VelocityMax_CustomParameterDisplay},
        {&TVSTPlugin::Band1_VelocityScale_ParameterChange, &TVSTPlugin::Band1_VelocityScale_CustomParameterDisplay},
        {&TVSTPlugin::Band1_Random_ParameterChange, &TVSTPlugin::Band1_Random_CustomParameterDisplay},
    };
    // The pair is copied into each closure, so a change calls its member pointer directly without
    // looking in the table again.
    const Pair handlers = kHandlers[static_cast<size_t>(Kind)];
    Property.OnParameterChange = [this, handlers](int32_t Index, float& Value) { (this->*handlers.OnChange)(Index, Value); };
    Property.OnCustomParameterDisplay = [this, handlers](int32_t Index, std::string& PreDefined) {
        (this->*handlers.OnDisplay)(Index, PreDefined);
    };
}

// Band parameters are registered with their BandIndex, which StoreValue later reads to route a
// change to the right band.
void TVSTPlugin::RegisterParameterValues() {
    for (const TKandrelParameter& p : KandrelParameters()) {
        if (p.Kind == TParameterKind::FilterType)
            ParameterValues->AddValue(p.DisplayName, p.DefaultValue);
        else
            ParameterValues->AddBandValue(p.DisplayName, p.DefaultValue, p.BandIndex);
    }
}

// Layout: [[filter type], [[band 1's seven values], …, [band 5's]]]. The filter type is written
// rounded, band fields as stored floats, each found by a name such as "Band3 Range To".
void TVSTPlugin::WritePresetBody(TPresetStreamWriter& Writer) {
    Writer.WriteListBegin();
    Writer.WriteInteger(ParameterValues->GetItem("Filter Type").RoundedValue());
    Writer.WriteListEnd();
    Writer.WriteListBegin();
    std::string name;  // one buffer for all 35 names
    for (int32_t band = 1; band <= Bands->Count(); ++band) {
        const std::string prefix = "Band" + IntToText(band, false);
        Writer.WriteListBegin();
        for (const char* field : kBandFields) {
            name.assign(prefix).append(field);
            Writer.WriteFloat(ParameterValues->GetItem(name).Value());
        }
        Writer.WriteListEnd();
    }
    Writer.WriteListEnd();
}

// Every value goes through SetParameterByName, so its handler runs and the host
// hears of it; a band list beyond the fifth names no parameter and fails.
void TVSTPlugin::ReadPresetBody(TPresetStreamReader& Reader) {
    Reader.ReadListBegin();
    SetParameterByName("Filter Type", Reader.ReadFloat());
    Reader.ReadListEnd();
    Reader.ReadListBegin();
    int32_t band = 0;
    std::string name;  // one buffer for all names
    // Band lists are read until the outer list ends, so a preset with fewer than five bands leaves
    // the later bands as they were.
    while (!Reader.EndOfList()) {
        Reader.ReadListBegin();
        ++band;
        const std::string prefix = "Band" + IntToText(band, false);
        for (const char* field : kBandFields) {
            // Fields are read in kBandFields order, which must match the order WritePresetBody
            // writes them in.
            const float value = Reader.ReadFloat();
            name.assign(prefix).append(field);
            SetParameterByName(name, value);
        }
        Reader.ReadListEnd();
    }
    Reader.ReadListEnd();
}

// Bands is made before the base's creation runs, so any change handler called from there finds it.
void TVSTPlugin::VSTModuleCreate() {
    PluginVersion = "1.00";
    Bands = std::make_unique<TVelo>();
    TVSTPluginBase::VSTModuleCreate();
}

void TVSTPlugin::VSTModuleDestroy() {
    // Bands is released before the base is torn down; later change handlers see it null and only
    // store the plain value.
    Bands.reset();
    TVSTPluginBase::VSTModuleDestroy();
}

// --- change handlers ---

int32_t TVSTPlugin::StoreValue(int32_t Index, float Value) noexcept {
    // With no value store or an unknown index nothing is stored. A stored value whose BandIndex
    // lies outside 0..4 returns -1, so the caller touches no band.
    TVSTParameterValue* item = ParameterValues ? ParameterValues->ItemAt(Index) : nullptr;
    if (item == nullptr) return -1;
    item->SetValue(Value);
    const int32_t band = item->BandIndex;
    return Bands && band >= 0 && band < Bands->Count() ? band : -1;
}

void TVSTPlugin::StoreBandValue(int32_t Index, float Value, TVelo::TBandField Field) noexcept {
    // Example: a preset value of 1e10 is stored as is, but the band gets the int32 maximum;
    // PrepareShape then leaves that band without a table.
    if (const int32_t band = StoreValue(Index, Value); band >= 0) Bands->SetBandValue(band, Field, RoundToField(Value));
}

void TVSTPlugin::FilterType_ParameterChange(int32_t Index, float& Value) noexcept {
    StoreValue(Index, Value);
    // Any rounded value other than 0 selects mode 1; for example 2.0 gives mode 1.
    if (Bands) Bands->SetFilterMode(RoundSingle(Value) == 0 ? 0 : 1);
}

void TVSTPlugin::Band1_Active_ParameterChange(int32_t Index, float& Value) noexcept {
    // Any nonzero rounded value turns the band on.
    if (const int32_t band = StoreValue(Index, Value); band >= 0) Bands->SetActive(band, RoundSingle(Value) != 0);
}

void TVSTPlugin::Band1_RangeFrom_ParameterChange(int32_t Index, float& Value) noexcept {
    StoreBandValue(Index, Value, &TVeloBand::RangeFrom);
}
void TVSTPlugin::Band1_RangeTo_ParameterChange(int32_t Index, float& Value) noexcept {
    StoreBandValue(Index, Value, &TVeloBand::RangeTo);
}
void TVSTPlugin::Band1_VelocityMin_ParameterChange(int32_t Index, float& Value) noexcept {
    StoreBandValue(Index, Value, &TVeloBand::VelocityMin);
}
void TVSTPlugin::Band1_VelocityMax_ParameterChange(int32_t Index, float& Value) noexcept {
    StoreBandValue(Index, Value, &TVeloBand::VelocityMax);
}
void TVSTPlugin::Band1_VelocityScale_ParameterChange(int32_t Index, float& Value) noexcept {
    StoreBandValue(Index, Value, &TVeloBand::VelocityScale);
}
void TVSTPlugin::Band1_Random_ParameterChange(int32_t Index, float& Value) noexcept {
    StoreBandValue(Index, Value, &TVeloBand::ScaleRandom);
}

// --- display handlers ---

int32_t TVSTPlugin::RoundedStoredValue(int32_t Index) const noexcept { return RoundToField(ParameterValue(Index)); }

void TVSTPlugin::FilterType_CustomParameterDisplay(int32_t Index, std::string& PreDefined) {
    PreDefined = RoundedStoredValue(Index) == 0 ? "Note Number" : "Incoming Velocity";
}
void TVSTPlugin::Band1_Active_CustomParameterDisplay(int32_t Index, std::string& PreDefined) {
    PreDefined = RoundedStoredValue(Index) == 0 ? "Off" : "On";
}
void TVSTPlugin::Band1_RangeFrom_CustomParameterDisplay(int32_t Index, std::string& PreDefined) {
    PreDefined = IntToAnsiText(RoundedStoredValue(Index), false);
}
void TVSTPlugin::Band1_RangeTo_CustomParameterDisplay(int32_t Index, std::string& PreDefined) {
    PreDefined = IntToAnsiText(RoundedStoredValue(Index), false);
}
void TVSTPlugin::Band1_VelocityMin_CustomParameterDisplay(int32_t Index, std::string& PreDefined) {
    PreDefined = IntToAnsiText(RoundedStoredValue(Index), false);
}
void TVSTPlugin::Band1_VelocityMax_CustomParameterDisplay(int32_t Index, std::string& PreDefined) {
    PreDefined = IntToAnsiText(RoundedStoredValue(Index), false);
}
void TVSTPlugin::Band1_VelocityScale_CustomParameterDisplay(int32_t Index, std::string& PreDefined) {
    // The scale is the only field whose text gets a percent sign.
    PreDefined = IntToAnsiText(RoundedStoredValue(Index), true) + "%";
}
void TVSTPlugin::Band1_Random_CustomParameterDisplay(int32_t Index, std::string& PreDefined) {
    PreDefined = IntToAnsiText(RoundedStoredValue(Index), false);
}

// --- MIDI ---

// Flattened: the whole per-event path becomes one loop body. Played notes take
// the short way, with the bands prepared once for the block and the output
// count held in the loop; anything else goes through the full handler, after
// which the bands are checked again (a mapped controller may have moved one).
// While a note is awaited for learning, every event takes the full handler.
[[gnu::flatten]] void TVSTPlugin::VSTModuleProcessEvents(const vst2::VstEvents& Events) noexcept {
    // A run over the module's output queue. Note-ons handled in the block are added through it,
    // and it is closed around each full-handler call.
    vst2::TMidiOutputQueue::TRun out(MidiOutput());
    // Events.numEvents is MaxCount. Each event sends at most one message, so when the run has room
    // for that many the block skips per-add room checks.
    ProcessEventsFrom(
        [&Events](auto&& Handle) {
            vst2::ForEachMidiEvent(Events, [&Handle](const vst2::VstMidiEvent& Event) { Handle(TVstMidiView{Event}); });
        },
        Events.numEvents, out);
    // Closing the run leaves what it added in the module's output queue.
    out.Close();
}

void TVSTPlugin::VSTModuleProcessMidi(const vst2::VstMidiEvent& MidiEvent) noexcept {
    const auto status = static_cast<uint8_t>(MidiEvent.midiData[0]);
    const int32_t kind = status & 0xF0;
    const int32_t channel = status & 0x0F;
    // The data bytes are masked to 7 bits, so the band lookup always gets 0..127 even from a
    // malformed byte.
    const int32_t d1 = MidiEvent.midiData[1] & 0x7F;
    const int32_t d2 = MidiEvent.midiData[2] & 0x7F;
    const int32_t delta = MidiEvent.deltaFrames;

    // Played notes first: they are nearly all of the traffic.
    if (kind == 0x90 && d2 > 0 && MidiLearnMode() != 3) {
        // Without Bands the velocity passes unchanged. Random() is passed by reference, so its
        // state advances with each draw.
        SendNoteOn(channel, d1, Bands ? Bands->MatchVelocity(d1, d2, Random()) : d2, delta);
        return;
    }
    // Every event that is not a played note reaches the base handler (learning, mapping) before it
    // is forwarded below.
    TVSTPluginBase::VSTModuleProcessMidi(MidiEvent);  // controllers: learning and mapping

    switch (kind) {
        case 0x90:
            if (d2 > 0) {
                // Learn mode 3: the note belongs to the editor's range box, not to the host.
                if (vst2::IModuleEditor* editor = EditorForm()) editor->NoteLearned(d1);
                // Learning ends after one note, so the next note-on takes the fast path again.
                SetMidiLearnMode(0);
                return;
            }
            [[fallthrough]];  // a note-on with velocity 0 is a note-off
        case 0x80:
            SendNoteOff(channel, d1, d2, delta);
            return;
        case 0xB0:
            SendControlChange(channel, d1, d2, delta);
            return;
        case 0xA0:
            SendPolyAftertouch(channel, d1, d2, delta);
            return;
        case 0xD0:
            // Channel pressure has a single data byte, so d2 is unused.
            SendChannelAftertouch(channel, d1, delta);
            return;
        case 0xE0:
            // Pitch bend: d1 is the low 7 bits, d2 the high 7 bits.
            SendPitchBend(channel, d1, d2, delta);
            return;
        default:
            return;  // program changes and system messages are dropped
    }
}

}  // namespace kandrel
