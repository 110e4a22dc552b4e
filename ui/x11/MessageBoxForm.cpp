/*
 * Builds and runs a modal message box. The text is split into lines and measured with the
 * platform's text metrics, so the form is just wide enough for the widest line or the button row,
 * plus margins. One or two buttons are centred along the bottom, and each line is painted in a row
 * of one line height. RunMessageBox creates the box on the stack, places it through OnPlace, and
 * passes ShowModal's result to MessageBoxAnswer.
 */
#include "ui/x11/MessageBoxForm.h"

#include <algorithm>

#include "ui/Platform.h"
#include "ui/StyleManager.h"

namespace kandrel::ui::x11 {

namespace {

constexpr int32_t kMargin = 12;
constexpr int32_t kButtonWidth = 75;
constexpr int32_t kButtonHeight = 25;
constexpr int32_t kButtonGap = 8;
constexpr int32_t kLeastTextWidth = 160;

// The text's lines; CR LF, LF and a lone CR all end one.
std::vector<std::string> LinesOf(const std::string& Text) {
    // Starts with one empty line, so empty text still gives one row, and a trailing break adds an
    // empty last row: "a\r\nb\n" gives "a", "b", "".
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        if (c == '\r' || c == '\n') {
            // Skipping the LF after a CR keeps CR LF to one break instead of two.
            if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

void SetUpButton(TButton& Button, TForm& Form, const char* Name, const char* Caption, int32_t Result,
                 const TFont& Font) {
    Button.Name = Name;
    Button.SetParent(&Form);
    Button.SetCaption(Caption);
    Button.SetModalResult(Result);
    Button.SetFont(Font);
}

}  // namespace

TMessageBoxForm::TMessageBoxForm(const std::string& Text, const std::string& Title, TMsgDlgButtons Buttons)
    : FQuestion(Buttons == mbYesNo),
      FLines(LinesOf(Text)), FFont{"Segoe UI", 12, false, TStyleManager::GetSystemColor(TSystemColor::clBtnText)} {
    Name = "MessageBox";
    SetCaption(MessageBoxCaption(Title));
    const bool question = FQuestion;
    SetUpButton(btnFirst, *this, "btnFirst", question ? "Yes" : "OK", question ? mrYes : mrOk, FFont);
    btnFirst.SetDefault(true);
    // Escape presses OK only in an OK box; a question has no cancel button.
    btnFirst.SetCancel(!question);
    SetUpButton(btnSecond, *this, "btnSecond", "No", mrNo, FFont);
    // The No button is laid out in both kinds of box but shown only for a question.
    btnSecond.SetVisible(question);

    int32_t textWidth = kLeastTextWidth;
    // The height comes from one sample string rather than from each line, so every row has the
    // same height.
    FLineHeight = Platform().MeasureText("Xg", FFont).Height;
    for (const std::string& line : FLines) textWidth = std::max(textWidth, Platform().MeasureText(line, FFont).Width);
    const int32_t buttonsWidth = question ? 2 * kButtonWidth + kButtonGap : kButtonWidth;
    const int32_t width = std::max(textWidth, buttonsWidth) + 2 * kMargin;
    const int32_t textHeight = FLineHeight * static_cast<int32_t>(FLines.size());
    // With line height h and one line, the height is 12 + h + 12 + 25 + 12 = 61 + h.
    const int32_t height = kMargin + textHeight + kMargin + kButtonHeight + kMargin;
    SetClientSize({width, height});
    // The buttons stand centred under the text, as the system's box has them.
    const int32_t left = (width - buttonsWidth) / 2;
    const int32_t top = height - kMargin - kButtonHeight;
    btnFirst.SetBounds(left, top, kButtonWidth, kButtonHeight);
    btnSecond.SetBounds(left + kButtonWidth + kButtonGap, top, kButtonWidth, kButtonHeight);
}

TMessageBoxForm::~TMessageBoxForm() {
    // The members leave the tree before the window's own teardown.
    btnSecond.SetParent(nullptr);
    btnFirst.SetParent(nullptr);
}

void TMessageBoxForm::Paint(ICanvas& Canvas) {
    TForm::Paint(Canvas);
    int32_t top = kMargin;
    for (const std::string& line : FLines) {
        Canvas.DrawText(line, TRect{kMargin, top, Width() - kMargin, top + FLineHeight}, FFont,
                        tfSingleLine | tfVCenter | tfNoPrefix);
        top += FLineHeight;
    }
}

int32_t RunMessageBox(TWindow* Owner, const TWindowGeometry& Screen, const std::string& Text,
                      const std::string& Title, TMsgDlgButtons Buttons) {
    TMessageBoxForm box(Text, Title, Buttons);
    // Screen is captured by reference, which holds because the box lives only inside this call.
    // The owner's geometry is read when the window is placed, not when the box is built.
    box.OnPlace = [Owner, &Screen](const TWindowGeometry& Window) {
        const TWindowGeometry over = Owner != nullptr ? Platform().GeometryOf(*Owner) : Screen;
        const TWindowPlace place = CentredOn(over.ClientOrigin.X, over.ClientOrigin.Y, over.OuterSize.Width,
                                             over.OuterSize.Height, Window.OuterSize.Width, Window.OuterSize.Height);
        return TPoint{place.Left, place.Top};
    };
    return MessageBoxAnswer(Buttons, box.ShowModal(Owner));
}

}  // namespace kandrel::ui::x11
