// The cairo canvas against the ICanvas contract, pixel by pixel on an image
// surface: fills and clips, the pattern's origin, a system pen's frame,
// rounded rectangles, images (transparent colour, PNG alpha, opacity,
// scaling, the cache), and text placed inside its rectangle.
#include <gtest/gtest.h>

#include <string>

#include "tests/cairo/CairoTestSupport.h"
#include "tests/support/EditorSkinLook.h"
#include "ui/Bitmap.h"
#include "ui/PngImage.h"
#include "ui/cairo/CairoCanvas.h"

namespace kandrel::test {
namespace {

using ui::TRect;
using ui::cairo::TCairoCanvas;

// Colours are 0x00RRGGBB, the form TPicture::At returns, so they compare directly with pixels read
// back.
constexpr ui::TColor kWhite = 0xFFFFFF;
constexpr ui::TColor kRed = 0xFF0000;
constexpr ui::TColor kBlue = 0x0000FF;

// Every pixel of the picture: Expected(x, y) inside Area, the background elsewhere.
template <class F>
void ExpectPixels(const TPicture& Picture, const TRect& Area, F&& Expected, ui::TColor Background = kWhite) {
    int32_t wrong = 0;
    // The scan covers the whole picture, not just Area, so paint leaking outside Area shows up as
    // a pixel that is not Background.
    for (int32_t y = 0; y < Picture.Bounds().Bottom; ++y)
        for (int32_t x = 0; x < Picture.Bounds().Right; ++x) {
            const ui::TColor want = Area.Contains({x, y}) ? Expected(x, y) : Background;
            // Only the first five mismatches are reported so that a wholly wrong picture does not
            // flood the output; the count still counts every mismatch, and the check below fails
            // on any.
            if (Picture.At(x, y) != want && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << Picture.At(x, y) << ", expected "
                              << want;
        }
    EXPECT_EQ(wrong, 0);
}

TEST(CairoCanvas, FillsExactlyWithinTheClipUnderTranslationAndRestore) {
    TPicture picture(40, 30, kWhite);
    {
        // The paint's area is the canvas's starting clip, and ClipRect reports it again once
        // Restore has undone the inner clip.
        TCairoCanvas canvas(picture.Context(), {2, 2, 38, 28});  // the paint's area
        canvas.Save();
        canvas.Translate(5, 4);
        // The clip is given in translated user space, so with the translation (5, 4) it covers
        // device 5..25 x 4..14.
        canvas.IntersectClip({0, 0, 20, 10});  // device 5..25 x 4..14
        // ClipRect answers in the current user space, so it reports 0..20 x 0..10 and not the
        // device rectangle.
        EXPECT_EQ(canvas.ClipRect(), (TRect{0, 0, 20, 10}));
        // The fill reaches far past the clip, so only the clipped 20 x 10 pixels take the colour.
        canvas.FillRect({-10, -10, 100, 100}, 0x123456);
        // Restore drops the translation and the clip together, which is why the blue fill below
        // lands untranslated and is bounded only by the paint's area.
        canvas.Restore();
        EXPECT_EQ(canvas.ClipRect(), (TRect{2, 2, 38, 28}));
        // Device 30..60 x 20..60 is cut to 30..38 x 20..28 by the paint's area 2..38 x 2..28.
        canvas.FillRect({30, 20, 60, 60}, kBlue);  // cut by the paint's area
        // Left equals Right, so the rectangle has zero width.
        canvas.FillRect({10, 10, 10, 20}, kRed);   // empty: nothing
    }
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x) {
            const ui::TColor want = TRect{5, 4, 25, 14}.Contains({x, y})   ? 0x123456
                                    : TRect{30, 20, 38, 28}.Contains({x, y}) ? kBlue
                                                                             : kWhite;
            // ASSERT stops at the first wrong pixel and names its coordinates.
            ASSERT_EQ(picture.At(x, y), want) << x << ", " << y;
        }
}

TEST(CairoCanvas, LeavesTheCallersContextAsItFoundIt) {
    TPicture picture(10, 10, kWhite);
    // The caller's own translation and green source are set before the canvas takes the context,
    // and both must survive the canvas's destruction.
    cairo_translate(picture.Context(), 1, 1);
    cairo_set_source_rgb(picture.Context(), 0, 1, 0);
    {
        TCairoCanvas canvas(picture.Context(), {0, 0, 5, 5});
        // Canvas coordinates start from the caller's transform, so (0, 0)..(2, 2) lands on device
        // pixels 1..3.
        canvas.FillRect({0, 0, 2, 2}, kRed);  // user space (1, 1) onward
    }
    double x = 0, y = 0;
    // User (0, 0) still maps to device 1.0, so no translation of the canvas remains after it is
    // gone.
    cairo_user_to_device(picture.Context(), &x, &y);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(picture.At(1, 1), kRed);
    EXPECT_EQ(picture.At(0, 0), kWhite);
    // Pixel (9, 9) lies outside the canvas's 0..5 clip, so turning green shows that its clip is
    // gone and the green source is back.
    cairo_paint(picture.Context());  // the caller's source and no clip of ours
    EXPECT_EQ(picture.At(9, 9), 0x00FF00u);
}

TEST(CairoCanvas, PatternContinuesFromItsOriginAcrossTranslationAndClip) {
    ui::TBitmap tile(3, 2);
    // Every cell of the 3 x 2 tile has its own colour, so any offset in either direction shows.
    const ui::TColor colours[2][3] = {{0x110000, 0x220000, 0x330000}, {0x004400, 0x005500, 0x006600}};
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x) tile.SetPixel(x, y, colours[y][x]);
    TPicture picture(20, 12, kWhite);
    {
        TCairoCanvas canvas(picture.Context(), picture.Bounds());
        canvas.Translate(2, 1);
        canvas.IntersectClip({1, 1, 14, 9});                 // device 3..16 x 2..10
        // The origin (4, 3) plus the translation (2, 1) puts a tile corner at device (6, 4), and
        // the fill rectangle exceeds the clip, so the painted area is exactly the clip.
        canvas.FillPattern({0, 0, 30, 30}, tile, {4, 3});    // a copy's corner at device (6, 4)
    }
    // A modulo that is never negative: wrap(-1, 3) = ((-1 % 3) + 3) % 3 = 2, so device x = 5, one
    // left of the corner at 6, shows tile column 2.
    const auto wrap = [](int32_t V, int32_t N) { return ((V % N) + N) % N; };
    // Device (3, 2), for example, takes row wrap(-2, 2) = 0 and column wrap(-3, 3) = 0, which is
    // 0x110000.
    ExpectPixels(picture, {3, 2, 16, 10}, [&](int32_t x, int32_t y) { return colours[wrap(y - 4, 2)][wrap(x - 6, 3)]; });
}

TEST(CairoCanvas, PatternLeavesATilesTransparentColourOut) {
    ui::TBitmap tile(2, 1, kRed);
    tile.SetPixel(1, 0, kBlue);
    tile.TransparentColor = kBlue;
    TPicture picture(8, 3, kWhite);
    {
        TCairoCanvas canvas(picture.Context(), picture.Bounds());
        canvas.FillPattern({0, 0, 8, 3}, tile, {0, 0});
    }
    // Even columns show the tile's red, and odd columns keep the white background where the
    // transparent blue would fall.
    ExpectPixels(picture, {0, 0, 8, 3}, [](int32_t x, int32_t) { return x % 2 == 0 ? kRed : kWhite; });
}

TEST(CairoCanvas, FrameCoversThePixelsOfASystemPen) {
    // Width w covers w pixels across each edge of Left..Right-1, Top..Bottom-1, the odd one inwards.
    struct TCase {
        int32_t Width;
        TRect Outer, Inner;
    } cases[] = {{1, {5, 5, 15, 13}, {6, 6, 14, 12}},
                 {2, {4, 4, 16, 14}, {6, 6, 14, 12}},
                 {3, {4, 4, 16, 14}, {7, 7, 13, 11}}};
    // On the left edge x = 5, width 1 covers column 5, width 2 covers 4..5 and width 3 covers
    // 4..6, which the Outer and Inner rectangles of each case encode.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Width);
        TPicture picture(20, 18, kWhite);
        {
            TCairoCanvas canvas(picture.Context(), picture.Bounds());
            canvas.FrameRect({5, 5, 15, 13}, kRed, c.Width);
        }
        // Pixels inside Outer but outside Inner are red, and everything else stays white.
        ExpectPixels(picture, c.Outer, [&](int32_t x, int32_t y) { return c.Inner.Contains({x, y}) ? kWhite : kRed; });
    }
}

TEST(CairoCanvas, RoundRectFillsWithOpacityAndKeepsItsBorderInside) {
    TPicture picture(40, 30, kWhite);
    ui::TRoundRectStyle style;
    style.Radius = 6;
    style.FillColor = kBlue;
    style.FillAlpha = 100;
    style.BorderVisible = true;
    style.BorderWidth = 2;
    style.BorderColor = kRed;
    {
        TCairoCanvas canvas(picture.Context(), picture.Bounds());
        canvas.RoundRect({5, 5, 35, 25}, style);
    }
    // Blue at 100 of 255 over white leaves blue at 255 and red and green at 255 - (25500 + 127) /
    // 255 = 255 - 100 = 155.
    const ui::TColor blended = ui::RGB(255 - (255 * 100 + 127) / 255, 255 - (255 * 100 + 127) / 255, 255);
    EXPECT_LE(ColorDistance(picture.At(20, 15), blended), 1) << "the inside at opacity 100";
    // Rows 5 and 6, columns 5 and 6, the last column 34 and the last row 24 are border, so the
    // border lies inside Left..Right-1 and Top..Bottom-1.
    for (const ui::TPoint p : {ui::TPoint{20, 5}, {20, 6}, {5, 15}, {6, 15}, {34, 15}, {20, 24}})
        EXPECT_EQ(picture.At(p.X, p.Y), kRed) << "border at " << p.X << ", " << p.Y;
    EXPECT_LE(ColorDistance(picture.At(20, 7), blended), 1) << "the border is two pixels wide";
    // A radius of 6 leaves the corner pixel unpainted.
    EXPECT_EQ(picture.At(5, 5), kWhite) << "the rounded corner";
    // Ink is the bounding box of every changed pixel, so even antialiasing outside 5..35 x 5..25
    // would fail this.
    EXPECT_EQ(picture.Ink(), (TRect{5, 5, 35, 25})) << "nothing outside the rectangle";

    // Opacity 0 without a border draws nothing.
    TPicture clear(20, 20, kWhite);
    {
        TCairoCanvas canvas(clear.Context(), clear.Bounds());
        canvas.RoundRect({2, 2, 18, 18}, {4, kRed, 0, false, 1, 0});
    }
    // An empty Ink means not one pixel changed, not even at an antialiased edge.
    EXPECT_EQ(clear.Ink(), TRect{});
}

TEST(CairoCanvas, BitmapDrawsExactlyWithoutItsTransparentColourAndFollowsChanges) {
    ui::TBitmap bitmap(4, 4, kRed);
    bitmap.SetPixel(1, 1, kBlue);
    bitmap.TransparentColor = kBlue;
    TPicture picture(10, 10, kWhite);
    // Each call builds a fresh canvas, so the second draw checks the bitmap's cache rather than
    // anything a canvas kept.
    const auto draw = [&] {
        TCairoCanvas canvas(picture.Context(), picture.Bounds());
        // After the translation the bitmap covers device 3..7, and its transparent pixel (1, 1)
        // falls on device (4, 4).
        canvas.Translate(3, 3);
        canvas.DrawImage(bitmap, {0, 0, 4, 4}, {0, 0, 4, 4}, 255);
    };
    draw();
    ExpectPixels(picture, {3, 3, 7, 7}, [](int32_t x, int32_t y) { return x == 4 && y == 4 ? kWhite : kRed; });
    EXPECT_NE(bitmap.BackendCache, nullptr);
    // Changed pixels are converted again.
    bitmap.SetPixel(2, 2, 0x00FF00);
    draw();
    EXPECT_EQ(picture.At(5, 5), 0x00FF00u);
}

TEST(CairoCanvas, PngKeepsItsAlphaAndTheImageOpacityMultipliesIt) {
    // Left column opaque red, right column red at alpha 128.
    const ui::TPngImage png(PngBytes(2, 1, [](int32_t x, int32_t) { return x == 0 ? 0xFFFF0000u : 0x80FF0000u; }));
    TPicture picture(4, 2, kWhite);
    {
        TCairoCanvas canvas(picture.Context(), picture.Bounds());
        canvas.DrawImage(png, {0, 0, 2, 1}, {0, 0, 2, 1}, 255);
        // The same image is drawn again one row lower at opacity 128.
        canvas.DrawImage(png, {0, 0, 2, 1}, {0, 1, 2, 2}, 128);
    }
    EXPECT_EQ(picture.At(0, 0), kRed);
    // Red at alpha 128 over white leaves green and blue near 255 - 128 = 127, which gives 0xFF7F7F
    // within rounding.
    EXPECT_LE(ColorDistance(picture.At(1, 0), 0xFF7F7F), 2);
    EXPECT_LE(ColorDistance(picture.At(0, 1), 0xFF7F7F), 2);
    // Alpha 128 times opacity 128 is about 64 of 255, so green and blue come to 255 - 64 = 191,
    // which gives 0xFFBFBF.
    EXPECT_LE(ColorDistance(picture.At(1, 1), 0xFFBFBF), 2);
    // Column 2 lies outside both destination rectangles.
    EXPECT_EQ(picture.At(2, 0), kWhite);
}

TEST(CairoCanvas, ImageTakesOnlyItsSourceFrameAndScalesIntoDest) {
    // A strip of two frames 2 x 2: red above, blue below.
    ui::TBitmap strip(2, 4, kRed);
    for (int32_t y = 2; y < 4; ++y)
        for (int32_t x = 0; x < 2; ++x) strip.SetPixel(x, y, kBlue);
    TPicture picture(12, 12, kWhite);
    {
        TCairoCanvas canvas(picture.Context(), picture.Bounds());
        // The source rectangle 0..2 x 2..4 picks only the blue frame and draws it at its own size.
        canvas.DrawImage(strip, {0, 2, 2, 4}, {0, 0, 2, 2}, 255);     // the second frame, as it is
        // The red frame scaled to 8 x 8 must stay red up to its bottom edge, so sampling may not
        // reach into the blue rows beneath it in the strip.
        canvas.DrawImage(strip, {0, 0, 2, 2}, {4, 4, 12, 12}, 255);   // the first, four times as large
    }
    ExpectPixels(picture, {0, 0, 12, 12}, [](int32_t x, int32_t y) {
        if (x < 2 && y < 2) return kBlue;
        return x >= 4 && y >= 4 ? kRed : kWhite;
    });
}

TEST(CairoCanvas, BrokenPngBytesAreRefused) {
    std::vector<uint8_t> bytes = PngBytes(4, 4, [](int32_t, int32_t) { return 0xFF000000u; });
    // Dropping the last 30 bytes cuts into the image data.
    bytes.resize(bytes.size() - 30);  // the image data cut short
    // Building the image from the cut bytes must not throw; the failure is expected only when
    // DrawImage decodes them.
    const ui::TPngImage png(bytes);
    TPicture picture(4, 4, kWhite);
    TCairoCanvas canvas(picture.Context(), picture.Bounds());
    EXPECT_THROW(canvas.DrawImage(png, {0, 0, 4, 4}, {0, 0, 4, 4}, 255), ui::EBitmapError);
}

}  // namespace
}  // namespace kandrel::test
