// Runs BLOCKS run() calls of EVENTS note-ons each through the lilv test host so
// that `valgrind --tool=callgrind --toggle-collect=RunMeasuredLv2Blocks` counts
// the instructions of exactly that work (bench/count-lv2-instructions.sh).
// Kandrel runs Band1 at +50 % with a random share of up to 20; with URI it runs
// that plug-in (found through LV2_PATH), the peer of the comparison, with the
// control values given as SYMBOL=VALUE.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/lv2/Lv2TestHost.h"

extern "C" __attribute__((noinline)) void RunMeasuredLv2Blocks(kandrel::test::TLv2Instance& Instance, int Blocks) {
    for (int i = 0; i < Blocks; ++i) Instance.RunPrepared(1024);
}

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: kandrel-lv2-callgrind-blocks EVENTS BLOCKS [URI [SYMBOL=VALUE ...]]\n");
        return 2;
    }
    const int events = std::atoi(argv[1]);
    const int blocks = std::atoi(argv[2]);
    if (events < 1 || events > 1024 || blocks < 1) {
        std::fprintf(stderr, "kandrel-lv2-callgrind-blocks: EVENTS must be 1..1024 and BLOCKS at least 1\n");
        return 2;
    }
    try {
        const char* path = std::getenv("LV2_PATH");
        kandrel::test::TLv2World world(path != nullptr ? path : "", argc >= 4 ? argv[3] : kandrel::test::kKandrelUri);
        if (world.Plugin() == nullptr) throw std::runtime_error("plug-in not found under LV2_PATH");
        kandrel::test::TLv2Instance instance(world);
        if (!instance.Valid()) throw std::runtime_error("plug-in not instantiated");
        if (argc == 3) {
            instance.ControlBySymbol("band1_velocity_scale") = 50.0f;
            instance.ControlBySymbol("band1_scale_random") = 20.0f;
        }
        for (int i = 4; i < argc; ++i) {
            const std::string setting = argv[i];
            const size_t equals = setting.find('=');
            if (equals == std::string::npos) throw std::runtime_error("not SYMBOL=VALUE: " + setting);
            instance.ControlBySymbol(setting.substr(0, equals).c_str()) = std::stof(setting.substr(equals + 1));
        }
        std::vector<kandrel::test::TLv2Event> in;
        for (int i = 0; i < events; ++i)
            in.push_back(kandrel::test::Lv2Midi(i, {0x90, static_cast<uint8_t>(i % 128), static_cast<uint8_t>(1 + i % 127)}));
        instance.PrepareInput(in);
        instance.RunPrepared(1024);  // warm caches, lazy bindings and the first port changes outside the count
        RunMeasuredLv2Blocks(instance, blocks);
        std::printf("%zu events out of the last block\n", instance.Output().size());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kandrel-lv2-callgrind-blocks: %s\n", error.what());
        return 1;
    }
    return 0;
}
