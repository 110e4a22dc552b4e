// The MIDI events a module sends to the host at the end of the next processing
// call. All records are allocated once; adding and sending allocate nothing.
// Thread: the host's processing thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "vst2/VstInterface.h"

namespace vst2 {

class TMidiOutputQueue {
public:
    static constexpr int32_t Capacity = 1024;
    // One record stays spare: a 1024th event of a block overwrites it and is not sent.
    static constexpr int32_t MaxEventsPerBlock = Capacity - 1;

    TMidiOutputQueue();

    // Inline: it runs once for every event that passes the plug-in.
    void Add(uint8_t Status, uint8_t Data1, uint8_t Data2, int32_t DeltaFrames) noexcept;
    int32_t Count() const noexcept { return FCount; }
    // The queued events as the host's event list; valid until the next Add or Clear.
    VstEvents* AsEventList() noexcept;
    void Clear() noexcept { FCount = 0; }

    // A run of adds with the count kept in the run (a register in a loop)
    // rather than reread from the queue after every record written; the queue
    // learns it at Close. Nothing else may add while a run is open.
    class TRun {
    public:
        explicit TRun(TMidiOutputQueue& Queue) noexcept
            : FQueue(Queue), FRecords(Queue.FRecords.get()), FCount(Queue.FCount) {}
        // Checked false: the caller knows the queue has room for this add.
        template <bool Checked = true>
        void Add(uint8_t Status, uint8_t Data1, uint8_t Data2, int32_t DeltaFrames) noexcept {
            Write(FRecords[FCount], Status, Data1, Data2, DeltaFrames);
            if (!Checked || FCount < MaxEventsPerBlock) ++FCount;
        }
        // How many more adds the queue takes in this block.
        int32_t Room() const noexcept { return MaxEventsPerBlock - FCount; }
        void Close() noexcept { FQueue.FCount = FCount; }
        // After others added through the queue in between.
        void Reopen() noexcept { FCount = FQueue.FCount; }

    private:
        TMidiOutputQueue& FQueue;
        VstMidiEvent* FRecords;
        int32_t FCount;
    };

private:
    // type and byteSize were set once; every other field is written whole.
    static void Write(VstMidiEvent& Event, uint8_t Status, uint8_t Data1, uint8_t Data2, int32_t DeltaFrames) noexcept;

    // Same head as VstEvents, with room for every record.
    struct EventList {
        int32_t numEvents;
        intptr_t reserved;
        VstEvent* events[Capacity];
    };

    std::unique_ptr<VstMidiEvent[]> FRecords;
    std::unique_ptr<EventList> FList;
    int32_t FCount = 0;
};

inline void TMidiOutputQueue::Add(uint8_t Status, uint8_t Data1, uint8_t Data2, int32_t DeltaFrames) noexcept {
    Write(FRecords[FCount], Status, Data1, Data2, DeltaFrames);
    if (FCount < MaxEventsPerBlock) ++FCount;
}

inline void TMidiOutputQueue::Write(VstMidiEvent& e, uint8_t Status, uint8_t Data1, uint8_t Data2,
                                    int32_t DeltaFrames) noexcept {
    e.deltaFrames = DeltaFrames;
    e.flags = 0;
    e.noteLength = 0;
    e.noteOffset = 0;
    e.midiData[0] = static_cast<char>(Status);
    e.midiData[1] = static_cast<char>(Data1 & 0x7F);
    e.midiData[2] = static_cast<char>(Data2 & 0x7F);
    e.midiData[3] = 0;
    e.detune = 0;
    e.noteOffVelocity = 0;
    e.reserved1 = 0;
    e.reserved2 = 0;
}

}  // namespace vst2
