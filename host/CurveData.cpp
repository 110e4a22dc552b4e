/*
 * Counts derived from a curve's points and request: notes sent are inputs times draws, and dropped
 * notes are those sent minus those answered.
 */
#include "host/CurveData.h"

namespace kandrel::host {

int64_t TCurve::NotesSent() const noexcept { return static_cast<int64_t>(Points.size()) * Request.Draws; }

int64_t TCurve::NotesDropped() const noexcept {
    int64_t answered = 0;
    for (const TCurvePoint& point : Points) answered += point.Answers;
    return NotesSent() - answered;
}

int32_t TCurve::UnchangedVelocity(const TCurvePoint& Point) const noexcept {
    // By note every input is played at the one requested velocity, so that velocity is what each
    // would keep.
    return Request.Axis == TCurveAxis::Velocity ? Point.Input : Request.Velocity;
}

}  // namespace kandrel::host
