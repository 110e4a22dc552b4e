#include "ui/Form.h"

#include "ui/Platform.h"
#include "ui/StyleManager.h"

namespace kandrel::ui {

TForm::TForm() : Color(TStyleManager::GetSystemColor(TSystemColor::clBtnFace)) {}

TForm::~TForm() = default;

int32_t TForm::ShowModal(TWindow* Owner) {
    ModalResult = mrNone;
    auto window = Platform().CreateModalWindow(*this, Owner);
    window->MoveTo(Position);
    FormShow();
    FModal = true;
    struct TModalScope {
        bool& Flag;
        ~TModalScope() { Flag = false; }
    } scope{FModal};
    return window->RunModal();
}

bool TForm::DialogKey(uint16_t /*Key*/) { return false; }

void TForm::Paint(ICanvas& Canvas) { Canvas.FillRect(ClientRect(), Color); }

}  // namespace kandrel::ui
