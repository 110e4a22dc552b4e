#include "host/MidiFile.h"

#include <glib.h>  // before the library's header, which includes it inside extern "C"
#include <smf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include <unistd.h>

#include "common/FileIO.h"

namespace kandrel::host {

namespace {

struct TSmfDelete {
    void operator()(smf_t* Smf) const noexcept { smf_delete(Smf); }
};
using TSmf = std::unique_ptr<smf_t, TSmfDelete>;

// The library reports problems through the log; while one of our calls runs
// they are collected instead of printed, and the first one is what went wrong.
class TLibraryMessages {
public:
    TLibraryMessages() {
        FHandler = g_log_set_handler("libsmf", static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK), &Collect, this);
    }
    ~TLibraryMessages() { g_log_remove_handler("libsmf", FHandler); }
    TLibraryMessages(const TLibraryMessages&) = delete;
    TLibraryMessages& operator=(const TLibraryMessages&) = delete;

    const std::string& First() const noexcept { return FFirst; }
    bool Any() const noexcept { return !FFirst.empty(); }

private:
    static void Collect(const gchar*, GLogLevelFlags Level, const gchar* Message, gpointer Self) {
        auto* self = static_cast<TLibraryMessages*>(Self);
        // Debug and info lines are chatter, not problems.
        if ((Level & (G_LOG_LEVEL_DEBUG | G_LOG_LEVEL_INFO)) != 0 || !self->FFirst.empty()) return;
        self->FFirst = Message != nullptr ? Message : "unknown problem";
    }
    guint FHandler = 0;
    std::string FFirst;
};

std::vector<TTempo> TempoMapOf(const smf_t& Smf) {
    std::vector<TTempo> map;
    for (int i = 0;; ++i) {
        const smf_tempo_t* tempo = smf_get_tempo_by_number(&Smf, i);
        if (tempo == nullptr) break;
        map.push_back({tempo->time_pulses, tempo->time_seconds, tempo->microseconds_per_quarter_note});
    }
    if (map.empty() || map.front().Tick != 0) map.insert(map.begin(), TTempo{});
    return map;
}

}  // namespace

int64_t TMidiFile::TickAt(double Seconds) const {
    auto next = std::upper_bound(TempoMap.begin(), TempoMap.end(), Seconds,
                                 [](double S, const TTempo& T) { return S < T.Seconds; });
    const TTempo& tempo = next == TempoMap.begin() ? TempoMap.front() : *(next - 1);
    const double ticksPerSecond = TicksPerQuarterNote * 1e6 / tempo.MicrosecondsPerQuarterNote;
    return tempo.Tick + std::llround((Seconds - tempo.Seconds) * ticksPerSecond);
}

TMidiFile ReadMidiFile(std::span<const uint8_t> Bytes) {
    const TMidiFileShape shape = CheckMidiFile(Bytes);
    TLibraryMessages messages;
    TSmf smf(smf_load_from_memory(Bytes.data(), static_cast<int>(Bytes.size())));
    if (!smf || messages.Any())
        throw TMidiFileError(messages.Any() ? messages.First() : std::string("the MIDI-file library cannot read it"));
    TMidiFile file;
    file.Format = shape.Format;
    file.TicksPerQuarterNote = smf->ppqn;
    file.TempoMap = TempoMapOf(*smf);
    for (int t = 1; t <= smf->number_of_tracks; ++t) {
        smf_track_t* track = smf_get_track_by_number(smf.get(), t);
        std::vector<TFileEvent>& events = file.Tracks.emplace_back();
        // By number: the library's own reading position is not always at the start after loading.
        for (int n = 1; n <= track->number_of_events; ++n) {
            const smf_event_t* e = smf_track_get_event_by_number(track, n);
            if (e == nullptr) throw TMidiFileError("track " + std::to_string(t) + ": an event cannot be read");
            events.push_back({e->time_pulses, e->time_seconds,
                              std::vector<uint8_t>(e->midi_buffer, e->midi_buffer + e->midi_buffer_length)});
        }
    }
    if (messages.Any()) throw TMidiFileError(messages.First());
    return file;
}

void WriteMidiFile(const TMidiFile& File, const std::string& Path) {
    TLibraryMessages messages;
    TSmf smf(smf_new());
    if (!smf || smf_set_ppqn(smf.get(), File.TicksPerQuarterNote) != 0)
        throw TMidiFileError("cannot make the output file");
    for (const std::vector<TFileEvent>& events : File.Tracks) {
        smf_track_t* track = smf_track_new();
        smf_add_track(smf.get(), track);
        for (const TFileEvent& e : events) {
            smf_event_t* event =
                smf_event_new_from_pointer(const_cast<uint8_t*>(e.Bytes.data()), static_cast<int>(e.Bytes.size()));
            if (event == nullptr) throw TMidiFileError("cannot write an event: " + messages.First());
            smf_track_add_event_pulses(track, event, static_cast<int>(e.Tick));
        }
    }
    if (smf_set_format(smf.get(), File.Format) != 0) throw TMidiFileError("cannot set the output file's format");

    // The library writes only to a named file: a scratch file of our own, whose
    // bytes then replace Path through the project's all-or-nothing writer.
    std::string scratch = (std::filesystem::temp_directory_path() / "kandrel-smf-XXXXXX").string();
    const int fd = ::mkstemp(scratch.data());
    if (fd < 0) throw TMidiFileError("cannot write " + Path + ": no scratch file");
    ::close(fd);
    std::vector<uint8_t> bytes;
    std::string problem;
    if (smf_save(smf.get(), scratch.c_str()) != 0 || messages.Any()) {
        problem = messages.Any() ? messages.First() : "the MIDI-file library failed";
    } else {
        try {
            bytes = ReadFileBytes(scratch, UINT32_MAX);
        } catch (const EFileError& error) {
            problem = error.what();
        }
    }
    std::error_code ignored;
    std::filesystem::remove(scratch, ignored);
    if (!problem.empty()) throw TMidiFileError("cannot write " + Path + ": " + problem);
    try {
        WriteFileReplacing(Path, bytes.data(), bytes.size());
    } catch (const EFileError&) {
        throw TMidiFileError("cannot write " + Path);
    }
}

}  // namespace kandrel::host
