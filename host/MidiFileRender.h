// A MIDI file played through a plug-in as a host would record it: every
// channel and system-exclusive event of each track is fed at its sample frame
// (by the file's tempo map at the sample rate), in blocks of a fixed number of
// frames, and what the plug-in sends back becomes the track's new events.
// Meta events stay where they were; an event the plug-in sends back at the
// frame of an event it was given keeps that event's exact tick; anything else
// is placed at the tick of its frame. Tracks stay tracks.
#pragma once

#include <array>
#include <cstdint>

#include "host/MidiFile.h"
#include "host/PluginHost.h"

namespace kandrel::host {

enum class TEventKind {
    NoteOff,
    NoteOn,
    PolyPressure,
    Controller,
    ProgramChange,
    ChannelPressure,
    PitchBend,
    SysEx,
    Count
};
inline constexpr size_t kEventKinds = static_cast<size_t>(TEventKind::Count);
const char* EventKindName(TEventKind Kind);

struct TRenderStats {
    std::array<int64_t, kEventKinds> In{};
    std::array<int64_t, kEventKinds> Out{};
    int64_t NoteOnsChanged = 0;  // sent back at their frame with another velocity
    std::array<int64_t, 128> VelocitiesIn{};  // note-ons by velocity
    std::array<int64_t, 128> VelocitiesOut{};

    TRenderStats& operator+=(const TRenderStats& Other);
};

struct TRenderOptions {
    double SampleRate = 48000.0;
    int32_t BlockFrames = 512;
};

// At most this many events go into one processing call: plug-ins send back a
// bounded number per call (Kandrel 1023), so dense passages are fed in shorter
// calls, and more events than this on one frame are spread over extra frames
// that the ticks do not see.
inline constexpr int32_t kMaxEventsPerCall = 256;

// Plays File through Plugin (opened and switched on by the caller) and
// answers the file the plug-in made of it; adds to Stats.
TMidiFile RenderThroughPlugin(THostedPlugin& Plugin, const TMidiFile& File, const TRenderOptions& Options,
                              TRenderStats& Stats);

}  // namespace kandrel::host
