// The plug-in file's own PNG image strips decoded once for the whole process.
// Every editor window draws the same few strips, and decoding them was most
// of a paint's work at each open; so each embedded strip is decoded once,
// kept until the plug-in file is unloaded (about 2 MB of pixels, the size of
// the strips compiled in: nothing else is kept) and shared by every image
// made from those bytes. PNG bytes that are not an embedded file are decoded
// by their own image as before (ui/cairo/CairoImage.h).
//
// Any thread: a lock guards the table, and a strip being decoded is waited
// for rather than decoded twice.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <span>

namespace kandrel::ui::cairo {

// PNG Bytes decoded by cairo; null when cairo cannot decode them.
std::shared_ptr<cairo_surface_t> DecodePng(std::span<const uint8_t> Bytes);

// The shared decoded form of Bytes when they are one of the embedded PNG
// files, else null (also when cairo cannot decode them).
std::shared_ptr<cairo_surface_t> DecodedEmbeddedPng(std::span<const uint8_t> Bytes);

// Decodes every embedded PNG file now (the editor thread's warm-up runs it
// beside the first open, so that the first paint finds them ready).
void DecodeEmbeddedPngs();

}  // namespace kandrel::ui::cairo
