#include "host/MidiFileRender.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

#include "host/TempoMap.h"

namespace kandrel::host {

namespace {

std::optional<TEventKind> KindOf(uint8_t Status, uint8_t Velocity) {
    if (Status == kSysExStatus || Status == kEscapeStatus) return TEventKind::SysEx;
    switch (Status & 0xF0) {
        case 0x80: return TEventKind::NoteOff;
        case 0x90: return Velocity == 0 ? TEventKind::NoteOff : TEventKind::NoteOn;
        case 0xA0: return TEventKind::PolyPressure;
        case 0xB0: return TEventKind::Controller;
        case 0xC0: return TEventKind::ProgramChange;
        case 0xD0: return TEventKind::ChannelPressure;
        case 0xE0: return TEventKind::PitchBend;
        default: return std::nullopt;
    }
}

std::optional<TEventKind> KindOf(const TMidiTrack& Track, const TFileEvent& Event) {
    return KindOf(Event.Status, Track.Data(Event, 1));
}

// What is played to the plug-in: channel messages and whole system-exclusive
// messages. F7 packets and a message split over packets have no VST form.
bool IsPlayed(const TMidiTrack& Track, const TFileEvent& Event) {
    if (Event.IsChannel()) return true;
    return Event.Status == kSysExStatus && Event.Size > 0 && Track.Data(Event, Event.Size - 1) == 0xF7;
}

// An event of the track as fed to the plug-in.
struct TFed {
    int64_t Virtual;  // frame on the plug-in's timeline
    uint32_t Index;   // in the track
    bool Used = false;
};

// The same event, perhaps changed: the same kind of message on the same channel
// and key, or the same system-exclusive bytes.
bool SameEvent(const TMidiTrack& InTrack, const TFileEvent& In, const TMidiTrack& OutTrack, const TFileEvent& Out) {
    if (!In.IsChannel() || !Out.IsChannel()) {
        const std::span<const uint8_t> a = InTrack.Payload(In), b = OutTrack.Payload(Out);
        return In.Status == Out.Status && std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    if ((In.Status & 0x0F) != (Out.Status & 0x0F) || KindOf(InTrack, In) != KindOf(OutTrack, Out)) return false;
    return In.Size < 2 || Out.Size < 2 || InTrack.Data(In, 0) == OutTrack.Data(Out, 0);
}

// An event of the new track with where it goes: by tick, then by the input it
// stands for or follows, the input's own answer before later ones, in the order sent.
struct TPlaced {
    int64_t Tick;
    uint32_t Place;
    uint32_t Sequence;  // kAfter set for events that follow their place
    uint32_t At, Size;  // the event's payload in the new track's bytes
    uint8_t Status, Type;

    TPlaced(int64_t Tick, uint32_t Place, uint32_t Sequence, const TFileEvent& Event)
        : Tick(Tick), Place(Place), Sequence(Sequence), At(Event.At), Size(Event.Size), Status(Event.Status),
          Type(Event.Type) {}
};
constexpr uint32_t kAfter = 0x80000000u;

class TTrackRender {
public:
    TTrackRender(THostedPlugin& Plugin, const TTempoMap& Map, const TMidiTrack& Track, const TRenderOptions& Options,
                 TRenderStats& Stats)
        : FPlugin(Plugin), FMap(Map), FTrack(Track), FOptions(Options), FStats(Stats) {}

    TMidiTrack Run() {
        // Kept events point at their payload in the input's bytes; what the plug-in sends is added after them.
        FOut.Bytes = FTrack.Bytes;
        PlanFrames();
        Play();
        FFed = {};
        std::sort(FPlaced.begin(), FPlaced.end(), [](const TPlaced& A, const TPlaced& B) {
            if (A.Tick != B.Tick) return A.Tick < B.Tick;
            if (A.Place != B.Place) return A.Place < B.Place;
            return A.Sequence < B.Sequence;
        });
        FOut.Events.reserve(FPlaced.size());
        for (const TPlaced& p : FPlaced) FOut.Events.push_back({p.Tick, p.At, p.Size, p.Status, p.Type});
        FPlaced = {};
        return std::move(FOut);
    }

private:
    // Frames from the tempo map; more than kMaxEventsPerCall events on one
    // frame move the rest (and everything after) one frame on.
    void PlanFrames() {
        int64_t shift = 0, lastReal = -1, onFrame = 0;
        size_t kept = 0;
        for (const TFileEvent& e : FTrack.Events) kept += IsPlayed(FTrack, e) ? 0 : 1;
        FPlaced.reserve(FTrack.Events.size());
        FFed.reserve(FTrack.Events.size() - kept);
        for (uint32_t i = 0; i < FTrack.Events.size(); ++i) {
            const TFileEvent& e = FTrack.Events[i];
            if (!IsPlayed(FTrack, e)) {
                FPlaced.emplace_back(e.Tick, i, 0, e);
                continue;
            }
            const std::optional<TEventKind> kind = KindOf(FTrack, e);
            ++FStats.In[static_cast<size_t>(*kind)];
            if (*kind == TEventKind::NoteOn) ++FStats.VelocitiesIn[FTrack.Data(e, 1)];
            const int64_t real = FMap.FrameAt(e.Tick);
            if (real != lastReal) onFrame = 0;
            lastReal = real;
            if (onFrame == kMaxEventsPerCall) {
                ++shift;
                onFrame = 0;
            }
            ++onFrame;
            FFed.push_back({real + shift, i});
        }
    }

    int64_t TailFrames() {
        int64_t tail = FOptions.BlockFrames;
        const intptr_t answer = FPlugin.Dispatch(vst2::effGetTailSize);
        if (answer > 1) tail = std::max<int64_t>(tail, answer);  // 1 means no tail, 0 that it is not known
        return std::max<int64_t>(tail, std::llround(FOptions.TailSeconds * FOptions.SampleRate));
    }

    void Play() {
        if (FFed.empty()) return;
        const int64_t end = FFed.back().Virtual + 1 + TailFrames();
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
        FMessages.clear();
        FSysEx.clear();
        for (size_t f = First; f < Last; ++f) {
            const TFileEvent& e = FTrack.Events[FFed[f].Index];
            const auto delta = static_cast<int32_t>(FFed[f].Virtual - Start);
            const std::span<const uint8_t> payload = FTrack.Payload(e);
            if (e.Status == kSysExStatus) {
                TSysExMessage& m = FSysEx.emplace_back();
                m.DeltaFrames = delta;
                m.Bytes.reserve(payload.size() + 1);
                m.Bytes.push_back(kSysExStatus);
                m.Bytes.insert(m.Bytes.end(), payload.begin(), payload.end());
            } else {
                FMessages.push_back(MidiMessage(delta, e.Status, FTrack.Data(e, 0), FTrack.Data(e, 1),
                                                1 + static_cast<int32_t>(e.Size)));
            }
        }
        if (!FMessages.empty() || !FSysEx.empty()) FPlugin.ProcessEvents(FMessages, FSysEx);
        FPlugin.Process(static_cast<int32_t>(Stop - Start));
        // The host keeps every request it sees; a long file would pile them up.
        if (++FCalls % 1024 == 0) FPlugin.TakeRequests();
        FReturned.clear();
        for (const TMidiMessage& m : FPlugin.TakeReceivedEvents()) {
            const std::span<const uint8_t> bytes(m.Bytes, static_cast<size_t>(std::clamp(m.Size, 1, 3)));
            const int64_t at = Start + std::max(m.DeltaFrames, 0);
            if (bytes[0] >= 0xF0) {
                Returned(at, kEscapeStatus, bytes);  // system common and real-time bytes: escaped, as the format asks
            } else if (bytes[0] < 0x80 || bytes.size() != 1 + ChannelDataBytes(bytes[0]) ||
                       std::any_of(bytes.begin() + 1, bytes.end(), [](uint8_t B) { return B >= 0x80; })) {
                ++FStats.Unwritable;
            } else {
                Returned(at, bytes[0], bytes.subspan(1));
            }
        }
        for (const TSysExMessage& m : FPlugin.TakeReceivedSysEx()) {
            const int64_t at = Start + std::max(m.DeltaFrames, 0);
            const std::span<const uint8_t> bytes(m.Bytes);
            if (bytes[0] == kSysExStatus)
                Returned(at, kSysExStatus, bytes.subspan(1));
            else
                Returned(at, kEscapeStatus, bytes);
        }
        Place();
    }

    void Returned(int64_t Virtual, uint8_t Status, std::span<const uint8_t> Payload) {
        const TFileEvent event = FOut.Store(Status, 0, Payload);
        const std::optional<TEventKind> kind = KindOf(FOut, event);
        if (kind) ++FStats.Out[static_cast<size_t>(*kind)];
        if (kind == TEventKind::NoteOn) ++FStats.VelocitiesOut[FOut.Data(event, 1)];
        FReturned.push_back({Virtual, static_cast<uint32_t>(FSent++), false, event});
    }

    // Places what one call sent back: first each event that answers an input
    // fed at its frame (same kind, channel and key), in any order the plug-in
    // chose; then the rest, at the tick of their frame.
    void Place() {
        for (TReturned& r : FReturned) {
            for (auto it = FirstFedAt(r.Virtual); it != FFed.end() && it->Virtual == r.Virtual; ++it) {
                const TFileEvent& in = FTrack.Events[it->Index];
                if (it->Used || !SameEvent(FTrack, in, FOut, r.Event)) continue;
                it->Used = r.Matched = true;
                if (KindOf(FTrack, in) == TEventKind::NoteOn && KindOf(FOut, r.Event) == TEventKind::NoteOn &&
                    FTrack.Data(in, 1) != FOut.Data(r.Event, 1))
                    ++FStats.NoteOnsChanged;
                FPlaced.emplace_back(in.Tick, it->Index, r.Sequence, r.Event);
                break;
            }
        }
        for (const TReturned& r : FReturned) {
            if (r.Matched) continue;
            auto after = std::upper_bound(FFed.begin(), FFed.end(), r.Virtual,
                                          [](int64_t V, const TFed& F) { return V < F.Virtual; });
            if (after == FFed.begin()) {
                FPlaced.emplace_back(FMap.TickAt(r.Virtual), 0, kAfter | r.Sequence, r.Event);
                continue;
            }
            const TFed& before = *(after - 1);
            const TFileEvent& in = FTrack.Events[before.Index];
            // On an input's frame the file's own tick; elsewhere the tick of the
            // frame, without the frames added for dense passages.
            const int64_t tick =
                before.Virtual == r.Virtual ? in.Tick : FMap.TickAt(r.Virtual - (before.Virtual - FMap.FrameAt(in.Tick)));
            FPlaced.emplace_back(tick, before.Index, kAfter | r.Sequence, r.Event);
        }
    }

    std::vector<TFed>::iterator FirstFedAt(int64_t Virtual) {
        return std::lower_bound(FFed.begin(), FFed.end(), Virtual,
                                [](const TFed& F, int64_t V) { return F.Virtual < V; });
    }

    struct TReturned {
        int64_t Virtual;
        uint32_t Sequence;
        bool Matched;
        TFileEvent Event;
    };

    THostedPlugin& FPlugin;
    const TTempoMap& FMap;
    const TMidiTrack& FTrack;
    const TRenderOptions& FOptions;
    TRenderStats& FStats;
    TMidiTrack FOut;
    std::vector<TFed> FFed;
    std::vector<TPlaced> FPlaced;
    std::vector<TReturned> FReturned;
    std::vector<TMidiMessage> FMessages;
    std::vector<TSysExMessage> FSysEx;
    int64_t FCalls = 0;
    size_t FSent = 0;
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
    Unwritable += Other.Unwritable;
    for (size_t v = 0; v < 128; ++v) {
        VelocitiesIn[v] += Other.VelocitiesIn[v];
        VelocitiesOut[v] += Other.VelocitiesOut[v];
    }
    return *this;
}

TMidiFile RenderThroughPlugin(THostedPlugin& Plugin, const TMidiFile& File, const TRenderOptions& Options,
                              TRenderStats& Stats) {
    const TTempoMap map(File, Options.SampleRate);
    TMidiFile result;
    result.Format = File.Format;
    result.TicksPerQuarterNote = File.TicksPerQuarterNote;
    for (const TMidiTrack& track : File.Tracks) {
        result.Tracks.push_back(TTrackRender(Plugin, map, track, Options, Stats).Run());
        // Between tracks the plug-in is switched off and on again, as after a render pass.
        Plugin.Dispatch(vst2::effMainsChanged, 0, 0);
        Plugin.Dispatch(vst2::effMainsChanged, 0, 1);
    }
    return result;
}

}  // namespace kandrel::host
