// A platform (ui/Platform.h) that measures text as the cairo canvas draws it
// (Pango, PangoText.h), for building windows whose layout depends on text
// widths (the editor fits button captions) outside any X window: pictures
// made off-screen, tests. Everything else is the headless platform's
// (in-memory clipboard, scripted modal windows). The X11 backend's full
// platform measures through the same function.
// User-interface thread (whichever thread builds windows; one at a time).
#pragma once

#include "ui/HeadlessPlatform.h"
#include "ui/Platform.h"

namespace kandrel::ui::cairo {

class TCairoTextPlatform final : public ui::IPlatform {
public:
    std::unique_ptr<IModalWindow> CreateModalWindow(TForm& Form, TWindow* Owner) override {
        return Headless.CreateModalWindow(Form, Owner);
    }
    TWindowGeometry GeometryOf(const TWindow& Window) override { return Headless.GeometryOf(Window); }
    std::string ClipboardText() override { return Headless.ClipboardText(); }
    void SetClipboardText(const std::string& Text) override { Headless.SetClipboardText(Text); }
    TSize MeasureText(const std::string& Text, const TFont& Font) override;
    void Pause(uint32_t Milliseconds) override { Headless.Pause(Milliseconds); }
    bool WarningBeep() override { return Headless.WarningBeep(); }
    void SetWarningBeep(bool On) override { Headless.SetWarningBeep(On); }
    TPoint CursorPos() override { return Headless.CursorPos(); }
    void SendMouseClick(TMouseButton Button) override { Headless.SendMouseClick(Button); }

    THeadlessPlatform Headless;
};

// Installs a TCairoTextPlatform for this object's lifetime, then puts the
// previous platform back.
class TCairoTextPlatformUse {
public:
    TCairoTextPlatformUse() : FPrevious(SetPlatform(&Platform)) {}
    ~TCairoTextPlatformUse() { SetPlatform(FPrevious); }
    TCairoTextPlatformUse(const TCairoTextPlatformUse&) = delete;
    TCairoTextPlatformUse& operator=(const TCairoTextPlatformUse&) = delete;

    TCairoTextPlatform Platform;

private:
    IPlatform* FPrevious;
};

}  // namespace kandrel::ui::cairo
