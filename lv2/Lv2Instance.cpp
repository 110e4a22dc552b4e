#include "lv2/Lv2Instance.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>

#include <lv2/atom/util.h>
#include <lv2/midi/midi.h>

#include "lv2/Lv2Identity.h"
#include "plugin/PluginBlock.h"
#include "vst2/ModuleRegistry.h"

namespace kandrel::lv2face {

namespace {

constexpr intptr_t kHostVstVersion = 2400;

const LV2_URID_Map* FindUridMap(const LV2_Feature* const* Features) noexcept {
    if (Features == nullptr) return nullptr;
    for (const LV2_Feature* const* f = Features; *f != nullptr; ++f)
        if (std::strcmp((*f)->URI, LV2_URID__map) == 0) return static_cast<const LV2_URID_Map*>((*f)->data);
    return nullptr;
}

// Bytes of a MIDI message by its status's high nibble; the engine sends
// channel messages only (program change and channel pressure carry one data byte).
constexpr uint8_t kMessageSize[16] = {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 3, 3};

// The bytes of a message of 1..3 bytes, read as four, that belong to it.
constexpr uint32_t kMessageMask[4] = {0, 0xFFu, 0xFFFFu, 0xFFFFFFu};

// The instance whose editor the host's user-interface thread is idling or
// closing right now: the module's automation notices reaching the callback on
// that thread are the editor's changes, for the host's port write. Notices on
// any other thread (a mapped controller on the processing thread) are not.
thread_local TLv2Instance* tEditorCall = nullptr;

struct TEditorCallScope {
    explicit TEditorCallScope(TLv2Instance* Instance) noexcept : Previous(tEditorCall) { tEditorCall = Instance; }
    ~TEditorCallScope() { tEditorCall = Previous; }
    TEditorCallScope(const TEditorCallScope&) = delete;
    TEditorCallScope& operator=(const TEditorCallScope&) = delete;
    TLv2Instance* Previous;
};

// Every MIDI event the engine sends takes the same padded room in the sequence:
// the event's head and up to 8 bytes of message.
constexpr uint32_t kOutputEventBytes = (sizeof(LV2_Atom_Event) + 3 + 7) & ~7u;  // padded as lv2_atom_pad_size does
static_assert(kOutputEventBytes == sizeof(LV2_Atom_Event) + 8);

bool SameBits(float A, float B) noexcept { return std::bit_cast<uint32_t>(A) == std::bit_cast<uint32_t>(B); }

}  // namespace

std::unique_ptr<TLv2Instance> TLv2Instance::Create(double SampleRate, const LV2_Feature* const* Features) noexcept {
    const LV2_URID_Map* map = FindUridMap(Features);
    if (map == nullptr || map->map == nullptr) return nullptr;
    try {
        std::unique_ptr<TLv2Instance> instance(new TLv2Instance());
        instance->FMidiEvent = map->map(map->handle, LV2_MIDI__MidiEvent);
        instance->FSequence = map->map(map->handle, LV2_ATOM__Sequence);
        instance->FChunk = map->map(map->handle, LV2_ATOM__Chunk);
        for (uint32_t nibble = 0; nibble < 16; ++nibble)
            instance->FOutputHeads[nibble] = kMessageSize[nibble] | static_cast<uint64_t>(instance->FMidiEvent) << 32;
        instance->FStateKey = map->map(map->handle, std::string(kStateChunkUri).c_str());
        instance->FEffect = vst2::CreateEffect(&TLv2Instance::ModuleCallback);
        if (instance->FEffect == nullptr) return nullptr;
        instance->FEffect->user = instance.get();
        instance->FModule = vst2::TVSTModule::FromEffect(instance->FEffect);
        instance->FPlugin = dynamic_cast<TVSTPlugin*>(instance->FModule);
        if (instance->FPlugin == nullptr) return nullptr;
        instance->FParameterCount = static_cast<uint32_t>(instance->FModule->numParams());
        instance->FSeen.assign(instance->FParameterCount, std::numeric_limits<float>::quiet_NaN());
        instance->FHostPortValues.assign(instance->FParameterCount, std::numeric_limits<float>::quiet_NaN());
        instance->FPortSeen.reset(new std::atomic<float>[instance->FParameterCount]);
        for (uint32_t i = 0; i < instance->FParameterCount; ++i)
            instance->FPortSeen[i].store(std::numeric_limits<float>::quiet_NaN(), std::memory_order_relaxed);
        instance->FControls.resize(instance->FParameterCount);
        for (uint32_t i = 0; i < instance->FParameterCount; ++i) instance->FControls[i] = &instance->FSeen[i];
        instance->FModule->Dispatch(vst2::effSetSampleRate, 0, 0, nullptr, static_cast<float>(SampleRate));
        return instance;
    } catch (...) {
        return nullptr;
    }
}

TLv2Instance::~TLv2Instance() {
    // A host that frees the instance before its editor: the editor closes
    // with the module and the UI learns that nothing is left to reach.
    if (FEditorWriter.Gone != nullptr) FEditorWriter.Gone(FEditorWriter.Context);
    if (FEffect != nullptr) FEffect->dispatcher(FEffect, vst2::effClose, 0, 0, nullptr, 0.0f);
}

intptr_t TLv2Instance::ModuleCallback(vst2::AEffect* Effect, int32_t Opcode, int32_t Index, intptr_t, void* Ptr,
                                      float) {
    auto* self = Effect != nullptr ? static_cast<TLv2Instance*>(Effect->user) : nullptr;
    switch (Opcode) {
        case vst2::audioMasterVersion:
            return kHostVstVersion;
        case vst2::audioMasterProcessEvents:
            if (self != nullptr && Ptr != nullptr) self->WriteOutput(*static_cast<const vst2::VstEvents*>(Ptr));
            return 1;
        case vst2::audioMasterAutomate:
            // The editor's change, delivered on the host's user-interface
            // thread: the host's port takes the engine's value, so the host
            // shows, records and automates it. Automation from a mapped
            // controller (processing thread) is not: the control ports are the
            // host's and keep their values (README, "LV2").
            if (self != nullptr && self == tEditorCall && self->FEditorWriter.Write != nullptr &&
                Index >= 0 && static_cast<uint32_t>(Index) < self->FParameterCount) {
                try {
                    // A value the host's port already holds is not written again:
                    // a click on a switch may set its parameter to the value
                    // it has on the press before it changes it on the release.
                    // Unknown to the editor: what run() last read from the port.
                    const float value = self->FModule->GetParameter(Index);
                    float& known = self->FHostPortValues[static_cast<size_t>(Index)];
                    if (std::isnan(known)) known = self->FPortSeen[static_cast<size_t>(Index)].load(std::memory_order_relaxed);
                    if (!SameBits(value, known)) {
                        known = value;
                        self->FEditorWriter.Write(self->FEditorWriter.Context, static_cast<uint32_t>(Index), value);
                    }
                } catch (...) {
                }
            }
            return 0;
        default:
            return 0;
    }
}

void TLv2Instance::ConnectPort(uint32_t Port, void* Data) noexcept {
    if (Port < FParameterCount)
        // An unconnected port reads its own last seen value: never a change.
    {
        FControls[Port] = Data != nullptr ? static_cast<const float*>(Data) : &FSeen[Port];
        FControlArray = FControls[0];
        for (uint32_t i = 1; i < FParameterCount && FControlArray != nullptr; ++i)
            if (FControls[i] != FControlArray + i) FControlArray = nullptr;
    }
    else if (Port == MidiInPort(FParameterCount))
        FInput = static_cast<const LV2_Atom_Sequence*>(Data);
    else if (Port == MidiOutPort(FParameterCount))
        FOutput = static_cast<LV2_Atom_Sequence*>(Data);
}

// Nothing to reset: the engine keeps no running state between blocks, and the
// ports already seen (or a restored state waiting to be adopted) stay as they are.
void TLv2Instance::Activate() noexcept {}

void TLv2Instance::ApplyControlPorts() noexcept {
    // Every Run reads all ports, so the common case (nothing moved) is one
    // branch-free pass; NaN compares bit for bit, so a NaN seen before still
    // counts as "not applied".
    const float* const* controls = FControls.data();
    const float* seen = FSeen.data();
    bool changed;
    if (FControlArray != nullptr) {
        changed = std::memcmp(FControlArray, seen, FParameterCount * sizeof(float)) != 0;
    } else {
        uint32_t difference = 0;
        for (uint32_t i = 0; i < FParameterCount; ++i)
            difference |= std::bit_cast<uint32_t>(*controls[i]) ^ std::bit_cast<uint32_t>(seen[i]);
        changed = difference != 0;
    }
    if (!changed && !FAdoptPorts) return;
    for (uint32_t i = 0; i < FParameterCount; ++i) {
        const float value = *controls[i];
        if (SameBits(value, FSeen[i])) continue;
        FSeen[i] = value;
        FPortSeen[i].store(value, std::memory_order_relaxed);
        if (!FAdoptPorts) FModule->HostSetPlainParameter(static_cast<int32_t>(i), value);
    }
    FAdoptPorts = false;
}

// Events go straight into the output sequence after those already there;
// what does not fit into the capacity the host gave is dropped.
class TLv2Instance::TOutputSink {
public:
    explicit TOutputSink(TLv2Instance& Instance) noexcept : FInstance(Instance) { Open(); }

    template <bool Checked>
    void Add(uint8_t Status, uint8_t Data1, uint8_t Data2, int32_t Frame) noexcept {
        if (Checked && FNext == FStop) return;
        auto* event = reinterpret_cast<LV2_Atom_Event*>(FNext);
        event->time.frames = Frame;
        // Size and type as one store, by the status's high nibble.
        std::memcpy(&event->body, &FInstance.FOutputHeads[Status >> 4], sizeof(uint64_t));
        const uint32_t message = Status | static_cast<uint32_t>(Data1 & 0x7F) << 8 |
                                 static_cast<uint32_t>(Data2 & 0x7F) << 16;
        std::memcpy(event + 1, &message, sizeof message);  // within the padded room
        FNext += kOutputEventBytes;
    }
    int32_t Room() const noexcept { return static_cast<int32_t>((FStop - FNext) / kOutputEventBytes); }
    void Close() noexcept {
        if (FNext == nullptr) return;
        const auto* body = reinterpret_cast<const uint8_t*>(&FInstance.FOutput->body);
        FInstance.FOutput->atom.size = static_cast<uint32_t>(FNext - body);
    }
    void Reopen() noexcept {
        FInstance.FlushOutput();
        Open();
    }

private:
    void Open() noexcept {
        LV2_Atom_Sequence* output = FInstance.FOutput;
        FNext = FStop = nullptr;
        if (output == nullptr || FInstance.FOutputCapacity < output->atom.size) return;
        const uint32_t used = output->atom.size;
        FNext = reinterpret_cast<uint8_t*>(&output->body) + used;
        FStop = FNext + (FInstance.FOutputCapacity - used) / kOutputEventBytes * kOutputEventBytes;
    }

    TLv2Instance& FInstance;
    uint8_t* FNext = nullptr;
    uint8_t* FStop = nullptr;
};

void TLv2Instance::Run(uint32_t) noexcept {
    if (FOutput != nullptr) {
        // The host gives the buffer's capacity as the atom's size; it becomes an empty sequence.
        FOutputCapacity = FOutput->atom.size;
        FOutput->atom.type = FSequence;
        FOutput->atom.size = sizeof(LV2_Atom_Sequence_Body);
        FOutput->body.unit = 0;
        FOutput->body.pad = 0;
    }
    ApplyControlPorts();
    if (FInput == nullptr || FInput->atom.size <= sizeof(LV2_Atom_Sequence_Body)) return;
    FModule->TakeRequestedSeed();
    const auto* it = reinterpret_cast<const uint8_t*>(FInput + 1);
    const auto* const end = reinterpret_cast<const uint8_t*>(&FInput->body) + FInput->atom.size;
    TOutputSink out(*this);
    // Every event takes at least sizeof(LV2_Atom_Event) bytes: when the
    // sequence cannot hold more events than one engine block, none needs counting.
    if (FInput->atom.size - sizeof(LV2_Atom_Sequence_Body) <= kBlockEvents * sizeof(LV2_Atom_Event))
        ProcessInput<false>(it, end, out);
    else
        while (it < end) it = ProcessInput<true>(it, end, out);
    out.Close();
}

namespace {

// One MIDI message of the input sequence as the engine's block reads it:
// status and data bytes from the lowest byte up; the unused ones of a shorter
// message are zero, the fourth byte of a three-byte one is the sequence's
// padding and left out by every accessor.
struct TAtomMidiView {
    uint32_t Message;
    int32_t Frames;
    uint8_t Status() const noexcept { return static_cast<uint8_t>(Message); }
    uint8_t Data1() const noexcept { return static_cast<uint8_t>(Message >> 8); }
    uint8_t Data2() const noexcept { return static_cast<uint8_t>(Message >> 16); }
    int32_t Frame() const noexcept { return Frames; }
    vst2::VstMidiEvent Record() const noexcept {
        vst2::VstMidiEvent record{};
        record.type = vst2::kVstMidiType;
        record.byteSize = vst2::kMidiEventByteSize;
        record.deltaFrames = Frames;
        const uint32_t message = Message & kMessageMask[3];
        std::memcpy(record.midiData, &message, sizeof message);
        return record;
    }
};

}  // namespace

// Flattened: the sequence walk, the engine's block and the output writes become one loop.
template <bool Counted>
[[gnu::flatten]] const uint8_t* TLv2Instance::ProcessInput(const uint8_t* It, const uint8_t* End,
                                                           TOutputSink& Out) noexcept {
    const LV2_URID midiEvent = FMidiEvent;
    // A three-byte MIDI event (notes, controllers) is known by its whole body
    // head at once and takes the same room every time.
    const uint64_t threeByteHead = 3u | static_cast<uint64_t>(midiEvent) << 32;
    constexpr size_t kThreeByteRoom = sizeof(LV2_Atom_Event) + 8;
    int32_t left = kBlockEvents;
    FPlugin->ProcessEventsFrom(
        [&](auto&& Handle) {
            while (It < End) {
                const auto* event = reinterpret_cast<const LV2_Atom_Event*>(It);
                uint64_t head = 0;
                std::memcpy(&head, &event->body, sizeof head);
                // The message's bytes as one load. Four bytes can be read: a
                // sequence pads every event's body to eight.
                uint32_t message = 0;
                std::memcpy(&message, event + 1, sizeof message);
                if (head == threeByteHead) {
                    It += kThreeByteRoom;  // the fourth byte (padding) is masked where it matters: Record
                } else {
                    const uint32_t size = event->body.size;
                    It += (sizeof(LV2_Atom_Event) + size + 7u) & ~static_cast<size_t>(7);
                    // 1..3 bytes; system exclusive is dropped anyway.
                    if (event->body.type != midiEvent || size - 1u > 2u) continue;
                    message &= kMessageMask[size];
                }
                Handle(TAtomMidiView{message, static_cast<int32_t>(event->time.frames)});
                if (Counted && --left == 0) return;
            }
        },
        kBlockEvents, Out);
    return It;
}

void TLv2Instance::FlushOutput() noexcept {
    // The processing call sends what the events produced, through ModuleCallback.
    FModule->HostProcess<float>(nullptr, nullptr, 1, false);
}


void TLv2Instance::WriteOutput(const vst2::VstEvents& Events) noexcept {
    if (FOutput == nullptr || FOutputCapacity < FOutput->atom.size) return;
    const uint32_t used = FOutput->atom.size;
    const uint32_t room = (FOutputCapacity - used) / kOutputEventBytes;
    // What does not fit is dropped: never past the capacity the host gave.
    const uint32_t count = Events.numEvents < 0 ? 0 : std::min<uint32_t>(static_cast<uint32_t>(Events.numEvents), room);
    auto* out = reinterpret_cast<uint8_t*>(lv2_atom_sequence_end(&FOutput->body, used));
    vst2::VstEvent* const* in = Events.events;
    for (vst2::VstEvent* const* stop = in + count; in != stop; ++in, out += kOutputEventBytes) {
        const auto& midi = *reinterpret_cast<const vst2::VstMidiEvent*>(*in);
        auto* event = reinterpret_cast<LV2_Atom_Event*>(out);
        event->time.frames = midi.deltaFrames;
        uint32_t message = 0;
        std::memcpy(&message, midi.midiData, sizeof message);
        std::memcpy(event + 1, &message, sizeof message);  // within the padded room
        // Size and type as one store, by the status's high nibble.
        std::memcpy(&event->body, &FOutputHeads[(message & 0xFFu) >> 4], sizeof(uint64_t));
    }
    FOutput->atom.size = used + count * kOutputEventBytes;
}

LV2_State_Status TLv2Instance::Save(LV2_State_Store_Function Store, LV2_State_Handle Handle) noexcept {
    try {
        // Under the module's lock, as the VST 2.4 host's requests: the editor's thread may be changing it.
        std::lock_guard<std::recursive_mutex> hold(FModule->UiLock());
        void* data = nullptr;
        const intptr_t size = FModule->Dispatch(vst2::effGetChunk, 1, 0, &data, 0.0f);
        if (data == nullptr || size <= 0) return LV2_STATE_ERR_UNKNOWN;
        return Store(Handle, FStateKey, data, static_cast<size_t>(size), FChunk,
                     LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
    } catch (...) {
        return LV2_STATE_ERR_UNKNOWN;
    }
}

LV2_State_Status TLv2Instance::Restore(LV2_State_Retrieve_Function Retrieve, LV2_State_Handle Handle) noexcept {
    size_t size = 0;
    uint32_t type = 0;
    uint32_t flags = 0;
    const void* data = Retrieve(Handle, FStateKey, &size, &type, &flags);
    if (data == nullptr) return LV2_STATE_ERR_NO_PROPERTY;
    if (type != FChunk) return LV2_STATE_ERR_BAD_TYPE;
    try {
        std::lock_guard<std::recursive_mutex> hold(FModule->UiLock());
        FModule->Dispatch(vst2::effSetChunk, 1, static_cast<intptr_t>(size), const_cast<void*>(data), 0.0f);
    } catch (...) {
        return LV2_STATE_ERR_UNKNOWN;
    }
    FAdoptPorts = true;
    // The ports as they are now count as seen by the editor's port events too
    // (never concurrent with Run, so they can be read here).
    for (uint32_t i = 0; i < FParameterCount; ++i) FPortSeen[i].store(*FControls[i], std::memory_order_relaxed);
    return LV2_STATE_SUCCESS;
}

// --- the editor ---

unsigned long TLv2Instance::OpenEditor(void* Parent, const TPortWriter& Writer) noexcept {
    if (Parent == nullptr || Writer.Write == nullptr || FEditorWriter.Write != nullptr) return 0;
    if (FEffect->dispatcher(FEffect, vst2::effEditOpen, 0, 0, Parent, 0.0f) != 1) return 0;
    vst2::IModuleEditor* editor = FModule->EditorForm();
    const auto window = editor != nullptr ? reinterpret_cast<unsigned long>(editor->NativeWindow()) : 0ul;
    if (window == 0) {
        FEffect->dispatcher(FEffect, vst2::effEditClose, 0, 0, nullptr, 0.0f);
        return 0;
    }
    FEditorWriter = Writer;
    return window;
}

void TLv2Instance::EditorSize(int16_t& Width, int16_t& Height) noexcept {
    Width = 0;
    Height = 0;
    vst2::ERect* rect = nullptr;
    if (FEffect->dispatcher(FEffect, vst2::effEditGetRect, 0, 0, &rect, 0.0f) == 1 && rect != nullptr) {
        Width = static_cast<int16_t>(rect->right - rect->left);
        Height = static_cast<int16_t>(rect->bottom - rect->top);
    }
}

void TLv2Instance::IdleEditor() noexcept {
    if (FEditorWriter.Write == nullptr) return;
    const TEditorCallScope scope(this);
    FEffect->dispatcher(FEffect, vst2::effEditIdle, 0, 0, nullptr, 0.0f);
}

void TLv2Instance::CloseEditor() noexcept {
    if (FEditorWriter.Write == nullptr) return;
    {
        const TEditorCallScope scope(this);
        FEffect->dispatcher(FEffect, vst2::effEditClose, 0, 0, nullptr, 0.0f);
    }
    FEditorWriter = TPortWriter{};
}

void TLv2Instance::PortEvent(uint32_t Port, float Value) noexcept {
    if (Port >= FParameterCount) return;
    FHostPortValues[Port] = Value;
    if (SameBits(FPortSeen[Port].load(std::memory_order_relaxed), Value)) return;
    FModule->HostSetPlainParameter(static_cast<int32_t>(Port), Value);
}

}  // namespace kandrel::lv2face
