// Runs BLOCKS blocks of EVENTS note-ons through the host path so that
// `valgrind --tool=callgrind --toggle-collect=RunMeasuredBlocks` counts the
// instructions of exactly that work (see bench/count-instructions.sh). With
// PLUGIN it runs that plug-in file instead of Kandrel, unchanged (the
// pass-through yardstick); Kandrel runs Band1 at +50 % with a random share.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "tests/realtime/RealtimeHost.h"

extern "C" __attribute__((noinline)) void RunMeasuredBlocks(kandrel::test::TRealtimeHost& Host,
                                                             vst2::VstEvents* Events, int Blocks) {
    for (int i = 0; i < Blocks; ++i) Host.RunBlock(Events, 64);
}

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: kandrel-callgrind-blocks EVENTS BLOCKS [PLUGIN]\n");
        return 2;
    }
    const int events = std::atoi(argv[1]);
    const int blocks = std::atoi(argv[2]);
    if (events < 1 || events > 1023 || blocks < 1) {
        std::fprintf(stderr, "kandrel-callgrind-blocks: EVENTS must be 1..1023 and BLOCKS at least 1\n");
        return 2;
    }
    try {
        std::optional<kandrel::host::TPluginLibrary> other;
        if (argc == 4) other.emplace(argv[3]);
        auto host = other ? std::make_unique<kandrel::test::TRealtimeHost>(*other)
                          : std::make_unique<kandrel::test::TRealtimeHost>();
        vst2::AEffect* e = host->Effect();
        if (!other) {
            e->setParameter(e, 6, 0.75f);  // Band1 scale +50
            e->setParameter(e, 7, 0.1f);   // with a random share of up to 20
        }
        vst2::VstEvents* list = host->Events(events, true);
        host->RunBlock(list, 64);  // warm caches and lazy bindings outside the count
        RunMeasuredBlocks(*host, list, blocks);
        std::printf("%lld events received\n", static_cast<long long>(host->EventsReceived.load()));
        host.reset();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kandrel-callgrind-blocks: %s\n", error.what());
        return 1;
    }
    return 0;
}
