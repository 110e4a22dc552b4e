#include "ui/cairo/CairoImage.h"

#include <cstring>
#include <memory>
#include <span>

#include "ui/Bitmap.h"
#include "ui/PngImage.h"
#include "ui/cairo/CairoSurface.h"

namespace kandrel::ui::cairo {

namespace {

TSurfacePtr FromBitmap(const TBitmap& Source) {
    TSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Source.Width(), Source.Height()));
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    if (data == nullptr) return surface;
    for (int32_t y = 0; y < Source.Height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int32_t x = 0; x < Source.Width(); ++x) {
            const TColor c = Source.GetPixel(x, y);
            const bool clear = Source.TransparentColor && *Source.TransparentColor == c;
            row[x] = clear ? 0u : (0xFF000000u | (c & 0x00FFFFFFu));
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

struct TReader {
    std::span<const uint8_t> Bytes;
    size_t Position = 0;
};

cairo_status_t ReadBytes(void* Closure, unsigned char* Data, unsigned int Length) {
    auto* reader = static_cast<TReader*>(Closure);
    if (reader->Bytes.size() - reader->Position < Length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(Data, reader->Bytes.data() + reader->Position, Length);
    reader->Position += Length;
    return CAIRO_STATUS_SUCCESS;
}

TSurfacePtr FromPng(const TPngImage& Source) {
    TReader reader{Source.Bytes()};
    TSurfacePtr decoded(cairo_image_surface_create_from_png_stream(&ReadBytes, &reader));
    if (cairo_surface_status(decoded.get()) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_width(decoded.get()) != Source.Width() ||
        cairo_image_surface_get_height(decoded.get()) != Source.Height())
        throw EBitmapError("PNG image: cairo cannot decode it");
    return decoded;
}

}  // namespace

cairo_surface_t* SurfaceOf(const TImage& Image) {
    if (!Image.BackendCache || Image.BackendCacheVersion != Image.ContentVersion()) {
        TSurfacePtr surface;
        if (Image.Width() <= 0 || Image.Height() <= 0)
            surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0));
        else if (const TBitmap* bitmap = Image.AsBitmap())
            surface = FromBitmap(*bitmap);
        else if (const TPngImage* png = Image.AsPng())
            surface = FromPng(*png);
        else
            surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0));
        Image.BackendCache = std::shared_ptr<cairo_surface_t>(surface.release(), TSurfaceRelease{});
        Image.BackendCacheVersion = Image.ContentVersion();
    }
    return std::static_pointer_cast<cairo_surface_t>(Image.BackendCache).get();
}

}  // namespace kandrel::ui::cairo
