// TfrmPresets: the modal preset browser. It lists the titles of the preset
// files (".ostrik88p") in PresetsFolder in three columns and lets the user
// open one (OK, double click, "Open"), delete one (after a question) or show
// the folder in the file explorer. It has no frame: the editor's tile and a
// rounded panel are its look, and its caller sizes and places it over the
// editor. A click outside it closes it as Cancel and is then sent on, so it
// acts on whatever lies under the pointer.
//
// While a browser exists the system's warning beep is off (a click on the
// disabled editor would beep); when it goes, the beep is back exactly as it
// was when the browser was made, however the browser ended.
//
// ShowModal answers 1 when the user chose a preset (GetSelectedFileName then
// names its file) and 2 otherwise.
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/JovCommon.h"
#include "controls/JovGuiPanel.h"
#include "controls/JovPopupMenu.h"
#include "controls/JovSpTBXSpeedButton.h"
#include "ui/Bitmap.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/ListBox.h"
#include "ui/ResourceProvider.h"
#include "ui/Timer.h"

namespace kandrel::editor {

// Switches the warning beep off for its lifetime and then restores the setting
// it found.
class TWarningBeepOff {
public:
    TWarningBeepOff();
    ~TWarningBeepOff();
    TWarningBeepOff(const TWarningBeepOff&) = delete;
    TWarningBeepOff& operator=(const TWarningBeepOff&) = delete;

private:
    bool FWasOn;
};

class TfrmPresets : public ui::TForm {
public:
    static constexpr int32_t kClientWidth = 544;
    static constexpr int32_t kClientHeight = 289;

    using TMessageBoxFunction = std::function<int32_t(const void* Owner, const std::string& Text,
                                                      const std::string& Title, TMsgDlgType Kind,
                                                      TMsgDlgButtons Buttons)>;
    using TButtonQuery = std::function<bool()>;

    // Resources: the plug-in file's bitmaps (the tile "EditorBackground").
    // Runs FormCreate. Throws ui::EBitmapError when the tile is missing.
    explicit TfrmPresets(ui::IResourceProvider& Resources);
    // Runs FormDestroy.
    ~TfrmPresets() override;

    controls::TJovGuiPanel panMain;
    ui::TLabel lblCaption;
    controls::TJovSpTBXSpeedButton btnOK;
    controls::TJovSpTBXSpeedButton btnCancel;
    ui::TListBox lstPresets;
    controls::TJovPopupMenu popMenu;
    ui::TMenuItem* popMenu_Open = nullptr;
    ui::TMenuItem* popMenu_Delete = nullptr;
    ui::TMenuItem* SpTBXSeparatorItem1 = nullptr;
    ui::TMenuItem* popMenu_Explorer = nullptr;
    ui::TTimer Timer;

    // The folder to list, with its trailing separator; set before showing.
    std::string PresetsFolder;
    // The current preset's name, whose item is selected when shown.
    std::string PresetName;
    std::unique_ptr<ui::TBitmap> Background;
    // The listed files' names without folder, sorted; item i carries its index here.
    std::vector<std::string> FileNames;
    // True from a press on the dialog or one of its controls until its release.
    bool MouseDownInside = false;

    // How the dialog asks and reads the mouse buttons; tests replace them.
    TMessageBoxFunction MessageBox = kandrel::ShowMessageBox;
    TButtonQuery LeftButtonDown = kandrel::IsLeftButtonDown;
    TButtonQuery RightButtonDown = kandrel::IsRightButtonDown;

    // PresetsFolder + the selected item's text + ".ostrik88p"; empty when
    // nothing is selected.
    std::string GetSelectedFileName() const;
    void FillPresetList();
    void UpdateButtons();

    void Paint(ui::ICanvas& Canvas) override { FormPaint(Canvas); }

protected:
    void FormShow() override;
    // Keeps panMain filling the window with a margin of one pixel.
    void Resize() override;

private:
    void FormCreate();
    void FormDestroy();
    void FormPaint(ui::ICanvas& Canvas);
    void BuildMenu();
    void ConnectEvents();

    void panMainResize();
    void lstPresetsDrawItem(ui::ICanvas& Canvas, int32_t Index, const ui::TRect& Rect, ui::TOwnerDrawState State);
    void lstPresetsDblClick();
    void lstPresetsMouseDown(ui::TMouseButton Button, int32_t X, int32_t Y);
    void popMenuPopup();
    void popMenu_DeleteClick();
    void popMenu_ExplorerClick();
    void TimerTimer();

    std::optional<TWarningBeepOff> FBeepOff;
    bool FDestroyed = false;
};

}  // namespace kandrel::editor
