// One instance of the LV2 face: the same module the VST 2.4 entry point makes,
// driven through the module's host-facing calls (plain parameter changes,
// chunks, the editor's requests) with the LV2 ports in place of the VST 2.4
// host. MIDI takes the engine's own block loop with the two sequences read and
// written in place (plugin/PluginBlock.h); what the full handler sends comes
// back through the module's host callback and is written after it.
//
// Threads, as LV2 hosts call them:
//  - instantiation thread: Create, destruction, Restore (never while Run runs);
//  - audio thread: ConnectPort, Activate, Run; nothing there allocates, locks or
//    makes a system call;
//  - Save may run on any thread, also while Run runs (it reads atomic values);
//  - user-interface thread: the editor's calls (OpenEditor .. PortEvent), from
//    the bundle's UI (lv2/Lv2Ui.h), which reaches the instance through the
//    host's instance access.
#pragma once

#include <atomic>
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

namespace kandrel {
class TVSTPlugin;
}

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

    // --- the editor, on the host's user-interface thread ---
    // Where the editor's parameter changes go (the host's port write), and
    // what learns that the instance went before its editor.
    struct TPortWriter {
        void (*Write)(void* Context, uint32_t Port, float Value) noexcept = nullptr;
        void (*Gone)(void* Context) noexcept = nullptr;
        void* Context = nullptr;
    };
    // Opens the module's editor as a child of the X window Parent; answers
    // its window id, or 0 when none opens (no display, a parent that does not
    // exist, or this instance's editor already open elsewhere).
    unsigned long OpenEditor(void* Parent, const TPortWriter& Writer) noexcept;
    // The editor's size in pixels (0 x 0 while none is open).
    void EditorSize(int16_t& Width, int16_t& Height) noexcept;
    // The host's idle call: the editor's parameter changes since the previous
    // one reach the writer from this thread, as the plain port values.
    void IdleEditor() noexcept;
    // Closes the editor; its last changes still reach the writer first.
    void CloseEditor() noexcept;
    // A port value the host shows (port_event): it reaches the engine now, as
    // host automation does, unless Run has already seen that port at that
    // value (then the engine already holds it, or a restored state it keeps).
    void PortEvent(uint32_t Port, float Value) noexcept;

private:
    TLv2Instance() = default;
    // The module's host callback: the version question and the output events.
    static intptr_t ModuleCallback(vst2::AEffect* Effect, int32_t Opcode, int32_t Index, intptr_t Value, void* Ptr,
                                   float Opt);
    void ApplyControlPorts() noexcept;
    // The output sequence as the engine's output sink (plugin/PluginBlock.h).
    class TOutputSink;
    // Hands the sequence's MIDI events from It on to the engine, read in
    // place (no event list in between), at most one engine block of them when
    // Counted (else the caller knows no more than that many remain), its
    // output written in place into Out; answers where it stopped.
    template <bool Counted>
    const uint8_t* ProcessInput(const uint8_t* It, const uint8_t* End, TOutputSink& Out) noexcept;
    // What the module's output queue holds (the full handler's events) goes
    // into the output sequence, through the callback.
    void FlushOutput() noexcept;
    void WriteOutput(const vst2::VstEvents& Events) noexcept;

    vst2::AEffect* FEffect = nullptr;
    vst2::TVSTModule* FModule = nullptr;
    kandrel::TVSTPlugin* FPlugin = nullptr;  // the same module, as the plug-in it is
    uint32_t FParameterCount = 0;
    std::vector<const float*> FControls;
    // The value each control port had at the previous Run; NaN: apply at the next.
    // An unconnected port points at its own entry here.
    std::vector<float> FSeen;
    // The control ports when the host keeps them as one array in port order
    // (then they are compared as one block of memory), else null.
    const float* FControlArray = nullptr;
    bool FAdoptPorts = false;
    const LV2_Atom_Sequence* FInput = nullptr;
    LV2_Atom_Sequence* FOutput = nullptr;
    uint32_t FOutputCapacity = 0;  // the output's body capacity, as the host gave it for this Run
    // At most this many input events go to the engine between two output flushes.
    static constexpr int32_t kBlockEvents = vst2::TMidiOutputQueue::MaxEventsPerBlock;
    LV2_URID FMidiEvent = 0;
    // An output MIDI event's body size and type as one 64-bit word, by its status's high nibble.
    uint64_t FOutputHeads[16] = {};
    LV2_URID FSequence = 0;
    LV2_URID FChunk = 0;
    LV2_URID FStateKey = 0;
    // The port values Run has last seen, for the user-interface thread's PortEvent.
    std::unique_ptr<std::atomic<float>[]> FPortSeen;
    // User-interface thread: the open editor's writer (Write null while none is open).
    TPortWriter FEditorWriter;
    // User-interface thread: what the host's control ports hold as far as the
    // editor knows (its port events and our writes); NaN: not known.
    std::vector<float> FHostPortValues;
};

}  // namespace kandrel::lv2face
