// The bundle as a host sees it through lilv: class, features, ports.
#include <set>
#include <string>

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/midi/midi.h>
#include <lv2/state/state.h>
#include <lv2/units/units.h>
#include <lv2/urid/urid.h>

#include "tests/lv2/Lv2Fixture.h"

namespace kandrel::test {
namespace {

// Frees a lilv node when it goes.
struct TNode {
    // Owns one lilv node and frees it in the destructor.
    LilvNode* Node;
    explicit TNode(LilvNode* N) : Node(N) {}
    ~TNode() { lilv_node_free(Node); }
    // Copying is deleted so that each node is freed exactly once.
    TNode(const TNode&) = delete;
    TNode& operator=(const TNode&) = delete;
    // The implicit conversion lets a TNode be passed straight to lilv calls that take const
    // LilvNode*.
    operator const LilvNode*() const { return Node; }
};

// Takes ownership of a fresh node collection and frees it, so each result of lilv_plugin_get_* is
// passed in exactly once. The set ignores order and duplicates.
std::set<std::string> Uris(LilvNodes* Nodes) {
    std::set<std::string> uris;
    LILV_FOREACH (nodes, i, Nodes) uris.insert(lilv_node_as_uri(lilv_nodes_get(Nodes, i)));
    lilv_nodes_free(Nodes);
    return uris;
}

TEST_F(Lv2Test, TheBundleIsAMidiPluginNeedingOnlyUridMap) {
    const LilvPlugin* plugin = World().Plugin();
    ASSERT_NE(plugin, nullptr) << "Kandrel not found under " << TestLv2Path();
    // The class as the description states it (the class tree itself lives in
    // the LV2 core bundle, which LV2_PATH leaves out here).
    const TNode type(World().NewUri("http://www.w3.org/1999/02/22-rdf-syntax-ns#type"));
    // Only the plug-in's own rdf:type values are compared; they must be exactly lv2:Plugin and
    // MIDIPlugin.
    EXPECT_EQ(Uris(lilv_plugin_get_value(plugin, type)),
              (std::set<std::string>{LV2_CORE__Plugin, LV2_CORE_PREFIX "MIDIPlugin"}));
    // urid:map has to be the only required feature, or hosts without the other features would
    // refuse the plug-in.
    EXPECT_EQ(Uris(lilv_plugin_get_required_features(plugin)), std::set<std::string>{LV2_URID__map});
    // hardRTCapable only has to appear among the optional features; the other optional features
    // are not checked.
    EXPECT_TRUE(Uris(lilv_plugin_get_optional_features(plugin)).count(LV2_CORE__hardRTCapable));
    EXPECT_EQ(Uris(lilv_plugin_get_extension_data(plugin)), std::set<std::string>{LV2_STATE__interface});
    // Found in the folder given, and nowhere else.
    const std::string bundle = lilv_node_as_uri(lilv_plugin_get_bundle_uri(plugin));
    // The bundle URI has to contain the test path, which shows the plug-in was loaded from that
    // folder.
    EXPECT_NE(bundle.find(TestLv2Path()), std::string::npos) << bundle;
    TLv2Instance instance(World());
    EXPECT_TRUE(instance.Valid());
}

TEST_F(Lv2Test, ControlPortsFollowTheParameterTable) {
    const LilvPlugin* plugin = World().Plugin();
    ASSERT_NE(plugin, nullptr);
    const auto& table = KandrelParameters();
    // One control port for each table entry, followed by the MIDI input port and the MIDI output
    // port.
    ASSERT_EQ(lilv_plugin_get_num_ports(plugin), table.size() + 2);
    const TNode control(World().NewUri(LV2_CORE__ControlPort)), input(World().NewUri(LV2_CORE__InputPort));
    const TNode integer(World().NewUri(LV2_CORE__integer)), toggled(World().NewUri(LV2_CORE__toggled));
    const TNode enumeration(World().NewUri(LV2_CORE__enumeration)), unit(World().NewUri(LV2_UNITS__unit));
    std::set<std::string> symbols;
    for (uint32_t i = 0; i < table.size(); ++i) {
        const TKandrelParameter& p = table[i];
        // Failures inside the loop name the parameter involved.
        SCOPED_TRACE(p.DisplayName);
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin, i);
        EXPECT_TRUE(lilv_port_is_a(plugin, port, control) && lilv_port_is_a(plugin, port, input));
        // The name is a new node that has to be freed; the symbol node below belongs to the port.
        LilvNode* name = lilv_port_get_name(plugin, port);
        EXPECT_STREQ(lilv_node_as_string(name), p.DisplayName.c_str());
        lilv_node_free(name);
        const std::string symbol = lilv_node_as_string(lilv_port_get_symbol(plugin, port));
        // insert reports false on a repeat, so duplicate symbols fail here.
        EXPECT_TRUE(symbols.insert(symbol).second) << symbol;
        LilvNode *def = nullptr, *min = nullptr, *max = nullptr;
        // lilv allocates all three range nodes, and they are freed after they have been compared.
        lilv_port_get_range(plugin, port, &def, &min, &max);
        ASSERT_TRUE(def && min && max);
        // The floats are compared exactly, so the description has to state the table values
        // without rounding.
        EXPECT_EQ(lilv_node_as_float(def), p.DefaultValue);
        EXPECT_EQ(lilv_node_as_float(min), p.Min);
        EXPECT_EQ(lilv_node_as_float(max), p.Max);
        lilv_node_free(def);
        lilv_node_free(min);
        lilv_node_free(max);
        // Active ports are toggled and not integer; every other port is integer, and only
        // FilterType is an enumeration.
        const bool isSwitch = p.Kind == TParameterKind::Active;
        EXPECT_EQ(lilv_port_has_property(plugin, port, toggled), isSwitch);
        EXPECT_EQ(lilv_port_has_property(plugin, port, integer), !isSwitch);
        EXPECT_EQ(lilv_port_has_property(plugin, port, enumeration), p.Kind == TParameterKind::FilterType);
        LilvNodes* units = lilv_port_get_value(plugin, port, unit);
        const bool percent = p.Kind == TParameterKind::VelocityScale || p.Kind == TParameterKind::ScaleRandom;
        // Scale ports and random-share ports carry exactly one unit, percent; every other port
        // carries none.
        ASSERT_EQ(lilv_nodes_size(units), percent ? 1u : 0u);
        if (percent) {
            EXPECT_STREQ(lilv_node_as_uri(lilv_nodes_get_first(units)), LV2_UNITS__pc);
        }
        lilv_nodes_free(units);
    }
    // Spot checks on the first port, the first band's scale and the last band's random share.
    EXPECT_TRUE(symbols.count("filter_type"));
    EXPECT_TRUE(symbols.count("band1_velocity_scale"));
    EXPECT_TRUE(symbols.count("band5_scale_random"));
}

TEST_F(Lv2Test, TheFilterTypeOffersItsTwoLabelledValues) {
    const LilvPlugin* plugin = World().Plugin();
    ASSERT_NE(plugin, nullptr);
    // Port 0 is the filter switch.
    LilvScalePoints* points = lilv_port_get_scale_points(plugin, lilv_plugin_get_port_by_index(plugin, 0));
    // A set makes the check independent of the order of the scale points.
    std::set<std::pair<float, std::string>> seen;
    LILV_FOREACH (scale_points, i, points) {
        const LilvScalePoint* point = lilv_scale_points_get(points, i);
        seen.insert({lilv_node_as_float(lilv_scale_point_get_value(point)),
                     lilv_node_as_string(lilv_scale_point_get_label(point))});
    }
    lilv_scale_points_free(points);
    // The values 0 and 1 match the filter switch's 0..1 range.
    EXPECT_EQ(seen, (std::set<std::pair<float, std::string>>{{0.0f, "Note Number"}, {1.0f, "Incoming Velocity"}}));
}

TEST_F(Lv2Test, OneMidiSequenceInAndOneOut) {
    const LilvPlugin* plugin = World().Plugin();
    ASSERT_NE(plugin, nullptr);
    const uint32_t count = static_cast<uint32_t>(KandrelParameters().size());
    const TNode atomPort(World().NewUri(LV2_ATOM__AtomPort)), input(World().NewUri(LV2_CORE__InputPort));
    const TNode output(World().NewUri(LV2_CORE__OutputPort)), midi(World().NewUri(LV2_MIDI__MidiEvent));
    const TNode bufferType(World().NewUri(LV2_ATOM__bufferType)), sequence(World().NewUri(LV2_ATOM__Sequence));
    // The two ports after the control ports: count is the input and count + 1 is the output.
    for (const uint32_t index : {count, count + 1}) {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin, index);
        EXPECT_TRUE(lilv_port_is_a(plugin, port, atomPort));
        EXPECT_TRUE(lilv_port_is_a(plugin, port, index == count ? input : output));
        EXPECT_TRUE(lilv_port_supports_event(plugin, port, midi));
        LilvNodes* types = lilv_port_get_value(plugin, port, bufferType);
        // The buffer type has to include atom:Sequence.
        EXPECT_TRUE(lilv_nodes_contains(types, sequence));
        lilv_nodes_free(types);
    }
}

}  // namespace
}  // namespace kandrel::test
