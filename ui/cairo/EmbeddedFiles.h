// The resource files compiled into the program or library: the table that
// cmake/EmbedFiles.cmake generates at build time from resources/*.png and
// resources/*.bmp. Constant data: any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kandrel::ui::cairo {

struct TEmbeddedFile {
    const char* Name;       // the file name without its extension ("Dial100")
    const char* Extension;  // "png" or "bmp"
    const uint8_t* Bytes;
    size_t Size;
};

// Every embedded file, in the order the build listed them.
std::span<const TEmbeddedFile> EmbeddedFiles();

}  // namespace kandrel::ui::cairo
