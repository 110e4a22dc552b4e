// TButton: a push button with a caption, as dialogs use it.
//
// - Default: Enter in its form presses it; Cancel: Escape does (TForm::DialogKey).
// - Click (a press and release on it, Space on the focused native button,
//   the dialog keys, or code) sets the form's ModalResult to the button's
//   ModalResult when that is not 0, then fires OnClick.
//
// While its window's backend offers native controls the button owns an
// IButtonPeer, the platform's own push button, kept in step with the
// caption, font, place, enabled and visible state and the default mark; the
// native button then draws itself and reports its presses. Without one the
// button is windowless: it draws a plain button face and the window's mouse
// routing clicks it. A peer follows the button's own moves and those of its
// ancestors; hiding an ancestor does not hide it.
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/Control.h"
#include "ui/NativeControls.h"

namespace kandrel::ui {

class TButton : public TControl, private IButtonPeerEvents {
public:
    explicit TButton(TControl* AParent = nullptr);
    ~TButton() override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& Value);
    bool Default() const { return FDefault; }
    void SetDefault(bool Value);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }
    int32_t ModalResult() const { return FModalResult; }
    void SetModalResult(int32_t Value) { FModalResult = Value; }

    // The native button while there is one.
    IButtonPeer* Peer() const { return FPeer.get(); }

    void Click() override;
    // Without a peer: the button face, its frame (thicker for the default
    // button) and the caption, greyed while disabled.
    void Paint(ICanvas& Canvas) override;

protected:
    void BackendChanged(IWindowBackend* Backend) override;
    void BoundsChanged() override;
    void EnabledChanged() override;
    void VisibleChanged() override;

private:
    void PeerClick() override;

    std::string FCaption;
    TFont FFont;
    bool FDefault = false;
    bool FCancel = false;
    int32_t FModalResult = 0;
    std::unique_ptr<IButtonPeer> FPeer;
};

}  // namespace kandrel::ui
