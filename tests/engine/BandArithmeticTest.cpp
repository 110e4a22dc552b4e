// The band's velocity arithmetic where the host-level tests cannot reach:
// the random share's spread, rounding of exact halves, and band values far
// outside their parameter ranges (possible through preset data).
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "plugin/Velo.h"

namespace kandrel {
namespace {

TBandSnapshot MakeBand(int32_t Min, int32_t Max, int32_t Scale, int32_t Random) {
    return TBandSnapshot{Min, Max, Scale, Random};
}

TEST(BandArithmetic, ExactHalvesRoundToEven) {
    vst2::TRandomGenerator random(1);
    // 0 + R(5 * 0.5) = R(2.5) = 2; 0 + R(7 * 0.5) = R(3.5) = 4.
    EXPECT_EQ(ApplyBand(MakeBand(0, 5, 50, 0), 0, random), 2);
    EXPECT_EQ(ApplyBand(MakeBand(0, 7, 50, 0), 0, random), 4);
    // 27 - R(27 * 0.5) = 27 - R(13.5) = 27 - 14 = 13.
    EXPECT_EQ(ApplyBand(MakeBand(0, 127, -50, 0), 27, random), 13);
}

// With minimum 0, maximum 200 and velocity 100 the result is 100 + g for every
// scale g in -100..100, so the results show which random shares were drawn.
TEST(BandArithmetic, RandomShareCoversItsWholeRangeAndNothingElse) {
    vst2::TRandomGenerator random(12345);
    const TBandSnapshot band = MakeBand(0, 200, -100, 200);  // n = 200: g in -100..100
    std::set<int32_t> seen;
    for (int i = 0; i < 20000; ++i) {
        const int32_t v = ApplyBand(band, 100, random);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 200);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 201u);
}

TEST(BandArithmetic, FullScaleWithARandomShareAlwaysGivesTheMaximum) {
    vst2::TRandomGenerator random(99);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(ApplyBand(MakeBand(10, 90, 100, 200), 50, random), 90);
}

TEST(BandArithmetic, ValuesFarOutsideTheParameterRangesStayBounded) {
    vst2::TRandomGenerator random(7);
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        TBandSnapshot Band;
        int32_t Velocity;
    };
    const Case cases[] = {
        {MakeBand(0, 127, kMax, 5), 64},     // scale above 200 with a random share
        {MakeBand(0, 127, kMin, kMax), 64},  // huge negative scale, huge random
        {MakeBand(kMin, kMax, 100, 0), 0},   // the widest possible output range
        {MakeBand(kMin, kMax, -100, 0), 0},
        {MakeBand(90, 40, 50, 10), 60},      // minimum above maximum: the maximum wins
    };
    for (const Case& c : cases) {
        const int32_t v = ApplyBand(c.Band, c.Velocity, random);
        EXPECT_LE(v, c.Band.VelocityMax);
        if (c.Band.VelocityMin <= c.Band.VelocityMax) {
            EXPECT_GE(v, c.Band.VelocityMin);
        }
    }
    EXPECT_EQ(ApplyBand(MakeBand(kMin, kMax, 100, 0), 0, random), kMax);
    EXPECT_EQ(ApplyBand(MakeBand(kMin, kMax, -100, 0), 0, random), kMin);
}

struct TBandSetting {
    bool Active;
    int32_t From, To;
    TBandSnapshot Shape;
};

void Apply(TVelo& Velo, int32_t Filter, const std::vector<TBandSetting>& Bands) {
    Velo.SetFilterMode(static_cast<uint8_t>(Filter));
    for (size_t i = 0; i < Bands.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        Velo.SetActive(index, Bands[i].Active);
        Velo.SetBandValue(index, &TVeloBand::RangeFrom, Bands[i].From);
        Velo.SetBandValue(index, &TVeloBand::RangeTo, Bands[i].To);
        Velo.SetBandValue(index, &TVeloBand::VelocityMin, Bands[i].Shape.VelocityMin);
        Velo.SetBandValue(index, &TVeloBand::VelocityMax, Bands[i].Shape.VelocityMax);
        Velo.SetBandValue(index, &TVeloBand::VelocityScale, Bands[i].Shape.VelocityScale);
        Velo.SetBandValue(index, &TVeloBand::ScaleRandom, Bands[i].Shape.ScaleRandom);
    }
}

// The rule written out plainly: the first active band whose range holds the
// key shapes the velocity.
int32_t PlainMatch(int32_t Filter, const std::vector<TBandSetting>& Bands, int32_t Note, int32_t Velocity,
                   vst2::TRandomGenerator& Random) {
    const int32_t key = Filter == 0 ? Note : Velocity;
    for (const TBandSetting& b : Bands)
        if (b.Active && key >= b.From && key <= b.To) return ApplyBand(b.Shape, Velocity, Random);
    return Velocity;
}

// The processing thread looks bands and pushes up instead of searching and
// computing: for every note and velocity, in both filter modes, with limits
// and scales inside and far outside their parameter ranges, it must give what
// the plain rule gives, draw for draw.
TEST(BandArithmetic, PreparedLookupGivesWhatThePlainRuleGives) {
    constexpr int32_t kBig = std::numeric_limits<int32_t>::max();
    const std::vector<std::vector<TBandSetting>> settings = {
        {{true, 0, 127, MakeBand(0, 127, 50, 20)}},
        {{true, 20, 60, MakeBand(10, 90, -60, 0)}, {true, 40, 100, MakeBand(0, 127, 100, 200)},
         {false, 0, 127, MakeBand(0, 0, 0, 0)}, {true, 90, 80, MakeBand(0, 127, 30, 0)},
         {true, -10, 200, MakeBand(64, 64, 200, 5)}},
        {{true, 0, 63, MakeBand(30, 20, 40, 10)}, {true, 64, 127, MakeBand(-5, 140, 50, 0)}},
        {{true, 0, 40, MakeBand(0, 127, -100, 0)}, {true, 41, 80, MakeBand(0, 127, 250, 3)},
         {true, 81, 127, MakeBand(1, 127, -250, 30)}},
        {{true, 0, 127, MakeBand(0, 127, -kBig, kBig)}, {true, 0, 127, MakeBand(0, 127, 0, 0)}},
        {{true, 5, 5, MakeBand(0, 127, -1, 150)}, {true, 0, 127, MakeBand(0, 127, 0, 0)}},
    };
    for (size_t s = 0; s < settings.size(); ++s) {
        for (int32_t filter = 0; filter <= 1; ++filter) {
            SCOPED_TRACE("setting " + std::to_string(s) + ", filter " + std::to_string(filter));
            TVelo velo;
            Apply(velo, filter, settings[s]);
            vst2::TRandomGenerator prepared(2024), plain(2024);
            for (int32_t note = 0; note < 128; note += 3)
                for (int32_t velocity = 1; velocity < 128; ++velocity)
                    ASSERT_EQ(velo.MatchVelocity(note, velocity, prepared),
                              PlainMatch(filter, settings[s], note, velocity, plain))
                        << "note " << note << ", velocity " << velocity;
        }
    }
}

TEST(BandArithmetic, AChangeIsSeenByTheNextNote) {
    TVelo velo;
    std::vector<TBandSetting> bands = {{true, 0, 127, MakeBand(0, 127, 100, 0)}};
    Apply(velo, 0, bands);
    vst2::TRandomGenerator random(1);
    EXPECT_EQ(velo.MatchVelocity(60, 40, random), 127);
    velo.SetBandValue(0, &TVeloBand::VelocityScale, -100);
    EXPECT_EQ(velo.MatchVelocity(60, 40, random), 0);
    velo.SetActive(0, false);
    EXPECT_EQ(velo.MatchVelocity(60, 40, random), 40);
}

TEST(RandomGenerator, InstancesSeededFromTheClockStartApart) {
    vst2::TRandomGenerator a;
    vst2::TRandomGenerator b;
    EXPECT_NE(a.Seed(), b.Seed());
}

}  // namespace
}  // namespace kandrel
