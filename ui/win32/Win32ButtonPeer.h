// The push-button peer: a BUTTON child window (BS_PUSHBUTTON, or
// BS_DEFPUSHBUTTON for the default button, WS_TABSTOP) whose BN_CLICKED
// notification reports PeerClick. User-interface thread only.
#pragma once

#include <string>

#include "ui/win32/Win32Api.h"

#include "ui/NativeControls.h"
#include "ui/win32/NativeChild.h"

namespace kandrel::ui::win32 {

class TWin32ButtonPeer final : public TNativeChild, public IButtonPeer {
public:
    // Throws std::runtime_error when the window cannot be made.
    TWin32ButtonPeer(TWin32NativeControls& Owner, IButtonPeerEvents& Events);

    void SetCaption(const std::string& Caption) override;
    void SetBounds(const TRect& Rect) override { Place(Rect); }
    void SetVisible(bool Visible) override { Show(Visible); }
    void SetEnabled(bool Enabled) override { Enable(Enabled); }
    void SetFont(const TFont& Font) override { ApplyFont(Font); }
    void SetDefault(bool Default) override;
    void SetFocus() override { Focus(); }
    void* Handle() const override { return Hwnd(); }

    void Command(WORD Code) override;

private:
    IButtonPeerEvents& FEvents;
};

}  // namespace kandrel::ui::win32
