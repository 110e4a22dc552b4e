// run(): the same processing as the VST 2.4 path, through LV2 sequences.
#include <vector>

#include "plugin/Velo.h"
#include "tests/lv2/Lv2Fixture.h"
#include "tests/support/PresetBytes.h"

namespace kandrel::test {
namespace {

std::vector<TLv2Event> NoteOns(int Count, uint8_t Note = 60) {
    std::vector<TLv2Event> events;
    for (int i = 0; i < Count; ++i)
        events.push_back(Lv2Midi(i, {0x90, Note, static_cast<uint8_t>(1 + i % 127)}));
    return events;
}

TEST_F(Lv2Test, EveryVelocityThroughBand1FollowsTheBandArithmetic) {
    for (const int32_t scale : {50, -50}) {
        SCOPED_TRACE(scale);
        TLv2Instance instance(World());
        ASSERT_TRUE(instance.Valid());
        instance.Control(ScaleIndex(0)) = static_cast<float>(scale);
        std::vector<TLv2Event> in;
        for (uint8_t v = 1; v <= 127; ++v) in.push_back(Lv2Midi(2 * v, {0x93, 60, v}));
        const auto out = instance.Run(in);
        ASSERT_EQ(out.size(), in.size());
        vst2::TRandomGenerator unused(1);
        for (size_t i = 0; i < in.size(); ++i) {
            const auto expected = ApplyBand(TBandSnapshot{0, 127, scale, 0}, in[i].Bytes[2], unused);
            EXPECT_EQ(out[i], Lv2Midi(in[i].Frame, {0x93, 60, static_cast<uint8_t>(expected)})) << i;
        }
    }
}

// Each message with what leaves for it (nothing: dropped), all in one run.
TEST_F(Lv2Test, MessagesAreTreatedAsOnTheVstPath) {
    struct Case {
        TLv2Event In;
        std::vector<uint8_t> Out;
    };
    const Case cases[] = {
        {Lv2Midi(0, {0x90, 60, 100}), {0x90, 60, 100}},  // a played note (the bands leave it alone)
        {Lv2Midi(0, {0x91, 64, 0}), {0x81, 64, 0}},      // velocity 0 is a note-off
        {Lv2Midi(1, {0x82, 64, 30}), {0x82, 64, 30}},    // note-off
        {Lv2Midi(2, {0xC0, 5}), {}},                     // program change
        {Lv2Midi(3, {0xF8}), {}},                        // system real-time
        {Lv2Midi(4, {0xF2, 1, 2}), {}},                  // system common
        {Lv2Midi(5, {0xF0, 0x7E, 0x7F, 0xF7}), {}},      // system exclusive
        {Lv2Midi(6, {0xB4, 7, 100}), {0xB4, 7, 100}},    // control change
        {Lv2Midi(7, {0xA5, 62, 33}), {0xA5, 62, 33}},    // poly aftertouch
        {Lv2Midi(8, {0xD6, 90}), {0xD6, 90}},            // channel aftertouch
        {Lv2Midi(9, {0xE7, 1, 64}), {0xE7, 1, 64}},      // pitch bend
        {Lv2Midi(9, {0x9F, 61, 1}), {0x9F, 61, 1}},      // played notes and other messages keep their order
    };
    TLv2Instance instance(World());
    std::vector<TLv2Event> in;
    std::vector<TLv2Event> expected;
    for (const Case& c : cases) {
        in.push_back(c.In);
        if (!c.Out.empty()) expected.push_back(Lv2Midi(c.In.Frame, c.Out));
    }
    EXPECT_EQ(instance.Run(in), expected);
}

TEST_F(Lv2Test, AControllerAssignmentDrivesItsParameter) {
    TLv2Instance instance(World());
    TPresetState state = DefaultState();
    state.Assignments = {{"Band1 Velocity Scale", 7}};
    RestoreChunk(instance, PresetStream(state).Container());
    vst2::TRandomGenerator unused(1);
    // Controller 7 at 127 drives the scale to its maximum, +100; at 0 to its minimum.
    for (const auto& [value, scale] : {std::pair{127, 100}, std::pair{0, -100}}) {
        const auto out = instance.Run({Lv2Midi(0, {0xB0, 7, static_cast<uint8_t>(value)}), Lv2Midi(5, {0x90, 60, 64})});
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[0], Lv2Midi(0, {0xB0, 7, static_cast<uint8_t>(value)}));
        EXPECT_EQ(out[1].Bytes[2], ApplyBand(TBandSnapshot{0, 127, scale, 0}, 64, unused));
    }
}

// The rule the README gives: a controller moves the engine's value, not the
// host's port; the host's next change of that port wins; the state keeps the
// value the engine plays with.
TEST_F(Lv2Test, AControllerMovedValueStaysUntilTheHostChangesThePort) {
    TLv2Instance instance(World());
    TPresetState state = DefaultState();
    state.Assignments = {{"Band1 Velocity Scale", 7}};
    RestoreChunk(instance, PresetStream(state).Container());
    const auto velocityOf = [](TLv2Instance& I) { return I.Run({Lv2Midi(0, {0x90, 60, 64})}).at(0).Bytes[2]; };
    vst2::TRandomGenerator unused(1);
    const auto scaled = [&unused](int32_t Scale) { return ApplyBand(TBandSnapshot{0, 127, Scale, 0}, 64, unused); };

    instance.Run({Lv2Midi(0, {0xB0, 7, 127})});
    EXPECT_EQ(instance.Control(ScaleIndex(0)), 0.0f) << "the host's view is the host's";
    EXPECT_EQ(velocityOf(instance), scaled(100)) << "an unchanged port does not undo the controller";

    TLv2Instance restored(World());
    restored.RestoreStateText(instance.SaveStateText());
    EXPECT_EQ(restored.Control(ScaleIndex(0)), 0.0f);
    EXPECT_EQ(velocityOf(restored), scaled(100)) << "the session keeps the controller's value";

    instance.Control(ScaleIndex(0)) = 50.0f;
    EXPECT_EQ(velocityOf(instance), scaled(50)) << "the host's change wins";
}

TEST_F(Lv2Test, APortChangeReachesTheEngineAtTheNextRun) {
    TLv2Instance instance(World());
    EXPECT_EQ(instance.Run({Lv2Midi(0, {0x90, 60, 100})}).at(0).Bytes[2], 100);
    instance.Control(0) = 0.0f;                // by note number
    instance.Control(BandParameterIndex(0, TParameterKind::RangeFrom)) = 61.0f;
    instance.Control(ScaleIndex(0)) = -50.0f;
    const auto out = instance.Run({Lv2Midi(0, {0x90, 60, 100}), Lv2Midi(1, {0x90, 61, 100})});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].Bytes[2], 100);  // key 60 is outside the band now
    EXPECT_EQ(out[1].Bytes[2], 50);
}

// Hosts may keep the control values apart (not one array in port order) or
// leave a port unconnected for a while: changes still arrive, a missing port
// changes nothing.
TEST_F(Lv2Test, PortsKeptApartOrUnconnectedStillWork) {
    TLv2Instance instance(World());
    std::vector<float> apart(2 * instance.ControlCount());
    for (uint32_t i = 0; i < instance.ControlCount(); ++i) {
        apart[2 * i] = instance.Control(i);
        lilv_instance_connect_port(instance.Instance(), i, &apart[2 * i]);
    }
    const auto velocityOf = [&] { return instance.Run({Lv2Midi(0, {0x90, 60, 100})}).at(0).Bytes[2]; };
    EXPECT_EQ(velocityOf(), 100);
    apart[2 * ScaleIndex(0)] = -50.0f;
    EXPECT_EQ(velocityOf(), 50);
    lilv_instance_connect_port(instance.Instance(), ScaleIndex(0), nullptr);
    EXPECT_EQ(velocityOf(), 50);
    apart[2 * ScaleIndex(0)] = 0.0f;
    lilv_instance_connect_port(instance.Instance(), ScaleIndex(0), &apart[2 * ScaleIndex(0)]);
    EXPECT_EQ(velocityOf(), 100);
}

TEST_F(Lv2Test, AFullOutputBufferDropsWhatDoesNotFit) {
    // Room for ten MIDI events (24 bytes each) and a little more, not for eleven.
    TLv2Instance instance(World(), sizeof(LV2_Atom_Sequence) + 10 * 24 + 20);
    const auto in = NoteOns(20);
    const auto out = instance.Run(in);
    ASSERT_EQ(out.size(), 10u);
    for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i].Frame, in[i].Frame);
    EXPECT_LE(instance.OutputBodySize() + sizeof(LV2_Atom), instance.OutputCapacity());
    // A buffer too small for anything stays a valid, empty sequence.
    TLv2Instance tiny(World(), sizeof(LV2_Atom_Sequence) + 8);
    EXPECT_TRUE(tiny.Run(in).empty());
    EXPECT_EQ(tiny.OutputBodySize(), sizeof(LV2_Atom_Sequence_Body));
}

TEST_F(Lv2Test, MoreEventsThanOneEngineBlockAllLeaveInOrder) {
    TLv2Instance instance(World());
    const auto in = NoteOns(1500);
    const auto out = instance.Run(in, 2048);
    ASSERT_EQ(out.size(), in.size());
    for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], in[i]) << i;  // default bands leave them alone
}

}  // namespace
}  // namespace kandrel::test
