// The Win32 modal window of a TForm (IModalWindow): a top-level backend
// window (Win32WindowBackend.h) with a fixed single frame, a caption and no
// system menu, owned by the top-level window holding the owner TWindow.
// While it runs, the loop is registered over the owner TWindow's own native
// window (common/ModalLoops.h): ending it from there counts as Cancel.
//
// RunModal shows it, disables the owner, and runs the message loop until the
// form's ModalResult is not 0, the window is destroyed (Cancel) or WM_QUIT
// arrives (posted again for the loop outside; Cancel). The owner is enabled
// again before the window hides, so that the system activates the owner. A
// close request (WM_CLOSE, Alt+F4) sets ModalResult 2 (Cancel).
//
// Keys in the loop: Tab and the other dialog keys move between the native
// controls (IsDialogMessage). Enter and Escape go down to the control that
// has the focus when it wants them (a multi-line edit box); otherwise Enter
// presses a focused push button, and else both go to TForm::DialogKey, which
// presses the default or the cancel button when it is enabled; a key no
// button took then reaches the control as usual.
//
// User-interface thread only.
#pragma once

#include <memory>

#include "ui/win32/Win32Api.h"

#include "ui/Form.h"
#include "ui/Platform.h"
#include "ui/win32/Win32WindowBackend.h"

namespace kandrel::ui::win32 {

// Where the window Hwnd is on the screen.
TWindowGeometry GeometryOfHandle(HWND Hwnd);

class TWin32ModalWindow final : public IModalWindow {
public:
    // Attaches itself to Form as its backend. Throws std::runtime_error.
    TWin32ModalWindow(TForm& Form, TWindow* Owner);
    ~TWin32ModalWindow() override;

    TWindowGeometry Geometry() const override { return GeometryOfHandle(FBackend->Hwnd()); }
    void MoveTo(TPoint ScreenPoint) override;
    int32_t RunModal() override;
    void* Handle() const override { return FBackend->Hwnd(); }

private:
    // Enter or Escape going down in the window: true when it was dealt with.
    bool DialogKey(const MSG& Msg);

    TForm& FForm;
    HWND FOwner;
    const void* FOwnerWindow;  // the owner TWindow's own native window
    std::unique_ptr<TWin32WindowBackend> FBackend;
};

}  // namespace kandrel::ui::win32
