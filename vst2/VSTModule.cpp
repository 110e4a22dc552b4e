/*
 * Implements the module that stands behind a VST 2.4 plug-in record. The constructor points the
 * record's entries at thunks, which find the module again through the record's magic and object
 * fields. The dispatcher thunk routes a request in one of three ways: event lists go straight to
 * the processing path, editor requests go unlocked, and everything else goes through UiLock into
 * Dispatch. Parameter values stay plain inside the module and are normalised or denormalised only
 * where the host sees them. Automation notices may be queued and later sent at editor idle or
 * close, and a host's seed request waits in an atomic until the next event call takes it. On
 * close, RetireRecord swaps in inert entries so the record can outlive the module.
 */
#include "vst2/VSTModule.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "common/JovCommon.h"
#include "common/LittleEndian.h"
#include "vst2/EditorFactory.h"
#include "vst2/HostNotices.h"
#include "vst2/RandomSeedRequest.h"

namespace vst2 {

namespace {

// Host buffers for parameter and program texts are nominally 8 bytes and in
// practice 24 to 256; writing more than a host expects corrupts its memory.
// 24 keeps the 20-character parameter names whole.
constexpr size_t kParamTextBytes = 24;
constexpr size_t kProgramNameBytes = 24;
// Effect names get 32 bytes and vendor and product strings 64, both counting the terminating zero
// that CopyToHost writes.
constexpr size_t kEffectNameBytes = 32;
constexpr size_t kVendorTextBytes = 64;
// Longest text we read from a host pointer (names to set, canDo queries).
constexpr size_t kMaxHostTextIn = 256;

// Answered to effGetVstVersion.
constexpr int32_t kVstVersion = 2400;

// Writes at most Capacity-1 bytes plus a terminator; a 30-character name sent to a 24-byte buffer
// arrives as 23 characters with '\0' at offset 23. A null pointer or zero capacity writes nothing.
void CopyToHost(void* Ptr, std::string_view Text, size_t Capacity) noexcept {
    if (Ptr == nullptr || Capacity == 0) return;
    const size_t n = std::min(Text.size(), Capacity - 1);
    std::memcpy(Ptr, Text.data(), n);
    static_cast<char*>(Ptr)[n] = '\0';
}

// Reads up to the first NUL but never past 256 bytes, so an unterminated host string is cut there.
// A null pointer gives an empty view, and the view points into the host's memory.
std::string_view TextFromHost(const void* Ptr) noexcept {
    if (Ptr == nullptr) return {};
    const auto* text = static_cast<const char*>(Ptr);
    return std::string_view(text, strnlen(text, kMaxHostTextIn));
}

// The names of the VST 2.4 capability list; names in the module's CanDos answer 1.
constexpr std::array<std::string_view, 28> kStandardCanDos = {
    "sendVstEvents", "sendVstMidiEvent", "receiveVstEvents", "receiveVstMidiEvent",
    "receiveVstTimeInfo", "sendVstTimeInfo", "offline", "plugAsChannelInsert", "plugAsSend",
    "mixDryWet", "noRealTime", "multipass", "metapass", "1in1out", "1in2out", "2in1out", "2in2out",
    "2in4out", "4in2out", "4in4out", "4in8out", "8in4out", "8in8out", "midiProgramNames",
    "conformsToWindowRules", "LiveWithoutToolbar", "bypass", "ChainPluginAPI"};

TVSTModule* ModuleOf(AEffect* e) noexcept { return TVSTModule::FromEffect(e); }

// The editor's requests wait for the editor's thread (where there is one),
// which takes the module's lock itself: holding it here would deadlock.
bool HandsOverToEditorThread(int32_t Opcode) noexcept {
    return Opcode == effEditOpen || Opcode == effEditClose || Opcode == effEditIdle || Opcode == effEditGetRect ||
           Opcode == effEditKeyDown || Opcode == effEditKeyUp;
}

// Order matters here. effProcessEvents bypasses both the lock and the try, because the processing
// thread must not lock. effClose is handled before any guard exists, since CloseModule may destroy
// the module along with the mutex that a guard would later release.
intptr_t DispatcherThunk(AEffect* e, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    TVSTModule* m = ModuleOf(e);
    if (m == nullptr) return 0;
    // The one request of the processing thread, taken before the general switch.
    if (opcode == effProcessEvents) {
        m->HostProcessEvents(static_cast<const VstEvents*>(ptr));
        return 0;
    }
    try {
        if (opcode == effClose) {
            CloseModule(m);
            return 1;
        }
        if (HandsOverToEditorThread(opcode)) return m->Dispatch(opcode, index, value, ptr, opt);
        std::lock_guard<std::recursive_mutex> guard(m->UiLock());
        return m->Dispatch(opcode, index, value, ptr, opt);
    } catch (...) {
        return 0;
    }
}
// The accumulating entry passes true, so HostProcess leaves the host's buffers untouched.
void ProcessThunk(AEffect* e, float** in, float** out, int32_t n) {
    if (TVSTModule* m = ModuleOf(e)) m->HostProcess(in, out, n, true);
}
void ProcessReplacingThunk(AEffect* e, float** in, float** out, int32_t n) {
    if (TVSTModule* m = ModuleOf(e)) m->HostProcess(in, out, n, false);
}
// Double-precision blocks always go the replacing way, and HostProcess answers them with silence.
void ProcessDoubleThunk(AEffect* e, double** in, double** out, int32_t n) {
    if (TVSTModule* m = ModuleOf(e)) m->HostProcess(in, out, n, false);
}
// The host sends a normalised value; HostSetParameter turns it into a plain one.
void SetParameterThunk(AEffect* e, int32_t index, float value) {
    if (TVSTModule* m = ModuleOf(e)) m->HostSetParameter(index, value);
}
float GetParameterThunk(AEffect* e, int32_t index) {
    TVSTModule* m = ModuleOf(e);
    return m != nullptr ? m->HostGetParameter(index) : 0.0f;
}

// What a closed record answers, should a host call it anyway.
intptr_t InertDispatcher(AEffect*, int32_t, int32_t, intptr_t, void*, float) { return 0; }
void InertProcess(AEffect*, float**, float**, int32_t) {}
void InertProcessDouble(AEffect*, double**, double**, int32_t) {}
void InertSetParameter(AEffect*, int32_t, float) {}
float InertGetParameter(AEffect*, int32_t) { return 0.0f; }

// 48 bytes hold the message with any int32: 22 characters of text, up to 11 for -2147483648, and
// the terminator make 34.
std::runtime_error IndexOutOfBounds(int32_t Index) {
    char text[48];
    std::snprintf(text, sizeof text, "Index out of bounds (%d)", static_cast<int>(Index));
    return std::runtime_error(text);
}

}  // namespace

TVSTModule::TVSTModule() : FEffect(std::make_unique<AEffect>()) {
    AEffect& e = *FEffect;
    // Zeroes every field. Counts, flags and identity stay zero until Create publishes them.
    e = AEffect{};
    e.magic = kEffectMagic;
    e.dispatcher = DispatcherThunk;
    e.process = ProcessThunk;
    e.setParameter = SetParameterThunk;
    e.getParameter = GetParameterThunk;
    e.processReplacing = ProcessReplacingThunk;
    e.processDoubleReplacing = ProcessDoubleThunk;
    // Together with magic, this lets FromEffect recover the module from the host's record pointer.
    e.object = this;
}

TVSTModule::~TVSTModule() = default;

TVSTModule* TVSTModule::FromEffect(AEffect* Effect) noexcept {
    // A null record or a foreign magic yields null, so the thunks do nothing. A retired record
    // also yields null, because its object is cleared.
    if (Effect == nullptr || Effect->magic != kEffectMagic) return nullptr;
    return static_cast<TVSTModule*>(Effect->object);
}

void TVSTModule::Create() {
    // The settings are complete now; publish them in the record.
    AEffect& e = *FEffect;
    e.numPrograms = 1;
    e.numParams = numParams();
    e.numInputs = NumInputs;
    e.numOutputs = NumOutputs;
    // Without the editor layer there is no window to offer.
    e.flags = EditorFactory() != nullptr ? Flags : (Flags & ~effFlagsHasEditor);
    e.initialDelay = InitialDelay;
    e.ioRatio = IORatio;
    e.uniqueID = UniqueID;
    // For example, version 1.2.3 is published as 1000 + 200 + 3 = 1203.
    e.version = VendorVersion();
    try {
        // If the create event throws, the error goes to a message box and the record published
        // above stays in place.
        VSTModuleCreate();
    } catch (const std::exception& error) {
        kandrel::ShowMessageBox(nullptr, error.what(), EffectName, kandrel::TMsgDlgType::Error, kandrel::mbOK);
    }
}

void TVSTModule::SetAudioMaster(HostCallback Callback) {
    // The callback must be stored first, because CallHost answers 0 while none is known.
    FAudioMaster = Callback;
    if (CallHost(audioMasterVersion) == 0) throw std::runtime_error("AudioMaster Error");
}

intptr_t TVSTModule::CallHost(int32_t Opcode, int32_t Index, intptr_t Value, void* Ptr, float Opt) noexcept {
    if (FAudioMaster == nullptr) return 0;
    // Notices are coalesced per index: a second notice for parameter 3 overwrites the queued value
    // and keeps its place in the queue. If the queue cannot grow, the notice is dropped and still
    // answers 0.
    if (Opcode == audioMasterAutomate && HostNoticesDeferred()) {
        try {
            std::lock_guard<std::mutex> guard(FNoticeLock);
            auto same = std::find_if(FNotices.begin(), FNotices.end(),
                                     [Index](const auto& Notice) { return Notice.first == Index; });
            if (same != FNotices.end())
                same->second = Opt;
            else
                FNotices.emplace_back(Index, Opt);
        } catch (...) {
        }
        return 0;
    }
    return FAudioMaster(FEffect.get(), Opcode, Index, Value, Ptr, Opt);
}

void TVSTModule::DeliverHostNotices() noexcept {
    std::vector<std::pair<int32_t, float>> due;
    {
        std::lock_guard<std::mutex> guard(FNoticeLock);
        if (FNotices.empty()) return;
        // The queue is swapped out under the lock and sent outside it, so host calls never run
        // while FNoticeLock is held.
        due.swap(FNotices);
    }
    for (const auto& [index, value] : due) CallHost(audioMasterAutomate, index, 0, nullptr, value);
}

// --- parameters ---

void TVSTModule::RunParameterChange(int32_t Index, float Value) {
    // Index is not checked here; every caller checks the range first. The editor is marked for
    // update even when no handler is set.
    const TParameterProperty& p = ParameterProperties[static_cast<size_t>(Index)];
    if (p.OnParameterChange) p.OnParameterChange(Index, Value);
    MarkEditorForUpdate();
}

void TVSTModule::SetParameter(int32_t Index, float Value) {
    if (Index < 0 || Index >= numParams()) throw IndexOutOfBounds(Index);
    AutomateParameter(Index, Value);
}

void TVSTModule::AutomateParameter(int32_t Index, float Value) {
    RunParameterChange(Index, Value);
    // The handler gets the plain value, and the host hears the normalised one.
    const float normalized = ParameterProperties[static_cast<size_t>(Index)].Normalize(Value);
    CallHost(audioMasterAutomate, Index, 0, nullptr, normalized);
}

float TVSTModule::GetParameter(int32_t Index) {
    if (Index < 0 || Index >= numParams()) throw IndexOutOfBounds(Index);
    // Values come from the plug-in's VSTModuleGetChunkParameter, which returns 0 unless
    // overridden.
    return VSTModuleGetChunkParameter(Index);
}

int32_t TVSTModule::ParameterIndexOf(std::string_view Name) const noexcept {
    // This is a linear scan, so with duplicate display names the lowest index wins.
    for (size_t i = 0; i < ParameterProperties.size(); ++i)
        if (ParameterProperties[i].DisplayName == Name) return static_cast<int32_t>(i);
    return -1;
}

std::string TVSTModule::ParameterDisplayName(int32_t Index) const {
    return Index >= 0 && Index < numParams() ? ParameterProperties[static_cast<size_t>(Index)].DisplayName
                                             : std::string();
}

namespace {
std::runtime_error UnknownParameterName(std::string_view Name) {
    return std::runtime_error("Unknown parameter name: " + std::string(Name));
}
}  // namespace

void TVSTModule::SetParameterByName(std::string_view Name, float Value) {
    const int32_t index = ParameterIndexOf(Name);
    if (index < 0) throw UnknownParameterName(Name);
    SetParameter(index, Value);
}

float TVSTModule::GetParameterByName(std::string_view Name) {
    const int32_t index = ParameterIndexOf(Name);
    if (index < 0) throw UnknownParameterName(Name);
    return GetParameter(index);
}

void TVSTModule::HostSetParameter(int32_t Index, float Normalized) noexcept {
    if (Index < 0 || Index >= numParams()) return;
    try {
        // The host's 0..1 value is denormalised before the handler runs. Exceptions are swallowed
        // to keep the noexcept entry.
        RunParameterChange(Index, ParameterProperties[static_cast<size_t>(Index)].Denormalize(Normalized));
    } catch (...) {
    }
}

void TVSTModule::HostSetPlainParameter(int32_t Index, float Plain) noexcept {
    if (Index < 0 || Index >= numParams()) return;
    try {
        RunParameterChange(Index, Plain);
    } catch (...) {
    }
}

float TVSTModule::HostGetParameter(int32_t Index) noexcept {
    if (Index < 0 || Index >= numParams()) return 0.0f;
    try {
        // A plain value is normalised back for the host. An index outside the table, or a throwing
        // hook, answers 0.
        return ParameterProperties[static_cast<size_t>(Index)].Normalize(VSTModuleGetChunkParameter(Index));
    } catch (...) {
        return 0.0f;
    }
}

// --- audio and MIDI ---

template <class Sample>
void TVSTModule::HostProcess(Sample** Inputs, Sample** Outputs, int32_t SampleFrames, bool Accumulating) noexcept {
    // With zero or negative frames nothing happens, and queued MIDI output also waits for a later
    // call.
    if (SampleFrames <= 0) return;
    // Silence added to the host's buffers leaves them as they are.
    if (!Accumulating) {
        // Only 32-bit replacing reaches the plug-in's hook; 64-bit blocks receive silence.
        if constexpr (std::is_same_v<Sample, float>)
            VSTModuleProcess32Replacing(Inputs, Outputs, SampleFrames);
        else
            WriteSilence(Outputs, NumOutputs, SampleFrames);
    }
    // Output queued during this call or the preceding events goes to the host once, at the end of
    // the block.
    FlushMidiOutput();
}
// These are explicit instantiations, since the template is defined only in this file and the
// thunks use both sample types.
template void TVSTModule::HostProcess<float>(float**, float**, int32_t, bool) noexcept;
template void TVSTModule::HostProcess<double>(double**, double**, int32_t, bool) noexcept;

void TVSTModule::HostProcessEvents(const VstEvents* Events) noexcept {
    // The seed is taken even when the event list is null or empty.
    TakeRequestedSeed();
    if (Events == nullptr || Events->numEvents <= 0) return;
    VSTModuleProcessEvents(*Events);
}

void TVSTModule::ReseedFromRequest() noexcept {
    // Exchanging to 0 makes each request apply once; acquire pairs with the release store in
    // Dispatch. With Value 7 the stored word is 0x1_00000007: it is nonzero thanks to
    // kSeedPending, and it reseeds with 7. A seed of 0 works the same way.
    const uint64_t pending = FPendingSeed.exchange(0, std::memory_order_acquire);
    if (pending != 0) FRandom.Reseed(static_cast<uint32_t>(pending));
}

void TVSTModule::VSTModuleProcessEvents(const VstEvents& Events) noexcept {
    ForEachMidiEvent(Events, [this](const VstMidiEvent& MidiEvent) { VSTModuleProcessMidi(MidiEvent); });
}

void TVSTModule::FlushMidiOutput() noexcept {
    // The host is not called when nothing is queued; the queue is cleared only after the host
    // call.
    if (FMidiOutput.Count() == 0) return;
    CallHost(audioMasterProcessEvents, 0, 0, FMidiOutput.AsEventList());
    FMidiOutput.Clear();
}

namespace {
// Channel is masked to 0..15 and data bytes to 7 bits, so values wrap rather than clamp: channel
// 17 sends on 1, and note 130 becomes 2.
uint8_t Status(int32_t Kind, int32_t Channel) noexcept { return static_cast<uint8_t>(Kind | (Channel & 0x0F)); }
uint8_t DataByte(int32_t Value) noexcept { return static_cast<uint8_t>(Value & 0x7F); }
}  // namespace

void TVSTModule::SendNoteOn(int32_t Channel, int32_t Note, int32_t Velocity, int32_t DeltaFrames) noexcept {
    FMidiOutput.Add(Status(0x90, Channel), DataByte(Note), DataByte(Velocity), DeltaFrames);
}
void TVSTModule::SendNoteOff(int32_t Channel, int32_t Note, int32_t Velocity, int32_t DeltaFrames) noexcept {
    FMidiOutput.Add(Status(0x80, Channel), DataByte(Note), DataByte(Velocity), DeltaFrames);
}
void TVSTModule::SendControlChange(int32_t Channel, int32_t Number, int32_t Value, int32_t DeltaFrames) noexcept {
    FMidiOutput.Add(Status(0xB0, Channel), DataByte(Number), DataByte(Value), DeltaFrames);
}
void TVSTModule::SendPolyAftertouch(int32_t Channel, int32_t Note, int32_t Pressure, int32_t DeltaFrames) noexcept {
    FMidiOutput.Add(Status(0xA0, Channel), DataByte(Note), DataByte(Pressure), DeltaFrames);
}
void TVSTModule::SendChannelAftertouch(int32_t Channel, int32_t Pressure, int32_t DeltaFrames) noexcept {
    // Channel aftertouch carries one data byte; the second is sent as 0.
    FMidiOutput.Add(Status(0xD0, Channel), DataByte(Pressure), 0, DeltaFrames);
}
void TVSTModule::SendPitchBend(int32_t Channel, int32_t Data1, int32_t Data2, int32_t DeltaFrames) noexcept {
    FMidiOutput.Add(Status(0xE0, Channel), DataByte(Data1), DataByte(Data2), DeltaFrames);
}

// --- dispatcher ---

intptr_t TVSTModule::CanDo(std::string_view Name) const {
    // The seed name is checked first, so it is always offered. A name that is both in CanDos and
    // in the standard list answers 1; other standard names answer -1 and unknown names 0.
    if (Name == kRandomSeedCanDo) return 1;
    if (std::find(CanDos.begin(), CanDos.end(), Name) != CanDos.end()) return 1;
    if (std::find(kStandardCanDos.begin(), kStandardCanDos.end(), Name) != kStandardCanDos.end()) return -1;
    return 0;
}

intptr_t TVSTModule::Dispatch(int32_t Opcode, int32_t Index, intptr_t Value, void* Ptr, float Opt) {
    // Parameter requests outside the table leave the host's buffer unwritten.
    const bool validParam = Index >= 0 && Index < numParams();
    switch (Opcode) {
        case effOpen:
            return 0;
        case effSetProgram:
        case effGetProgram:
            return 0;  // one program, always current
        case effSetProgramName:
            // The name is cut to 23 characters so it fits back through effGetProgramName's 24
            // bytes.
            if (Ptr != nullptr) FProgramName = std::string(TextFromHost(Ptr).substr(0, kProgramNameBytes - 1));
            return 0;
        case effGetProgramName:
            CopyToHost(Ptr, FProgramName, kProgramNameBytes);
            return 0;
        case effGetProgramNameIndexed:
            // Only index 0 exists; other indices answer 0 and write nothing.
            if (Index != 0) return 0;
            CopyToHost(Ptr, FProgramName, kProgramNameBytes);
            return 1;
        case effGetParamLabel:
            if (validParam) CopyToHost(Ptr, "", kParamTextBytes);
            return 0;
        case effGetParamDisplay:
            if (validParam) {
                const TParameterProperty& p = ParameterProperties[static_cast<size_t>(Index)];
                // The plain value is formatted first, the optional handler may rewrite it, and
                // CopyToHost cuts the result to 23 characters.
                std::string text = kandrel::SingleToText(VSTModuleGetChunkParameter(Index), false);
                if (p.OnCustomParameterDisplay) p.OnCustomParameterDisplay(Index, text);
                CopyToHost(Ptr, text, kParamTextBytes);
            }
            return 0;
        case effGetParamName:
            if (validParam) CopyToHost(Ptr, ParameterProperties[static_cast<size_t>(Index)].DisplayName, kParamTextBytes);
            return 0;
        case effSetSampleRate:
            // Stored atomically so the processing thread can read it through SampleRate.
            FSampleRate.store(Opt, std::memory_order_relaxed);
            return 1;
        case effMainsChanged:
            // On a request with Value 0 the module asks the host for MIDI input.
            if (Value == 0) CallHost(audioMasterWantMidi, 0, 1);
            return 0;
        case effEditGetRect:
            return EditGetRect(static_cast<ERect**>(Ptr));
        case effEditOpen:
            return EditOpen(Ptr);
        case effEditClose:
            EditClose();
            // Queued notices go out as the window closes, so none wait for an idle call that may
            // not come.
            DeliverHostNotices();
            return 0;
        case effEditIdle:
            DeliverHostNotices();
            // What the processing thread handed over shows at every idle call;
            // the controls are refreshed only after something changed.
            FEditorGate.Idle();
            // The exchange clears the flag, so a burst of changes between two idle calls brings
            // one VSTModuleEditIdle.
            if (FEditorNeedUpdate.exchange(false, std::memory_order_relaxed)) VSTModuleEditIdle();
            return 0;
        case effEditKeyDown:
        case effEditKeyUp:
            // Used by an editor whose window system may not hand it the keys (Linux).
            return FEditorGate.HostKey(Opcode == effEditKeyDown, Index, Value, Opt) ? 1 : 0;
        case effGetChunk:
            // Request index 0 means the bank.
            return GetChunk(Index == 0, static_cast<void**>(Ptr));
        case effSetChunk:
            return SetChunk(Index == 0, Ptr, Value);
        case effProcessEvents:
            // The thunk answers this request before locking; this case serves direct callers of
            // Dispatch.
            HostProcessEvents(static_cast<const VstEvents*>(Ptr));
            return 0;
        case effCanBeAutomated:
            return 1;
        case effString2Parameter:
            // The handler runs again with the parameter's current plain value; the host's text in
            // Ptr is not read.
            if (validParam) RunParameterChange(Index, VSTModuleGetChunkParameter(Index));
            return 0;
        case effGetPlugCategory:
            return PlugCategory;
        case effGetEffectName:
            CopyToHost(Ptr, EffectName, kEffectNameBytes);
            return 1;
        case effGetVendorString:
            CopyToHost(Ptr, VendorName, kVendorTextBytes);
            return 1;
        case effGetProductString:
            CopyToHost(Ptr, ProductName, kVendorTextBytes);
            return 1;
        case effGetVendorVersion:
            return VendorVersion();
        case effVendorSpecific:
            // Only the seed request is answered; every other vendor request answers 0.
            if (Index != kRandomSeedRequest) return 0;
            // Taken over by the processing thread, which alone draws.
            FPendingSeed.store(kSeedPending | static_cast<uint32_t>(Value), std::memory_order_release);
            return 1;
        case effCanDo:
            return CanDo(TextFromHost(Ptr));
        case effGetTailSize:
        case effGetParameterProperties:
            return 0;
        case effKeysRequired:
            return 1;
        case effGetVstVersion:
            return kVstVersion;
        default:
            return 0;
    }
}

// --- editor ---

intptr_t TVSTModule::EditGetRect(ERect** Rect) {
    if (Rect == nullptr) return 0;
    *Rect = nullptr;
    // *Rect was nulled above, so a host reading it after a 0 answer sees no stale rectangle.
    if (EditorForm() == nullptr) return 0;
    int16_t width = 0;
    int16_t height = 0;
    VSTModuleEditGetSize(width, height);
    // ERect is top, left, bottom, right: a 400-wide, 300-high editor gives {0, 0, 300, 400}.
    FEditRect = ERect{0, 0, height, width};
    *Rect = &FEditRect;
    return 1;
}

intptr_t TVSTModule::EditOpen(void* ParentWindow) {
    const TEditorFactory factory = EditorFactory();
    if (ParentWindow == nullptr || factory == nullptr) return 0;
    // Where editors run on their own thread, the factory calls RunBeforeEditOpen there instead.
    if (!EditorsOwnThread()) VSTModuleBeforeEditOpen();
    // One window at a time: an open editor is closed, and its after-close hook runs before the new
    // window is made.
    EditClose();
    std::unique_ptr<IModuleEditor> editor = factory(*this, ParentWindow);
    // If the factory makes nothing, the answer is 0 and the module is left with no editor.
    if (!editor) return 0;
    FEditorGate.Open(std::move(editor));
    SetEditorForm(&FEditorGate);
    return 1;
}

void TVSTModule::EditClose() {
    if (!FEditorGate.IsOpen()) return;
    // The published form is cleared before the window is destroyed, so readers on other threads
    // stop seeing it first.
    SetEditorForm(nullptr);
    FEditorGate.Close();
    VSTModuleAfterEditClose();
}

// --- chunks ---

// Program: the program's chunk bytes. Bank: for the one program, the 32-bit
// little-endian length of its chunk bytes, then those bytes.
intptr_t TVSTModule::GetChunk(bool IsBank, void** Data) {
    if (Data == nullptr) return 0;
    *Data = nullptr;
    // The store hook fills FProgramChunk first; IsPreset is true only for a program request.
    ProgramStoreChunk(0, !IsBank);
    const std::vector<uint8_t>& program = FProgramChunk;
    FHostChunk.clear();
    if (IsBank) {
        // A 10-byte program becomes a 14-byte bank starting with 0A 00 00 00.
        kandrel::AppendLittleEndian(FHostChunk, static_cast<uint32_t>(program.size()), 4);
    }
    FHostChunk.insert(FHostChunk.end(), program.begin(), program.end());
    *Data = FHostChunk.data();
    return static_cast<intptr_t>(FHostChunk.size());
}

// A bank holds one length-prefixed program chunk; its load runs for that
// program and once more for the current one, as hosts of banks expect. A
// prefix that promises more than the host's bytes hold makes the bank unusable,
// like a too-short chunk: nothing is read past Size and nothing changes.
intptr_t TVSTModule::SetChunk(bool IsBank, const void* Data, intptr_t Size) {
    if (Data == nullptr || Size <= 0) return 0;
    // The editor is marked for update before any check, so even a rejected chunk marks it.
    MarkEditorForUpdate();
    const auto* bytes = static_cast<const uint8_t*>(Data);
    auto size = static_cast<size_t>(Size);
    if (IsBank) {
        if (size < 4) return 0;
        const auto length = static_cast<uint32_t>(kandrel::ReadLittleEndian(bytes, 4));
        // Comparing against size - 4 after the size check avoids overflow from adding to length.
        // With Size 14, a prefix of 10 reads bytes 4..13 and a prefix of 11 answers 0. With Size
        // 20, a prefix of 10 ignores the last 6 bytes.
        if (length > size - 4) return 0;
        bytes += 4;
        size = length;
    }
    FProgramChunk.assign(bytes, bytes + size);
    ProgramLoadChunk(0, !IsBank);
    // A bank runs the load hook twice, both times with IsPreset false; a program runs it once with
    // true.
    if (IsBank) ProgramLoadChunk(0, false);  // the current program
    return 1;
}

// --- closing ---

void TVSTModule::Destroy() noexcept {
    // Each step has its own try, so a throwing EditClose still lets the destroy event run.
    try {
        EditClose();  // an open editor goes with the module, before the module's parts
    } catch (...) {
    }
    try {
        VSTModuleDestroy();
    } catch (...) {
    }
}

// Callable once: afterwards FEffect is empty and Effect() returns null. The inert entries and the
// cleared object make any later host call do nothing, while the caller owns the record.
std::unique_ptr<AEffect> TVSTModule::RetireRecord() noexcept {
    AEffect* e = FEffect.get();
    e->dispatcher = InertDispatcher;
    e->process = InertProcess;
    e->processReplacing = InertProcess;
    e->processDoubleReplacing = InertProcessDouble;
    e->setParameter = InertSetParameter;
    e->getParameter = InertGetParameter;
    e->object = nullptr;
    return std::move(FEffect);
}

}  // namespace vst2
