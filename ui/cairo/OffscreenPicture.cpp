/*
 * Paints a window's control tree into a new RGB24 image surface, for pictures and pixel checks
 * outside any window. PixelAt reads one pixel of the result and WritePng saves it to a file.
 */
#include "ui/cairo/OffscreenPicture.h"

#include <stdexcept>

#include "ui/cairo/CairoCanvas.h"

namespace kandrel::ui::cairo {

TSurfacePtr RenderOffscreen(TWindow& Window) {
    TSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, Window.Width(), Window.Height()));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("off-screen picture: ") +
                                 cairo_status_to_string(cairo_surface_status(surface.get())));
    cairo_t* context = cairo_create(surface.get());
    {
        TCairoCanvas canvas(context, Window.ClientRect());
        Window.HandlePaint(canvas);
    }
    cairo_destroy(context);
    // Flushed so that direct reads of the data see every drawn pixel.
    cairo_surface_flush(surface.get());
    return surface;
}

uint32_t PixelAt(cairo_surface_t* Surface, int32_t X, int32_t Y) {
    if (X < 0 || Y < 0 || X >= cairo_image_surface_get_width(Surface) || Y >= cairo_image_surface_get_height(Surface))
        throw std::out_of_range("off-screen picture: pixel outside the picture");
    const unsigned char* row =
        cairo_image_surface_get_data(Surface) + static_cast<ptrdiff_t>(Y) * cairo_image_surface_get_stride(Surface);
    // RGB24 leaves the top byte unused, so it is masked off and only the pixel's colour is
    // returned.
    return reinterpret_cast<const uint32_t*>(row)[X] & 0x00FFFFFFu;
}

void WritePng(cairo_surface_t* Surface, const std::string& Path) {
    const cairo_status_t status = cairo_surface_write_to_png(Surface, Path.c_str());
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + Path + ": " + cairo_status_to_string(status));
}

}  // namespace kandrel::ui::cairo
