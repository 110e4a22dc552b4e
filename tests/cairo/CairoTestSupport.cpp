/*
 * TPicture owns an RGB24 image surface and a cairo context on it, painted with the background
 * colour once made. At flushes and reads one pixel, and Ink scans every pixel through At,
 * comparing each with the background. WritePngBytes collects cairo's PNG encoding of a surface by
 * appending each chunk that cairo hands to its callback.
 */
#include "tests/cairo/CairoTestSupport.h"

#include <algorithm>

namespace kandrel::test {

TPicture::TPicture(int32_t Width, int32_t Height, ui::TColor Background)
    : FWidth(Width), FHeight(Height), FBackground(Background),
      FSurface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height)), FContext(cairo_create(FSurface)) {
    cairo_set_source_rgb(FContext, ui::RedOf(Background) / 255.0, ui::GreenOf(Background) / 255.0,
                         ui::BlueOf(Background) / 255.0);
    cairo_paint(FContext);
}

TPicture::~TPicture() {
    cairo_destroy(FContext);
    cairo_surface_destroy(FSurface);
}

ui::TColor TPicture::At(int32_t X, int32_t Y) const {
    // Flushing first makes any pending drawing visible in the raw data.
    cairo_surface_flush(FSurface);
    const unsigned char* row =
        cairo_image_surface_get_data(FSurface) + static_cast<ptrdiff_t>(Y) * cairo_image_surface_get_stride(FSurface);
    // RGB24 keeps each pixel in a 32-bit word whose top byte is unused, so the mask leaves
    // 0x00RRGGBB.
    return reinterpret_cast<const uint32_t*>(row)[X] & 0x00FFFFFFu;
}

ui::TRect TPicture::Ink() const {
    // The inverted start lets the first differing pixel set all four edges, and it stays empty
    // when no pixel differs.
    ui::TRect ink{FWidth, FHeight, 0, 0};
    for (int32_t y = 0; y < FHeight; ++y)
        for (int32_t x = 0; x < FWidth; ++x)
            if (At(x, y) != FBackground) {
                ink.Left = std::min(ink.Left, x);
                ink.Top = std::min(ink.Top, y);
                ink.Right = std::max(ink.Right, x + 1);
                ink.Bottom = std::max(ink.Bottom, y + 1);
            }
    return ink.IsEmpty() ? ui::TRect{} : ink;
}

std::vector<uint8_t> WritePngBytes(cairo_surface_t* Surface) {
    std::vector<uint8_t> bytes;
    cairo_surface_write_to_png_stream(
        Surface,
        [](void* Closure, const unsigned char* Data, unsigned int Length) {
            auto* out = static_cast<std::vector<uint8_t>*>(Closure);
            out->insert(out->end(), Data, Data + Length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    return bytes;
}

}  // namespace kandrel::test
