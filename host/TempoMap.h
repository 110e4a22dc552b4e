// The file's tempo map at one sample rate: ticks to sample frames and back with
// one exact integer arithmetic, so both directions agree and every build
// computes the same frames (no floating point).
// Thread: any; the map does not change once made.
#pragma once

#include <cstdint>
#include <vector>

#include "host/MidiFile.h"

namespace kandrel::host {

class TTempoMap {
public:
    // The tempo events of every track (at one tick, the last one read wins);
    // 120 beats per minute until the first one. SampleRate from 1 to 2^31 - 1.
    TTempoMap(const TMidiFile& File, int64_t SampleRate);

    // The frame at Tick, rounded to the nearest (halves up). Tick >= 0.
    int64_t FrameAt(int64_t Tick) const;
    // The tick at Frame, rounded to the nearest (halves up). Frame >= 0.
    int64_t TickAt(int64_t Frame) const;

private:
    __extension__ typedef __int128 TWide;
    // A tempo in effect from Tick on. Time is counted in units of
    // 1 / (ticks per quarter note * 1,000,000) frames, so that every tick
    // falls on a whole unit.
    struct TSegment {
        int64_t Tick;
        int64_t UnitsPerTick;  // microseconds per quarter note * sample rate
        TWide Units;           // from the start to Tick
    };
    std::vector<TSegment> FSegments;
    TWide FUnitsPerFrame;
};

}  // namespace kandrel::host
