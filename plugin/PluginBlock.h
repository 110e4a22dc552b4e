// The block path of the plug-in's MIDI processing, as templates over where the
// events come from: the VST 2.4 event list (Plugin.cpp) or a face's own buffer
// read in place (the LV2 input sequence, lv2/Lv2Instance.cpp). One body for
// both, so the two faces process alike and neither builds the other's records.
//
// An event source is called with a handler and calls it for every MIDI event,
// oldest first, with an event view offering Status(), Data1(), Data2() (the
// raw bytes), Frame() and Record() (the event as a VST 2.4 MIDI record, for
// the full handler). Processing thread only.
#pragma once

#include "plugin/Plugin.h"
#include "vst2/MidiOutputQueue.h"
#include "vst2/VSTModule.h"

namespace kandrel {

// A VST 2.4 MIDI record as an event view.
struct TVstMidiView {
    const vst2::VstMidiEvent& Event;
    uint8_t Status() const noexcept { return static_cast<uint8_t>(Event.midiData[0]); }
    uint8_t Data1() const noexcept { return static_cast<uint8_t>(Event.midiData[1]); }
    uint8_t Data2() const noexcept { return static_cast<uint8_t>(Event.midiData[2]); }
    int32_t Frame() const noexcept { return Event.deltaFrames; }
    const vst2::VstMidiEvent& Record() const noexcept { return Event; }
};

template <class Source>
void TVSTPlugin::ProcessEventsFrom(Source&& ForEachEvent, int32_t MaxCount) noexcept {
    if (!Bands || MidiLearnMode() == 3) {
        ForEachEvent([this](const auto& Event) { VSTModuleProcessMidi(Event.Record()); });
        return;
    }
    // Every event sends at most one: with room for all, no add needs to look at the queue's end.
    if (MaxCount <= vst2::TMidiOutputQueue::MaxEventsPerBlock - MidiOutput().Count())
        ProcessBlock<false>(ForEachEvent);
    else
        ProcessBlock<true>(ForEachEvent);
}

template <bool Checked, class Source>
void TVSTPlugin::ProcessBlock(Source& ForEachEvent) noexcept {
    TVelo& bands = *Bands;
    // Drawn from a copy held in the loop (only note-ons draw, and only here), kept at the end.
    vst2::TRandomGenerator random = Random();
    bands.PrepareIfChanged();
    vst2::TMidiOutputQueue::TRun out(MidiOutput());
    ForEachEvent([&](const auto& Event) {
        const uint8_t status = Event.Status();
        const int32_t d2 = Event.Data2() & 0x7F;
        if ((status & 0xF0) == 0x90 && d2 != 0) {
            const int32_t d1 = Event.Data1() & 0x7F;
            out.template Add<Checked>(status, static_cast<uint8_t>(d1),
                                      static_cast<uint8_t>(bands.MatchPrepared(d1, d2, random)), Event.Frame());
            return;
        }
        out.Close();
        VSTModuleProcessMidi(Event.Record());
        out.Reopen();
        bands.PrepareIfChanged();
    });
    out.Close();
    Random() = random;
}

}  // namespace kandrel
