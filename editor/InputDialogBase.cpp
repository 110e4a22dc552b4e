/*
 * Shared construction for the input dialogs: the constructor starts loading, names the form, sets
 * its client size and gives the prompt its font; the derived constructor adds its value box, then
 * calls AddButtons, then ends loading. PlaceButtons runs from the derived FormShow, once the
 * window's real size is known.
 */
#include "editor/InputDialogBase.h"

#include "ui/StyleManager.h"

namespace kandrel::editor {

namespace {

// The modal result given here (1 for OK, 2 for Cancel) is what the callers compare ShowModal's
// answer against.
void SetUpButton(ui::TButton& Button, ui::TForm& Form, const char* Name, const char* Caption, ui::TRect Bounds,
                 int32_t ModalResult, const ui::TFont& Font) {
    Button.Name = Name;
    Button.SetParent(&Form);
    Button.SetBounds(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height());
    Button.SetCaption(Caption);
    Button.SetModalResult(ModalResult);
    Button.SetFont(Font);
}

}  // namespace

TInputDialogBase::TInputDialogBase(const char* AName, ui::TSize ClientSize)
    : DialogFont{"Segoe UI", 12, false, ui::TStyleManager::GetSystemColor(ui::TSystemColor::clBtnText)} {
    // Loading stays on until the derived constructor calls EndLoading, after all its controls are
    // in place.
    BeginLoading();
    Name = AName;
    SetClientSize(ClientSize);
    lblPrompt.Name = "lblPrompt";
    lblPrompt.SetFont(DialogFont);
    lblPrompt.SetCaption("X");
}

TInputDialogBase::~TInputDialogBase() {
    // The members leave the tree before the window's own teardown.
    lblPrompt.SetParent(nullptr);
    btnCancel.SetParent(nullptr);
    btnOK.SetParent(nullptr);
}

void TInputDialogBase::AddButtons(ui::TRect OKBounds, ui::TRect CancelBounds) {
    SetUpButton(btnOK, *this, "btnOK", "OK", OKBounds, 1, DialogFont);
    btnOK.SetDefault(true);
    SetUpButton(btnCancel, *this, "btnCancel", "Cancel", CancelBounds, 2, DialogFont);
    btnCancel.SetCancel(true);
    lblPrompt.SetParent(this);
}

// With Width() 300, Height() 102 and buttons 80 x 26, Cancel goes to left 300-80-6=214 and top
// 102-26-6=70, and OK goes to left 214-80-6=128 at the same top.
void TInputDialogBase::PlaceButtons() {
    btnCancel.SetBounds(Width() - btnCancel.Width() - kMargin, Height() - btnCancel.Height() - kMargin,
                        btnCancel.Width(), btnCancel.Height());
    btnOK.SetBounds(btnCancel.Left() - btnOK.Width() - kMargin, btnCancel.Top(), btnOK.Width(), btnOK.Height());
}

}  // namespace kandrel::editor
