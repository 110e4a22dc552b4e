// kandrel-lv2-bundle: writes the bundle's description (manifest.ttl,
// Kandrel.ttl, KandrelUi.ttl and one .ttl per preset) from the parameter table, with the
// enumeration's labels and the presets' values as the engine gives them.
// Run by the build: kandrel-lv2-bundle <bundle folder> [<preset file>...].
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "lv2/Lv2Description.h"
#include "lv2/Lv2Identity.h"
#include "plugin/MemoryStreamChunk.h"
#include "plugin/Plugin.h"
#include "plugin/PresetStreamReader.h"

namespace {

using namespace kandrel;
using namespace kandrel::lv2face;

// The name a preset stream carries in its header.
std::string StreamPresetName(const TMemoryStreamChunk& Chunk) {
    TPresetStreamReader reader(Chunk.Stream.data(), Chunk.Stream.size());
    reader.ReadSignature();
    reader.ReadListBegin();
    reader.ReadText();  // the writer's version
    return reader.ReadText();
}

// A preset file read by the engine: its values after loading, its chunk and
// its name (the file's own name when the stream carries none).
TPresetDescription ReadPreset(TVSTPlugin& Plugin, const std::filesystem::path& File) {
    TMemoryStreamChunk chunk;
    chunk.LoadFromFile(File.string());
    TPresetDescription preset;
    preset.Label = StreamPresetName(chunk);
    if (preset.Label.empty()) preset.Label = File.stem().string();
    if (!Plugin.LoadPresetFromChunk(chunk, nullptr)) throw std::runtime_error("cannot load " + File.string());
    for (int32_t i = 0; i < Plugin.numParams(); ++i) preset.Values.push_back(Plugin.ParameterValue(i));
    chunk.Position = 0;
    chunk.SaveToBytes(preset.Chunk);
    preset.FileName = PortSymbol(preset.Label) + ".ttl";
    return preset;
}

void WriteFile(const std::filesystem::path& Path, const std::string& Text) {
    std::ofstream out(Path, std::ios::binary | std::ios::trunc);
    out << Text;
    if (!out.flush()) throw std::runtime_error("cannot write " + Path.string());
}

int Generate(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: kandrel-lv2-bundle <bundle folder> [<preset file>...]\n");
        return 2;
    }
    const std::filesystem::path bundle = argv[1];
    std::filesystem::create_directories(bundle);
    auto plugin = std::make_unique<TVSTPlugin>();
    plugin->Create();
    const std::vector<TKandrelParameter>& table = KandrelParameters();

    const TValueLabel label = [&plugin](int32_t Index, float Value) {
        plugin->SetParameter(Index, Value);
        char text[64] = {};
        plugin->Dispatch(vst2::effGetParamDisplay, Index, 0, text, 0.0f);
        return std::string(text);
    };
    WriteFile(bundle / "Kandrel.ttl", PluginTtl(table, label));
    WriteFile(bundle / std::string(kUiTtlName), UiTtl());

    std::vector<TPresetDescription> presets;
    for (int i = 2; i < argc; ++i) presets.push_back(ReadPreset(*plugin, argv[i]));
    for (const TPresetDescription& p : presets) WriteFile(bundle / p.FileName, PresetTtl(table, p));
    WriteFile(bundle / "manifest.ttl", ManifestTtl(presets));
    plugin->Destroy();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Generate(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kandrel-lv2-bundle: %s\n", error.what());
        return 1;
    }
}
