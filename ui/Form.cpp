#include "ui/Form.h"

#include "ui/Button.h"
#include "ui/Keys.h"
#include "ui/FlagScope.h"
#include "ui/Platform.h"
#include "ui/StyleManager.h"

namespace kandrel::ui {

TForm::TForm() : Color(TStyleManager::GetSystemColor(TSystemColor::clBtnFace)) {}

TForm::~TForm() = default;

int32_t TForm::ShowModal(TWindow* Owner) {
    ModalResult = mrNone;
    auto window = Platform().CreateModalWindow(*this, Owner);
    window->MoveTo(OnPlace ? OnPlace(window->Geometry()) : Position);
    FormShow();
    const TFlagScope modal(FModal);
    return window->RunModal();
}

namespace {

// Visible and enabled, and so is every parent: a button the user could press.
bool CanPress(const TControl& Control) {
    for (const TControl* c = &Control; c != nullptr; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

// The first button in tree order that Key presses (Default for Enter, Cancel
// for Escape) and that can be pressed now.
TButton* DialogButton(TControl& Control, uint16_t Key) {
    for (int32_t i = 0; i < Control.ControlCount(); ++i) {
        TControl& child = *Control.Controls(i);
        auto* button = dynamic_cast<TButton*>(&child);
        if (button != nullptr && (Key == vkReturn ? button->Default() : button->Cancel()) && CanPress(*button))
            return button;
        if (TButton* found = DialogButton(child, Key)) return found;
    }
    return nullptr;
}

}  // namespace

bool TForm::DialogKey(uint16_t Key) {
    if (Key != vkReturn && Key != vkEscape) return false;
    TButton* button = DialogButton(*this, Key);
    if (button == nullptr) return false;
    button->Click();
    return true;
}

void TForm::Paint(ICanvas& Canvas) { Canvas.FillRect(ClientRect(), Color); }

}  // namespace kandrel::ui
