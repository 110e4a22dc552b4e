// The resources compiled into the Linux binaries are the committed files of
// resources/, under the names the editor asks for, and the canvas draws them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/cairo/CairoTestSupport.h"
#include "ui/Bitmap.h"
#include "ui/PngImage.h"
#include "ui/cairo/CairoCanvas.h"
#include "ui/cairo/EmbeddedResources.h"

namespace kandrel::test {
namespace {

std::vector<uint8_t> FileBytes(const std::string& Name) {
    std::ifstream in(std::string(KANDREL_RESOURCES_DIR) + "/" + Name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(EmbeddedResources, HoldTheCommittedFilesByName) {
    ui::IResourceProvider& resources = ui::cairo::EmbeddedResources();
    for (const char* name : {"EditorBackground", "menu16"}) {
        SCOPED_TRACE(name);
        const auto bytes = resources.BitmapBytes(name);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes, FileBytes(std::string(name) + ".bmp"));
        EXPECT_TRUE(resources.PngBytes(name).empty()) << "a bitmap is no PNG";
    }
    for (const char* name : {"Dial100", "Dial100_Center", "Switch"}) {
        SCOPED_TRACE(name);
        const auto bytes = resources.PngBytes(name);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes, FileBytes(std::string(name) + ".png"));
    }
    EXPECT_TRUE(resources.PngBytes("NoSuchStrip").empty());
    EXPECT_TRUE(resources.BitmapBytes("").empty());
}

TEST(EmbeddedResources, TheCanvasDrawsTheStripsAndTheTile) {
    ui::IResourceProvider& resources = ui::cairo::EmbeddedResources();
    const auto toggle = ui::TPngImage::FromResource(resources, "Switch");
    ui::TBitmap tile;
    tile.LoadFromResource(resources, "EditorBackground");
    TPicture picture(toggle->Width(), toggle->Height(), 0xFF00FF);
    {
        ui::cairo::TCairoCanvas canvas(picture.Context(), picture.Bounds());
        canvas.DrawImage(*toggle, {0, 0, toggle->Width(), toggle->Height()}, picture.Bounds(), 255);
    }
    EXPECT_FALSE(picture.Ink().IsEmpty());
    TPicture tiled(32, 32, 0xFF00FF);
    {
        ui::cairo::TCairoCanvas canvas(tiled.Context(), tiled.Bounds());
        canvas.FillPattern(tiled.Bounds(), tile, {0, 0});
    }
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x) ASSERT_EQ(tiled.At(x, y), tile.GetPixel(x % 16, y % 16));
}

}  // namespace
}  // namespace kandrel::test
