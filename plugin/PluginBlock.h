// The block path of the plug-in's MIDI processing, as templates over where the
// events come from and where the output goes: the VST 2.4 event list and
// output queue (Plugin.cpp), or a face's own buffers read and written in place
// (the LV2 sequences, lv2/Lv2Instance.cpp). One body for both, so the two faces
// process alike and neither builds the other's records.
//
// An event source is called with a handler and calls it for every MIDI event,
// oldest first, with an event view offering Status(), Data1(), Data2() (the
// raw bytes), Frame() and Record() (the event as a VST 2.4 MIDI record, for
// the full handler).
// An output sink offers Add<Checked>(Status, Data1, Data2, Frame) (Checked
// false: the caller knows there is room), Room() (events that fit), Close()
// before the full handler sends through the module's output queue and
// Reopen() after it (taking over what the queue got, in order), as the
// queue's own run (vst2::TMidiOutputQueue::TRun) does. Processing thread only.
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

template <class Source, class Sink>
void TVSTPlugin::ProcessEventsFrom(Source&& ForEachEvent, int32_t MaxCount, Sink& Out) noexcept {
    if (!Bands || MidiLearnMode() == 3) {
        Out.Close();
        ForEachEvent([this](const auto& Event) { VSTModuleProcessMidi(Event.Record()); });
        Out.Reopen();
        return;
    }
    // Every event sends at most one: with room for all, no add needs to look at the output's end.
    if (MaxCount <= Out.Room())
        ProcessBlock<false>(ForEachEvent, Out);
    else
        ProcessBlock<true>(ForEachEvent, Out);
}

template <bool Checked, class Source, class Sink>
void TVSTPlugin::ProcessBlock(Source& ForEachEvent, Sink& Out) noexcept {
    TVelo& bands = *Bands;
    // Drawn from a copy held in the loop (only note-ons draw, and only here), kept at the end.
    vst2::TRandomGenerator random = Random();
    bands.PrepareIfChanged();
    ForEachEvent([&](const auto& Event) {
        const uint8_t status = Event.Status();
        const int32_t d2 = Event.Data2() & 0x7F;
        if ((status & 0xF0) == 0x90 && d2 != 0) {
            const int32_t d1 = Event.Data1() & 0x7F;
            Out.template Add<Checked>(status, static_cast<uint8_t>(d1),
                                      static_cast<uint8_t>(bands.MatchPrepared(d1, d2, random)), Event.Frame());
            return;
        }
        Out.Close();
        VSTModuleProcessMidi(Event.Record());
        Out.Reopen();
        bands.PrepareIfChanged();
    });
    Random() = random;
}

}  // namespace kandrel
