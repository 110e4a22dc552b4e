/*
 * Converts between MIDI ticks and sample frames using only 128-bit integer arithmetic. The
 * constructor gathers the three-byte tempo meta events of every track and adds a default tempo at
 * tick 0. It sorts them by tick and builds segments, each holding its start tick, its rate in
 * units per tick and the units counted up to its start. FrameAt searches the segments by tick and
 * TickAt by units, and both round to the nearest with halves up.
 */
#include "host/TempoMap.h"

#include <algorithm>

namespace kandrel::host {

namespace {

// Placed at tick 0 ahead of the file's events, so the first segment starts at tick 0 and covers
// every Tick >= 0.
constexpr int64_t kDefaultTempo = 500000;  // microseconds per quarter note: 120 beats per minute

}  // namespace

TTempoMap::TTempoMap(const TMidiFile& File, int64_t SampleRate)
    : FUnitsPerFrame(static_cast<TWide>(File.TicksPerQuarterNote) * 1000000) {
    struct TChange {
        int64_t Tick;
        int64_t Tempo;
    };
    std::vector<TChange> changes{{0, kDefaultTempo}};
    for (const TMidiTrack& track : File.Tracks)
        for (const TFileEvent& e : track.Events)
            if (e.IsMeta() && e.Type == kTempoType && e.Size == 3)
                changes.push_back({e.Tick, (int64_t{track.Data(e, 0)} << 16) | (track.Data(e, 1) << 8) | track.Data(e, 2)});
    std::stable_sort(changes.begin(), changes.end(), [](const TChange& A, const TChange& B) { return A.Tick < B.Tick; });
    for (const TChange& change : changes) {
        if (change.Tempo <= 0) continue;
        const int64_t unitsPerTick = change.Tempo * SampleRate;
        // A second change at the same tick replaces the rate instead of adding an empty segment,
        // so ticks stay distinct and units keep rising for TickAt's search.
        if (!FSegments.empty() && FSegments.back().Tick == change.Tick) {
            FSegments.back().UnitsPerTick = unitsPerTick;
            continue;
        }
        TWide units = 0;
        if (!FSegments.empty()) {
            const TSegment& last = FSegments.back();
            // Example: 480 ticks per quarter at 48000 Hz and the default tempo give 2.4e10 units
            // per tick; a change at tick 960 starts at 2.304e13 units, which is 48000 frames at
            // 4.8e8 units per frame.
            units = last.Units + static_cast<TWide>(change.Tick - last.Tick) * last.UnitsPerTick;
        }
        FSegments.push_back({change.Tick, unitsPerTick, units});
    }
}

int64_t TTempoMap::FrameAt(int64_t Tick) const {
    auto after = std::upper_bound(FSegments.begin(), FSegments.end(), Tick,
                                  [](int64_t T, const TSegment& S) { return T < S.Tick; });
    // upper_bound finds the first segment after Tick, so the one before it is the tempo in effect.
    const TSegment& s = *(after - 1);
    const TWide units = s.Units + static_cast<TWide>(Tick - s.Tick) * s.UnitsPerTick;
    // (2u + d) / (2d) is floor(u / d + 1/2), the nearest frame with halves rounded up.
    return static_cast<int64_t>((2 * units + FUnitsPerFrame) / (2 * FUnitsPerFrame));
}

int64_t TTempoMap::TickAt(int64_t Frame) const {
    const TWide units = static_cast<TWide>(Frame) * FUnitsPerFrame;
    auto after = std::upper_bound(FSegments.begin(), FSegments.end(), units,
                                  [](TWide U, const TSegment& S) { return U < S.Units; });
    const TSegment& s = *(after - 1);
    // The same halves-up rounding, here in ticks within the segment found by units.
    const TWide ticks = (2 * (units - s.Units) + s.UnitsPerTick) / (2 * s.UnitsPerTick);
    return s.Tick + static_cast<int64_t>(ticks);
}

}  // namespace kandrel::host
