/*
 * Tests the common helpers: integer and single-precision number texts with an optional plus sign,
 * and half-to-even rounding that saturates at the int64 limits. It also covers cutting and
 * replacing texts by UTF-8 characters rather than bytes, file-name cleaning and title extraction,
 * and labels for groups of controller numbers. Invalid UTF-8 is expected to come back as U+FFFD.
 * Case-insensitive replacement is checked under the C and C.UTF-8 LC_CTYPE locales through a
 * fixture that restores the caller's locale. Message boxes are checked both headless on standard
 * error and through a user interface installed for one thread only.
 */
#include "common/JovCommon.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace kandrel {
namespace {

// The type limits serve as edge inputs throughout.
constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();

// ---------------------------------------------------------------- number texts

TEST(CommonNumberText, IntToTextAndAnsiTextShowSignOnlyForPositiveValues) {
    struct Case {
        int32_t value;
        bool showSign;
        const char* expected;
    };
    // The plus sign appears only for values above zero; zero prints as "0" either way. kInt32Min
    // must come out whole even though its magnitude has no positive int32 counterpart.
    const Case cases[] = {
        {0, true, "0"},         {0, false, "0"},    {7, true, "+7"},
        {7, false, "7"},        {-7, true, "-7"},   {-7, false, "-7"},
        {kInt32Max, false, "2147483647"},           {kInt32Max, true, "+2147483647"},
        {kInt32Min, true, "-2147483648"},
    };
    // Both converters must give the same text for every case.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " showSign=" << c.showSign);
        EXPECT_EQ(IntToText(c.value, c.showSign), c.expected);
        EXPECT_EQ(IntToAnsiText(c.value, c.showSign), c.expected);
    }
}

TEST(CommonNumberText, Int64ToTextCoversTheWholeRange) {
    // The extremes of int64; the minimum's magnitude has no positive int64 counterpart.
    EXPECT_EQ(Int64ToText(kInt64Max, true), "+9223372036854775807");
    EXPECT_EQ(Int64ToText(kInt64Max, false), "9223372036854775807");
    EXPECT_EQ(Int64ToText(kInt64Min, true), "-9223372036854775808");
    EXPECT_EQ(Int64ToText(0, true), "0");
    EXPECT_EQ(Int64ToText(-1, true), "-1");
}

// Expected texts are written with "."; the machine's own separator is put in.
std::string WithLocaleSeparator(std::string Text) {
    // Only the first '.' is replaced, which is enough because each expected text holds at most
    // one.
    if (const size_t point = Text.find('.'); point != std::string::npos)
        Text.replace(point, 1, LocaleDecimalSeparator());
    return Text;
}

TEST(CommonNumberText, SingleToTextUsesTheGeneralFormatWith15Digits) {
    struct Case {
        float value;
        bool showSign;
        const char* expected;
    };
    // Up to 15 significant digits of the float's exact value, so 0.1f shows its binary error.
    // Exponents use "E", no plus and no leading zeros. -0.0f prints "0" with no sign, and NaN
    // prints "NAN" with no sign even when one is asked for, while +INF takes it.
    const Case cases[] = {
        {0.0f, true, "0"},
        {-0.0f, true, "0"},
        {1.5f, true, "+1.5"},
        {1.5f, false, "1.5"},
        {-1.5f, true, "-1.5"},
        {0.1f, false, "0.100000001490116"},
        {-0.3f, true, "-0.300000011920929"},
        {100.0f, true, "+100"},
        {123456.789f, false, "123456.7890625"},
        // Fixed notation down to 0.0001; the single nearest 0.0001 lies just below it.
        {0.0001220703125f, false, "0.0001220703125"},
        {0.0001f, false, "9.99999974737875E-5"},
        {-1e-5f, false, "-9.99999974737875E-6"},
        {6.103515625e-05f, false, "6.103515625E-5"},
        {1.40129846e-45f, false, "1.40129846432482E-45"},
        // Fixed notation up to 15 digits before the point.
        {1e15f, false, "999999986991104"},
        {562949953421312.0f, false, "562949953421312"},
        {1125899906842624.0f, true, "+1.12589990684262E15"},
        {1.048576e16f, false, "1.048576E16"},
        {std::numeric_limits<float>::max(), false, "3.40282346638529E38"},
        {-std::numeric_limits<float>::max(), true, "-3.40282346638529E38"},
        {std::numeric_limits<float>::quiet_NaN(), true, "NAN"},
        {std::numeric_limits<float>::infinity(), true, "+INF"},
        {-std::numeric_limits<float>::infinity(), false, "-INF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The expected text is traced so a failing case names itself.
        EXPECT_EQ(SingleToText(c.value, c.showSign), WithLocaleSeparator(c.expected));
    }
}

TEST(CommonNumberText, LocaleDecimalSeparatorIsNotEmpty) { EXPECT_FALSE(LocaleDecimalSeparator().empty()); }

// -------------------------------------------------------------------- rounding

TEST(CommonRounding, RoundSingleTakesHalvesToTheEvenNeighbour) {
    struct Case {
        float value;
        int64_t expected;
    };
    // Beyond the int64 range the result saturates at kInt64Max or kInt64Min, infinities included;
    // NaN gives 0. Since 1e19 exceeds 2^63 (about 9.22e18), it saturates.
    const Case cases[] = {
        {0.5f, 0},
        {1.5f, 2},
        {2.5f, 2},
        {3.5f, 4},
        {-0.5f, 0},
        {-1.5f, -2},
        {-2.5f, -2},
        {0.49999997f, 0},
        {2.4f, 2},
        {2.6f, 3},
        {-2.6f, -3},
        {8388607.5f, 8388608},  // largest single with a half
        {1e10f, 10000000000},
        {9223371487098961920.0f, 9223371487098961920},  // largest single below 2^63
        {-9223372036854775808.0f, kInt64Min},
        {1e19f, kInt64Max},
        {-1e19f, kInt64Min},
        {std::numeric_limits<float>::infinity(), kInt64Max},
        {-std::numeric_limits<float>::infinity(), kInt64Min},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value);
        EXPECT_EQ(RoundSingle(c.value), c.expected);
    }
}

TEST(CommonRounding, RoundHalfEvenKeepsDoublePrecision) {
    EXPECT_EQ(RoundHalfEven(4503599627370495.5), 4503599627370496);  // 2^52 - 0.5
    EXPECT_EQ(RoundHalfEven(4503599627370494.5), 4503599627370494);
    // The largest double below 0.5 must give 0; adding 0.5 and flooring would give 1, because the
    // sum rounds to 1.0 in double.
    EXPECT_EQ(RoundHalfEven(0.49999999999999994), 0);
    EXPECT_EQ(RoundHalfEven(9223372036854774784.0), 9223372036854774784);  // 2^63 - 1024
    // 2^63 itself is one past the int64 range and saturates at kInt64Max.
    EXPECT_EQ(RoundHalfEven(9223372036854775808.0), kInt64Max);
    EXPECT_EQ(RoundHalfEven(-std::nan("")), 0);
}

// ------------------------------------------------------------- cutting texts

TEST(CommonTextCut, LeftAndRightCountCharactersNotBytes) {
    struct Case {
        int32_t count;
        const char* left;
        const char* right;
    };
    // "Bänd" is four characters but five bytes, since ä takes two bytes in UTF-8. Counts of zero
    // or below give an empty text, and counts past the length give the whole text.
    const Case cases[] = {
        {kInt32Min, "", ""}, {-1, "", ""}, {0, "", ""},         {1, "B", "d"},
        {2, "Bä", "nd"},     {3, "Bän", "änd"}, {4, "Bänd", "Bänd"}, {99, "Bänd", "Bänd"},
        {kInt32Max, "Bänd", "Bänd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(LeftText("Bänd", c.count), c.left);
        EXPECT_EQ(RightText("Bänd", c.count), c.right);
    }
    // A character outside the 16-bit range is still one character.
    EXPECT_EQ(LeftText("a\U0001D11Eb", 2), "a\U0001D11E");
    EXPECT_EQ(RightText("a\U0001D11Eb", 2), "\U0001D11Eb");
    EXPECT_EQ(LeftText("", 3), "");
}

TEST(CommonTextCut, TextFromTreatsPositionsBelowOneAsOne) {
    struct Case {
        int32_t index;
        const char* expected;
    };
    // Positions are 1-based; 5 is one past the last character, so it and anything higher give an
    // empty text.
    const Case cases[] = {
        {kInt32Min, "Bänd"}, {-5, "Bänd"}, {0, "Bänd"}, {1, "Bänd"}, {2, "änd"},
        {3, "nd"},           {4, "d"},     {5, ""},     {99, ""},    {kInt32Max, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(TextFrom("Bänd", c.index), c.expected);
    }
}

TEST(CommonTextCut, ReplaceAtJoinsHeadNewTextAndTail) {
    struct Case {
        int32_t index;
        int32_t count;
        const char* newText;
        const char* expected;
    };
    // The head is the characters before Index and the tail starts at Index+Count, both clamped to
    // the text. For {2,1,"a"} the head is "B" and the tail from 3 is "nd", giving "Band". The
    // int32 extremes must give a clamped result rather than one from a wrapped sum.
    const Case cases[] = {
        {2, 1, "a", "Band"},
        {2, 0, "x", "Bxänd"},
        {3, 99, "ß", "Bäß"},
        {1, 4, "", ""},
        {5, 0, "!", "Bänd!"},
        {9, 1, "!", "Bänd!"},
        {0, 1, "X", "XBänd"},             // no head (Index-1 < 1), the tail starts at 1
        {3, -1, "X", "BäXänd"},           // the tail starts at Index+Count = 2
        {kInt32Max, kInt32Max, "X", "BändX"},
        {kInt32Min, kInt32Min, "X", "XBänd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << "," << c.count);
        EXPECT_EQ(ReplaceAt("Bänd", c.index, c.count, c.newText), c.expected);
    }
}

TEST(CommonTextCut, InvalidUtf8ReadsAsReplacementCharacter) {
    // Decoded as four characters: 'a', U+FFFD for 0xFF, 'b', and U+FFFD for the lone lead byte
    // 0xC3.
    const std::string broken = "a\xFF" "b\xC3";  // a stray byte and a cut-off sequence
    EXPECT_EQ(LeftText(broken, 3), "a\uFFFD" "b");
    EXPECT_EQ(RightText(broken, 1), "\uFFFD");
    EXPECT_EQ(TextFrom(broken, 2), "\uFFFD" "b\uFFFD");
    EXPECT_EQ(ReplaceAt(broken, 2, 1, "-"), "a-b\uFFFD");
    // ReplaceAll also rewrites the invalid bytes as U+FFFD in its result.
    EXPECT_EQ(ReplaceAll(broken, "b", "c", true), "a\uFFFD" "c\uFFFD");
}

TEST(CommonTextCut, RepeatText) {
    // The first argument is the count. Non-positive counts and an empty text give an empty result.
    EXPECT_EQ(RepeatText(3, "ab"), "ababab");
    EXPECT_EQ(RepeatText(1, "ä"), "ä");
    EXPECT_EQ(RepeatText(0, "ab"), "");
    EXPECT_EQ(RepeatText(-2, "ab"), "");
    EXPECT_EQ(RepeatText(kInt32Min, "ab"), "");
    EXPECT_EQ(RepeatText(3, ""), "");
}

// ------------------------------------------------------------------ ReplaceAll

TEST(CommonReplaceAll, ReplacesLeftToRightWithoutRevisitingInsertedText) {
    struct Case {
        const char* text;
        const char* oldPattern;
        const char* newPattern;
        bool ignoreCase;
        const char* expected;
    };
    // "aaa" with a→aa gives six a's, so inserted text is not searched again. An empty pattern
    // leaves the text as it was. Without ignoreCase, "Ä" does not match "ä".
    const Case cases[] = {
        {"aaa", "a", "aa", false, "aaaaaa"},
        {"aA", "a", "Aa", true, "AaAa"},
        {"Hello", "L", "_", true, "He__o"},
        {"Hello", "L", "_", false, "Hello"},
        {"Hello", "", "_", false, "Hello"},
        {"Hello", "", "_", true, "Hello"},
        {"", "a", "b", false, ""},
        {"abcabc", "bc", "", false, "aa"},
        {"ababa", "aba", "X", false, "Xba"},  // occurrences do not overlap
        {"ABCabc", "b", "x", true, "AxCaxc"},  // the rest keeps its case
        {"Bänd Bänd", "ä", "ae", false, "Baend Baend"},
        {"xänd", "Ä", "a", false, "xänd"},
        {"a\U0001D11Eb\U0001D11E", "\U0001D11E", "-", true, "a-b-"},
        {"abc", "abcd", "x", false, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " / " << c.oldPattern << " -> " << c.newPattern
                                        << " ignoreCase=" << c.ignoreCase);
        // Each case is traced with its text, patterns and case flag.
        EXPECT_EQ(ReplaceAll(c.text, c.oldPattern, c.newPattern, c.ignoreCase), c.expected);
    }
}

// Case folding beyond ASCII follows the C library's tables for the current
// LC_CTYPE locale; each test sets the locale it needs and restores the old one.
class CommonReplaceAllLocale : public testing::Test {
protected:
    // Restores the LC_CTYPE locale saved when the fixture was built.
    void TearDown() override { std::setlocale(LC_CTYPE, saved_.c_str()); }
    // Answers false when the system lacks the named locale.
    bool Use(const char* Name) { return std::setlocale(LC_CTYPE, Name) != nullptr; }

private:
    // The query's answer is copied into a string because a later setlocale call may overwrite the
    // text it points to.
    std::string saved_ = std::setlocale(LC_CTYPE, nullptr);
};

TEST_F(CommonReplaceAllLocale, ClassicLocaleFoldsOnlyAscii) {
    // The classic locale folds only ASCII, so "Ä" and "ä" stay distinct while "A" matches "a".
    ASSERT_TRUE(Use("C"));
    EXPECT_EQ(ReplaceAll("xÄx", "ä", "a", true), "xÄx");
    EXPECT_EQ(ReplaceAll("xAx", "a", "-", true), "x-x");
}

TEST_F(CommonReplaceAllLocale, UnicodeLocaleFoldsOtherLettersToo) {
    // Not every system provides C.UTF-8, so the test is skipped rather than failed there.
    if (!Use("C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale on this system";
    EXPECT_EQ(ReplaceAll("xÄxä", "ä", "a", true), "xaxa");
    // Greek capital and small beta must match under this locale.
    EXPECT_EQ(ReplaceAll("ΑΒΓ", "β", "b", true), "ΑbΓ");
}

// ------------------------------------------------------------------ file names

TEST(CommonFileName, CleanFileNameReplacesTheNineForbiddenCharacters) {
    struct Case {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"a/b:c*d?e", "a_b_c_d_e"},
        {"\\/:*?\"<>|", "_________"},
        {"x\\y\"z<w>v|u", "x_y_z_w_v_u"},
        {"Bänd 1. Preset", "Bänd 1. Preset"},
        {"tab\there. ", "tab\there. "},  // control characters and trailing dots or blanks stay
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CleanFileName(c.name), c.expected);
    }
}

TEST(CommonFileName, ExtractFileTitleDropsFolderAndLastExtension) {
    struct Case {
        const char* path;
        const char* expected;
    };
    // Everything up to the last folder separator is dropped, then the last dot and what follows
    // it. A name that is only an extension gives "". On other systems a backslash is no separator
    // and "C:" is no drive.
    const Case cases[] = {
        {"/home/me/Presets/My.Preset.ostrik88p", "My.Preset"},
        {"My.Preset.ostrik88p", "My.Preset"},
        {"/home/me/Presets/NoDot", "NoDot"},
        {"/home/me/v1.2/NoDot", "NoDot"},  // a dot in a folder is no extension
        {"Bänd.ostrik88p", "Bänd"},
        {"name.", "name"},
        {".ostrik88p", ""},
        {"/home/me/", ""},
        {"", ""},
#ifdef _WIN32
        {"C:\\Users\\me\\My.Preset.ostrik88p", "My.Preset"},
        {"C:My.Preset.ostrik88p", "My.Preset"},
        {"C:\\v1.2\\NoDot", "NoDot"},
#else
        {"a\\b.c\\My.Preset", "a\\b.c\\My"},  // a backslash is an ordinary character here
        {"C:My.Preset", "C:My"},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ExtractFileTitle(c.path), c.expected);
    }
}

// -------------------------------------------------------- controller groups

TEST(CommonCCGroup, GetCCGroupTextLabelsGroupsOfTen) {
    struct Case {
        int32_t number;
        const char* expected;
    };
    // Groups of ten cover 0..119 and the last group stops at 127, the highest controller number.
    // Numbers below 0 fall into the first group and numbers above 127 into the last.
    const Case cases[] = {
        {kInt32Min, "0 - 9"}, {-1, "0 - 9"},        {0, "0 - 9"},          {9, "0 - 9"},
        {10, "10 - 19"},      {19, "10 - 19"},      {55, "50 - 59"},       {99, "90 - 99"},
        {100, "100 - 109"},   {119, "110 - 119"},   {120, "120 - 127"},    {127, "120 - 127"},
        {200, "120 - 127"},   {kInt32Max, "120 - 127"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(GetCCGroupText(c.number), c.expected);
    }
}

// ----------------------------------------------------------------- message box

#ifndef _WIN32
// Without a user interface the box goes to standard error, and a question is
// answered No so that nothing is done unasked.
TEST(CommonMessageBox, HeadlessBoxWritesToStandardErrorAndDeclinesQuestions) {
    // gtest's capture collects what the calls write to standard error.
    testing::internal::CaptureStderr();
    const int32_t notice = ShowMessageBox(nullptr, "Saved", "Save Preset", TMsgDlgType::Information, mbOK);
    const int32_t question = ShowMessageBox(nullptr, "Overwrite?", "Save Preset", TMsgDlgType::Confirmation, mbYesNo);
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(notice, mrOk);
    EXPECT_EQ(question, mrNo);
    // Each box is one line, "Title: Text".
    EXPECT_EQ(written, "Save Preset: Saved\nSave Preset: Overwrite?\n");
}

// The thread that runs the editor installs its user interface for itself:
// boxes and button queries there go to it; other threads keep the above.
TEST(CommonMessageBox, OnlyTheThreadThatInstalledAUserInterfaceAsksIt) {
    struct TUi final : IThreadUserInterface {
        int32_t MessageBox(const void* Owner, const std::string& Text, const std::string& Title, TMsgDlgType,
                           TMsgDlgButtons Buttons) noexcept override {
            Asked.push_back(Title + ": " + Text);
            LastOwner = Owner;
            return Buttons == mbYesNo ? mrYes : mrOk;
        }
        bool ButtonDown(bool Left) noexcept override { return Left; }
        std::vector<std::string> Asked;
        const void* LastOwner = nullptr;
    } ui;
    int owner = 0;
    // Installing returns the interface it replaces; none is installed before this.
    ASSERT_EQ(SetThreadUserInterface(&ui), nullptr);
    // The owner pointer must reach the installed interface unchanged.
    EXPECT_EQ(ShowMessageBox(&owner, "Overwrite?", "Save Preset", TMsgDlgType::Confirmation, mbYesNo), mrYes);
    EXPECT_EQ(ui.LastOwner, &owner);
    EXPECT_TRUE(IsLeftButtonDown());
    EXPECT_FALSE(IsRightButtonDown());
    // A thread with no interface of its own falls back to standard error and declines, and its
    // captured output is discarded.
    std::thread other([] {
        testing::internal::CaptureStderr();
        EXPECT_EQ(ShowMessageBox(nullptr, "Overwrite?", "Save Preset", TMsgDlgType::Confirmation, mbYesNo), mrNo);
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(IsLeftButtonDown());
    });
    other.join();
    // Removing the interface returns it. Only this thread's single box reached it; the other
    // thread's did not.
    EXPECT_EQ(SetThreadUserInterface(nullptr), &ui);
    EXPECT_EQ(ui.Asked, std::vector<std::string>{"Save Preset: Overwrite?"});
    // With the interface removed, button queries on this thread no longer reach it.
    EXPECT_FALSE(IsLeftButtonDown()) << "removed again";
}
#endif

}  // namespace
}  // namespace kandrel
