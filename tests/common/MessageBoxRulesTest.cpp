// The platform-free rules behind the message box and the input dialogs:
// centring on the window that asks, the caption, and the answer a closed box gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "common/JovCommon.h"

namespace kandrel {
namespace {

constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();

TEST(CommonCentring, CentresOnOwnerClientOriginWithOuterSizesTruncatingTowardZero) {
    struct Case {
        const char* what;
        int32_t clientLeft, clientTop, ownerWidth, ownerHeight, windowWidth, windowHeight;
        int32_t left, top;
    };
    const Case cases[] = {
        {"even differences", 100, 50, 400, 300, 200, 100, 200, 150},
        {"odd differences drop the half", 100, 50, 401, 303, 200, 100, 200, 151},
        // -201 / 2 is -100 and -103 / 2 is -51, not -101 and -52 as flooring would give.
        {"window larger than owner, odd", 10, 20, 100, 60, 301, 163, -90, -31},
        {"owner on a screen left of and above the primary", -1000, -20, 800, 600, 300, 200, -750, 180},
        {"window as large as owner", 7, 9, 320, 240, 320, 240, 7, 9},
        {"empty sizes", 5, 6, 0, 0, 0, 0, 5, 6},
        {"overflowing sums saturate high", kInt32Max, kInt32Max, 10, 10, 0, 0, kInt32Max, kInt32Max},
        {"overflowing sums saturate low", kInt32Min, kInt32Min, 0, 0, 10, 10, kInt32Min, kInt32Min},
        {"differences beyond int32", 0, 0, kInt32Max, kInt32Max, kInt32Min, kInt32Min, kInt32Max, kInt32Max},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TWindowPlace place =
            CentredOn(c.clientLeft, c.clientTop, c.ownerWidth, c.ownerHeight, c.windowWidth, c.windowHeight);
        EXPECT_EQ(place.Left, c.left);
        EXPECT_EQ(place.Top, c.top);
    }
}

TEST(CommonMessageBox, OnlyYesAnswersAQuestionWithYesAndAnOkBoxAlwaysAnswersOk) {
    // Callers act on every answer but No, so a question closed any other way
    // (Cancel from Escape or the close box, OK, a box that failed) must read No.
    struct Case {
        TMsgDlgButtons buttons;
        int32_t closed;
        int32_t answer;
    };
    const Case cases[] = {
        {mbYesNo, mrYes, mrYes}, {mbYesNo, mrNo, mrNo}, {mbYesNo, mrCancel, mrNo},
        {mbYesNo, mrOk, mrNo},   {mbYesNo, 0, mrNo},    {mbOK, mrOk, mrOk},
        {mbOK, mrCancel, mrOk},  {mbOK, 0, mrOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "buttons " << c.buttons << ", closed with " << c.closed);
        EXPECT_EQ(MessageBoxAnswer(c.buttons, c.closed), c.answer);
    }
}

TEST(CommonMessageBox, EmptyTitleBecomesTheApplicationsTitle) {
    EXPECT_EQ(MessageBoxCaption(""), "Kandrel");
    EXPECT_EQ(MessageBoxCaption("Save Preset"), "Save Preset");
    EXPECT_EQ(MessageBoxCaption(" "), " ");
}

#ifndef _WIN32
TEST(CommonMessageBox, HeadlessBoxWithoutTitleIsWrittenUnderTheApplicationsTitle) {
    testing::internal::CaptureStderr();
    const int32_t answer = ShowMessageBox(nullptr, "Overwrite?", "", TMsgDlgType::Confirmation, mbYesNo);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Kandrel: Overwrite?\n");
    EXPECT_EQ(answer, mrNo);
}
#endif

}  // namespace
}  // namespace kandrel
