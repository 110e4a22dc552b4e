// The bundle's one exported function and the C entries behind the descriptor.
// No exception leaves them: the instance's calls are noexcept.
#include <memory>
#include <string_view>

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>

#include "lv2/Lv2Identity.h"
#include "lv2/Lv2Instance.h"

namespace {

using kandrel::lv2face::TLv2Instance;

TLv2Instance* InstanceOf(LV2_Handle Handle) { return static_cast<TLv2Instance*>(Handle); }

LV2_Handle Instantiate(const LV2_Descriptor*, double SampleRate, const char*, const LV2_Feature* const* Features) {
    return TLv2Instance::Create(SampleRate, Features).release();
}
void ConnectPort(LV2_Handle Handle, uint32_t Port, void* Data) { InstanceOf(Handle)->ConnectPort(Port, Data); }
void Activate(LV2_Handle Handle) { InstanceOf(Handle)->Activate(); }
void Run(LV2_Handle Handle, uint32_t SampleCount) { InstanceOf(Handle)->Run(SampleCount); }
void Deactivate(LV2_Handle) {}
void Cleanup(LV2_Handle Handle) { delete InstanceOf(Handle); }

LV2_State_Status Save(LV2_Handle Handle, LV2_State_Store_Function Store, LV2_State_Handle State, uint32_t,
                      const LV2_Feature* const*) {
    return InstanceOf(Handle)->Save(Store, State);
}
LV2_State_Status Restore(LV2_Handle Handle, LV2_State_Retrieve_Function Retrieve, LV2_State_Handle State, uint32_t,
                         const LV2_Feature* const*) {
    return InstanceOf(Handle)->Restore(Retrieve, State);
}

const LV2_State_Interface kStateInterface = {Save, Restore};

const void* ExtensionData(const char* Uri) {
    return std::string_view(Uri) == LV2_STATE__interface ? &kStateInterface : nullptr;
}

// The identity's literal ends in a terminating zero, so its data is a C string.
const LV2_Descriptor kDescriptor = {kandrel::lv2face::kPluginUri.data(), Instantiate, ConnectPort, Activate, Run,
                                    Deactivate, Cleanup, ExtensionData};

}  // namespace

extern "C" __attribute__((visibility("default"))) const LV2_Descriptor* lv2_descriptor(uint32_t Index) {
    return Index == 0 ? &kDescriptor : nullptr;
}
