/*
 * Band arithmetic and the preparation behind TVelo's note-on lookups. Setters store into atomic
 * band fields and set bits in FChanged: one per band's shape and one for the key map. When bits
 * are set, Prepare runs on the processing thread. It rebuilds each marked band's table of outgoing
 * velocity per draw and incoming velocity from the push table, then rebuilds the key-to-band map.
 * A band whose values the table cannot cover gets no table and is marked kComputed, so its notes
 * go through ApplyBand, which does the same clamp, push and clamp arithmetic in doubles.
 */
#include "plugin/Velo.h"

#include <algorithm>
#include <cstdlib>

#include "common/JovCommon.h"
#include "plugin/PushTable.h"

namespace kandrel {

namespace {
// Relaxed is enough for the fields because the release and acq_rel operations on FChanged order
// them for the reader.
constexpr auto kRelaxed = std::memory_order_relaxed;
constexpr int32_t kMaxScale = 200;

// Low bound first, so a band whose minimum exceeds its maximum yields the maximum.
int32_t Clamp(int64_t v, const TBandSnapshot& b) noexcept {
    // Example: with min 100 and max 50, an input of 120 becomes 100 and then 50.
    if (v < b.VelocityMin) v = b.VelocityMin;
    if (v > b.VelocityMax) v = b.VelocityMax;
    return static_cast<int32_t>(v);
}
}  // namespace

void TVeloBand::Assign(const TVeloBand& Source) noexcept {
    // Each field is copied on its own, so a source changing at the same time may be copied as a
    // mix of old and new values.
    Active.store(Source.Active.load(kRelaxed), kRelaxed);
    VelocityMax.store(Source.VelocityMax.load(kRelaxed), kRelaxed);
    VelocityMin.store(Source.VelocityMin.load(kRelaxed), kRelaxed);
    ScaleRandom.store(Source.ScaleRandom.load(kRelaxed), kRelaxed);
    RangeFrom.store(Source.RangeFrom.load(kRelaxed), kRelaxed);
    RangeTo.store(Source.RangeTo.load(kRelaxed), kRelaxed);
    VelocityScale.store(Source.VelocityScale.load(kRelaxed), kRelaxed);
}

uint32_t RandomDrawRange(const TBandSnapshot& Band) noexcept {
    if (Band.ScaleRandom <= 0) return 0;
    // 64-bit: preset data may carry band values far outside their parameter ranges.
    const int64_t g = Band.VelocityScale;
    const int64_t l = Band.ScaleRandom;
    // Example: with scale 150 and share 80, the sum 230 exceeds 200, so n = 50 and the range is
    // 51. With scale 250, n = -50 and there is no draw.
    const int64_t n = (g + l <= kMaxScale) ? l : kMaxScale - g;
    // A scale already above 200 leaves no room for a random share.
    return n >= 0 ? static_cast<uint32_t>(n + 1) : 0;
}

int32_t ShapeVelocity(const TBandSnapshot& Band, int32_t Velocity, int64_t Scale) noexcept {
    // 64-bit throughout, so no step overflows on band values far outside their ranges.
    int64_t v = Clamp(Velocity, Band);
    // Example with min 20, max 100, v 60: a scale of -50 gives 60 - R(40 × 0.5) = 40, and a scale
    // of 50 gives 60 + R(40 × 0.5) = 80.
    if (Scale < 0)
        v -= RoundHalfEven(static_cast<double>(v - Band.VelocityMin) * (static_cast<double>(-Scale) / 100.0));
    else if (Scale > 0)
        v += RoundHalfEven(static_cast<double>(Band.VelocityMax - v) * (static_cast<double>(Scale) / 100.0));
    // Scales beyond ±100 overshoot: a scale of 150 from 60 gives 120, which this clamp brings back
    // to 100.
    return Clamp(v, Band);
}

int32_t ApplyBand(const TBandSnapshot& Band, int32_t Velocity, vst2::TRandomGenerator& Random) noexcept {
    int64_t g = Band.VelocityScale;
    // Draws lie below range, as the table rows assume.
    if (const uint32_t range = RandomDrawRange(Band)) g += Random.Next(range);
    return ShapeVelocity(Band, Velocity, g);
}

void TVelo::SetFilterMode(uint8_t Mode) noexcept {
    FilterMode.store(Mode, kRelaxed);
    MarkChanged(kKeysChanged);
}

void TVelo::SetActive(int32_t Index, bool Active) noexcept {
    FBands[static_cast<size_t>(Index)].Active.store(Active, kRelaxed);
    MarkChanged(kKeysChanged);
}

void TVelo::SetBandValue(int32_t Index, TBandField Field, int32_t Value) noexcept {
    (FBands[static_cast<size_t>(Index)].*Field).store(Value, kRelaxed);
    const bool range = Field == &TVeloBand::RangeFrom || Field == &TVeloBand::RangeTo;
    // The range fields move keys between bands; the limits, scale and share change only that
    // band's table.
    MarkChanged(range ? kKeysChanged : ShapeChanged(Index));
}

void TVelo::Prepare(uint32_t What) noexcept {
    // Tables are built before the key map, because PrepareKeys checks whether Shape is null to
    // choose kComputed.
    for (int32_t i = 0; i < BandCount; ++i)
        if ((What & ShapeChanged(i)) != 0) PrepareShape(i);
    // A band's rows coming or going changes its keys' slots too.
    if (What != 0) PrepareKeys();
}

int32_t TVelo::MatchComputed(int32_t Index, int32_t Velocity, vst2::TRandomGenerator& Random) const noexcept {
    return ApplyBand(FPrepared[static_cast<size_t>(Index)].Band, Velocity, Random);
}

void TVelo::PrepareShape(int32_t Index) noexcept {
    const TVeloBand& band = FBands[static_cast<size_t>(Index)];
    TPreparedBand& p = FPrepared[static_cast<size_t>(Index)];
    p.Band = {band.VelocityMin.load(kRelaxed), band.VelocityMax.load(kRelaxed), band.VelocityScale.load(kRelaxed),
              band.ScaleRandom.load(kRelaxed)};
    p.DrawRange = RandomDrawRange(p.Band);
    // A band without a draw still needs row 0.
    const uint32_t rows = std::max<uint32_t>(p.DrawRange, 1);
    const int32_t min = p.Band.VelocityMin, max = p.Band.VelocityMax, scale = p.Band.VelocityScale;
    // The scale plus the largest draw stays at most 200 (RandomDrawRange).
    const bool covered = min >= 0 && min <= max && max <= kPushMaxDifference && scale >= -kPushMaxScale &&
                         scale <= kPushMaxScale && rows <= kMaxShapeRows;
    // Shape is cleared first, so an uncovered band never keeps an old table.
    p.Shape = nullptr;
    if (!covered) return;
    uint8_t* shape = FShapes[static_cast<size_t>(Index)].data();
    for (uint32_t row = 0; row < rows; ++row) {
        const int32_t g = scale + static_cast<int32_t>(row);
        for (int32_t velocity = 0; velocity < static_cast<int32_t>(kKeys); ++velocity) {
            // Clamp, push (looked up, the same steps as ShapeVelocity), clamp again.
            int32_t v = std::clamp(velocity, min, max);
            if (g > 0)
                v = std::min(v + kPushTable[static_cast<size_t>(g)][static_cast<size_t>(max - v)], max);
            else if (g < 0)
                v = std::max(v - kPushTable[static_cast<size_t>(-g)][static_cast<size_t>(v - min)], min);
            // Row-major storage, matching MatchPrepared's draw * kKeys + Velocity.
            shape[row * kKeys + static_cast<uint32_t>(velocity)] = static_cast<uint8_t>(v);
        }
    }
    p.Shape = shape;
}

void TVelo::PrepareKeys() noexcept {
    FKeyIsNote = FilterMode.load(kRelaxed) == 0;
    FKeyBand.fill(kNoBand);
    // Last band first, so that the first active band holding a key keeps it.
    for (int32_t i = BandCount - 1; i >= 0; --i) {
        const TVeloBand& band = FBands[static_cast<size_t>(i)];
        if (!band.Active.load(kRelaxed)) continue;
        const int32_t from = std::max(band.RangeFrom.load(kRelaxed), 0);
        // A range reaching outside 0..127 is clipped. When from is greater than to, the band holds
        // no key.
        const int32_t to = std::min(band.RangeTo.load(kRelaxed), static_cast<int32_t>(kKeys) - 1);
        // Band indexes are 0..4, so kComputed | i is at most 0x84 and never equals kNoBand.
        const auto slot = static_cast<uint8_t>(FPrepared[static_cast<size_t>(i)].Shape != nullptr ? i : kComputed | i);
        for (int32_t key = from; key <= to; ++key) FKeyBand[static_cast<size_t>(key)] = slot;
    }
}

}  // namespace kandrel
