/*
 * Binds a UI to the instance the host hands over and opens that instance's editor in the host's
 * parent window. Create passes the instance a writer whose Write and Gone callbacks both carry
 * this object as Context, which is how editor changes and the instance's early destruction reach
 * it. Later Idle and PortEvent calls only forward to the instance while FInstance is set, and the
 * destructor closes the editor unless InstanceGone has already cleared FInstance.
 */
#include "lv2/Lv2Ui.h"

#include <cstring>
#include <string_view>

#include <lv2/instance-access/instance-access.h>

#include "lv2/Lv2Identity.h"
#include "lv2/Lv2Instance.h"

namespace kandrel::lv2face {

namespace {

// Walks the null-terminated array and answers the first entry whose URI matches; entries with a
// null URI are skipped.
const LV2_Feature* FindFeature(const LV2_Feature* const* Features, const char* Uri) noexcept {
    if (Features == nullptr) return nullptr;
    for (const LV2_Feature* const* f = Features; *f != nullptr; ++f)
        if ((*f)->URI != nullptr && std::strcmp((*f)->URI, Uri) == 0) return *f;
    return nullptr;
}

}  // namespace

std::unique_ptr<TLv2Ui> TLv2Ui::Create(const char* PluginUri, LV2UI_Write_Function Write,
                                       LV2UI_Controller Controller, LV2UI_Widget* Widget,
                                       const LV2_Feature* const* Features) noexcept {
    const LV2_Feature* access = FindFeature(Features, LV2_INSTANCE_ACCESS_URI);
    const LV2_Feature* parent = FindFeature(Features, LV2_UI__parent);
    if (access == nullptr || access->data == nullptr || parent == nullptr || parent->data == nullptr ||
        Write == nullptr || Widget == nullptr || PluginUri == nullptr || std::string_view(PluginUri) != kPluginUri)
        return nullptr;
    std::unique_ptr<TLv2Ui> ui;
    try {
        ui.reset(new TLv2Ui(*static_cast<TLv2Instance*>(access->data), Write, Controller));
    } catch (...) {
        return nullptr;
    }
    // OpenEditor answers 0 while a writer is already set, so a second UI on the same instance gets
    // null here.
    const unsigned long window = ui->FInstance->OpenEditor(parent->data, {&TLv2Ui::WritePort, &TLv2Ui::InstanceGone,
                                                                          ui.get()});
    if (window == 0) {
        // Cleared before ui is destroyed so that ~TLv2Ui does not call CloseEditor for an editor
        // that never opened.
        ui->FInstance = nullptr;  // nothing to close
        return nullptr;
    }
    *Widget = reinterpret_cast<LV2UI_Widget>(window);
    // A host that sizes its container by the UI's word learns the editor's fixed size.
    if (const LV2_Feature* resize = FindFeature(Features, LV2_UI__resize); resize != nullptr && resize->data) {
        const auto* request = static_cast<const LV2UI_Resize*>(resize->data);
        int16_t width = 0;
        int16_t height = 0;
        ui->FInstance->EditorSize(width, height);
        // EditorSize leaves 0 x 0 when the rectangle cannot be read, so no resize request goes out
        // then.
        if (request->ui_resize != nullptr && width > 0 && height > 0)
            request->ui_resize(request->handle, width, height);
    }
    return ui;
}

TLv2Ui::TLv2Ui(TLv2Instance& Instance, LV2UI_Write_Function Write, LV2UI_Controller Controller) noexcept
    : FInstance(&Instance), FWrite(Write), FController(Controller) {}

TLv2Ui::~TLv2Ui() {
    if (FInstance != nullptr) FInstance->CloseEditor();
}

int TLv2Ui::Idle() noexcept {
    if (FInstance != nullptr) FInstance->IdleEditor();
    return 0;
}

void TLv2Ui::PortEvent(uint32_t Port, uint32_t BufferSize, uint32_t Format, const void* Buffer) noexcept {
    // Only format 0 carrying exactly one float is taken; any other event is ignored.
    if (FInstance == nullptr || Format != 0 || BufferSize != sizeof(float) || Buffer == nullptr) return;
    float value = 0.0f;
    std::memcpy(&value, Buffer, sizeof value);
    FInstance->PortEvent(Port, value);
}

// Float protocol: one float, format 0.
void TLv2Ui::WritePort(void* Context, uint32_t Port, float Value) noexcept {
    auto* self = static_cast<TLv2Ui*>(Context);
    self->FWrite(self->FController, Port, sizeof Value, 0, &Value);
}

// Called from the instance's destructor; from then on Idle, PortEvent and ~TLv2Ui leave the
// instance alone.
void TLv2Ui::InstanceGone(void* Context) noexcept { static_cast<TLv2Ui*>(Context)->FInstance = nullptr; }

}  // namespace kandrel::lv2face
