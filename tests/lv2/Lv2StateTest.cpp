// State through lilv as hosts keep it for sessions, and the shipped presets.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include <lv2/presets/presets.h>

#include "plugin/MemoryStreamChunk.h"
#include "plugin/Plugin.h"
#include "plugin/PresetStreamReader.h"
#include "tests/lv2/Lv2Fixture.h"
#include "tests/support/PresetBytes.h"

namespace kandrel::test {
namespace {

// 64 note-ons spaced four frames apart, with notes 30 to 93 and velocities 1, 3, up to 127. At i =
// 0, 16, 32 and 48 a controller 7 follows one frame later with values 40, 48, 56 and 64, making 68
// events in all.
std::vector<TLv2Event> Phrase() {
    std::vector<TLv2Event> events;
    for (int i = 0; i < 64; ++i) {
        events.push_back(Lv2Midi(4 * i, {0x90, static_cast<uint8_t>(30 + i), static_cast<uint8_t>(2 * i + 1)}));
        if (i % 16 == 0) events.push_back(Lv2Midi(4 * i + 1, {0xB0, 7, static_cast<uint8_t>(8 * (i / 16) + 40)}));
    }
    return events;
}

TEST_F(Lv2Test, StateRestoredIntoASecondInstanceGivesTheSameOutput) {
    TLv2Instance first(World());
    TPresetState state = DefaultState();
    state.Name = "Session";
    // Controller 7 drives both band 2's scale and band 1's max, so the controllers in Phrase
    // change the result.
    state.Assignments = {{"Band2 Velocity Scale", 7}, {"Band1 Velocity Max", 7}};
    RestoreChunk(first, PresetStream(state).Container());
    first.Control(0) = 0.0f;  // by note number
    first.Control(BandParameterIndex(0, TParameterKind::RangeTo)) = 59.0f;
    first.Control(ScaleIndex(0)) = 35.0f;
    first.Control(BandParameterIndex(1, TParameterKind::Active)) = 1.0f;
    first.Control(BandParameterIndex(1, TParameterKind::RangeFrom)) = 60.0f;
    first.Control(BandParameterIndex(1, TParameterKind::VelocityMin)) = 20.0f;
    // An empty run hands the port changes to the engine before the state is saved.
    first.Run({});

    TLv2Instance second(World());
    second.RestoreStateText(first.SaveStateText());
    // Every control port has to come back with the first instance's value.
    for (uint32_t i = 0; i < first.ControlCount(); ++i) EXPECT_EQ(second.Control(i), first.Control(i)) << i;
    const auto expected = first.Run(Phrase());
    const auto out = second.Run(Phrase());
    EXPECT_EQ(out, expected);
    // This guards against a trivial pass where both instances just copy their input.
    EXPECT_NE(expected, Phrase()) << "the settings change the notes";
    // The same assignments: the second instance's chunk equals the first's.
    EXPECT_EQ(SavedChunk(second), SavedChunk(first));
}

std::vector<uint8_t> FileBytes(const std::filesystem::path& Path) {
    std::ifstream in(Path, std::ios::binary);
    // A missing or unreadable file gives an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The name a preset file carries, else the file's own name.
std::string PresetLabel(const std::filesystem::path& Path, const TMemoryStreamChunk& Chunk) {
    // The name is the second text after the signature and the list start; the first text is read
    // and skipped.
    TPresetStreamReader reader(Chunk.Stream.data(), Chunk.Stream.size());
    reader.ReadSignature();
    reader.ReadListBegin();
    reader.ReadText();
    const std::string name = reader.ReadText();
    return name.empty() ? Path.stem().string() : name;
}

// The 36 values of a preset's chunk, as the engine reads it.
std::vector<float> EngineValues(const std::vector<uint8_t>& Chunk) {
    // The chunk is loaded through the VST 2.4 path; index 1 marks it as a single program's chunk,
    // not a bank.
    TVSTPlugin plugin;
    plugin.Create();
    plugin.Dispatch(vst2::effSetChunk, 1, static_cast<intptr_t>(Chunk.size()), const_cast<uint8_t*>(Chunk.data()),
                    0.0f);
    std::vector<float> values;
    // One value for each parameter the engine reports, in index order.
    for (int32_t i = 0; i < plugin.numParams(); ++i) values.push_back(plugin.ParameterValue(i));
    plugin.Destroy();
    return values;
}

TEST_F(Lv2Test, EachShippedPresetApplies) {
    std::map<std::string, std::vector<float>> examples;
    for (const auto& entry : std::filesystem::directory_iterator(KANDREL_EXAMPLES_DIR)) {
        // Only .ostrik88p files count; the examples are keyed by the label PresetLabel gives.
        if (entry.path().extension() != ".ostrik88p") continue;
        const std::vector<uint8_t> bytes = FileBytes(entry.path());
        TMemoryStreamChunk chunk;
        chunk.LoadFromBytes(bytes.data(), bytes.size());
        examples[PresetLabel(entry.path(), chunk)] = EngineValues(bytes);
    }
    // Exactly two example files are expected.
    ASSERT_EQ(examples.size(), 2u);

    const LilvPlugin* plugin = World().Plugin();
    ASSERT_NE(plugin, nullptr);
    LilvNode* presetClass = World().NewUri(LV2_PRESETS__Preset);
    LilvNodes* presets = lilv_plugin_get_related(plugin, presetClass);
    lilv_node_free(presetClass);
    size_t applied = 0;
    LILV_FOREACH (nodes, i, presets) {
        const LilvNode* node = lilv_nodes_get(presets, i);
        // The preset's own data has to be loaded before its state can be built from the world.
        lilv_world_load_resource(World().World(), node);
        LilvState* preset = lilv_state_new_from_world(World().World(), World().UridMap(), node);
        ASSERT_NE(preset, nullptr) << lilv_node_as_uri(node);
        // A preset without a label becomes the empty string, which then fails the lookup below.
        const std::string label = lilv_state_get_label(preset) ? lilv_state_get_label(preset) : "";
        SCOPED_TRACE(label);
        ASSERT_TRUE(examples.count(label));
        const std::vector<float>& values = examples[label];

        TLv2Instance instance(World());
        instance.Restore(preset);
        lilv_state_free(preset);
        // An empty run makes the restored values reach the engine before the chunk is saved.
        instance.Run({});
        for (uint32_t p = 0; p < instance.ControlCount(); ++p) EXPECT_EQ(instance.Control(p), values[p]) << p;
        // This checks the engine's values as well as the ports, through a chunk that is saved and
        // then read back on the VST path.
        EXPECT_EQ(EngineValues(SavedChunk(instance)), values) << "the engine holds the preset too";
        ++applied;
    }
    lilv_nodes_free(presets);
    // The number of lilv presets applied has to equal the number of example files.
    EXPECT_EQ(applied, examples.size());
}

}  // namespace
}  // namespace kandrel::test
