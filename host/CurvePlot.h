// The velocity curve picture, drawn once for every output format against the
// painter (host/CurvePainter.h), where curvelayout (host/CurveLayout.h) puts
// things: grid, the unchanged reference, the min..max span and mean of the
// answers, axes with their labels, legend and title.
// Thread: any one thread at a time.
#pragma once

#include <string>

#include "host/CurveData.h"
#include "host/CurvePainter.h"

namespace kandrel::host {

// Title is UTF-8 without control characters.
void DrawCurvePlot(TPainter& Painter, const TCurve& Curve, const std::string& Title);

}  // namespace kandrel::host
