// The cairo form of a TImage: an image surface in cairo's premultiplied
// 32-bit format, made once per image and content version and kept in the
// image's BackendCache (ui/Image.h). A bitmap's transparent colour becomes
// fully transparent pixels; a PNG is decoded by cairo's own PNG reader from
// its bytes (the plug-in file's own strips once for the process, shared:
// ui/cairo/DecodedImages.h). Throws EBitmapError for PNG bytes cairo cannot decode.
// User-interface thread (whichever thread paints; one at a time per image).
#pragma once

#include <cairo.h>

#include "ui/Image.h"

namespace kandrel::ui::cairo {

// Owned by Image's cache; valid while Image lives and its pixels do not change.
cairo_surface_t* SurfaceOf(const TImage& Image);

}  // namespace kandrel::ui::cairo
