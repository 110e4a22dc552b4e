// For the fixture plug-ins: hands a block's MIDI events to the host in one
// process-events request, as a plug-in does from its processing call.
#pragma once

#include <cstdint>
#include <vector>

#include "vst2/VstInterface.h"

namespace kandrel::test {

inline void SendMidiEvents(vst2::AEffect* Effect, vst2::HostCallback Host, std::vector<vst2::VstMidiEvent>& Events) {
    // The list's head, one pointer per event, and room for the two the head declares.
    std::vector<intptr_t> list(2 + Events.size() + 2, 0);
    auto* head = reinterpret_cast<vst2::VstEvents*>(list.data());
    head->numEvents = static_cast<int32_t>(Events.size());
    for (size_t i = 0; i < Events.size(); ++i) list[2 + i] = reinterpret_cast<intptr_t>(&Events[i]);
    Host(Effect, vst2::audioMasterProcessEvents, 0, 0, head, 0.0f);
}

}  // namespace kandrel::test
