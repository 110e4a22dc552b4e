// TfrmInputDlgNumeric: the small modal dialog that asks for a number (a
// controller number), and InputNumber, which asks with it.
//
// Layout (client 228 x 104, button-face background): the prompt over a
// 75-pixel numeric edit box of at most 12 characters, OK and Cancel at the
// bottom right. OK is always enabled: the range is InputNumber's to check.
// No system menu and so no close box.
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <string>

#include "controls/JovNumericEdit.h"
#include "editor/InputDialogBase.h"

namespace kandrel::editor {

class TfrmInputDlgNumeric : public TInputDialogBase {
public:
    static constexpr int32_t kClientWidth = 228;
    static constexpr int32_t kClientHeight = 104;

    TfrmInputDlgNumeric();
    ~TfrmInputDlgNumeric() override;

    controls::TJovNumericEdit txtNumeric;

    // Sets the prompt and sizes the label to it.
    void SetPrompt(const std::string& Prompt);

protected:
    // Prompt and number box to the left margin, buttons into the bottom right corner.
    void FormShow() override;
};

// Asks for a number with Decimals decimals in a TfrmInputDlgNumeric centred
// on Owner, starting from Value. When Min and Max differ, a confirmed number
// outside Min..Max brings the dialog back after a short pause with the number
// still in it, until one in range is confirmed or the dialog is cancelled.
// True when a number was confirmed with OK; Value then holds it. On cancel
// Value may hold the last out-of-range number: use it only on True.
bool InputNumber(ui::TWindow* Owner, const std::string& Caption, const std::string& Prompt, double& Value,
                 int32_t Decimals, double Min, double Max);

}  // namespace kandrel::editor
