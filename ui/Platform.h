// What the widget layer needs from the platform beyond one window's backend
// (WindowBackend.h) and its native child controls (NativeControls.h):
//
// - modal top-level windows: a TForm (Form.h) shown in a window of its own,
//   with a fixed dialog frame, placed by its caller, run modally with its
//   owner disabled;
// - the clipboard's text;
// - measuring text outside any window (GetTextWidth);
// - the system's warning beep, the pointer's position and synthesised clicks
//   (the preset browser's click-outside rule).
//
// A backend installs its platform with SetPlatform; until then, and in the
// native tests, the headless platform answers: an in-memory clipboard, the
// recording canvas's fixed text metric, and modal windows that run a
// script instead of a message loop (THeadlessPlatform).
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ui/Canvas.h"
#include "ui/UiTypes.h"

namespace kandrel::ui {

class TForm;
class TWindow;

// Where a window is on the screen: its client area's top-left corner and
// its outer size (frame included; a borderless window's equals its client size).
struct TWindowGeometry {
    TPoint ClientOrigin;
    TSize OuterSize;
    friend bool operator==(const TWindowGeometry&, const TWindowGeometry&) = default;
};

// A top-level window showing one TForm; destroying it destroys the window
// and detaches the form.
class IModalWindow {
public:
    virtual ~IModalWindow() = default;
    virtual TWindowGeometry Geometry() const = 0;
    // Moves the window's outer top-left corner to ScreenPoint.
    virtual void MoveTo(TPoint ScreenPoint) = 0;
    // Shows the window, disables the owner, dispatches messages until the
    // form's ModalResult is not 0, hides the window, enables the owner
    // again and answers the ModalResult.
    virtual int32_t RunModal() = 0;
    // The platform handle (an HWND on Win32).
    virtual void* Handle() const = 0;
};

class IPlatform {
public:
    virtual ~IPlatform() = default;
    // A top-level window for Form (its client size, caption and colour),
    // owned by Owner's window when given, attached to Form as its backend.
    // Throws std::runtime_error when it cannot be made.
    virtual std::unique_ptr<IModalWindow> CreateModalWindow(TForm& Form, TWindow* Owner) = 0;
    // Where Window is on the screen (headless: its backend's client origin
    // and its client size).
    virtual TWindowGeometry GeometryOf(const TWindow& Window) = 0;
    // The clipboard's text (empty when it holds none), and replacing it.
    virtual std::string ClipboardText() = 0;
    virtual void SetClipboardText(const std::string& Text) = 0;
    // The size of Text on one line in Font.
    virtual TSize MeasureText(const std::string& Text, const TFont& Font) = 0;
    // Waits Milliseconds (InputNumber's pause before asking again).
    virtual void Pause(uint32_t Milliseconds) = 0;
    // The system-wide warning beep: whether it sounds, and switching it for
    // the running session (announced to other programs, not stored in the
    // user's profile).
    virtual bool WarningBeep() = 0;
    virtual void SetWarningBeep(bool On) = 0;
    // The mouse pointer's screen position.
    virtual TPoint CursorPos() = 0;
    // Sends a press and release of Button at the pointer's position, as if the
    // user clicked there; it reaches whatever window lies under the pointer
    // once the calling thread reads input again.
    virtual void SendMouseClick(TMouseButton Button) = 0;
};

// The platform in use: the one installed last, else the headless platform.
IPlatform& Platform();
// Installs Platform (null: back to the headless one); answers the previous one
// (null when it was the headless one).
IPlatform* SetPlatform(IPlatform* Platform);

}  // namespace kandrel::ui
