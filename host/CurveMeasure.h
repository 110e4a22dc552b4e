// Measures what a MIDI plug-in does to note-on velocities, as a black box:
// note-ons over the whole input range go in, each several times, and the
// velocities of the note-ons it sends back are gathered per input.
// Thread: everything here runs on the thread that drives the plug-in.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "host/PluginHost.h"

namespace kandrel::host {

enum class TCurveAxis {
    Velocity,  // input velocities 1..127 at one note
    Note,      // notes 0..127 at one velocity
};

struct TCurveRequest {
    TCurveAxis Axis = TCurveAxis::Velocity;
    int32_t Note = 60;       // the note played when the axis is Velocity
    int32_t Velocity = 100;  // the velocity played when the axis is Note
    int32_t Draws = 64;      // note-ons per input value
};

// The answers to one input value.
struct TCurvePoint {
    int32_t Input = 0;    // velocity or note number
    int32_t Answers = 0;  // how many of the draws came back
    int32_t Min = 0;      // output velocities, valid when Answers > 0
    int32_t Max = 0;
    int64_t Sum = 0;

    double Mean() const noexcept { return Answers > 0 ? static_cast<double>(Sum) / Answers : 0.0; }
};

struct TCurve {
    TCurveRequest Request;
    std::vector<TCurvePoint> Points;  // in input order, one per input value

    int64_t NotesSent() const noexcept;
    int64_t NotesDropped() const noexcept;
    // The velocity an input would keep if the plug-in left it alone.
    int32_t UnchangedVelocity(const TCurvePoint& Point) const noexcept;
};

constexpr int32_t kMaxCurveDraws = 4096;

// Plays the request through Plugin, which is open, set up and switched on, and
// answers what came back. Throws THostError when the plug-in cannot process.
TCurve MeasureCurve(THostedPlugin& Plugin, const TCurveRequest& Request);

// Pairs the note-ons of one block with the note-ons the plug-in sent back for
// it: for each input (InputDeltas, distinct, in sending order) the velocity of
// its answer, or none when it was dropped. A plug-in that keeps delta frames is
// matched by them, so one dropped note leaves the others their own answers;
// otherwise answers are taken in order. Only note-ons with a velocity count.
std::vector<std::optional<int32_t>> MatchAnswers(const std::vector<int32_t>& InputDeltas,
                                                 const std::vector<TMidiMessage>& Received);

}  // namespace kandrel::host
