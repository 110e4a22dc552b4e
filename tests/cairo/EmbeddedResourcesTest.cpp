// The resources compiled into the Linux binaries are the committed files of
// resources/, under the names the editor asks for, and the canvas draws them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/cairo/CairoTestSupport.h"
#include "ui/Bitmap.h"
#include "ui/PngImage.h"
#include "ui/cairo/CairoCanvas.h"
#include "ui/cairo/CairoImage.h"
#include "ui/cairo/DecodedImages.h"
#include "ui/cairo/EmbeddedResources.h"

namespace kandrel::test {
namespace {

std::vector<uint8_t> FileBytes(const std::string& Name) {
    // Reads the committed file from KANDREL_RESOURCES_DIR; a file that cannot be opened gives an
    // empty vector.
    std::ifstream in(std::string(KANDREL_RESOURCES_DIR) + "/" + Name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(EmbeddedResources, HoldTheCommittedFilesByName) {
    ui::IResourceProvider& resources = ui::cairo::EmbeddedResources();
    for (const char* name : {"EditorBackground", "menu16"}) {
        SCOPED_TRACE(name);
        const auto bytes = resources.BitmapBytes(name);
        ASSERT_FALSE(bytes.empty());
        // The embedded bytes must equal the committed .bmp byte for byte.
        EXPECT_EQ(bytes, FileBytes(std::string(name) + ".bmp"));
        EXPECT_TRUE(resources.PngBytes(name).empty()) << "a bitmap is no PNG";
    }
    for (const char* name : {"Dial100", "Dial100_Center", "Switch"}) {
        SCOPED_TRACE(name);
        const auto bytes = resources.PngBytes(name);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes, FileBytes(std::string(name) + ".png"));
    }
    // An unknown name and an empty name both give empty bytes rather than an error.
    EXPECT_TRUE(resources.PngBytes("NoSuchStrip").empty());
    EXPECT_TRUE(resources.BitmapBytes("").empty());
}

// Each editor window makes its own images from the embedded bytes; the strips
// behind them are decoded once for the process, also when two threads ask at
// once, and other PNG bytes still get a surface of their own.
TEST(EmbeddedResources, TheStripsAreDecodedOnceAndSharedByEveryImage) {
    // Each call makes a separate image from the same embedded bytes.
    const auto strip = [] { return ui::TPngImage::FromResource(ui::cairo::EmbeddedResources(), "Dial100"); };
    const auto first = strip();
    const auto second = strip();
    cairo_surface_t* fromThread = nullptr;
    // The other thread asks for the second image's surface while this thread asks for the first,
    // so both may reach the first decode at once.
    std::thread other([&] { fromThread = ui::cairo::SurfaceOf(*second); });
    cairo_surface_t* shared = ui::cairo::SurfaceOf(*first);
    other.join();
    // Equal pointers show that one decode serves both images.
    EXPECT_EQ(fromThread, shared) << "one decoded strip for both images";

    // The pixels cairo decodes from the committed file.
    const std::vector<uint8_t> file = FileBytes("Dial100.png");
    // A fresh decode of the committed file is the reference for the shared strip's pixels.
    const std::shared_ptr<cairo_surface_t> fresh = ui::cairo::DecodePng(file);
    ASSERT_TRUE(fresh);
    ASSERT_EQ(cairo_image_surface_get_height(shared), cairo_image_surface_get_height(fresh.get()));
    ASSERT_EQ(cairo_image_surface_get_stride(shared), cairo_image_surface_get_stride(fresh.get()));
    // Comparing stride times height bytes covers every row, padding included, which is why the
    // strides must match first.
    EXPECT_EQ(std::memcmp(cairo_image_surface_get_data(shared), cairo_image_surface_get_data(fresh.get()),
                          static_cast<size_t>(cairo_image_surface_get_stride(shared)) *
                              static_cast<size_t>(cairo_image_surface_get_height(shared))),
              0);

    const std::vector<uint8_t> own = PngBytes(2, 2, [](int32_t, int32_t) { return 0xFF00FF00u; });
    // Bytes that are not an embedded file are not looked up, so the result is null.
    EXPECT_EQ(ui::cairo::DecodedEmbeddedPng(own), nullptr) << "only the embedded files are kept";
    const ui::TPngImage a(own), b(own);
    // Each image made from the same other bytes gets its own surface.
    EXPECT_NE(ui::cairo::SurfaceOf(a), ui::cairo::SurfaceOf(b)) << "other bytes: a surface per image";
}

TEST(EmbeddedResources, TheCanvasDrawsTheStripsAndTheTile) {
    ui::IResourceProvider& resources = ui::cairo::EmbeddedResources();
    const auto toggle = ui::TPngImage::FromResource(resources, "Switch");
    ui::TBitmap tile;
    tile.LoadFromResource(resources, "EditorBackground");
    // Ink finds pixels differing from this background, so a non-empty Ink shows that the strip
    // left pixels on the picture.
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
