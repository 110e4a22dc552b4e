// SVG pictures written by ourselves, the same bytes on every platform: shapes
// as <path> elements, text as <text> (which readers lay out with their own
// sans-serif font, so widths here are estimates from a typical sans-serif).
// Thread: any one thread at a time.
#pragma once

#include <string>

#include "host/CurvePainter.h"

namespace kandrel::host {

// Draws through Paint and answers a complete SVG document of Width x Height
// pixels; Title (UTF-8, printable) becomes its <title>.
std::string PaintSvg(int Width, int Height, const std::string& Title, const TPaint& Paint);

}  // namespace kandrel::host
