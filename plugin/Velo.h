// The five velocity bands and the arithmetic that gives a note-on its new
// velocity.
//
// Band fields are written by the parameter change handlers (any thread), which
// then call MarkChanged; the processing thread reads them into its own prepared
// form (which band a key falls in, each band's limits and draw range) before
// the next note-on, so that a note costs a lookup and not a search. A change
// landing mid-note is seen whole or not at all per field, and the clamps keep
// the result inside the band's limits.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "vst2/RandomGenerator.h"

namespace kandrel {

class TVeloBand {
public:
    std::atomic<bool> Active{false};
    std::atomic<int32_t> VelocityMax{0};
    std::atomic<int32_t> VelocityMin{0};
    std::atomic<int32_t> ScaleRandom{0};
    std::atomic<int32_t> RangeFrom{0};
    std::atomic<int32_t> RangeTo{0};
    std::atomic<int32_t> VelocityScale{0};

    // Copies all seven fields.
    void Assign(const TVeloBand& Source) noexcept;
};

// The fields that shape a matched note's velocity, read once for that note.
struct TBandSnapshot {
    int32_t VelocityMin = 0, VelocityMax = 0, VelocityScale = 0, ScaleRandom = 0;
};

// How many values the band's random share is drawn from (0: no draw): the
// share, cut so that the scale plus the draw stays at most 200.
uint32_t RandomDrawRange(const TBandSnapshot& Band) noexcept;
// Clamp, push by Scale (the band's scale plus its draw), clamp again.
int32_t ShapeVelocity(const TBandSnapshot& Band, int32_t Velocity, int64_t Scale) noexcept;
// Clamp, push by the scale plus an optional random share, clamp again.
int32_t ApplyBand(const TBandSnapshot& Band, int32_t Velocity, vst2::TRandomGenerator& Random) noexcept;

class TVelo {
public:
    static constexpr int32_t BandCount = 5;

    // 0 = bands match the note number, 1 = the incoming velocity.
    std::atomic<uint8_t> FilterMode{0};

    TVeloBand& GetItem(int32_t Index) noexcept { return FBands[static_cast<size_t>(Index)]; }
    const TVeloBand& GetItem(int32_t Index) const noexcept { return FBands[static_cast<size_t>(Index)]; }
    int32_t Count() const noexcept { return BandCount; }

    // Any thread, after storing band fields or FilterMode: the next note-on
    // prepares the bands again.
    void MarkChanged() noexcept { FChanged.store(true, std::memory_order_release); }

    // The velocity a note-on leaves with: that of the first active band whose
    // range holds the key, or the incoming one when no band matches. Note and
    // Velocity are MIDI data bytes (0..127). Processing thread only.
    int32_t MatchVelocity(int32_t Note, int32_t Velocity, vst2::TRandomGenerator& Random) noexcept;

private:
    static constexpr uint8_t kNoBand = 0xFF;
    struct TPreparedBand {
        TBandSnapshot Band;
        uint32_t DrawRange = 0;
        // Limits inside 0..127 and a scale that stays inside -200..200 with
        // its draw: the push is looked up rather than computed.
        bool UsesPushTable = false;
    };

    // Processing thread: reads the fields into the prepared form below.
    void Prepare() noexcept;

    std::array<TVeloBand, BandCount> FBands;
    std::atomic<bool> FChanged{true};
    // Processing thread only.
    std::array<TPreparedBand, BandCount> FPrepared{};
    std::array<uint8_t, 128> FKeyBand{};  // the first active band holding each key, or kNoBand
    bool FKeyIsNote = true;
};

}  // namespace kandrel
