// What a native edit box reports, recorded in order as short lines
// ("down 46", "press 97", "change", "enter click" ...), with answers that a
// test sets: keys to swallow or refuse, and whether cut and paste are handled.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ui/NativeControls.h"

namespace kandrel::test {

class TEditPeerRecorder final : public ui::IEditPeerEvents {
public:
    void PeerKeyDown(uint16_t& Key, ui::TShiftState) override {
        Events.push_back("down " + std::to_string(Key));
        if (SwallowKeys.count(Key) != 0) Key = 0;
    }
    void PeerKeyPress(char32_t& Key) override {
        Events.push_back("press " + std::to_string(static_cast<uint32_t>(Key)));
        if (OnKeyPress) OnKeyPress(Key);
        if (RefuseChars.count(Key) != 0) Key = 0;
    }
    void PeerKeyUp(uint16_t& Key, ui::TShiftState) override { Events.push_back("up " + std::to_string(Key)); }
    void PeerChange() override { Events.push_back("change"); }
    void PeerEnter(bool ByLeftClick) override { Events.push_back(ByLeftClick ? "enter click" : "enter"); }
    void PeerExit() override { Events.push_back("exit"); }
    bool PeerCut() override {
        Events.push_back("cut");
        return HandleClipboard;
    }
    bool PeerPaste() override {
        Events.push_back("paste");
        return HandleClipboard;
    }
    void PeerResized() override { Events.push_back("resized"); }
    void PeerEnabling(bool Enabled) override {
        Events.push_back(Enabled ? "enabling" : "disabling");
        if (OnEnabling) OnEnabling();
    }

    std::vector<std::string> Events;
    std::set<uint16_t> SwallowKeys;
    std::set<char32_t> RefuseChars;
    bool HandleClipboard = false;
    std::function<void(char32_t& Key)> OnKeyPress;
    std::function<void()> OnEnabling;
};

}  // namespace kandrel::test
