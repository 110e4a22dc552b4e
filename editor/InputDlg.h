// TfrmInputDlg: the small modal dialog that asks for one line of text (the
// preset name when saving), and InputText, which asks with it.
//
// Layout (client 300 x 102, button-face background): the prompt over the
// edit box, OK and Cancel at the bottom right. OK stays disabled while the
// text is blank, so a blank name can be confirmed neither with OK nor with
// Enter; Cancel and Escape close with 2. Tab order: the edit box, OK, Cancel.
// The window has no system menu and so no close box.
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <string>

#include "editor/InputDialogBase.h"
#include "ui/CustomEdit.h"

namespace kandrel::editor {

class TfrmInputDlg : public TInputDialogBase {
public:
    static constexpr int32_t kClientWidth = 300;
    static constexpr int32_t kClientHeight = 102;

    TfrmInputDlg();
    ~TfrmInputDlg() override;

    ui::TCustomEdit txtValue;

    // OK enabled exactly when the text without its outer blanks and control
    // characters is not empty.
    void UpdateOKButton();

protected:
    // Prompt and edit box to the left margin, the edit box as wide as the
    // window allows, the buttons into the bottom right corner.
    void FormShow() override;

private:
    void txtValueChange(ui::TControl& Sender);
};

// Asks for a line of text in a TfrmInputDlg centred on Owner (may be null:
// then where the platform puts it). Value is the text shown first; only when
// the user confirms with OK is it replaced by the entered text and the
// answer True. MaxLength limits the entry (0: unlimited).
bool InputText(ui::TWindow* Owner, const std::string& Caption, const std::string& Prompt, std::string& Value,
               int32_t MaxLength);

}  // namespace kandrel::editor
