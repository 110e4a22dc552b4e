// libFuzzer target: arbitrary bytes as a Standard MIDI File, through the
// structural check and the MIDI-file library, the way `kandrel-host process`
// reads its inputs. A file that is read must also write and read back to the
// same events.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <unistd.h>

#include "host/MidiFile.h"

namespace {

std::string ScratchFile() {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("kandrel-midi-fuzz-" + std::to_string(getpid()) + ".mid")).string();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    kandrel::host::TMidiFile file;
    try {
        file = kandrel::host::ReadMidiFile(std::span(Data, Size));
    } catch (const kandrel::host::TMidiFileError&) {
        return 0;
    }
    // What was read writes out and reads back as the same events.
    try {
        kandrel::host::WriteMidiFile(file, ScratchFile());
    } catch (const kandrel::host::TMidiFileError&) {
        std::abort();
    }
    std::FILE* in = std::fopen(ScratchFile().c_str(), "rb");
    if (in == nullptr) std::abort();
    std::string bytes;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) bytes.append(buffer, n);
    std::fclose(in);
    std::filesystem::remove(ScratchFile());
    const kandrel::host::TMidiFile again =
        kandrel::host::ReadMidiFile(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    if (again.Tracks.size() != file.Tracks.size()) std::abort();
    for (size_t t = 0; t < file.Tracks.size(); ++t) {
        if (again.Tracks[t].size() != file.Tracks[t].size()) std::abort();
        for (size_t e = 0; e < file.Tracks[t].size(); ++e)
            if (again.Tracks[t][e].Tick != file.Tracks[t][e].Tick || again.Tracks[t][e].Bytes != file.Tracks[t][e].Bytes)
                std::abort();
    }
    return 0;
}
