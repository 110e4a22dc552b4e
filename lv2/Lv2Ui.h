// The bundle's user interface: Kandrel's own editor, embedded in the host's
// window (ui:parent), driven by the host's idle calls (ui:idleInterface) and
// reaching the engine through the instance the host hands over
// (instance-access). Every parameter change made in the editor goes to the
// host's port write, so the host shows, records and automates it; a port value
// the host shows (port_event) reaches the engine and the editor as host
// automation does. A host that offers no instance access or no parent gets no
// editor: Create answers null.
//
// The UI lives in the plug-in's own binary. Instance access means the editor
// works on the very module object of the instance, which only code of the same
// binary can use (one copy of the module's code, its editor thread and its
// state); a separate UI binary would have to carry all of it again, so it
// would spare a host nothing.
//
// Threads: every call on the host's user-interface thread.
#pragma once

#include <cstdint>
#include <memory>

#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>

namespace kandrel::lv2face {

class TLv2Instance;

class TLv2Ui {
public:
    // Opens the editor of the instance found among Features as a child of the
    // parent window found there; *Widget becomes the editor's X window. Null
    // without instance access or parent, for another plug-in's URI, or when
    // the editor cannot open (no display, or that instance's editor is open).
    static std::unique_ptr<TLv2Ui> Create(const char* PluginUri, LV2UI_Write_Function Write,
                                          LV2UI_Controller Controller, LV2UI_Widget* Widget,
                                          const LV2_Feature* const* Features) noexcept;
    ~TLv2Ui();
    TLv2Ui(const TLv2Ui&) = delete;
    TLv2Ui& operator=(const TLv2Ui&) = delete;

    // The host's idle call: answers 0 (the editor stays open until cleanup).
    int Idle() noexcept;
    // A control port's value as the host shows it (format 0, one float).
    void PortEvent(uint32_t Port, uint32_t BufferSize, uint32_t Format, const void* Buffer) noexcept;

private:
    TLv2Ui(TLv2Instance& Instance, LV2UI_Write_Function Write, LV2UI_Controller Controller) noexcept;
    static void WritePort(void* Context, uint32_t Port, float Value) noexcept;
    static void InstanceGone(void* Context) noexcept;

    TLv2Instance* FInstance;  // null once the instance has gone first
    LV2UI_Write_Function FWrite;
    LV2UI_Controller FController;
};

}  // namespace kandrel::lv2face
