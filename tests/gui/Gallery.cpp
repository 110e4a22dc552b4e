// kandrel-gallery OUTDIR: draws the editor's controls (panels, dials at
// several values, switches off and on, the menu button, a speed button,
// value boxes plain and highlighted, a slider with its random segment) in
// each of the five skins with the Win32 backend, and writes one picture per
// skin: OUTDIR/controls-<skin>.png; and the two input dialogs as they show on
// the screen, frames included: OUTDIR/dialogs-<skin>.png. Run under wine on Linux:
//
//     bash scripts/with-wine.sh wine build/windows/kandrel-gallery.exe docs
#include "ui/win32/Win32Api.h"  // first: keeps the system's RGB macro away from ui::RGB

#include <algorithm>
#include <cctype>
#include <exception>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/JovCommon.h"
#include "controls/JovGuiPanel.h"
#include "controls/JovGuiStitchedDial.h"
#include "controls/JovGuiStitchedSwitch.h"
#include "controls/JovMenuButton.h"
#include "controls/JovNumericInput.h"
#include "controls/JovSlider.h"
#include "controls/JovSpTBXSpeedButton.h"
#include "editor/InputDlg.h"
#include "editor/InputDlgNumeric.h"
#include "host/win32/WindowCapture.h"
#include "ui/Bitmap.h"
#include "ui/GuiStitchedPNGList.h"
#include "ui/Label.h"
#include "ui/PngImage.h"
#include "ui/StyleManager.h"
#include "ui/StyleSchemes.h"
#include "ui/Window.h"
#include "ui/win32/ModuleResources.h"
#include "ui/win32/OffscreenRender.h"
#include "ui/win32/Win32Platform.h"

namespace {

using namespace kandrel;

// The editor's tiled background behind everything.
class TGalleryWindow final : public ui::TWindow {
public:
    // The tile is read from the plug-in's resources, the same source the editor uses for its
    // background.
    TGalleryWindow() {
        SetResources(&ui::win32::PluginResources());
        Tile.LoadFromResource(Resources(), "EditorBackground");
    }
    // Only the clip rectangle is filled, with the pattern anchored at 0,0, so a partial repaint
    // lines up with what is already drawn.
    void Paint(ui::ICanvas& Canvas) override { Canvas.FillPattern(Canvas.ClipRect(), Tile, {0, 0}); }

private:
    ui::TBitmap Tile;
};

// Height is fixed at 16 and the colour is read from the active style when the label is made, so
// this must run after SetActiveStyle.
ui::TLabel& AddLabel(ui::TControl& Parent, const std::string& Text, int32_t X, int32_t Y, int32_t W, bool Bold) {
    auto& label = Parent.AddChild<ui::TLabel>();
    label.SetParent(&Parent);
    label.SetBounds(X, Y, W, 16);
    label.SetCaption(Text);
    label.SetAlignment(ui::TAlignment::taCenter);
    label.SetFont({"Segoe UI", 12, Bold, ui::TStyleManager::GetStyleFontColor(ui::TStyleFont::sfPanelTextNormal)});
    return label;
}

// Spaces become dashes and letters lower case: Kind "controls" with Style "Deep Blue" gives
// "controls-deep-blue.png".
std::string FileName(const std::string& Kind, const std::string& Style) {
    std::string name = Kind + "-";
    // The cast to unsigned char keeps std::tolower away from negative char values, which it does
    // not accept.
    for (char c : Style) name += c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name + ".png";
}

void DrawStyle(const std::string& Style, const std::string& Folder) {
    // Set first: colours and fonts read while the controls are built below come from this style.
    ui::TStyleManager::SetActiveStyle(Style);
    ui::IResourceProvider& resources = ui::win32::PluginResources();
    // Frame counts are 101 for each dial strip and 2 for the switch; the controls below pick them
    // by index, 1 for the centred scale dials, 0 for the others, 2 for the switches, matching this
    // order of Add calls.
    ui::TGuiStitchedPNGList strips;
    strips.Add("Dial100", ui::TPngImage::FromResource(resources, "Dial100"), 101);
    strips.Add("Dial100_Center", ui::TPngImage::FromResource(resources, "Dial100_Center"), 101);
    strips.Add("Switch", ui::TPngImage::FromResource(resources, "Switch"), 2);

    TGalleryWindow window;
    // Controls are added and configured between BeginLoading and EndLoading.
    window.BeginLoading();
    window.SetClientSize({440, 284});

    // Panels as the editor layers them: the main panel, a band panel on it.
    auto& main = window.AddChild<controls::TJovGuiPanel>();
    main.SetParent(&window);
    // On the 440 by 284 window this leaves 3 pixels at the left, right and bottom and 4 at the
    // top: 3 + 434 + 3 = 440 and 4 + 277 + 3 = 284.
    main.SetBounds(3, 4, 434, 277);
    main.SetAlpha(225);
    main.SetBorderRadius(5.0f);
    auto& band = main.AddChild<controls::TJovGuiPanel>();
    band.SetParent(&main);
    band.SetBounds(8, 34, 418, 186);
    band.PanelGroupColor = true;
    band.SetAlpha(50);
    band.SetBorderRadius(3.0f);
    band.SetPanelColor(ui::RGB(192, 192, 192));

    auto& menu = main.AddChild<controls::TJovMenuButton>();
    menu.SetParent(&main);
    menu.SetBounds(6, 4, 26, 26);
    auto& button = main.AddChild<controls::TJovSpTBXSpeedButton>();
    button.SetParent(&main);
    button.SetBounds(40, 4, 205, 26);
    button.SetCaption("Speed button");
    button.SetFont({"Segoe UI", 13, true, 0});
    AddLabel(main, Style, 252, 9, 176, true);

    // Five scale dials over -100..100: at both ends, halfway and at the centre.
    const float scales[] = {-100, -50, 0, 50, 100};
    for (int i = 0; i < 5; ++i) {
        auto& dial = band.AddChild<controls::TJovGuiStitchedDial>();
        dial.SetParent(&band);
        // Placed 60 apart, at x = 10, 70, 130, 190 and 250 inside the band panel.
        dial.SetBounds(10 + i * 60, 8, 48, 48);
        dial.SetImageList(&strips);
        dial.SetImageIndex(1);
        dial.SetTransparent(true);
        dial.SetMin(-100);
        dial.SetMax(100);
        dial.SetValue(scales[i]);
        // The label is 60 wide and starts 6 left of the 48-pixel dial, so it is centred under it:
        // (60 - 48) / 2 = 6.
        AddLabel(band, std::to_string(static_cast<int>(scales[i])), dial.Left() - 6, 58, 60, false);
    }
    // These dials get only a maximum of 200, so values 0 to 200 span whatever minimum the dial
    // starts with.
    const float randoms[] = {0, 50, 100, 200};
    for (int i = 0; i < 4; ++i) {
        auto& dial = band.AddChild<controls::TJovGuiStitchedDial>();
        dial.SetParent(&band);
        dial.SetBounds(10 + i * 60, 84, 48, 48);
        dial.SetImageList(&strips);
        dial.SetImageIndex(0);
        dial.SetTransparent(true);
        dial.SetMax(200);
        dial.SetValue(randoms[i]);
        AddLabel(band, std::to_string(static_cast<int>(randoms[i])), dial.Left() - 6, 134, 60, false);
    }
    for (int i = 0; i < 2; ++i) {
        auto& toggle = band.AddChild<controls::TJovGuiStitchedSwitch>();
        toggle.SetParent(&band);
        // Switches at x 262 and 322; each label starts 18 left of the 24-pixel switch, (60 - 24) /
        // 2 = 18, to centre it.
        toggle.SetBounds(262 + i * 60, 96, 24, 24);
        toggle.SetImageList(&strips);
        toggle.SetImageIndex(2);
        toggle.SetTransparent(true);
        // The first switch is off and the second on, matching the labels.
        toggle.SetValue(i == 1);
        AddLabel(band, i == 1 ? "on" : "off", toggle.Left() - 18, 134, 60, false);
    }
    // The value boxes as the editor places them (whole numbers shown), one
    // highlighted as while it waits for a note, and a slider with a random share.
    const float values[] = {64.4f, 127.0f};
    for (int i = 0; i < 2; ++i) {
        auto& input = main.AddChild<controls::TJovNumericInput>();
        input.SetParent(&main);
        input.SetBounds(18 + i * 60, 234, 44, 24);
        input.SetMaxValue(127);
        input.SetValue(values[i]);
        input.SetHighlight(i == 1);
        input.SetFont({"Segoe UI", 12, true, ui::TStyleManager::GetSystemColor(ui::TSystemColor::clWindowText)});
        // Text is the rounded whole number, so 64.4 shows as 64.
        input.OnGetText = [](ui::TControl&, float Value, std::string& Text) {
            Text = std::to_string(static_cast<int>(RoundSingle(Value)));
        };
    }
    auto& slider = main.AddChild<controls::TJovSlider>();
    slider.SetParent(&main);
    slider.SetBounds(150, 234, 200, 24);
    slider.SetValue(60);
    slider.SetRandom(25);
    slider.SetUseRandom(true);
    // With value 60 and random 25 the slider shows "60 + 25".
    slider.OnGetText = [](ui::TControl&, float Value, float Random, std::string& Text) {
        Text = std::to_string(static_cast<int>(RoundSingle(Value))) + " + " +
               std::to_string(static_cast<int>(RoundSingle(Random)));
    };
    window.EndLoading();

    // Drawn without a screen window; the pixels are copied into a TCapture only because SavePng
    // takes one.
    const ui::win32::TPixels pixels = ui::win32::RenderOffscreen(window);
    host::TCapture picture;
    picture.Width = pixels.Width;
    picture.Height = pixels.Height;
    picture.Pixels = pixels.Data;
    const std::string path = Folder + "/" + FileName("controls", Style);
    host::SavePng(picture, path);
    std::cout << path << '\n';
}

// The picture of Dialog as the screen shows it, taken from inside its own modal
// loop once it has been drawn; the dialog is then cancelled.
host::TCapture ShowAndCapture(ui::TForm& Dialog) {
    // Static because the timer callback is a captureless lambda, which is what converts to a
    // TIMERPROC; all three are reset on each call so a second dialog starts clean.
    static ui::TForm* current = nullptr;
    static host::TCapture captured;
    static int ticks = 0;
    current = &Dialog;
    captured = {};
    ticks = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) {
        // The tick count only advances once the dialog has its native window, so the capture waits
        // about ten 10 ms ticks after that before reading the screen.
        if (current == nullptr || current->Backend() == nullptr || ++ticks < 10) return;
        auto* window = static_cast<HWND>(current->Backend()->NativeHandle());
        // Invalidates the frame, the client and every child and repaints them at once, so the
        // screen holds the finished dialog when it is read.
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        RECT outer{};
        GetWindowRect(window, &outer);
        // Read from the screen over the outer rectangle, so caption and border are in the picture
        // too.
        captured = host::CaptureScreen(outer);
        current->ModalResult = 2;
        // Cleared so any tick that arrives before KillTimer returns at once.
        current = nullptr;
    });
    Dialog.Position = {60, 60};
    Dialog.ShowModal(nullptr);
    KillTimer(nullptr, timer);
    // An empty capture means the modal loop ended before the callback took a picture.
    if (captured.Pixels.empty()) throw std::runtime_error("a dialog did not show");
    return captured;
}

// Both input dialogs side by side on the skin's button-face colour.
void DrawDialogs(const std::string& Style, const std::string& Folder) {
    ui::TStyleManager::SetActiveStyle(Style);
    // Declared before the dialogs so it outlives them, being destroyed after both.
    const ui::win32::TWin32PlatformUse platform;
    editor::TfrmInputDlg text;
    text.SetCaption("Save Preset");
    text.lblPrompt.SetCaption("Preset name:");
    text.txtValue.SetText("Soft hands");
    editor::TfrmInputDlgNumeric number;
    number.SetCaption("MIDI Set CC");
    number.SetPrompt("Controller number:");
    number.txtNumeric.SetDecimals(0);
    number.txtNumeric.SetValue(64);
    // The dialogs are shown one after the other, each in its own modal loop.
    const host::TCapture pictures[] = {ShowAndCapture(text), ShowAndCapture(number)};

    constexpr int32_t kGap = 12;
    host::TCapture sheet;
    // The sheet is a 12-pixel gap, then each picture followed by a gap; two dialogs 300 and 250
    // wide, 150 and 170 tall give 12 + 300 + 12 + 250 + 12 = 586 by 170 + 24 = 194.
    sheet.Width = kGap;
    for (const host::TCapture& p : pictures) {
        sheet.Width += p.Width + kGap;
        sheet.Height = std::max(sheet.Height, p.Height + 2 * kGap);
    }
    // Every pixel starts as the skin's button face, which stays around and below the smaller
    // picture.
    sheet.Pixels.assign(static_cast<size_t>(sheet.Width) * static_cast<size_t>(sheet.Height),
                        ui::TStyleManager::GetSystemColor(ui::TSystemColor::clBtnFace));
    int32_t left = kGap;
    for (const host::TCapture& p : pictures) {
        // Each picture lands 12 rows down and at column left, row by row into the sheet's flat
        // pixel array.
        for (int32_t y = 0; y < p.Height; ++y)
            for (int32_t x = 0; x < p.Width; ++x)
                sheet.Pixels[static_cast<size_t>(y + kGap) * static_cast<size_t>(sheet.Width) +
                             static_cast<size_t>(left + x)] = p.At(x, y);
        left += p.Width + kGap;
    }
    const std::string path = Folder + "/" + FileName("dialogs", Style);
    host::SavePng(sheet, path);
    std::cout << path << '\n';
}

}  // namespace

// Exit code 2 for a wrong argument count, 1 when any picture fails, 0 when all were written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: kandrel-gallery OUTDIR\n";
        return 2;
    }
    try {
        // Both pictures per built-in style; the first exception stops every later style.
        for (const ui::TStyleScheme& style : ui::BuiltInStyles()) {
            DrawStyle(style.Name, argv[1]);
            DrawDialogs(style.Name, argv[1]);
        }
    } catch (const std::exception& error) {
        std::cerr << "kandrel-gallery: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
