// The native child controls of one backend window (NativeControls.h): EDIT
// and BUTTON child windows made as peers of the widget layer's edit boxes and
// push buttons. The window's procedure hands its messages about them here
// (WM_COMMAND notifications, WM_CTLCOLOR... colours); the factory also keeps
// the control that is to have the focus when a top-level window is activated.
//
// Peers report to the widget layer from the window procedures; an exception a
// handler lets out goes to the window's OnException and the event is over.
// Children still alive when the factory goes are destroyed with it (their
// peers stay valid and do nothing).
//
// User-interface thread only.
#pragma once

#include <vector>

#include "ui/win32/Win32Api.h"

#include "ui/NativeControls.h"
#include "ui/win32/FontCache.h"

namespace kandrel::ui {
class TWindow;
}

namespace kandrel::ui::win32 {

class TNativeChild;

// Hands the exception being handled to Window's OnException (nothing when it
// has none); whatever that throws stays here.
void ReportToWindow(TWindow& Window) noexcept;

class TWin32NativeControls final : public INativeControlFactory {
public:
    // Children of Parent, with fonts from Fonts, reporting errors to Window.
    TWin32NativeControls(HWND Parent, TFontCache& Fonts, TWindow& Window);
    ~TWin32NativeControls() override;
    TWin32NativeControls(const TWin32NativeControls&) = delete;
    TWin32NativeControls& operator=(const TWin32NativeControls&) = delete;

    std::unique_ptr<IEditPeer> CreateEdit(IEditPeerEvents& Events, const TEditStyle& Style) override;
    std::unique_ptr<IButtonPeer> CreateButton(IButtonPeerEvents& Events) override;

    // A message of the parent window: true when it concerned one of the
    // children and was handled, with its result in Result.
    bool ParentMessage(UINT Message, WPARAM WParam, LPARAM LParam, LRESULT& Result) noexcept;
    // The child to focus when the parent (a top-level window) is activated:
    // the one remembered, while it can take the focus, else the first tab stop.
    HWND FocusTarget() const;
    // Remembers Child (one of the parent's windows) for the next activation.
    void RememberFocus(HWND Child);

    // --- for the children
    HWND Parent() const { return FParent; }
    TFontCache& Fonts() { return FFonts; }
    UINT NextId() { return FNextId++; }
    void Attach(TNativeChild& Child);
    void Detach(TNativeChild& Child);
    // Hands the exception being handled to the window's OnException.
    void Report() noexcept { ReportToWindow(FWindow); }

private:
    TNativeChild* Find(HWND Hwnd) const;

    HWND FParent;
    TFontCache& FFonts;
    TWindow& FWindow;
    std::vector<TNativeChild*> FChildren;
    HWND FFocus = nullptr;
    // Away from the identifiers the dialog manager gives meanings (IDOK 1, IDCANCEL 2 ...).
    UINT FNextId = 1000;
};

}  // namespace kandrel::ui::win32
