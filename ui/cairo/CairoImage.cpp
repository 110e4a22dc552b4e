/*
 * Builds and caches the cairo surface of a TImage, choosing the conversion by the image's kind.
 * Bitmaps are copied pixel by pixel and PNGs come decoded through DecodedImages. Empty or other
 * images get a zero-sized surface, so callers always receive a surface pointer.
 */
#include "ui/cairo/CairoImage.h"

#include <memory>
#include <utility>

#include "ui/Bitmap.h"
#include "ui/PngImage.h"
#include "ui/cairo/CairoSurface.h"
#include "ui/cairo/DecodedImages.h"

namespace kandrel::ui::cairo {

namespace {

std::shared_ptr<cairo_surface_t> Empty() {
    return {cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0), TSurfaceRelease{}};
}

TSurfacePtr FromBitmap(const TBitmap& Source) {
    TSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Source.Width(), Source.Height()));
    // Writing the pixels directly needs a flush before and mark_dirty after. A surface that failed
    // to be created has no data and is returned unfilled.
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    if (data == nullptr) return surface;
    for (int32_t y = 0; y < Source.Height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int32_t x = 0; x < Source.Width(); ++x) {
            const TColor c = Source.GetPixel(x, y);
            const bool clear = Source.TransparentColor && *Source.TransparentColor == c;
            // Opaque pixels need no premultiplying, and the transparent colour becomes all-zero,
            // cairo's fully transparent pixel. TColor's low 24 bits are copied unchanged.
            row[x] = clear ? 0u : (0xFF000000u | (c & 0x00FFFFFFu));
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

// The embedded strips are decoded once for the process and shared; other
// PNG bytes by their own image.
std::shared_ptr<cairo_surface_t> FromPng(const TPngImage& Source) {
    std::shared_ptr<cairo_surface_t> decoded = DecodedEmbeddedPng(Source.Bytes());
    if (!decoded) decoded = DecodePng(Source.Bytes());
    // A decoded size that differs from the image's own width and height counts as a decoding
    // failure.
    if (!decoded || cairo_image_surface_get_width(decoded.get()) != Source.Width() ||
        cairo_image_surface_get_height(decoded.get()) != Source.Height())
        throw EBitmapError("PNG image: cairo cannot decode it");
    return decoded;
}

}  // namespace

cairo_surface_t* SurfaceOf(const TImage& Image) {
    // Rebuilt only when there is no cache or the image's content version has changed since the
    // cache was made; otherwise the cached surface is reused.
    if (!Image.BackendCache || Image.BackendCacheVersion != Image.ContentVersion()) {
        std::shared_ptr<cairo_surface_t> surface;
        if (Image.Width() <= 0 || Image.Height() <= 0)
            surface = Empty();
        else if (const TBitmap* bitmap = Image.AsBitmap())
            surface = std::shared_ptr<cairo_surface_t>(FromBitmap(*bitmap).release(), TSurfaceRelease{});
        else if (const TPngImage* png = Image.AsPng())
            surface = FromPng(*png);
        else
            surface = Empty();
        Image.BackendCache = std::move(surface);
        Image.BackendCacheVersion = Image.ContentVersion();
    }
    return std::static_pointer_cast<cairo_surface_t>(Image.BackendCache).get();
}

}  // namespace kandrel::ui::cairo
