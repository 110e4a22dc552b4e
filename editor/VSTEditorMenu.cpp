/*
 * Builds the menu window's heading controls and drop-down menu, and wires them to handlers that
 * act on the plug-in module. The constructor also installs default message box, prompt and preset
 * browser functions. The Init, load and save handlers check Closing() after their modal calls and
 * stop if the host closed the window meanwhile. ControlMouseDown, ControlChanged and UpdateControl
 * connect a parameter control to the module's stored value. UpdateControl raises Updating while it
 * writes a control, so ControlChanged ignores the change events that writing causes.
 */
#include "editor/VSTEditorMenu.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "controls/JovGuiStitchedDial.h"
#include "controls/JovGuiStitchedSwitch.h"
#include "controls/JovNumericInput.h"
#include "controls/JovSlider.h"
#include "editor/InputDlg.h"
#include "editor/InputDlgNumeric.h"
#include "editor/PresetsForm.h"
#include "ui/StyleManager.h"
#include "ui/TextWidth.h"

namespace kandrel::editor {

namespace {

constexpr ui::TColor kWhite = ui::RGB(255, 255, 255);
constexpr ui::TColor kSilver = ui::RGB(192, 192, 192);
// panMain starts at kMainTop, 4 pixels below the 41-pixel heading, which matches the base's top
// margin of 4.
constexpr int32_t kHeadingHeight = 41;
constexpr int32_t kMainTop = 45;
// Subtracted from the preset button's client width to get the room UpdatePresetName trims a name
// into.
constexpr int32_t kCaptionPadding = 8;

// The skin items' captions; an item's Tag is its skin index.
constexpr const char* kSkinCaptions[] = {"Carbon", "Dark", "Light", "Luna", "Smokey"};

// Double precision; an unordered number (NaN) counts as different.
bool Differs(double A, double B) { return !(A == B); }

// Changes only the bytes A to Z, so UTF-8 multibyte sequences pass through unchanged. The result
// serves only as a sort key.
std::string LowerAscii(std::string S) {
    for (char& c : S)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return S;
}

// Builds the path through std::u8string, so the bytes are read as UTF-8 rather than in the
// platform's narrow encoding.
std::filesystem::path PathOf(const std::string& Utf8) {
    return std::filesystem::path(std::u8string(Utf8.begin(), Utf8.end()));
}

// Parent owns the new item and the caller gets a reference to it. An empty Handler leaves OnClick
// unset; otherwise the handler is moved into the click lambda.
ui::TMenuItem& AddCommand(ui::TMenuItem& Parent, const std::string& Caption, int64_t Tag,
                          std::function<void()> Handler) {
    auto& item = Parent.Add(std::make_unique<ui::TMenuItem>(Caption, Tag));
    if (Handler) item.OnClick = [Handler = std::move(Handler)](ui::TMenuItem&) { Handler(); };
    return item;
}

}  // namespace

TfrmVSTEditorMenu::TfrmVSTEditorMenu(TVSTPluginBase& AModule, ui::IResourceProvider& Resources)
    : TfrmVSTEditorBase(AModule, Resources), timInfo(*this) {
    Name = "frmVSTEditorMenu";
    // The colour painted behind the translucent heading and info panels, which both call
    // SetTransparent(true).
    const ui::TColor parentColor = ui::TStyleManager::GetSystemColor(ui::TSystemColor::clBtnFace);

    panHeading.Name = "panHeading";
    panHeading.SetParent(this);
    panHeading.SetBorderRadius(2.0f);
    panHeading.SetBorderWidth(1.0f);
    panHeading.SetBorderColor(kWhite);
    panHeading.SetPanelColor(kWhite);
    panHeading.SetTransparent(true);
    panHeading.SetColor(parentColor);

    lblName.Name = "lblName";
    lblName.SetParent(&panHeading);
    lblName.SetBounds(40, 9, 60, 25);
    lblName.SetFont(ui::TFont{"Tahoma", 21, true, ui::TStyleManager::GetSystemColor(ui::TSystemColor::clWindowText)});
    lblName.SetCaption("NAME");

    panInfo.Name = "panInfo";
    panInfo.SetParent(&panHeading);
    panInfo.SetBounds(453, 8, 197, 26);
    panInfo.SetBorderRadius(6.0f);
    panInfo.SetBorderWidth(1.0f);
    panInfo.SetBorderColor(kWhite);
    panInfo.SetPanelColor(kSilver);
    panInfo.PanelGroupColor = true;
    panInfo.SetTransparent(true);
    panInfo.SetColor(parentColor);

    lblInfo.Name = "lblInfo";
    lblInfo.SetParent(&panInfo);
    lblInfo.SetBounds(6, 6, 186, 14);
    lblInfo.SetAlignment(ui::TAlignment::taCenter);
    lblInfo.SetFont(ui::TFont{"Tahoma", 11, false, 0});

    btnMenu.Name = "btnMenu";
    btnMenu.SetParent(&panHeading);
    btnMenu.Tag = -1;
    btnMenu.SetBounds(6, 8, 26, 26);
    btnMenu.SetDropDownArrow(false);
    btnMenu.SetDropDownMenu(&ddmMenu);
    btnMenu.SetFont(ui::TFont{"Segoe UI", 12, true, 0});

    btnPresets.Name = "btnPresets";
    btnPresets.SetParent(&panHeading);
    btnPresets.Tag = -1;
    btnPresets.SetBounds(226, 8, 205, 26);
    btnPresets.SetCaption("-");
    btnPresets.SetDropDownArrow(false);
    btnPresets.SetFont(ui::TFont{"Segoe UI", 13, true, 0});
    btnPresets.OnClick = [this](ui::TControl&) { btnPresetsClick(); };

    panMain.SetAlpha(225);
    panMain.OnClick = [this](ui::TControl&) { panMainClick(); };

    // Stays off until ShowInfo gets a non-empty text.
    timInfo.SetEnabled(false);
    timInfo.SetInterval(kInfoInterval);
    timInfo.OnTimer = [this](ui::TTimer&) { timInfoTimer(); };

    BuildMenu();

    // OwnerHandle() is read at each call, not captured here, so a box shown before the window has
    // a backend gets a null owner.
    MessageBox = [this](const std::string& Text, const std::string& Title, TMsgDlgType Kind, TMsgDlgButtons Buttons) {
        return ShowMessageBox(OwnerHandle(), Text, Title, Kind, Buttons);
    };
    AskText = [this](const std::string& Caption, const std::string& Prompt, std::string& Value, int32_t MaxLength) {
        return InputText(this, Caption, Prompt, Value, MaxLength);
    };
    AskNumber = [this](const std::string& Caption, const std::string& Prompt, double& Value, int32_t Decimals,
                       double Min, double Max) { return InputNumber(this, Caption, Prompt, Value, Decimals, Min, Max); };
    // The browser is a local, so it is destroyed, and the warning beep restored, before this
    // lambda returns. Only a ShowModal answer of 1 that has a selected item counts as a choice; an
    // empty file name answers false.
    PresetBrowser = [this](ui::TRect Bounds, const std::string& Folder, const std::string& Current,
                           std::string& FileName) {
        TfrmPresets browser(this->Resources());
        browser.SetClientSize({Bounds.Width(), Bounds.Height()});
        browser.Position = {Bounds.Left, Bounds.Top};
        browser.PresetsFolder = Folder;
        browser.PresetName = Current;
        if (browser.ShowModal(this) != 1) return false;
        FileName = browser.GetSelectedFileName();
        return !FileName.empty();
    };

    // Widens the base's client area to 656, then lays out the heading and panMain for that size.
    SetClientSize({kMenuClientWidth, kClientHeight});
    Resize();
}

// Stops the info timer so no tick arrives while members are being destroyed. It also takes
// panHeading out of the window's children before the members and the base go away.
TfrmVSTEditorMenu::~TfrmVSTEditorMenu() {
    timInfo.SetEnabled(false);
    panHeading.SetParent(nullptr);
}

// The menu owns its items; the ddmMenu_ pointers only refer to them. The MIDI CC Remove submenu
// starts empty and is refilled on every popup.
void TfrmVSTEditorMenu::BuildMenu() {
    ui::TMenuItem& root = ddmMenu.Items;
    ddmMenu.OnPopup = [this](ui::TPopupMenu&) { ddmMenuPopup(); };
    ddmMenu_Init = &AddCommand(root, "Init", 0, [this] { ddmMenu_InitClick(); });
    root.Add(std::make_unique<ui::TSeparatorItem>());
    ddmMenu_LoadPreset = &AddCommand(root, "Load Preset", 0, [this] { ddmMenu_LoadPresetClick(); });
    ddmMenu_SavePreset = &AddCommand(root, "Save Preset", 0, [this] { ddmMenu_SavePresetClick(); });
    root.Add(std::make_unique<ui::TSeparatorItem>());
    ddmMenu_MidiCCLearn = &AddCommand(root, "MIDI CC Learn", 0, [this] { ddmMenu_MidiCCLearnClick(); });
    ddmMenu_MidiSetCC = &AddCommand(root, "MIDI Set CC", 0, [this] { ddmMenu_MidiSetCCClick(); });
    ddmMenu_MidiCCRemove = &root.Add(std::make_unique<ui::TSubmenuItem>("MIDI CC Remove"));
    root.Add(std::make_unique<ui::TSeparatorItem>());
    ddmMain_Skin = &root.Add(std::make_unique<ui::TSubmenuItem>("Skin"));
    int64_t tag = 0;
    for (const char* caption : kSkinCaptions) {
        // Tags run 0 to 4 in kSkinCaptions order. Every skin item shares one handler, which reads
        // the clicked item's Tag.
        auto& item = ddmMain_Skin->Add(std::make_unique<ui::TMenuItem>(caption, tag++));
        item.OnClick = [this](ui::TMenuItem& Sender) { ddmMain_Skin_CarbonClick(Sender); };
    }
    root.Add(std::make_unique<ui::TSeparatorItem>());
    ddmMenu_About = &AddCommand(root, "About", 0, [this] { ddmMenu_AboutClick(); });
}

// Null until the window has a backend, so message boxes then have no owner window.
const void* TfrmVSTEditorMenu::OwnerHandle() const { return Backend() != nullptr ? Backend()->NativeHandle() : nullptr; }

// ---- window life

void TfrmVSTEditorMenu::FormCreate() {
    // The base's step comes first, then the name label is sized to the exact pixel width of the
    // product name.
    TfrmVSTEditorBase::FormCreate();
    lblName.SetCaption(Module().ProductName);
    lblName.SetWidth(ui::GetTextWidth(lblName.Font(), lblName.Caption()));
}

// Turns learning off so the module does not stay in a learn mode after the window closes.
// SetLearnMode also runs LearnModeSet, so a derived window can clean up.
void TfrmVSTEditorMenu::FormDestroy() {
    TfrmVSTEditorBase::FormDestroy();
    timInfo.SetEnabled(false);
    SetLearnMode(0);
}

void TfrmVSTEditorMenu::SetLearnMode(uint8_t Mode) {
    Module().SetMidiLearnMode(Mode);
    LearnModeSet();
}

// Replaces the base's panMain placement: 3 pixels left, right and bottom, with the top at 45 under
// a full-width heading 41 high.
void TfrmVSTEditorMenu::Resize() {
    TfrmVSTEditorBase::Resize();
    panHeading.SetBounds(0, 0, Width(), kHeadingHeight);
    panMain.SetBounds(3, kMainTop, Width() - 6, Height() - kMainTop - 3);
}

void TfrmVSTEditorMenu::FormShow() {
    TfrmVSTEditorBase::FormShow();
    // ShowInfo("") clears the info line and leaves its timer off.
    UpdatePresetName();
    ShowInfo("");
}

// ---- heading and info line

void TfrmVSTEditorMenu::UpdatePresetName() {
    const std::string& name = Module().PresetName;
    if (name.empty()) {
        btnPresets.SetCaption("-");
        return;
    }
    // Cut from the end, whole UTF-8 characters at a time, until it fits.
    std::string caption = name;
    // Example: if room is 150 and the name ends in "é" (bytes C3 A9), cut first lands on A9. A9 is
    // a continuation byte (10xxxxxx), so cut steps back to C3 and both bytes are erased together.
    const int32_t room = btnPresets.ClientRect().Width() - kCaptionPadding;
    while (!caption.empty() && ui::GetTextWidth(btnPresets.Font(), caption) > room) {
        // The cut > 0 bound ends the inner scan at index 0, so the string can still shrink to
        // empty and end the outer loop.
        size_t cut = caption.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(caption[cut]) & 0xC0) == 0x80) --cut;
        caption.erase(cut);
    }
    btnPresets.SetCaption(caption);
}

// Turning the timer off and on again restarts the count, so each new text gets the full 3000 ms.
// An empty text leaves the timer off.
void TfrmVSTEditorMenu::ShowInfo(const std::string& Text) {
    timInfo.SetEnabled(false);
    lblInfo.SetCaption(Text);
    if (!Text.empty()) timInfo.SetEnabled(true);
}

// A tick outside modes 1 and 2 clears the line through ShowInfo(""), which also leaves the timer
// off.
void TfrmVSTEditorMenu::timInfoTimer() {
    timInfo.SetEnabled(false);
    const uint8_t mode = Module().MidiLearnMode();
    if (mode == 1 || mode == 2)
        timInfo.SetEnabled(true);  // the learn prompt stays while its mode lasts
    else
        ShowInfo("");
}

// ---- menu

void TfrmVSTEditorMenu::ddmMenuPopup() {
    TVSTPluginBase& module = Module();
    // Checks the skin item whose Tag equals the module's current skin.
    ddmMenu.CheckItemByTag(module.Skin, ddmMain_Skin, false);
    const uint8_t mode = module.MidiLearnMode();
    // Each learn item is bold and checked only while its own mode (1 or 2) is active.
    ddmMenu_MidiCCLearn->Bold = ddmMenu_MidiCCLearn->Checked = mode == 1;
    ddmMenu_MidiSetCC->Bold = ddmMenu_MidiSetCC->Checked = mode == 2;

    ddmMenu_MidiCCRemove->Clear();
    struct TEntry {
        std::string Key;
        int32_t Index;
        std::string ParameterName;
        int32_t CC;
    };
    std::vector<TEntry> entries;
    TMidiCCList& list = *module.MidiCCList;
    for (int32_t i = 0; i < list.Count(); ++i) {
        const TMidiCCItem& item = list.GetItem(i);
        const int32_t cc = item.CC();
        std::string number = IntToText(cc, false);
        // Pads the CC number to three digits so text order matches number order. Example: CC 7 on
        // "Volume" gives the key "007volume", which sorts before "064..." and then by parameter
        // name within the same CC.
        if (number.size() < 3) number.insert(0, 3 - number.size(), '0');
        std::string name = item.ParameterName();
        entries.push_back({LowerAscii(number + name), i, std::move(name), cc});
    }
    // stable_sort keeps the list's order for equal keys.
    std::stable_sort(entries.begin(), entries.end(), [](const TEntry& A, const TEntry& B) { return A.Key < B.Key; });
    for (const TEntry& entry : entries) {
        const std::string caption = "CC# " + IntToText(entry.CC, false) + " - " + entry.ParameterName;
        auto& item = ddmMenu_MidiCCRemove->Add(std::make_unique<ui::TMenuItem>(caption, entry.Index));
        item.OnClick = [this, name = entry.ParameterName, cc = entry.CC](ui::TMenuItem&) {
            MidiCCRemoveItemClick(name, cc);
        };
    }
    // The submenu is disabled when there are no assignments.
    ddmMenu_MidiCCRemove->Enabled = ddmMenu_MidiCCRemove->Count() > 0;
}

void TfrmVSTEditorMenu::MidiCCRemoveItemClick(const std::string& ParameterName, int32_t CC) {
    TMidiCCList& list = *Module().MidiCCList;
    const int32_t index = list.IndexOfParameter(ParameterName);
    // Gone or re-assigned to another controller since the menu opened: the
    // shown assignment no longer exists, so nothing is removed.
    if (index < 0 || list.GetItem(index).CC() != CC) return;
    list.Delete(index);
    ResendParameter(ParameterName);
}

void TfrmVSTEditorMenu::ddmMenu_InitClick() {
    // Only an mrNo answer cancels; any other button goes on to load the init preset.
    if (MessageBox("Initialize preset?", "Init", TMsgDlgType::Confirmation, mbYesNo) == mrNo || Closing()) return;
    Module().LoadInitPreset();
    UpdateControls();
}

void TfrmVSTEditorMenu::ShowPresetBrowser() {
    if (!PresetBrowser) return;
    TVSTPluginBase& module = Module();
    // Insets the browser by 16 pixels on each side, in screen coordinates. Example: a 656 x 396
    // client area gives 624 x 364 at client origin plus (16, 16).
    const int32_t width = ClientRect().Width() - 32;
    const int32_t height = ClientRect().Height() - 32;
    const ui::TPoint origin = ClientToScreen({0, 0});
    const ui::TRect bounds = ui::TRect::FromBounds(origin.X + (ClientRect().Width() - width) / 2,
                                                   origin.Y + (ClientRect().Height() - height) / 2, width, height);
    std::string fileName;
    const bool chosen = PresetBrowser(bounds, module.PresetsFolder, module.PresetName, fileName);
    if (Closing()) return;  // the host closed the window while the browser was open
    if (chosen) {
        TMemoryStreamChunk chunk;
        bool read = false;
        try {
            chunk.LoadFromFile(fileName);
            read = true;
        } catch (const std::exception& error) {
            // A file that cannot be read resets the parameters to defaults instead of loading
            // anything.
            MessageBox("Error loading preset from file.\r\n\r\n\"" + std::string(error.what()) + "\"", "Load Preset",
                       TMsgDlgType::Warning, mbOK);
            module.ParameterValues->ResetToDefaults();
        }
        if (read) module.LoadPresetFromChunk(chunk, OwnerHandle());
    } else if (!module.PresetName.empty() &&
               !SafeFileExists(module.PresetsFolder + module.PresetName + std::string(kPresetFileExtension))) {
        // After Cancel, a current preset whose file no longer exists loses its name, for instance
        // after it was deleted in the browser.
        module.SetPresetName("");
        UpdatePresetName();
    }
    DiscardMouseMessages();
}

void TfrmVSTEditorMenu::SavePresetAs() {
    TVSTPluginBase& module = Module();
    std::string name = module.PresetName;
    // The name field starts with the current preset's name and is limited to 50 characters.
    if (!AskText("Save Preset", "Name", name, 50) || Closing()) return;
    try {
        name = CleanFileName(name);
        const std::string path = module.PresetsFolder + name + std::string(kPresetFileExtension);
        // The old file is not deleted first: the new one replaces it only once
        // it is complete, so a failed write leaves the user's preset intact.
        if (SafeFileExists(path) &&
            (MessageBox("Overwrite existing preset?", "Preset Exists", TMsgDlgType::Confirmation, mbYesNo) == mrNo ||
             Closing()))
            return;
        TMemoryStreamChunk chunk;
        // The module's preset name and the button caption change before the chunk is made, so they
        // keep the new name even if the save stops below.
        module.SetPresetName(name);
        UpdatePresetName();
        // A false answer from the module ends the save without writing a file or showing a
        // message.
        if (!module.SavePresetToChunk(chunk, OwnerHandle())) return;
        const std::filesystem::path folder = PathOf(path).parent_path();
        // Creates any missing folders. Filesystem errors and write errors are caught below and
        // shown as a warning.
        if (!folder.empty()) std::filesystem::create_directories(folder);
        chunk.SaveToFile(path);
        module.SetParameter(0, module.GetParameter(0));
    } catch (const std::exception& error) {
        MessageBox("Error saving preset to file.\r\n\r\n\"" + std::string(error.what()) + "\"", "Save Preset",
                   TMsgDlgType::Warning, mbOK);
    }
}

// Choosing the active mode's item turns learning off. Any other choice switches straight to Mode;
// for example, in mode 1 "MIDI Set CC" goes directly to mode 2.
void TfrmVSTEditorMenu::ToggleLearnMode(uint8_t Mode, const std::string& Prompt) {
    if (Module().MidiLearnMode() == Mode) {
        SetLearnMode(0);
        ShowInfo("");
    } else {
        SetLearnMode(Mode);
        ShowInfo(Prompt);
    }
}

void TfrmVSTEditorMenu::ddmMain_Skin_CarbonClick(ui::TMenuItem& Sender) {
    // Choosing the skin already in use does nothing and shows no message.
    if (Module().Skin == Sender.Tag) return;
    Module().SetSkin(static_cast<int32_t>(Sender.Tag));
    MessageBox("Please close and re-open the plugin window for skin changes to take effect.", "Change Skin",
               TMsgDlgType::Information, mbOK);
}

void TfrmVSTEditorMenu::ddmMenu_AboutClick() {
    // The text uses lone "\r" line breaks.
    const std::string text = Module().ProductName + " v" + Module().PluginVersion + "\r\rBuild date: " +
                             GetBuildDate() + "\r\rA velocity and note range splitter for MIDI.\r";
    MessageBox(text, "About", TMsgDlgType::Information, mbOK);
}

// ---- learning and the controls

void TfrmVSTEditorMenu::CancelMidiLearn() {
    // Reached by a click on panMain.
    SetLearnMode(0);
    ShowInfo("");
}

// Runs on a press in mode 1. The mode stays 1, so the info timer keeps this prompt on screen.
void TfrmVSTEditorMenu::LearnParameter(const std::string& Name) {
    Module().SetMidiLearnParameter(Name);
    ShowInfo("MIDI Learn: Move MIDI controller");
}

void TfrmVSTEditorMenu::AskParameterCC(const std::string& Name) {
    TMidiCCList& list = *Module().MidiCCList;
    const int32_t index = list.IndexOfParameter(Name);
    // Starts from the parameter's current CC, or 1 when it has none.
    double number = index >= 0 ? list.GetItem(index).CC() : 1;
    if (AskNumber("MIDI Set CC: " + Name, "CC# (0-127)", number, 0, 0, 127)) {
        // RoundHalfEven sends a halfway value to the even neighbour; for example, 64.5 gives 64.
        // The prompt limits the value to 0 to 127.
        const int64_t cc = RoundHalfEven(number);
        list.AssignCC(Name, static_cast<int32_t>(cc));
        ShowInfo(Name + " = CC# " + Int64ToText(cc, false));
        ResendParameter(Name);
    } else {
        ShowInfo("");
    }
    // Learning ends whether the prompt was confirmed or not.
    SetLearnMode(0);
}

void TfrmVSTEditorMenu::ResendParameter(const std::string& Name) {
    Module().SetParameterByName(Name, Module().GetParameterByName(Name));
}

// Answers false when the press is used up here: in either learn mode, or on Ctrl with the left
// button, which resets the parameter to its default. Otherwise it answers true, and a left press
// first sends the current value again and shows the parameter's info.
bool TfrmVSTEditorMenu::ControlMouseDown(const std::string& Name, const TControlUpdateProc& UpdateProc,
                                         ui::TShiftState Shift) {
    const uint8_t mode = Module().MidiLearnMode();
    if (mode == 1) {
        LearnParameter(Name);
        return false;
    }
    if (mode == 2) {
        AskParameterCC(Name);
        return false;
    }
    // Bits 8 and 4 of Shift, per kShiftLeft and kShiftCtrl.
    const bool left = (Shift & kShiftLeft) != 0;
    if (left && (Shift & kShiftCtrl) != 0) {
        Module().ParameterValues->GetItem(Name).ResetToDefault(false);
        if (UpdateProc) UpdateProc();
        ShowParameterInfo(Name);
        return false;
    }
    if (left) {
        ResendParameter(Name);
        ShowParameterInfo(Name);
    }
    return true;
}

void TfrmVSTEditorMenu::ControlChanged(const std::string& Name, ui::TControl& Control, float Value) {
    // Change events caused by UpdateControl stop here, so they are not sent back to the module.
    if (Updating) return;
    TVSTParameterValue& stored = Module().ParameterValues->GetItem(Name);
    const double current = stored.Value();
    if (auto* dial = dynamic_cast<controls::TJovGuiStitchedDial*>(&Control)) {
        if (Differs(current, dial->Value())) Module().SetParameterByName(Name, dial->Value());
    } else if (auto* button = dynamic_cast<controls::TJovSpTBXSpeedButton*>(&Control)) {
        // Buttons compare the passed Value, not a value read from the control.
        if (Differs(current, Value)) {
            // The button's value and caption are updated before the module is told.
            button->ButtonValue = static_cast<int32_t>(RoundSingle(Value));
            button->SetCaption(Module().GetButtonCaption(Name, button->ButtonValue));
            Module().SetParameterByName(Name, Value);
        }
    } else if (auto* slider = dynamic_cast<controls::TJovSlider*>(&Control)) {
        if (Differs(current, slider->Value())) Module().SetParameterByName(Name, slider->Value());
    } else if (auto* input = dynamic_cast<controls::TJovNumericInput*>(&Control)) {
        if (Differs(current, input->Value())) Module().SetParameterByName(Name, input->Value());
    } else if (auto* onOff = dynamic_cast<controls::TJovGuiStitchedSwitch*>(&Control)) {
        // Switches compare as integers: the stored value rounded against 0 or 1.
        const int32_t shown = onOff->Value() ? 1 : 0;
        if (stored.RoundedValue() != shown) Module().SetParameterByName(Name, static_cast<float>(shown));
    }
    // Runs after any change not made during Updating, even when the value matched and nothing was
    // sent.
    ShowParameterInfo(Name);
}

void TfrmVSTEditorMenu::UpdateControl(const std::string& Name, ui::TControl& Control) {
    // Sets Updating on entry and back to false on any exit, including an exception, so
    // ControlChanged ignores the events each SetValue below raises.
    struct TUpdatingScope {
        bool& Flag;
        explicit TUpdatingScope(bool& F) : Flag(F) { Flag = true; }
        ~TUpdatingScope() { Flag = false; }
    } scope(Updating);
    TVSTParameterValue& stored = Module().ParameterValues->GetItem(Name);
    const float value = stored.Value();
    if (auto* dial = dynamic_cast<controls::TJovGuiStitchedDial*>(&Control)) {
        if (Differs(value, dial->Value())) dial->SetValue(value);
    } else if (auto* button = dynamic_cast<controls::TJovSpTBXSpeedButton*>(&Control)) {
        // Buttons and switches compare the rounded stored value, so a stored 0.4 leaves a switch
        // that is off untouched.
        const int32_t rounded = stored.RoundedValue();
        if (rounded != button->ButtonValue) {
            button->ButtonValue = rounded;
            button->SetCaption(Module().GetButtonCaption(Name, rounded));
        }
    } else if (auto* slider = dynamic_cast<controls::TJovSlider*>(&Control)) {
        if (Differs(value, slider->Value())) slider->SetValue(value);
    } else if (auto* input = dynamic_cast<controls::TJovNumericInput*>(&Control)) {
        if (Differs(value, input->Value())) input->SetValue(value);
    } else if (auto* onOff = dynamic_cast<controls::TJovGuiStitchedSwitch*>(&Control)) {
        const int32_t rounded = stored.RoundedValue();
        if (rounded != (onOff->Value() ? 1 : 0)) onOff->SetValue(rounded != 0);
    }
}

}  // namespace kandrel::editor
