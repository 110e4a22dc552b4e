// A picture to paint on in the cairo tests: an image surface with a cairo
// context over it, filled with one colour, and its pixels read back.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ui/Bitmap.h"
#include "ui/UiTypes.h"

namespace kandrel::test {

class TPicture {
public:
    TPicture(int32_t Width, int32_t Height, ui::TColor Background);
    ~TPicture();
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    cairo_t* Context() const { return FContext; }
    ui::TRect Bounds() const { return {0, 0, FWidth, FHeight}; }
    // 0x00RRGGBB.
    ui::TColor At(int32_t X, int32_t Y) const;
    // The smallest rectangle holding every pixel that differs from the
    // background; empty when none does.
    ui::TRect Ink() const;

private:
    int32_t FWidth, FHeight;
    ui::TColor FBackground;
    cairo_surface_t* FSurface;
    cairo_t* FContext;
};

// Surface as the bytes of a PNG file.
std::vector<uint8_t> WritePngBytes(cairo_surface_t* Surface);

// The bytes of a PNG file of Width x Height pixels, each given by Pixel(x, y)
// as unpremultiplied 0xAARRGGBB, written with cairo.
template <class F>
std::vector<uint8_t> PngBytes(int32_t Width, int32_t Height, F&& Pixel) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Width, Height);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x) {
            const uint32_t p = Pixel(x, y);
            const uint32_t a = p >> 24;
            const auto pre = [a](uint32_t C) { return (C * a + 127) / 255; };
            reinterpret_cast<uint32_t*>(data + y * stride)[x] =
                (a << 24) | (pre((p >> 16) & 0xFF) << 16) | (pre((p >> 8) & 0xFF) << 8) | pre(p & 0xFF);
        }
    cairo_surface_mark_dirty(surface);
    std::vector<uint8_t> bytes = WritePngBytes(surface);
    cairo_surface_destroy(surface);
    return bytes;
}

}  // namespace kandrel::test
