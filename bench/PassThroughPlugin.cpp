// The yardstick for the processing path: the least a VST 2.4 MIDI plug-in can
// do. It copies every MIDI event it receives into its own output records and
// hands them to the host at the end of the next processing call, as Kandrel
// does, and does nothing else (no parameters, no audio). The instruction
// counter runs it beside Kandrel through the same host path.
#include <cstdint>
#include <cstring>

#include "tests/support/FixtureExport.h"
#include "vst2/VstInterface.h"

namespace {

constexpr int32_t kCapacity = 1024;

struct TPassThrough {
    vst2::AEffect Effect{};
    vst2::HostCallback Host = nullptr;
    vst2::VstMidiEvent Records[kCapacity];
    struct {
        int32_t numEvents;
        intptr_t reserved;
        vst2::VstEvent* events[kCapacity];
    } List{};
    int32_t Count = 0;
};

TPassThrough* PassThroughOf(vst2::AEffect* Effect) { return static_cast<TPassThrough*>(Effect->object); }

void Queue(TPassThrough& P, const vst2::VstEvents& Events) {
    for (int32_t i = 0; i < Events.numEvents && P.Count < kCapacity; ++i) {
        const vst2::VstEvent* e = Events.events[i];
        if (e == nullptr || e->type != vst2::kVstMidiType) continue;
        std::memcpy(&P.Records[P.Count++], e, sizeof(vst2::VstMidiEvent));
    }
}

void Send(vst2::AEffect* Effect) {
    TPassThrough& p = *PassThroughOf(Effect);
    if (p.Count == 0) return;
    p.List.numEvents = p.Count;
    p.Host(Effect, vst2::audioMasterProcessEvents, 0, 0, &p.List, 0.0f);
    p.Count = 0;
}

intptr_t Dispatch(vst2::AEffect* Effect, int32_t Opcode, int32_t, intptr_t, void* Ptr, float) {
    switch (Opcode) {
        case vst2::effClose:
            delete PassThroughOf(Effect);
            return 1;
        case vst2::effProcessEvents:
            if (Ptr != nullptr) Queue(*PassThroughOf(Effect), *static_cast<const vst2::VstEvents*>(Ptr));
            return 1;
        case vst2::effCanDo:
            return Ptr != nullptr && (std::strcmp(static_cast<const char*>(Ptr), "receiveVstMidiEvent") == 0 ||
                                      std::strcmp(static_cast<const char*>(Ptr), "sendVstMidiEvent") == 0)
                       ? 1
                       : 0;
        default:
            return 0;
    }
}

void Process(vst2::AEffect* Effect, float**, float**, int32_t) { Send(Effect); }
void ProcessDouble(vst2::AEffect* Effect, double**, double**, int32_t) { Send(Effect); }
void SetParameter(vst2::AEffect*, int32_t, float) {}
float GetParameter(vst2::AEffect*, int32_t) { return 0.0f; }

}  // namespace

FIXTURE_EXPORT vst2::AEffect* VSTPluginMain(vst2::HostCallback Host) {
    auto* p = new TPassThrough;
    p->Host = Host;
    for (int32_t i = 0; i < kCapacity; ++i)
        p->List.events[i] = reinterpret_cast<vst2::VstEvent*>(&p->Records[i]);
    vst2::AEffect& e = p->Effect;
    e.magic = vst2::kEffectMagic;
    e.dispatcher = Dispatch;
    e.process = Process;
    e.processReplacing = Process;
    e.processDoubleReplacing = ProcessDouble;
    e.setParameter = SetParameter;
    e.getParameter = GetParameter;
    e.numPrograms = 1;
    e.flags = vst2::effFlagsCanReplacing | vst2::effFlagsCanDoubleReplacing;
    e.object = p;
    e.uniqueID = vst2::FourCharCode('k', 'P', 'a', 's');
    e.version = 1;
    return &e;
}
