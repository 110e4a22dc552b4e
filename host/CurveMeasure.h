// Measures what a MIDI plug-in does to note-on velocities, as a black box:
// note-ons over the whole input range go in, each several times, and the
// velocities of the note-ons it sends back are gathered per input.
// Thread: everything here runs on the thread that drives the plug-in.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "host/CurveData.h"
#include "host/PluginHost.h"

namespace kandrel::host {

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
