/*
 * Decodes PNG bytes with cairo's stream reader. It keeps one shared decoded surface per embedded
 * PNG file, found by comparing the bytes themselves against the embedded table. The table is a
 * function-local static, built on first use with one empty slot per embedded file. A mutex guards
 * each lookup and is held during decoding, so concurrent requests for one file wait instead of
 * decoding it twice.
 */
#include "ui/cairo/DecodedImages.h"

#include <cstring>
#include <mutex>
#include <string_view>
#include <vector>

#include "ui/cairo/CairoSurface.h"
#include "ui/cairo/EmbeddedFiles.h"

namespace kandrel::ui::cairo {

namespace {

struct TReader {
    std::span<const uint8_t> Bytes;
    size_t Position = 0;
};

cairo_status_t ReadBytes(void* Closure, unsigned char* Data, unsigned int Length) {
    auto* reader = static_cast<TReader*>(Closure);
    // Compared as remaining bytes against Length, which cannot wrap because Position never passes
    // the span's size. A short read fails the whole decode.
    if (reader->Bytes.size() - reader->Position < Length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(Data, reader->Bytes.data() + reader->Position, Length);
    reader->Position += Length;
    return CAIRO_STATUS_SUCCESS;
}

bool IsPng(const TEmbeddedFile& File) { return std::string_view(File.Extension) == "png"; }

// One slot per embedded file, filled on first use and freed with the library.
class TDecodedTable {
public:
    TDecodedTable() : FSurfaces(EmbeddedFiles().size()) {}

    std::shared_ptr<cairo_surface_t> Of(size_t Index) {
        const std::lock_guard<std::mutex> guard(FLock);
        std::shared_ptr<cairo_surface_t>& slot = FSurfaces[Index];
        if (!slot) {
            const TEmbeddedFile& file = EmbeddedFiles()[Index];
            // A failed decode leaves the slot empty, so the next request for that file tries
            // again.
            slot = DecodePng({file.Bytes, file.Size});
        }
        return slot;
    }

private:
    std::mutex FLock;
    std::vector<std::shared_ptr<cairo_surface_t>> FSurfaces;  // under FLock
};

TDecodedTable& Table() {
    static TDecodedTable table;
    return table;
}

}  // namespace

std::shared_ptr<cairo_surface_t> DecodePng(std::span<const uint8_t> Bytes) {
    TReader reader{Bytes};
    TSurfacePtr decoded(cairo_image_surface_create_from_png_stream(&ReadBytes, &reader));
    if (cairo_surface_status(decoded.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    return std::shared_ptr<cairo_surface_t>(decoded.release(), TSurfaceRelease{});
}

std::shared_ptr<cairo_surface_t> DecodedEmbeddedPng(std::span<const uint8_t> Bytes) {
    const std::span<const TEmbeddedFile> files = EmbeddedFiles();
    for (size_t i = 0; i < files.size(); ++i) {
        const TEmbeddedFile& file = files[i];
        // Size is compared first, so memcmp never reads past either buffer. Only a full byte match
        // counts; equal names or sizes alone do not.
        if (IsPng(file) && file.Size == Bytes.size() && std::memcmp(file.Bytes, Bytes.data(), file.Size) == 0)
            return Table().Of(i);
    }
    return nullptr;
}

void DecodeEmbeddedPngs() {
    const std::span<const TEmbeddedFile> files = EmbeddedFiles();
    for (size_t i = 0; i < files.size(); ++i)
        if (IsPng(files[i])) Table().Of(i);
}

}  // namespace kandrel::ui::cairo
