/*
 * Builds the one-line text dialog and runs it. The edit box is parented before AddButtons, which
 * puts it first in the tab order. Every change of its text re-checks OK, and FormShow checks it
 * once more for the starting value. InputText copies the text back only when ShowModal returns 1.
 */
#include "editor/InputDlg.h"

#include "editor/DialogPlacement.h"

namespace kandrel::editor {

namespace {

// A name made only of blanks and control characters counts as empty.
bool IsBlank(const std::string& Text) {
    // Every byte of a multibyte UTF-8 character is 0x80 or above, so any non-ASCII character
    // counts as content.
    for (const char c : Text)
        if (static_cast<unsigned char>(c) > 0x20) return false;
    return true;
}

}  // namespace

TfrmInputDlg::TfrmInputDlg() : TInputDialogBase("frmInputDlg", {kClientWidth, kClientHeight}) {
    txtValue.Name = "txtValue";
    txtValue.SetParent(this);
    txtValue.SetBounds(7, 23, 276, 23);
    txtValue.SetFont(DialogFont);
    // Each edit re-runs UpdateOKButton, so OK follows the text as it is typed.
    txtValue.OnChange = [this](ui::TControl& Sender) { txtValueChange(Sender); };
    AddButtons(ui::TRect::FromBounds(118, 58, 80, 26), ui::TRect::FromBounds(203, 58, 80, 26));
    lblPrompt.SetBounds(7, 7, 230, 13);
    lblPrompt.SetLayout(ui::TTextLayout::tlCenter);
    EndLoading();
}

TfrmInputDlg::~TfrmInputDlg() { txtValue.SetParent(nullptr); }

void TfrmInputDlg::FormShow() {
    lblPrompt.SetLeft(kMargin);
    txtValue.SetBounds(kMargin, txtValue.Top(), Width() - 2 * kMargin, txtValue.Height());
    PlaceButtons();
    // The starting text decides OK at once: an empty or all-blank Value opens the dialog with OK
    // disabled.
    UpdateOKButton();
}

void TfrmInputDlg::txtValueChange(ui::TControl& /*Sender*/) { UpdateOKButton(); }

void TfrmInputDlg::UpdateOKButton() { btnOK.SetEnabled(!IsBlank(txtValue.Text())); }

bool InputText(ui::TWindow* Owner, const std::string& Caption, const std::string& Prompt, std::string& Value,
               int32_t MaxLength) {
    TfrmInputDlg dialog;
    CentreOnOwner(dialog, Owner);
    dialog.SetCaption(Caption);
    dialog.lblPrompt.SetCaption(Prompt);
    dialog.txtValue.SetText(Value);
    dialog.txtValue.SetMaxLength(MaxLength);
    // Cancel, Escape or any result other than 1 returns false and leaves Value unchanged.
    if (dialog.ShowModal(Owner) != 1) return false;
    Value = dialog.txtValue.Text();
    return true;
}

}  // namespace kandrel::editor
