/*
 * Builds the number dialog and runs it. The constructor parents the numeric box before the shared
 * buttons, and SetPrompt sizes the label to its text. InputNumber shows the same dialog object in
 * a loop until a confirmed number lies in range or the user cancels. Because the object is reused,
 * the box still holds the rejected number each time the dialog comes back.
 */
#include "editor/InputDlgNumeric.h"

#include "editor/DialogPlacement.h"
#include "ui/Platform.h"

namespace kandrel::editor {

namespace {
// The wait between closing the dialog over an out-of-range number and showing it again.
constexpr uint32_t kAskAgainPauseMs = 250;
}  // namespace

TfrmInputDlgNumeric::TfrmInputDlgNumeric() : TInputDialogBase("frmInputDlgNumeric", {kClientWidth, kClientHeight}) {
    txtNumeric.Name = "txtNumeric";
    txtNumeric.SetParent(this);
    txtNumeric.SetBounds(8, 28, 75, 24);
    txtNumeric.SetFont(DialogFont);
    txtNumeric.SetMaxLength(12);
    AddButtons(ui::TRect::FromBounds(57, 72, 80, 25), ui::TRect::FromBounds(142, 72, 80, 25));
    lblPrompt.SetBounds(7, 7, 0, 0);
    // The label starts with zero size (set just above); SetPrompt gives it the measured size of
    // its text.
    SetPrompt("X");
    EndLoading();
}

TfrmInputDlgNumeric::~TfrmInputDlgNumeric() { txtNumeric.SetParent(nullptr); }

// The text is measured with the label's own font; only the label's width and height change, its
// position stays.
void TfrmInputDlgNumeric::SetPrompt(const std::string& Prompt) {
    lblPrompt.SetCaption(Prompt);
    const ui::TSize size = ui::Platform().MeasureText(Prompt, lblPrompt.Font());
    lblPrompt.SetBounds(lblPrompt.Left(), lblPrompt.Top(), size.Width, size.Height);
}

void TfrmInputDlgNumeric::FormShow() {
    lblPrompt.SetLeft(kMargin);
    // Only the box's left edge moves; its 75-pixel width stays.
    txtNumeric.SetLeft(kMargin);
    PlaceButtons();
}

bool InputNumber(ui::TWindow* Owner, const std::string& Caption, const std::string& Prompt, double& Value,
                 int32_t Decimals, double Min, double Max) {
    TfrmInputDlgNumeric dialog;
    CentreOnOwner(dialog, Owner);
    dialog.SetCaption(Caption);
    dialog.SetPrompt(Prompt);
    dialog.txtNumeric.SetDecimals(Decimals);
    dialog.txtNumeric.SetValue(Value);
    for (;;) {
        if (dialog.ShowModal(Owner) != 1) return false;
        Value = dialog.txtNumeric.Value();
        // Min == Max turns the check off, and the bounds are inclusive. Example with Min 0 and Max
        // 127: a confirmed 128 leads to the pause and the dialog again, while 127 returns true.
        if (Min == Max || (Value >= Min && Value <= Max)) return true;
        // Out of range: ask again, with the entered number still in the box.
        ui::Platform().Pause(kAskAgainPauseMs);
    }
}

}  // namespace kandrel::editor
