/*
 * Serves the embedded files as a resource provider. A name is matched exactly against the file
 * names, which carry no extension, together with the extension of the requested kind.
 */
#include "ui/cairo/EmbeddedResources.h"

#include <string_view>

#include "ui/cairo/EmbeddedFiles.h"

namespace kandrel::ui::cairo {

namespace {

std::vector<uint8_t> BytesOf(const std::string& Name, const char* Extension) {
    for (const TEmbeddedFile& file : EmbeddedFiles())
        if (Name == file.Name && std::string_view(Extension) == file.Extension)
            return std::vector<uint8_t>(file.Bytes, file.Bytes + file.Size);
    // An unknown name answers an empty vector rather than an error. Each match returns a fresh
    // copy of the bytes.
    return {};
}

class TEmbeddedResources final : public ui::IResourceProvider {
public:
    std::vector<uint8_t> BitmapBytes(const std::string& Name) override { return BytesOf(Name, "bmp"); }
    std::vector<uint8_t> PngBytes(const std::string& Name) override { return BytesOf(Name, "png"); }
};

}  // namespace

ui::IResourceProvider& EmbeddedResources() {
    static TEmbeddedResources resources;
    return resources;
}

}  // namespace kandrel::ui::cairo
