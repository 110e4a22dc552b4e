// Places a dialog centred on the window that asks for it, once the dialog's
// own window exists and its outer size is known (TForm::OnPlace).
// User-interface thread only.
#pragma once

#include "ui/Form.h"

namespace kandrel::editor {

// Makes Dialog stand centred on Owner when it is shown; with no Owner the
// dialog keeps its Position.
void CentreOnOwner(ui::TForm& Dialog, ui::TWindow* Owner);

}  // namespace kandrel::editor
