// TForm: a window that is shown on its own as a modal dialog (a top-level
// window with a fixed frame, or none when Frameless, and no system menu,
// made by the platform, Platform.h). Its caller sets Position before ShowModal; ShowModal runs
// FormShow once the window exists, then the platform's modal loop until
// ModalResult is not 0, and answers ModalResult.
//
// Enter and Escape typed in any of its controls reach DialogKey, which clicks
// the default or the cancel button.
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ui/Platform.h"
#include "ui/StyleColors.h"
#include "ui/Window.h"

namespace kandrel::ui {

inline constexpr int32_t mrNone = 0;

class TForm : public TWindow {
public:
    TForm();
    ~TForm() override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value) { FCaption = Value; }
    // Background colour of the client area.
    TColor Color = 0;
    // Set before ShowModal: the window gets no frame and no caption bar (its
    // outer size is its client size), for dialogs that draw their own edge.
    bool Frameless = false;

    // Non-zero ends the modal loop with that result.
    int32_t ModalResult = mrNone;
    // The outer top-left corner on the screen where ShowModal places the window.
    TPoint Position;
    // When set, ShowModal asks it instead, once the window exists and its
    // outer size is known (Window), for the outer top-left corner: a dialog
    // centres itself on the window that asked this way.
    std::function<TPoint(const TWindowGeometry& Window)> OnPlace;
    // True while ShowModal runs.
    bool Modal() const { return FModal; }

    // Shows the form in a top-level window owned by Owner (may be null) at
    // Position and answers the modal result. Throws std::runtime_error when
    // the platform cannot make the window.
    int32_t ShowModal(TWindow* Owner);

    // Enter (vkReturn) or Escape (vkEscape) reached the form from one of its
    // controls: presses the default or cancel button when there is one and it
    // is enabled. True when a button was pressed.
    virtual bool DialogKey(uint16_t Key);

    void Paint(ICanvas& Canvas) override;

protected:
    // Runs when the window has been made and is about to be shown.
    virtual void FormShow() {}

private:
    std::string FCaption;
    bool FModal = false;
};

}  // namespace kandrel::ui
