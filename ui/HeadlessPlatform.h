// The platform of the native tests and of windows without a backend: an
// in-memory clipboard, warning beep, pointer and click log, the recording canvas's text metric (each character
// Font.Height / 2 wide, the line Font.Height high), pauses that only count,
// and modal windows that run RunModalScript instead of a message loop.
// User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/Platform.h"

namespace kandrel::ui {

class THeadlessPlatform final : public IPlatform {
public:
    std::unique_ptr<IModalWindow> CreateModalWindow(TForm& Form, TWindow* Owner) override;
    TWindowGeometry GeometryOf(const TWindow& Window) override;
    std::string ClipboardText() override { return Clipboard; }
    void SetClipboardText(const std::string& Text) override { Clipboard = Text; }
    TSize MeasureText(const std::string& Text, const TFont& Font) override;
    void Pause(uint32_t Milliseconds) override { Paused.push_back(Milliseconds); }
    bool WarningBeep() override { return Beep; }
    void SetWarningBeep(bool On) override { Beep = On; }
    TPoint CursorPos() override { return Cursor; }
    void SendMouseClick(TMouseButton Button) override { SentClicks.push_back(Button); }

    std::string Clipboard;
    std::vector<uint32_t> Paused;
    // What a modal window "does" while it runs: the test plays the user on the
    // shown form (types, clicks) and the answer is the form's ModalResult
    // afterwards (Cancel, 2, when the script left it 0). Unset: Cancel.
    std::function<void(TForm& Form)> RunModalScript;
    // The outer frame a modal window adds around its form's client area.
    TSize FrameExtra{0, 0};
    // Every modal window's outer top-left corner when it ran.
    std::vector<TPoint> ModalPositions;
    // The warning beep's setting, the pointer's position and the clicks sent.
    bool Beep = true;
    TPoint Cursor;
    std::vector<TMouseButton> SentClicks;
};

// Installs a THeadlessPlatform for the lifetime of this object (tests).
class TScopedHeadlessPlatform {
public:
    TScopedHeadlessPlatform() : FPrevious(SetPlatform(&Headless)) {}
    ~TScopedHeadlessPlatform() { SetPlatform(FPrevious); }
    TScopedHeadlessPlatform(const TScopedHeadlessPlatform&) = delete;
    TScopedHeadlessPlatform& operator=(const TScopedHeadlessPlatform&) = delete;

    THeadlessPlatform Headless;

private:
    IPlatform* FPrevious;
};

}  // namespace kandrel::ui
