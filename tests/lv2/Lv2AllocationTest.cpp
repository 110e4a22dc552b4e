// run() must not touch the heap: counted with the allocation hooks the VST
// 2.4 real-time tests use, around run() only.
#include "tests/lv2/Lv2Fixture.h"
#include "tests/realtime/AllocationCounter.h"
#include "tests/support/PresetBytes.h"

namespace kandrel::test {
namespace {

TEST_F(Lv2Test, RunAllocatesNothing) {
    TLv2Instance instance(World());
    ASSERT_TRUE(instance.Valid());
    TPresetState state = DefaultState();
    state.Assignments = {{"Band1 Velocity Scale", 7}, {"Band2 Active", 7}};
    RestoreChunk(instance, PresetStream(state).Container());
    instance.Control(BandParameterIndex(0, TParameterKind::ScaleRandom)) = 40.0f;
    std::vector<TLv2Event> in;
    for (int i = 0; i < 1200; ++i)  // more than one engine block, controllers and note-offs among them
        in.push_back(i % 8 == 0 ? Lv2Midi(i, {0xB0, 7, static_cast<uint8_t>(i % 128)})
                                : Lv2Midi(i, {static_cast<uint8_t>(i % 3 ? 0x90 : 0x80), 60, 100}));
    instance.PrepareInput(in);

    StartCountingAllocations();
    for (int block = 0; block < 20; ++block) {
        instance.Control(ScaleIndex(0)) = static_cast<float>(block * 5 - 50);  // a port change every run
        instance.RunPrepared(2048);
    }
    EXPECT_EQ(StopCountingAllocations(), 0);
    EXPECT_EQ(instance.Output().size(), in.size());
}

}  // namespace
}  // namespace kandrel::test
