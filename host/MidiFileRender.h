// A MIDI file played through a plug-in as a host would record it: every
// channel event and every whole system-exclusive message of each track is fed
// at its sample frame (by the file's tempo map at the sample rate), in blocks
// of a fixed number of frames, and what the plug-in sends back becomes the
// track's new events. Meta events, F7 packets and system-exclusive messages
// split over several packets stay where they were. An event sent back at the
// frame of an input of the same kind, channel and key keeps that input's exact
// tick and place; anything else takes the tick of its frame. After the last
// input the plug-in runs on for its tail, so what it sends late is kept.
// Tracks stay tracks.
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
    int64_t Unwritable = 0;      // sent back malformed (data bytes of 0x80 and above, no status)
    std::array<int64_t, 128> VelocitiesIn{};  // note-ons by velocity
    std::array<int64_t, 128> VelocitiesOut{};

    TRenderStats& operator+=(const TRenderStats& Other);
};

struct TRenderOptions {
    int32_t SampleRate = 48000;
    int32_t BlockFrames = 512;
    // At least this long after the last input, whatever tail the plug-in reports.
    double TailSeconds = 0;
};

// At most this many events go into one processing call: plug-ins send back a
// bounded number per call (Kandrel 1023), so dense passages are fed in shorter
// calls, and more events than this on one frame are spread over extra frames
// that the ticks do not see.
inline constexpr int32_t kMaxEventsPerCall = 256;

// Plays File through Plugin (opened and switched on by the caller) and
// answers the file the plug-in made of it; adds to Stats. Each track ends
// after the longest of one block, the plug-in's tail (effGetTailSize, when
// above one frame) and Options.TailSeconds past its last input.
TMidiFile RenderThroughPlugin(THostedPlugin& Plugin, const TMidiFile& File, const TRenderOptions& Options,
                              TRenderStats& Stats);

}  // namespace kandrel::host
