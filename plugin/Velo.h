// The five velocity bands and the arithmetic that gives a note-on its new
// velocity.
//
// Band fields are written through the setters below (any thread), which
// mark what they touched; the processing thread reads them into its own prepared
// form before the next note-on — which band each key falls in, and per band the
// outgoing velocity for each random draw and incoming velocity — so that a note
// costs two lookups and a draw, not a search and a rounding. A change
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

    using TBandField = std::atomic<int32_t> TVeloBand::*;
    // Any thread: store a value and mark what it touches for the processing
    // thread to prepare again before the next note-on — which keys a band
    // holds (Active, the range, FilterMode), or how band Index shapes a
    // velocity (its limits, scale and random share).
    void SetFilterMode(uint8_t Mode) noexcept;
    void SetActive(int32_t Index, bool Active) noexcept;
    void SetBandValue(int32_t Index, TBandField Field, int32_t Value) noexcept;

    // The velocity a note-on leaves with: that of the first active band whose
    // range holds the key, or the incoming one when no band matches. Note and
    // Velocity are MIDI data bytes (0..127). Processing thread only.
    int32_t MatchVelocity(int32_t Note, int32_t Velocity, vst2::TRandomGenerator& Random) noexcept {
        PrepareIfChanged();
        return MatchPrepared(Note, Velocity, Random);
    }
    // The same in two steps, for a run of notes: prepare once, then match each
    // note as the bands stood then. Processing thread only.
    void PrepareIfChanged() noexcept {
        // The exchange synchronises with the writers whose fields are read next.
        if (FChanged.load(std::memory_order_relaxed) != 0) Prepare(FChanged.exchange(0, std::memory_order_acq_rel));
    }
    int32_t MatchPrepared(int32_t Note, int32_t Velocity, vst2::TRandomGenerator& Random) const noexcept {
        const int32_t key = FKeyIsNote ? Note : Velocity;
        if (static_cast<uint32_t>(key) >= kKeys || static_cast<uint32_t>(Velocity) >= kKeys) return Velocity;
        const uint8_t slot = FKeyBand[static_cast<size_t>(key)];
        if (slot >= kComputed) return slot == kNoBand ? Velocity : MatchComputed(slot & ~kComputed, Velocity, Random);
        const TPreparedBand& p = FPrepared[slot];
        const uint32_t draw = p.DrawRange != 0 ? Random.Next(p.DrawRange) : 0;
        return p.Shape[draw * kKeys + static_cast<uint32_t>(Velocity)];
    }

private:
    static constexpr uint32_t kKeysChanged = 1u << BandCount;
    static constexpr uint32_t ShapeChanged(int32_t Index) noexcept { return 1u << Index; }
    void MarkChanged(uint32_t What) noexcept { FChanged.fetch_or(What, std::memory_order_release); }

    static constexpr uint32_t kKeys = 128;
    // A key's slot: the band holding it; kComputed plus the band for a band
    // without rows (computed note by note); kNoBand when none holds it.
    static constexpr uint8_t kComputed = 0x80;
    static constexpr uint8_t kNoBand = 0xFF;
    // The draws a band's table covers: every one of a band within its
    // parameter ranges (scale -100..100 with a share up to 200).
    static constexpr uint32_t kMaxShapeRows = 201;
    struct TPreparedBand {
        TBandSnapshot Band;
        uint32_t DrawRange = 0;
        // The velocity for each draw (row) and incoming velocity (column);
        // null for band values the rows do not cover (possible through preset
        // data), which are computed note by note instead.
        const uint8_t* Shape = nullptr;
    };

    // Processing thread: reads the changed fields into the prepared form below.
    void Prepare(uint32_t What) noexcept;
    void PrepareShape(int32_t Index) noexcept;
    void PrepareKeys() noexcept;
    int32_t MatchComputed(int32_t Index, int32_t Velocity, vst2::TRandomGenerator& Random) const noexcept;

    std::array<TVeloBand, BandCount> FBands;
    std::atomic<uint32_t> FChanged{kKeysChanged | (kKeysChanged - 1)};  // everything, at first
    // Processing thread only.
    std::array<TPreparedBand, BandCount> FPrepared{};
    std::array<std::array<uint8_t, kMaxShapeRows * kKeys>, BandCount> FShapes{};
    std::array<uint8_t, kKeys> FKeyBand{};  // the first active band holding each key, or kNoBand
    bool FKeyIsNote = true;
};

}  // namespace kandrel
