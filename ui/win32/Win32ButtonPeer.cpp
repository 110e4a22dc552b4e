/*
 * Wraps a BUTTON child window for the widget layer: the setters forward to TNativeChild, and the
 * parent passes notification codes to Command, which reports clicks unless the peer is muted.
 */
#include "ui/win32/Win32ButtonPeer.h"

#include "common/win32/WideText.h"

namespace kandrel::ui::win32 {

TWin32ButtonPeer::TWin32ButtonPeer(TWin32NativeControls& Owner, IButtonPeerEvents& Events)
    : TNativeChild(Owner), FEvents(Events) {
    Create(L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0, L"");
}

void TWin32ButtonPeer::SetCaption(const std::string& Caption) {
    SetWindowTextW(Hwnd(), kandrel::win32::Widen(Caption).c_str());
}

void TWin32ButtonPeer::SetDefault(bool Default) {
    // Passing TRUE as the last argument repaints the button with its new default outline.
    SendMessageW(Hwnd(), BM_SETSTYLE, Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void TWin32ButtonPeer::Command(WORD Code) {
    if (Code == BN_CLICKED && !Muted()) FEvents.PeerClick();
}

}  // namespace kandrel::ui::win32
