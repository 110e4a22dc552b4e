// One instance of the LV2 face: the same module the VST 2.4 entry point makes,
// driven through the module's host-facing calls (plain parameter changes, the
// event list, the processing call) with the LV2 ports in place of the VST 2.4
// host. The module's host callback comes back here: its output events are
// written into the output sequence.
//
// Threads, as LV2 hosts call them:
//  - instantiation thread: Create, destruction, Restore (never while Run runs);
//  - audio thread: ConnectPort, Activate, Run; nothing there allocates, locks or
//    makes a system call;
//  - Save may run on any thread, also while Run runs (it reads atomic values).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include "vst2/MidiOutputQueue.h"
#include "vst2/VstInterface.h"
#include "vst2/VSTModule.h"

namespace kandrel::lv2face {

class TLv2Instance {
public:
    // Null when the host offers no urid:map or the module cannot be made.
    static std::unique_ptr<TLv2Instance> Create(double SampleRate, const LV2_Feature* const* Features) noexcept;
    ~TLv2Instance();
    TLv2Instance(const TLv2Instance&) = delete;
    TLv2Instance& operator=(const TLv2Instance&) = delete;

    void ConnectPort(uint32_t Port, void* Data) noexcept;
    void Activate() noexcept;
    // Control ports that changed since the previous Run reach the change
    // handlers, then the input's MIDI events pass the engine and what it sends
    // lands in the output sequence at the input's frame times. What the output
    // buffer cannot hold is dropped.
    void Run(uint32_t SampleCount) noexcept;

    // The program chunk (36 values, controller assignments, preset name) as
    // one atom:Chunk property.
    LV2_State_Status Save(LV2_State_Store_Function Store, LV2_State_Handle Handle) noexcept;
    // Loads that chunk; the control ports' values as the host holds them at
    // the next Run are then taken as seen, not applied (the restored values win).
    LV2_State_Status Restore(LV2_State_Retrieve_Function Retrieve, LV2_State_Handle Handle) noexcept;

private:
    TLv2Instance() = default;
    // The module's host callback: the version question and the output events.
    static intptr_t ModuleCallback(vst2::AEffect* Effect, int32_t Opcode, int32_t Index, intptr_t Value, void* Ptr,
                                   float Opt);
    void ApplyControlPorts() noexcept;
    // Hands the gathered input events to the engine; its output arrives through the callback.
    void ProcessGathered() noexcept;
    void WriteOutput(const vst2::VstEvents& Events) noexcept;

    vst2::AEffect* FEffect = nullptr;
    vst2::TVSTModule* FModule = nullptr;
    uint32_t FParameterCount = 0;
    std::vector<const float*> FControls;
    // The value each control port had at the previous Run; NaN: apply at the next.
    std::vector<float> FSeen;
    bool FAdoptPorts = false;
    const LV2_Atom_Sequence* FInput = nullptr;
    LV2_Atom_Sequence* FOutput = nullptr;
    uint32_t FOutputCapacity = 0;  // the output's body capacity, as the host gave it for this Run
    // The input events of one Run as the engine's event list, in parts of at
    // most one engine block. Preallocated; every field but the time and the
    // message stays as set once, so gathering an event is two stores.
    static constexpr int32_t kGatherCapacity = vst2::TMidiOutputQueue::MaxEventsPerBlock;
    struct TGatheredList {
        int32_t numEvents = 0;
        intptr_t reserved = 0;
        vst2::VstEvent* events[kGatherCapacity] = {};
    };
    std::unique_ptr<vst2::VstMidiEvent[]> FGatheredRecords;
    std::unique_ptr<TGatheredList> FGathered;
    int32_t FGatheredCount = 0;
    LV2_URID FMidiEvent = 0;
    LV2_URID FSequence = 0;
    LV2_URID FChunk = 0;
    LV2_URID FStateKey = 0;
};

}  // namespace kandrel::lv2face
