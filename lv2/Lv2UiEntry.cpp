// The bundle's UI descriptor (lv2ui_descriptor), exported by the plug-in's own
// binary beside lv2_descriptor (lv2/Lv2Ui.h says why). No exception leaves
// these entries: the UI's calls are noexcept.
#include <string_view>

#include <lv2/ui/ui.h>

#include "lv2/Lv2Identity.h"
#include "lv2/Lv2Ui.h"

namespace {

using kandrel::lv2face::TLv2Ui;

// The handle the host holds is the pointer released in Instantiate, so this cast recovers that
// same TLv2Ui object.
TLv2Ui* UiOf(LV2UI_Handle Handle) { return static_cast<TLv2Ui*>(Handle); }

LV2UI_Handle Instantiate(const LV2UI_Descriptor*, const char* PluginUri, const char*, LV2UI_Write_Function Write,
                         LV2UI_Controller Controller, LV2UI_Widget* Widget, const LV2_Feature* const* Features) {
    // release() hands the UI object to the host as its handle; Cleanup deletes it when the host
    // calls it.
    return TLv2Ui::Create(PluginUri, Write, Controller, Widget, Features).release();
}
void Cleanup(LV2UI_Handle Handle) { delete UiOf(Handle); }
void PortEvent(LV2UI_Handle Handle, uint32_t Port, uint32_t BufferSize, uint32_t Format, const void* Buffer) {
    UiOf(Handle)->PortEvent(Port, BufferSize, Format, Buffer);
}
int Idle(LV2UI_Handle Handle) { return UiOf(Handle)->Idle(); }

const LV2UI_Idle_Interface kIdleInterface = {Idle};

const void* ExtensionData(const char* Uri) {
    // Only the idle interface is offered; a null URI or any other URI yields nullptr, which an LV2
    // host reads as not supported.
    return Uri != nullptr && std::string_view(Uri) == LV2_UI__idleInterface ? &kIdleInterface : nullptr;
}

const LV2UI_Descriptor kDescriptor = {kandrel::lv2face::kUiUri.data(), Instantiate, Cleanup, PortEvent,
                                      ExtensionData};

}  // namespace

extern "C" __attribute__((visibility("default"))) const LV2UI_Descriptor* lv2ui_descriptor(uint32_t Index) {
    // A host asks for index 0, 1, 2 and so on until it gets nullptr, so it finds exactly one UI
    // here.
    return Index == 0 ? &kDescriptor : nullptr;
}
