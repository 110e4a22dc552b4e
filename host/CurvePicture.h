// A measured curve as a picture file, SVG or PNG, on every platform: the one
// plot (host/CurvePlot.h) drawn with our SVG writer or the platform's PNG painter.
// Thread: any one thread at a time.
#pragma once

#include <string>

#include "host/CurveData.h"

namespace kandrel::host {

enum class TPictureFormat { Svg, Png };

// The picture's bytes, a complete file. Title is UTF-8 (invalid bytes are
// shown as replacement characters); an SVG also carries it as its <title>.
// Throws TCliError(kExitFailure) when drawing fails.
std::string DrawCurvePicture(const TCurve& Curve, const std::string& Title, TPictureFormat Format);

}  // namespace kandrel::host
