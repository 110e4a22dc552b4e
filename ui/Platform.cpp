/*
 * Chooses the platform the widget layer talks to, and supplies the headless platform's modal
 * windows and text metric. Platform reads an atomic pointer and otherwise falls back to one
 * function-local THeadlessPlatform, created the first time it is needed. Headless modal windows
 * record where they were shown and pass the form to the platform's script instead of running a
 * message loop.
 */
#include "ui/Platform.h"

#include <atomic>

#include "ui/Form.h"
#include "ui/HeadlessPlatform.h"

namespace kandrel::ui {

namespace {

THeadlessPlatform& DefaultPlatform() {
    static THeadlessPlatform platform;
    return platform;
}

// Installed and read on user-interface threads, of which a host may run several.
std::atomic<IPlatform*> gInstalled{nullptr};

class THeadlessModalWindow final : public IModalWindow {
public:
    THeadlessModalWindow(THeadlessPlatform& Platform, TForm& Form) : FPlatform(Platform), FForm(Form) {}

    TWindowGeometry Geometry() const override {
        const TSize frame = FForm.Frameless ? TSize{} : FPlatform.FrameExtra;
        const TSize outer{FForm.Width() + frame.Width, FForm.Height() + frame.Height};
        return {FPosition, outer};
    }
    void MoveTo(TPoint ScreenPoint) override { FPosition = ScreenPoint; }
    int32_t RunModal() override {
        FPlatform.ModalPositions.push_back(FPosition);
        if (FPlatform.RunModalScript) FPlatform.RunModalScript(FForm);
        // If the script leaves no result, or there is no script, the run still ends with 2.
        if (FForm.ModalResult == mrNone) FForm.ModalResult = 2;
        return FForm.ModalResult;
    }
    void* Handle() const override { return nullptr; }

private:
    THeadlessPlatform& FPlatform;
    TForm& FForm;
    TPoint FPosition;
};

}  // namespace

IPlatform& Platform() {
    IPlatform* installed = gInstalled.load(std::memory_order_acquire);
    return installed != nullptr ? *installed : DefaultPlatform();
}

IPlatform* SetPlatform(IPlatform* Platform) { return gInstalled.exchange(Platform, std::memory_order_acq_rel); }

std::unique_ptr<IModalWindow> THeadlessPlatform::CreateModalWindow(TForm& Form, TWindow* /*Owner*/) {
    return std::make_unique<THeadlessModalWindow>(*this, Form);
}

TWindowGeometry THeadlessPlatform::GeometryOf(const TWindow& Window) {
    // A window without a backend reports its origin as 0,0.
    const TPoint origin = Window.Backend() != nullptr ? Window.Backend()->ClientToScreen({0, 0}) : TPoint{};
    return {origin, {Window.Width(), Window.Height()}};
}

TSize THeadlessPlatform::MeasureText(const std::string& Text, const TFont& Font) {
    int32_t characters = 0;
    // Counts UTF-8 code points by skipping continuation bytes (10xxxxxx): "é" is two bytes but one
    // character, so at Font.Height 14 it measures 7 pixels wide.
    for (const unsigned char c : Text)
        if ((c & 0xC0) != 0x80) ++characters;
    return {characters * Font.Height / 2, Font.Height};
}

}  // namespace kandrel::ui
