#include "host/MidiFileRender.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

namespace kandrel::host {

namespace {

std::optional<TEventKind> KindOf(const std::vector<uint8_t>& Bytes) {
    if (Bytes.empty()) return std::nullopt;
    const uint8_t status = Bytes[0];
    if (status == 0xF0 || status == 0xF7) return TEventKind::SysEx;
    switch (status & 0xF0) {
        case 0x80: return TEventKind::NoteOff;
        case 0x90: return Bytes.size() > 2 && Bytes[2] == 0 ? TEventKind::NoteOff : TEventKind::NoteOn;
        case 0xA0: return TEventKind::PolyPressure;
        case 0xB0: return TEventKind::Controller;
        case 0xC0: return TEventKind::ProgramChange;
        case 0xD0: return TEventKind::ChannelPressure;
        case 0xE0: return TEventKind::PitchBend;
        default: return std::nullopt;
    }
}

bool IsNoteOn(const std::vector<uint8_t>& Bytes) { return KindOf(Bytes) == TEventKind::NoteOn; }

// An event of the track as fed to the plug-in.
struct TFed {
    size_t Index;     // in the track
    int64_t Virtual;  // frame on the plug-in's timeline
    int64_t Shift;    // Virtual minus the frame the event's time gives
    bool Used = false;
};

// What the plug-in sent back.
struct TReturned {
    int64_t Virtual;
    std::vector<uint8_t> Bytes;
};

// The same event, perhaps changed: the same kind of message on the same channel
// and key, or the same system-exclusive bytes.
bool SameEvent(const std::vector<uint8_t>& In, const std::vector<uint8_t>& Out) {
    if (In.empty() || Out.empty()) return false;
    if (In[0] >= 0xF0 || Out[0] >= 0xF0) return In == Out;
    auto statusOf = [](const std::vector<uint8_t>& B) {
        // A note-on of velocity 0 is the note-off a plug-in may send back for it.
        return B.size() > 2 && (B[0] & 0xF0) == 0x90 && B[2] == 0 ? static_cast<uint8_t>(0x80 | (B[0] & 0x0F)) : B[0];
    };
    return statusOf(In) == statusOf(Out) && (In.size() < 2 || Out.size() < 2 || In[1] == Out[1]);
}

class TTrackRender {
public:
    TTrackRender(THostedPlugin& Plugin, const TMidiFile& File, const std::vector<TFileEvent>& Track,
                 const TRenderOptions& Options, TRenderStats& Stats)
        : FPlugin(Plugin), FFile(File), FTrack(Track), FOptions(Options), FStats(Stats) {}

    std::vector<TFileEvent> Run() {
        PlanFrames();
        Play();
        return Assemble();
    }

private:
    // Frames from the tempo map; more than kMaxEventsPerCall events on one
    // frame move the rest (and everything after) one frame on.
    void PlanFrames() {
        int64_t shift = 0, lastReal = -1, onFrame = 0;
        for (size_t i = 0; i < FTrack.size(); ++i) {
            const TFileEvent& e = FTrack[i];
            if (e.IsMeta()) continue;
            const std::optional<TEventKind> kind = KindOf(e.Bytes);
            if (!kind) continue;
            ++FStats.In[static_cast<size_t>(*kind)];
            if (*kind == TEventKind::NoteOn) ++FStats.VelocitiesIn[e.Bytes[2] & 0x7F];
            const auto real = static_cast<int64_t>(std::llround(e.Seconds * FOptions.SampleRate));
            if (real != lastReal) onFrame = 0;
            lastReal = real;
            if (onFrame == kMaxEventsPerCall) {
                ++shift;
                onFrame = 0;
            }
            ++onFrame;
            FFed.push_back({i, real + shift, shift});
        }
    }

    void Play() {
        if (FFed.empty()) return;
        // One block past the last event, for what a plug-in sends a little later.
        const int64_t end = FFed.back().Virtual + 1 + FOptions.BlockFrames;
        size_t next = 0;
        for (int64_t start = 0; start < end;) {
            int64_t stop = start + FOptions.BlockFrames;
            const size_t first = next;
            while (next < FFed.size() && FFed[next].Virtual < stop && next - first < kMaxEventsPerCall) ++next;
            if (next < FFed.size() && FFed[next].Virtual < stop) {
                // Full: end the call before the frame of the first event left over.
                while (next > first && FFed[next - 1].Virtual == FFed[next].Virtual) --next;
                stop = FFed[next].Virtual;
            }
            Call(first, next, start, stop);
            start = stop;
        }
    }

    void Call(size_t First, size_t Last, int64_t Start, int64_t Stop) {
        std::vector<TMidiMessage> messages;
        std::vector<TSysExMessage> sysex;
        for (size_t f = First; f < Last; ++f) {
            const std::vector<uint8_t>& bytes = FTrack[FFed[f].Index].Bytes;
            const auto delta = static_cast<int32_t>(FFed[f].Virtual - Start);
            if (bytes[0] == 0xF0 || bytes[0] == 0xF7) {
                // The library keeps F0 and what follows; a plug-in expects F0 ... F7.
                sysex.push_back({delta, bytes});
            } else {
                TMidiMessage m;
                m.DeltaFrames = delta;
                m.Size = static_cast<int32_t>(std::min<size_t>(bytes.size(), 3));
                for (int32_t b = 0; b < m.Size; ++b) m.Bytes[b] = bytes[static_cast<size_t>(b)];
                messages.push_back(m);
            }
        }
        FPlugin.ProcessEvents(messages, sysex);
        FPlugin.Process(static_cast<int32_t>(Stop - Start));
        for (const TMidiMessage& m : FPlugin.TakeReceivedEvents())
            FReturned.push_back({Start + std::max(m.DeltaFrames, 0),
                                 std::vector<uint8_t>(m.Bytes, m.Bytes + std::clamp(m.Size, 1, 3))});
        for (TSysExMessage& m : FPlugin.TakeReceivedSysEx())
            FReturned.push_back({Start + std::max(m.DeltaFrames, 0), std::move(m.Bytes)});
    }

    std::vector<TFileEvent> Assemble() {
        // (tick, place among the input events, after it?, order sent) for each event kept.
        using TKey = std::tuple<int64_t, size_t, int, size_t>;
        std::vector<std::pair<TKey, TFileEvent>> placed;
        const TFileEvent* endOfTrack = nullptr;
        for (size_t i = 0; i < FTrack.size(); ++i) {
            if (FTrack[i].IsEndOfTrack())
                endOfTrack = &FTrack[i];
            else if (FTrack[i].IsMeta())
                placed.push_back({{FTrack[i].Tick, i, 0, 0}, FTrack[i]});
        }
        for (size_t r = 0; r < FReturned.size(); ++r) {
            TReturned& out = FReturned[r];
            const std::optional<TEventKind> kind = KindOf(out.Bytes);
            if (kind) ++FStats.Out[static_cast<size_t>(*kind)];
            if (kind == TEventKind::NoteOn) ++FStats.VelocitiesOut[out.Bytes[2] & 0x7F];
            TFileEvent event;
            event.Bytes = std::move(out.Bytes);
            if (TFed* in = MatchAt(out.Virtual, event.Bytes)) {
                const TFileEvent& source = FTrack[in->Index];
                if (IsNoteOn(source.Bytes) && IsNoteOn(event.Bytes) && source.Bytes[2] != event.Bytes[2])
                    ++FStats.NoteOnsChanged;
                event.Tick = source.Tick;
                event.Seconds = source.Seconds;
                placed.push_back({{event.Tick, in->Index, 0, r}, std::move(event)});
            } else {
                const TFed* before = LastAtOrBefore(out.Virtual);
                const int64_t real = out.Virtual - (before != nullptr ? before->Shift : 0);
                event.Seconds = static_cast<double>(real) / FOptions.SampleRate;
                event.Tick = FFile.TickAt(event.Seconds);
                placed.push_back({{event.Tick, before != nullptr ? before->Index : 0, 1, r}, std::move(event)});
            }
        }
        std::stable_sort(placed.begin(), placed.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
        std::vector<TFileEvent> events;
        events.reserve(placed.size() + 1);
        for (auto& [key, event] : placed) events.push_back(std::move(event));
        TFileEvent end = endOfTrack != nullptr ? *endOfTrack : TFileEvent{0, 0, {0xFF, 0x2F, 0x00}};
        if (!events.empty() && events.back().Tick > end.Tick) end.Tick = events.back().Tick;
        events.push_back(std::move(end));
        return events;
    }

    // The input event a returned one stands for: fed at the same frame and not
    // yet claimed, the same event first, else the first one of that frame.
    TFed* MatchAt(int64_t Virtual, const std::vector<uint8_t>& Bytes) {
        auto first = std::lower_bound(FFed.begin(), FFed.end(), Virtual,
                                      [](const TFed& F, int64_t V) { return F.Virtual < V; });
        TFed* fallback = nullptr;
        for (auto it = first; it != FFed.end() && it->Virtual == Virtual; ++it) {
            if (it->Used) continue;
            if (SameEvent(FTrack[it->Index].Bytes, Bytes)) {
                it->Used = true;
                return &*it;
            }
            if (fallback == nullptr) fallback = &*it;
        }
        if (fallback != nullptr) fallback->Used = true;
        return fallback;
    }

    const TFed* LastAtOrBefore(int64_t Virtual) const {
        auto after = std::upper_bound(FFed.begin(), FFed.end(), Virtual,
                                      [](int64_t V, const TFed& F) { return V < F.Virtual; });
        return after == FFed.begin() ? nullptr : &*(after - 1);
    }

    THostedPlugin& FPlugin;
    const TMidiFile& FFile;
    const std::vector<TFileEvent>& FTrack;
    const TRenderOptions& FOptions;
    TRenderStats& FStats;
    std::vector<TFed> FFed;
    std::vector<TReturned> FReturned;
};

}  // namespace

const char* EventKindName(TEventKind Kind) {
    switch (Kind) {
        case TEventKind::NoteOff: return "note-off";
        case TEventKind::NoteOn: return "note-on";
        case TEventKind::PolyPressure: return "poly pressure";
        case TEventKind::Controller: return "controller";
        case TEventKind::ProgramChange: return "program change";
        case TEventKind::ChannelPressure: return "channel pressure";
        case TEventKind::PitchBend: return "pitch bend";
        case TEventKind::SysEx: return "system exclusive";
        case TEventKind::Count: break;
    }
    return "?";
}

TRenderStats& TRenderStats::operator+=(const TRenderStats& Other) {
    for (size_t k = 0; k < kEventKinds; ++k) {
        In[k] += Other.In[k];
        Out[k] += Other.Out[k];
    }
    NoteOnsChanged += Other.NoteOnsChanged;
    for (size_t v = 0; v < 128; ++v) {
        VelocitiesIn[v] += Other.VelocitiesIn[v];
        VelocitiesOut[v] += Other.VelocitiesOut[v];
    }
    return *this;
}

TMidiFile RenderThroughPlugin(THostedPlugin& Plugin, const TMidiFile& File, const TRenderOptions& Options,
                              TRenderStats& Stats) {
    TMidiFile result;
    result.Format = File.Format;
    result.TicksPerQuarterNote = File.TicksPerQuarterNote;
    result.TempoMap = File.TempoMap;
    for (const std::vector<TFileEvent>& track : File.Tracks) {
        result.Tracks.push_back(TTrackRender(Plugin, File, track, Options, Stats).Run());
        // Between tracks the plug-in is switched off and on again, as after a render pass.
        Plugin.Dispatch(vst2::effMainsChanged, 0, 0);
        Plugin.Dispatch(vst2::effMainsChanged, 0, 1);
    }
    return result;
}

}  // namespace kandrel::host
