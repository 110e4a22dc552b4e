// The platform part of "kandrel-host curve": drawing a measured curve as an
// SVG or PNG picture (curvelayout in host/CurveLayout.h). The Linux build draws
// with cairo; a build without cairo (Windows) refuses with one line.
// Thread: any one thread at a time.
#pragma once

#include <string>

#include "host/CurveMeasure.h"

namespace kandrel::host {

enum class TPictureFormat { Svg, Png };

// Throws TCliError(kExitLoad) when this build cannot draw; call before the
// plug-in is even loaded.
void RequireCurveDrawing();

// The picture's bytes, a complete file. Title is UTF-8 (invalid bytes are
// shown as replacement characters); an SVG also carries it as its <title>.
// Throws TCliError(kExitFailure) when drawing fails.
std::string DrawCurvePicture(const TCurve& Curve, const std::string& Title, TPictureFormat Format);

}  // namespace kandrel::host
