// A measured velocity curve as numbers: what was asked and, per input value,
// the velocities that came back. Plain data, drawn and summarised elsewhere.
// Thread: values; any thread that owns them.
#pragma once

#include <cstdint>
#include <vector>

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

}  // namespace kandrel::host
