// A small LV2 host on lilv for the tests: it finds Kandrel through LV2_PATH
// only (the build folder's, or an installed tree's), maps URIs, runs an
// instance over prepared MIDI sequences and saves and restores its state as a
// host does for sessions and presets.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

namespace kandrel::test {

struct TLv2Event {
    int64_t Frame = 0;
    std::vector<uint8_t> Bytes;
    bool operator==(const TLv2Event&) const = default;
};
TLv2Event Lv2Midi(int64_t Frame, std::vector<uint8_t> Bytes);

inline constexpr const char* kKandrelUri = "urn:ostrik88:kandrel";

// One lilv world over LV2_PATH = LV2Path (set for this process), for the
// plug-in PluginUri (Kandrel unless a benchmark names a peer).
class TLv2World {
public:
    explicit TLv2World(const std::string& LV2Path, const char* PluginUri = kKandrelUri);
    ~TLv2World();
    TLv2World(const TLv2World&) = delete;
    TLv2World& operator=(const TLv2World&) = delete;

    LilvWorld* World() const { return FWorld; }
    // The plug-in, or null when the world does not hold it.
    const LilvPlugin* Plugin() const { return FPlugin; }
    LV2_URID Map(const char* Uri);
    const char* Unmap(LV2_URID Urid) const;
    LV2_URID_Map* UridMap() { return &FMap; }
    LV2_URID_Unmap* UridUnmap() { return &FUnmap; }
    // urid:map and urid:unmap, null-terminated.
    const LV2_Feature* const* Features() const { return FFeatureList; }
    LilvNode* NewUri(const char* Uri) const { return lilv_new_uri(FWorld, Uri); }

private:
    LilvWorld* FWorld = nullptr;
    const LilvPlugin* FPlugin = nullptr;
    std::map<std::string, LV2_URID> FIds;
    std::vector<std::string> FUris;
    LV2_URID_Map FMap{};
    LV2_URID_Unmap FUnmap{};
    LV2_Feature FMapFeature{};
    LV2_Feature FUnmapFeature{};
    const LV2_Feature* FFeatureList[3] = {};
};

// One instance with its ports connected: control values the test sets, an
// input and an output sequence.
class TLv2Instance {
public:
    static constexpr uint32_t kDefaultOutputBytes = 64 * 1024;

    explicit TLv2Instance(TLv2World& World, uint32_t OutputBytes = kDefaultOutputBytes);
    ~TLv2Instance();
    TLv2Instance(const TLv2Instance&) = delete;
    TLv2Instance& operator=(const TLv2Instance&) = delete;

    bool Valid() const { return FInstance != nullptr; }
    // The host's value of a control port, by parameter index (set from the defaults at start).
    float& Control(uint32_t Index) { return FControls.at(Index); }
    // The same by port symbol; throws when no control port has it.
    float& ControlBySymbol(const char* Symbol);
    uint32_t ControlCount() const { return static_cast<uint32_t>(FControls.size()); }

    // Writes the events into the input sequence (nothing runs yet).
    void PrepareInput(const std::vector<TLv2Event>& Events);
    // One run() over the prepared input; the output's capacity is set as a host does.
    void RunPrepared(uint32_t Frames);
    std::vector<TLv2Event> Output() const;
    // The output's size as the plug-in left it, in bytes of body.
    uint32_t OutputBodySize() const;
    uint32_t OutputCapacity() const { return FOutputBytes; }
    // PrepareInput, RunPrepared, Output.
    std::vector<TLv2Event> Run(const std::vector<TLv2Event>& Events, uint32_t Frames = 1024);

    // The state as lilv saves it for a session (port values and properties), as Turtle.
    std::string SaveStateText();
    // Restores a state (port values through the host's set_value, then the properties).
    void Restore(const LilvState* State);
    void RestoreStateText(const std::string& Text);
    LilvInstance* Instance() { return FInstance; }

private:
    static const void* PortValue(const char* Symbol, void* User, uint32_t* Size, uint32_t* Type);
    static void SetPortValue(const char* Symbol, void* User, const void* Value, uint32_t Size, uint32_t Type);
    int32_t IndexOfSymbol(const char* Symbol) const;

    TLv2World& FWorld;
    LilvInstance* FInstance = nullptr;
    std::vector<float> FControls;
    std::vector<std::string> FSymbols;
    uint32_t FOutputBytes;
    std::vector<uint64_t> FInput;   // 8-byte aligned atom buffers
    std::vector<uint64_t> FOutput;
};

}  // namespace kandrel::test
