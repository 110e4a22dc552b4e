// Text through Pango: measured sizes behave as a font's should, and drawn
// text lands where the flags place it, inside its rectangle.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "tests/cairo/CairoTestSupport.h"
#include "ui/cairo/CairoCanvas.h"
#include "ui/cairo/PangoText.h"

namespace kandrel::test {
namespace {

using ui::TRect;
using ui::cairo::MeasureText;
using ui::cairo::TCairoCanvas;

constexpr ui::TColor kWhite = 0xFFFFFF;
// Black text on the white pictures, so every glyph pixel differs from the background; the third
// field is the one that makes the bold font below.
const ui::TFont kFont{"Segoe UI", 12, false, 0x000000};

// The ink of Text drawn in Rect with Flags on a white picture.
TRect InkOf(const std::string& Text, const TRect& Rect, ui::TTextFlags Flags, const ui::TFont& Font = kFont) {
    // A fresh white picture per call makes the ink depend only on this text.
    TPicture picture(200, 60, kWhite);
    TCairoCanvas canvas(picture.Context(), picture.Bounds());
    canvas.DrawText(Text, Rect, Font, Flags);
    return picture.Ink();
}

TEST(PangoText, MeasuresLikeAFont) {
    const ui::TSize one = MeasureText("Presets", kFont);
    EXPECT_GT(one.Width, 20);
    EXPECT_GE(one.Height, 12) << "a line holds the character height";
    EXPECT_LE(one.Height, 18);
    // Even empty text measures one line's height and no width.
    EXPECT_EQ(MeasureText("", kFont).Height, one.Height) << "an empty text still has a line";
    EXPECT_EQ(MeasureText("", kFont).Width, 0);
    // Two words and a space come to more than twice one word; the slack of 2 allows for rounding.
    EXPECT_GT(MeasureText("Presets Presets", kFont).Width, one.Width * 2 - 2);
    EXPECT_GT(MeasureText("Presets", {"Segoe UI", 12, true, 0}).Width, one.Width) << "bold is wider";
    const ui::TSize large = MeasureText("Presets", {"Segoe UI", 24, false, 0});
    // Doubling the size should roughly double the width, within a fifth.
    EXPECT_NEAR(large.Width, 2 * one.Width, one.Width / 5) << "twice the height, about twice the width";
    // Measuring the same text twice gives the same width.
    EXPECT_EQ(MeasureText("A&B", kFont).Width, MeasureText("A&B", kFont).Width);
    EXPECT_GT(MeasureText("A&B", kFont).Width, MeasureText("AB", kFont).Width) << "\"&\" is measured as it is";
    // A font the system lacks falls back to one it has.
    const ui::TSize missing = MeasureText("Presets", {"No Such Font Anywhere", 12, false, 0});
    EXPECT_GT(missing.Width, 20);
    EXPECT_GT(missing.Height, 0);
}

TEST(PangoText, DrawnTextMatchesItsMeasure) {
    const TRect ink = InkOf("Wide Text", {10, 10, 190, 50}, ui::tfLeft);
    const ui::TSize size = MeasureText("Wide Text", kFont);
    // Glyph side bearings let the ink start up to 2 pixels in from the left edge and end up to 3
    // pixels short of the measured width.
    EXPECT_GE(ink.Left, 10);
    EXPECT_LE(ink.Left, 12);
    EXPECT_LE(ink.Right, 10 + size.Width + 1);
    EXPECT_GE(ink.Right, 10 + size.Width - 3);
    EXPECT_GE(ink.Top, 10);
    EXPECT_LE(ink.Bottom, 10 + size.Height);
}

TEST(PangoText, FlagsPlaceTheTextInsideItsRectangle) {
    const TRect rect{20, 5, 180, 55};
    const int32_t w = MeasureText("Band", kFont).Width;
    const TRect left = InkOf("Band", rect, ui::tfLeft | ui::tfSingleLine);
    const TRect centre = InkOf("Band", rect, ui::tfCenter | ui::tfSingleLine | ui::tfVCenter);
    const TRect right = InkOf("Band", rect, ui::tfRight | ui::tfSingleLine);
    EXPECT_LE(left.Left - rect.Left, 2);
    EXPECT_LE(rect.Right - right.Right, 2);
    // The right-placed text moves by the free width, rect.Width() - w = 160 - w, within 1 pixel.
    EXPECT_NEAR(right.Left - left.Left, rect.Width() - w, 1);
    EXPECT_NEAR((centre.Left + centre.Right) / 2, (rect.Left + rect.Right) / 2, 2) << "centred across";
    EXPECT_NEAR((centre.Top + centre.Bottom) / 2, (rect.Top + rect.Bottom) / 2, 3) << "centred down";
    // The rectangle starts at y = 5 and a line is at most 18 high, so top-placed ink ends above
    // 25.
    EXPECT_LT(left.Bottom, 25) << "at the top without tfVCenter";
}

TEST(PangoText, NothingLandsOutsideTheRectangle) {
    // The rectangle is 40 wide and 10 high, so the text overflows in both directions.
    const TRect rect{30, 10, 70, 20};  // narrower and lower than the text
    const TRect ink = InkOf("A rather long caption", rect, ui::tfLeft | ui::tfSingleLine);
    EXPECT_FALSE(ink.IsEmpty());
    // Ink equal to its intersection with the rectangle means none of it lies outside.
    EXPECT_EQ(ink.Intersect(rect), ink);
}

TEST(PangoText, EndEllipsisCutsALongLineToTheRectangle) {
    const TRect rect{10, 10, 90, 40};
    const TRect cut = InkOf("A rather long caption for a button", rect, ui::tfSingleLine | ui::tfEndEllipsis);
    const TRect shortText = InkOf("Short", rect, ui::tfSingleLine | ui::tfEndEllipsis);
    EXPECT_EQ(cut.Intersect(rect), cut);
    // The shortened text must still reach within 8 pixels of the right edge.
    EXPECT_GE(cut.Right, rect.Right - 8) << "the cut text fills the width";
    // Text that fits gives the same ink with or without tfEndEllipsis.
    EXPECT_EQ(shortText, InkOf("Short", rect, ui::tfSingleLine)) << "a text that fits is untouched";
}

TEST(PangoText, AmpersandMarksAMnemonicUnlessNoPrefix) {
    const TRect rect{10, 10, 190, 50};
    // "&&" with prefix handling must draw exactly as a literal "&" does with tfNoPrefix.
    EXPECT_EQ(InkOf("A&&B", rect, 0), InkOf("A&B", rect, ui::tfNoPrefix)) << "\"&&\" shows one \"&\"";
    const TRect marked = InkOf("&File", rect, 0);
    const TRect plain = InkOf("File", rect, 0);
    EXPECT_NEAR(marked.Left, plain.Left, 1) << "the underline starts where the letter's advance does";
    // The mnemonic underline can only add ink below the letters.
    EXPECT_GE(marked.Bottom, plain.Bottom) << "the underline";
    EXPECT_GT(InkOf("&File", rect, ui::tfNoPrefix).Right, plain.Right) << "with tfNoPrefix the \"&\" shows";
}

TEST(PangoText, LinesBreakOnlyAtLineBreaksAndNeverWhenSingleLine) {
    const TRect rect{10, 5, 190, 55};
    const TRect two = InkOf("One\nTwo", rect, 0);
    const TRect one = InkOf("One", rect, 0);
    // Two lines stand at least 5 pixels taller than one.
    EXPECT_GT(two.Height(), one.Height() + 5);
    // With tfSingleLine the newline does not start a second line.
    EXPECT_LT(InkOf("One\nTwo", rect, ui::tfSingleLine).Height(), two.Height());
}

TEST(PangoText, TwoThreadsMeasureAndDrawAtOnce) {
    // A host's user-interface thread and an editor thread of our own may both
    // reach the shared Pango objects; each must get what it would alone.
    const ui::TSize alone = MeasureText("Filter by note number", kFont);
    // Reference results are taken alone, before any second thread runs.
    const TRect inkAlone = InkOf("Band 3", {0, 0, 100, 40}, ui::tfCenter | ui::tfSingleLine | ui::tfVCenter);
    // Both threads count failures, so the counter is atomic.
    std::atomic<int> wrong{0};
    const auto work = [&](bool Draw) {
        for (int i = 0; i < 200; ++i) {
            if (MeasureText("Filter by note number", kFont) != alone) ++wrong;
            if (Draw && InkOf("Band 3", {0, 0, 100, 40}, ui::tfCenter | ui::tfSingleLine | ui::tfVCenter) != inkAlone)
                ++wrong;
            // Meanwhile the other thread measures other texts at sizes 10..16, bold on every other
            // pass, so shared font state keeps changing while this thread compares.
            if (!Draw) MeasureText("Other " + std::to_string(i), {"Tahoma", 10 + i % 7, i % 2 == 0, 0});
        }
    };
    std::thread other(work, false);
    // This thread both measures and draws, and the other only measures.
    work(true);
    other.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace kandrel::test
