// Pictures of a window's whole client area painted with the cairo canvas
// into an image surface, without any X window or display: the Linux
// editor's screenshots, README pictures and pixel tests.
// User-interface thread (whichever thread owns the window; one at a time).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

#include "ui/Window.h"
#include "ui/cairo/CairoSurface.h"

namespace kandrel::ui::cairo {

// Paints Window (at its size) into a new 24-bit image surface.
TSurfacePtr RenderOffscreen(TWindow& Window);

// The pixel at (X, Y) of an image surface as 0x00RRGGBB (premultiplied
// colours of a surface with alpha are answered as stored).
uint32_t PixelAt(cairo_surface_t* Surface, int32_t X, int32_t Y);

// Writes Surface as a PNG file; throws std::runtime_error with the file's
// name and cairo's reason when it cannot.
void WritePng(cairo_surface_t* Surface, const std::string& Path);

}  // namespace kandrel::ui::cairo
