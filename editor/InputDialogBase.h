// What the two input dialogs share: the prompt label, the OK button (the
// default, modal result 1) and the Cancel button (the cancel button, modal
// result 2), and the rule that puts the buttons into the bottom right corner
// when the dialog is shown.
// User-interface thread only.
#pragma once

#include <cstdint>

#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/Label.h"

namespace kandrel::editor {

class TInputDialogBase : public ui::TForm {
public:
    ~TInputDialogBase() override;

    ui::TButton btnOK;
    ui::TButton btnCancel;
    ui::TLabel lblPrompt;

protected:
    // The distance of the controls from the client area's edges once shown.
    static constexpr int32_t kMargin = 6;

    // Starts loading; the dialog's font is Segoe UI, 12 pixels, in the active
    // skin's button-text colour (taken once, as skin colours are).
    TInputDialogBase(const char* AName, ui::TSize ClientSize);
    // Adds the buttons at their stored places. The derived dialog calls it
    // after adding its value box, which so comes first in the tab order.
    void AddButtons(ui::TRect OKBounds, ui::TRect CancelBounds);
    // Cancel into the bottom right corner, OK to its left, both kMargin apart.
    void PlaceButtons();

    const ui::TFont DialogFont;
};

}  // namespace kandrel::editor
