// The message box the Linux editor shows (ShowMessageBox on the editor
// thread): a form with the text, line by line, and the buttons for
// TMsgDlgButtons, as the system's box on Windows has them: OK (the default,
// and Escape presses it too), or Yes (the default) and No, where Escape does
// nothing, so a question is only answered by its buttons (the window
// manager's close too does nothing for it; the editor closing ends it as No). Its caption is
// MessageBoxCaption(Title). It lays itself out from the text's measured size.
//
// The box draws no icon for its kind: its look is the toolkit's own, and
// ours has none.
//
// Editor thread only (any user-interface thread: nothing here is X11's).
#pragma once

#include <string>
#include <vector>

#include "common/JovCommon.h"
#include "ui/Button.h"
#include "ui/Form.h"

namespace kandrel::ui::x11 {

class TMessageBoxForm final : public TForm {
public:
    TMessageBoxForm(const std::string& Text, const std::string& Title, TMsgDlgButtons Buttons);
    ~TMessageBoxForm() override;

    TButton btnFirst;   // OK or Yes
    TButton btnSecond;  // No (hidden for an OK box)

    // Yes and No: only its buttons answer it (the window manager's close
    // does nothing, as the system's question box has no close box).
    bool Question() const { return FQuestion; }

    void Paint(ICanvas& Canvas) override;

private:
    bool FQuestion;
    std::vector<std::string> FLines;
    TFont FFont;
    int32_t FLineHeight = 0;
};

// Shows the box centred over Owner (may be null: over Screen) and answers
// as ShowMessageBox does (MessageBoxAnswer). Throws what ShowModal throws.
int32_t RunMessageBox(TWindow* Owner, const TWindowGeometry& Screen, const std::string& Text,
                      const std::string& Title, TMsgDlgButtons Buttons);

}  // namespace kandrel::ui::x11
