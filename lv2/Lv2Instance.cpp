#include "lv2/Lv2Instance.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>

#include <lv2/atom/util.h>
#include <lv2/midi/midi.h>

#include "lv2/Lv2Identity.h"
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

// Bytes of a MIDI message by its status; the engine sends channel messages only.
uint32_t MessageSize(uint8_t Status) noexcept {
    const uint8_t kind = Status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 2 : 3;
}

}  // namespace

std::unique_ptr<TLv2Instance> TLv2Instance::Create(double SampleRate, const LV2_Feature* const* Features) noexcept {
    const LV2_URID_Map* map = FindUridMap(Features);
    if (map == nullptr || map->map == nullptr) return nullptr;
    try {
        std::unique_ptr<TLv2Instance> instance(new TLv2Instance());
        instance->FMidiEvent = map->map(map->handle, LV2_MIDI__MidiEvent);
        instance->FSequence = map->map(map->handle, LV2_ATOM__Sequence);
        instance->FChunk = map->map(map->handle, LV2_ATOM__Chunk);
        instance->FStateKey = map->map(map->handle, std::string(kStateChunkUri).c_str());
        instance->FEffect = vst2::CreateEffect(&TLv2Instance::ModuleCallback);
        if (instance->FEffect == nullptr) return nullptr;
        instance->FEffect->user = instance.get();
        instance->FModule = vst2::TVSTModule::FromEffect(instance->FEffect);
        instance->FParameterCount = static_cast<uint32_t>(instance->FModule->numParams());
        instance->FControls.assign(instance->FParameterCount, nullptr);
        instance->FSeen.assign(instance->FParameterCount, std::numeric_limits<float>::quiet_NaN());
        instance->FGatheredRecords.reset(new vst2::VstMidiEvent[kGatherCapacity]());
        instance->FGathered = std::make_unique<TGatheredList>();
        for (int32_t i = 0; i < kGatherCapacity; ++i) {
            vst2::VstMidiEvent& record = instance->FGatheredRecords[static_cast<size_t>(i)];
            record.type = vst2::kVstMidiType;
            record.byteSize = vst2::kMidiEventByteSize;
            instance->FGathered->events[i] = reinterpret_cast<vst2::VstEvent*>(&record);
        }
        instance->FModule->Dispatch(vst2::effSetSampleRate, 0, 0, nullptr, static_cast<float>(SampleRate));
        return instance;
    } catch (...) {
        return nullptr;
    }
}

TLv2Instance::~TLv2Instance() {
    if (FEffect != nullptr) FEffect->dispatcher(FEffect, vst2::effClose, 0, 0, nullptr, 0.0f);
}

intptr_t TLv2Instance::ModuleCallback(vst2::AEffect* Effect, int32_t Opcode, int32_t, intptr_t, void* Ptr, float) {
    switch (Opcode) {
        case vst2::audioMasterVersion:
            return kHostVstVersion;
        case vst2::audioMasterProcessEvents:
            if (Effect != nullptr && Effect->user != nullptr && Ptr != nullptr)
                static_cast<TLv2Instance*>(Effect->user)->WriteOutput(*static_cast<const vst2::VstEvents*>(Ptr));
            return 1;
        default:
            // Automation from a mapped controller included: the control ports
            // are the host's and keep their values (README, "LV2").
            return 0;
    }
}

void TLv2Instance::ConnectPort(uint32_t Port, void* Data) noexcept {
    if (Port < FParameterCount)
        FControls[Port] = static_cast<const float*>(Data);
    else if (Port == MidiInPort(FParameterCount))
        FInput = static_cast<const LV2_Atom_Sequence*>(Data);
    else if (Port == MidiOutPort(FParameterCount))
        FOutput = static_cast<LV2_Atom_Sequence*>(Data);
}

// Nothing to reset: the engine keeps no running state between blocks, and the
// ports already seen (or a restored state waiting to be adopted) stay as they are.
void TLv2Instance::Activate() noexcept {}

void TLv2Instance::ApplyControlPorts() noexcept {
    for (uint32_t i = 0; i < FParameterCount; ++i) {
        const float* port = FControls[i];
        if (port == nullptr) continue;
        const float value = *port;
        // Compared bit for bit, so that a NaN seen before still counts as "not applied".
        if (std::bit_cast<uint32_t>(value) == std::bit_cast<uint32_t>(FSeen[i])) continue;
        FSeen[i] = value;
        if (!FAdoptPorts) FModule->HostSetPlainParameter(static_cast<int32_t>(i), value);
    }
    FAdoptPorts = false;
}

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
    if (FInput == nullptr) return;
    vst2::VstMidiEvent* records = FGatheredRecords.get();
    LV2_ATOM_SEQUENCE_FOREACH(FInput, event) {
        const uint32_t size = event->body.size;
        if (event->body.type != FMidiEvent || size == 0 || size > 3) continue;  // system exclusive: dropped anyway
        // The message's bytes, the unused ones zero, as one store. Four bytes
        // can be read: a sequence pads every event's body to eight.
        uint32_t message = 0;
        std::memcpy(&message, event + 1, sizeof message);
        message &= (1u << (8 * size)) - 1u;
        vst2::VstMidiEvent& record = records[FGatheredCount];
        record.deltaFrames = static_cast<int32_t>(event->time.frames);
        std::memcpy(record.midiData, &message, sizeof message);
        if (++FGatheredCount == kGatherCapacity) ProcessGathered();
    }
    ProcessGathered();
}

void TLv2Instance::ProcessGathered() noexcept {
    if (FGatheredCount == 0) return;
    FGathered->numEvents = FGatheredCount;
    FGatheredCount = 0;
    static_assert(offsetof(TGatheredList, events) == offsetof(vst2::VstEvents, events), "event list head");
    FModule->HostProcessEvents(reinterpret_cast<const vst2::VstEvents*>(FGathered.get()));
    // The processing call sends what the events produced, through ModuleCallback.
    FModule->HostProcess<float>(nullptr, nullptr, 1, false);
}

// Every MIDI event the engine sends takes the same padded room in the sequence:
// the event's head and up to 8 bytes of message.
constexpr uint32_t kOutputEventBytes = (sizeof(LV2_Atom_Event) + 3 + 7) & ~7u;  // padded as lv2_atom_pad_size does
static_assert(kOutputEventBytes == sizeof(LV2_Atom_Event) + 8);

void TLv2Instance::WriteOutput(const vst2::VstEvents& Events) noexcept {
    if (FOutput == nullptr || FOutputCapacity < FOutput->atom.size) return;
    const uint32_t room = (FOutputCapacity - FOutput->atom.size) / kOutputEventBytes;
    // What does not fit is dropped: never past the capacity the host gave.
    const int32_t count = Events.numEvents < 0 ? 0 : std::min<uint32_t>(static_cast<uint32_t>(Events.numEvents), room);
    auto* end = reinterpret_cast<uint8_t*>(lv2_atom_sequence_end(&FOutput->body, FOutput->atom.size));
    for (int32_t i = 0; i < count; ++i) {
        const auto& midi = *reinterpret_cast<const vst2::VstMidiEvent*>(Events.events[i]);
        auto* event = reinterpret_cast<LV2_Atom_Event*>(end);
        event->time.frames = midi.deltaFrames;
        event->body.size = MessageSize(static_cast<uint8_t>(midi.midiData[0]));
        event->body.type = FMidiEvent;
        std::memcpy(event + 1, midi.midiData, 4);  // within the padded room
        end += kOutputEventBytes;
    }
    FOutput->atom.size += static_cast<uint32_t>(count) * kOutputEventBytes;
}

LV2_State_Status TLv2Instance::Save(LV2_State_Store_Function Store, LV2_State_Handle Handle) noexcept {
    try {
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
        FModule->Dispatch(vst2::effSetChunk, 1, static_cast<intptr_t>(size), const_cast<void*>(data), 0.0f);
    } catch (...) {
        return LV2_STATE_ERR_UNKNOWN;
    }
    FAdoptPorts = true;
    return LV2_STATE_SUCCESS;
}

}  // namespace kandrel::lv2face
