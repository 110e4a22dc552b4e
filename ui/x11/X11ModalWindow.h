// The X11 modal window of a TForm (IModalWindow): a top-level window of our
// own (X11WindowBackend.h) made unmapped, set up as a dialog (transient for
// the host's top-level window holding the owner, the dialog window type, a
// fixed size, the caption as UTF-8, the window manager's close button) and
// mapped by RunModal. A frameless form asks the window manager for no frame.
//
// RunModal maps the window, makes the owner ignore the pointer (as a
// disabled owner window does) and turns the editor thread's nested loop
// until the form's ModalResult is not 0 or the window was destroyed from
// outside. The loop is registered over the owner TWindow's own X window
// (common/ModalLoops.h): closing the editor ends it as Cancel. The window
// manager's close (WM_DELETE_WINDOW) is Cancel too, except for a message
// box's question, which only its buttons answer.
//
// The X input focus: taken for the dialog once it is viewable (its
// MapNotify), handed back to the window that had it when the dialog ends.
//
// Editor thread only.
#pragma once

#include <memory>

#include "ui/Form.h"
#include "ui/Platform.h"
#include "ui/x11/EditorThread.h"
#include "ui/x11/X11WindowBackend.h"

namespace kandrel::ui::x11 {

// Where the X window Window is on the screen: its origin and its outer size
// (with the frame the window manager reports for it, if any).
TWindowGeometry GeometryOfXWindow(_XDisplay* Display, unsigned long Window);

// The X11 backend behind Window, or null.
TX11WindowBackend* X11BackendOf(const TWindow* Window);

class TX11ModalWindow final : public IModalWindow {
public:
    // Attaches itself to Form as its backend. Throws std::runtime_error.
    TX11ModalWindow(TEditorThread& Thread, TForm& Form, TWindow* Owner);
    ~TX11ModalWindow() override;
    TX11ModalWindow(const TX11ModalWindow&) = delete;
    TX11ModalWindow& operator=(const TX11ModalWindow&) = delete;

    TWindowGeometry Geometry() const override;
    void MoveTo(TPoint ScreenPoint) override;
    int32_t RunModal() override;
    void* Handle() const override { return FBackend->NativeHandle(); }

private:
    void SetUpTopLevel();
    bool OnEvent(_XEvent& Event);

    TEditorThread& FThread;
    TForm& FForm;
    TX11WindowBackend* FOwnerBackend;  // the owner's, while the dialog runs
    const void* FOwnerWindow;          // the owner TWindow's own X window
    unsigned long FTransientFor = 0;   // the host's top-level holding the owner
    std::unique_ptr<TX11WindowBackend> FBackend;
    bool FRunning = false;
};

}  // namespace kandrel::ui::x11
