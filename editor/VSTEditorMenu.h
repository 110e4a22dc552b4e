// TfrmVSTEditorMenu: what every editor window of the plug-in has besides its
// own parameter controls: the heading (product name, menu button, the button
// with the preset's name that opens the preset browser, the info line that
// shows a text for three seconds), the menu (Init, presets, controller
// learning, removing assignments, skins, About) and the logic that ties a
// parameter control to the module (a press in each learn mode, sending a
// change, setting a control from the stored value without echoing it back).
//
// Message boxes, the two input prompts and the preset browser are reached
// through replaceable functions, so the window's logic runs without them.
//
// User-interface thread only (the module's processing-thread notifications
// reach ShowInfo through the editor link's mailbox).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/JovCommon.h"
#include "controls/JovGuiPanel.h"
#include "controls/JovMenuButton.h"
#include "controls/JovPopupMenu.h"
#include "controls/JovSpTBXSpeedButton.h"
#include "editor/VSTEditorBase.h"
#include "ui/Label.h"
#include "ui/Menu.h"
#include "ui/Timer.h"

namespace kandrel::editor {

// A parameterless operation of the editor that sets one control from its stored value.
using TControlUpdateProc = std::function<void()>;

// Shift state bits a control's press hook passes on.
inline constexpr ui::TShiftState kShiftCtrl = 4;
inline constexpr ui::TShiftState kShiftLeft = 8;

// Answers the button that closed the box (mrYes, mrNo, mrOk).
using TEditorMessageBox =
    std::function<int32_t(const std::string& Text, const std::string& Title, TMsgDlgType Kind, TMsgDlgButtons Buttons)>;
// True when confirmed; Value then holds the entry.
using TEditorInputText =
    std::function<bool(const std::string& Caption, const std::string& Prompt, std::string& Value, int32_t MaxLength)>;
using TEditorInputNumber = std::function<bool(const std::string& Caption, const std::string& Prompt, double& Value,
                                              int32_t Decimals, double Min, double Max)>;
// Shows the preset browser modally at Bounds (screen pixels) over Folder with
// the current preset Current; true when closed with OK, FileName then naming
// the chosen file's full path.
using TEditorPresetBrowser = std::function<bool(ui::TRect Bounds, const std::string& Folder,
                                                const std::string& Current, std::string& FileName)>;

class TfrmVSTEditorMenu : public TfrmVSTEditorBase {
public:
    static constexpr int32_t kMenuClientWidth = 656;
    static constexpr uint32_t kInfoInterval = 3000;

    TfrmVSTEditorMenu(TVSTPluginBase& AModule, ui::IResourceProvider& Resources);
    ~TfrmVSTEditorMenu() override;

    controls::TJovGuiPanel panHeading;
    ui::TLabel lblName;
    controls::TJovGuiPanel panInfo;
    ui::TLabel lblInfo;
    controls::TJovMenuButton btnMenu;
    controls::TJovSpTBXSpeedButton btnPresets;
    ui::TTimer timInfo;
    controls::TJovPopupMenu ddmMenu;
    ui::TMenuItem* ddmMenu_Init = nullptr;
    ui::TMenuItem* ddmMenu_LoadPreset = nullptr;
    ui::TMenuItem* ddmMenu_SavePreset = nullptr;
    ui::TMenuItem* ddmMenu_MidiCCLearn = nullptr;
    ui::TMenuItem* ddmMenu_MidiSetCC = nullptr;
    ui::TMenuItem* ddmMenu_MidiCCRemove = nullptr;
    ui::TMenuItem* ddmMain_Skin = nullptr;
    ui::TMenuItem* ddmMenu_About = nullptr;

    // Replaceable: the real message box and prompts over this window by default.
    TEditorMessageBox MessageBox;
    TEditorInputText AskText;
    TEditorInputNumber AskNumber;
    // Unset until the preset browser is linked in: then loading does nothing.
    TEditorPresetBrowser PresetBrowser;

    void UpdatePresetName() override;
    void ShowInfo(const std::string& Text) override;
    virtual void ShowParameterInfo(const std::string& /*Name*/) {}
    // A parameter control's press hook: its answer is the hook's Continue.
    virtual bool ControlMouseDown(const std::string& Name, const TControlUpdateProc& UpdateProc,
                                  ui::TShiftState Shift);
    // A control's change: sends a differing value to the module (nothing while Updating).
    virtual void ControlChanged(const std::string& Name, ui::TControl& Control, float Value);
    // Sets a control from the stored value, only when it differs.
    virtual void UpdateControl(const std::string& Name, ui::TControl& Control);

    void CancelMidiLearn();
    void ShowPresetBrowser();
    void SavePresetAs();
    void LearnParameter(const std::string& Name);
    void AskParameterCC(const std::string& Name);

    // Event handlers.
    void btnPresetsClick() { ShowPresetBrowser(); }
    void panMainClick() { CancelMidiLearn(); }
    void timInfoTimer();
    void ddmMenuPopup();
    void ddmMenu_InitClick();
    void ddmMenu_LoadPresetClick() { ShowPresetBrowser(); }
    void ddmMenu_SavePresetClick() { SavePresetAs(); }
    void ddmMenu_MidiCCLearnClick() { ToggleLearnMode(1, "MIDI Learn: Click control"); }
    void ddmMenu_MidiSetCCClick() { ToggleLearnMode(2, "MIDI Set CC: Click control"); }
    void ddmMain_Skin_CarbonClick(ui::TMenuItem& Sender);
    void ddmMenu_AboutClick();
    // Removes the assignment the chosen item shows (ParameterName on CC). The
    // item carries it, not only its list position, because the processing
    // thread or the host may change the list while the menu is open.
    void MidiCCRemoveItemClick(const std::string& ParameterName, int32_t CC);

protected:
    void FormCreate() override;
    void FormDestroy() override;
    void FormShow() override;
    // The native window for boxes this window owns (null without one).
    const void* OwnerHandle() const;
    // Sends the parameter's current value to the module again.
    void ResendParameter(const std::string& Name);
    // Runs after this window changed the module's learn mode by its own means
    // (menu, main panel, number prompt, closing), so a derived window can end
    // what belonged to the previous mode.
    virtual void LearnModeSet() {}
    void SetLearnMode(uint8_t Mode);
    // The heading across the top, panMain below it with the base's margins.
    void Resize() override;

private:
    void BuildMenu();
    void ToggleLearnMode(uint8_t Mode, const std::string& Prompt);
};

}  // namespace kandrel::editor
