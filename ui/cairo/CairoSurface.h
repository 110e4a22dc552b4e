// Ownership of a cairo surface: destroyed with its last owner. Any thread
// (one at a time per surface).
#pragma once

#include <cairo.h>

#include <memory>

namespace kandrel::ui::cairo {

struct TSurfaceRelease {
    void operator()(cairo_surface_t* Surface) const noexcept { cairo_surface_destroy(Surface); }
};
using TSurfacePtr = std::unique_ptr<cairo_surface_t, TSurfaceRelease>;

}  // namespace kandrel::ui::cairo
