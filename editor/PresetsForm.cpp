/*
 * The frameless Load Preset dialog. It lists the .ostrik88p files in PresetsFolder, and on show it
 * selects the entry whose name matches PresetName ignoring case. A context menu offers Open,
 * Delete and Show in Explorer. The constructor builds the controls and the menu, connects the
 * events and then runs FormCreate, which loads the tiled background and turns the warning beep off
 * until FormDestroy. While the dialog is shown, a 100 ms timer applies the click-outside rule,
 * with MouseDownInside as the state it shares with the mouse handlers.
 */
#include "editor/PresetsForm.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/ModalLoops.h"
#include "ui/Platform.h"
#include "ui/StyleManager.h"

namespace kandrel::editor {

namespace {

constexpr ui::TColor kWhite = ui::RGB(255, 255, 255);
constexpr int32_t kMrOK = 1;
constexpr int32_t kMrCancel = 2;
// Used both as the file mask when listing and to rebuild a full file name from a list entry.
const char* const kExtension = ".ostrik88p";

// The bytes are passed as char8_t, so the path is read as UTF-8 and never in the narrow code page.
std::filesystem::path PathOf(const std::string& Utf8) {
    return std::filesystem::path(std::u8string(Utf8.begin(), Utf8.end()));
}

// The top of 244 is only the starting place; panMainResize moves both buttons to the bottom.
void SetUpButton(controls::TJovSpTBXSpeedButton& Button, ui::TControl& Parent, const char* Name,
                 const char* Caption, int32_t Left) {
    Button.Name = Name;
    Button.SetParent(&Parent);
    Button.Tag = -1;
    Button.SetBounds(Left, 244, 80, 26);
    Button.SetCaption(Caption);
    Button.SetFont({"Segoe UI", 12, true, 0});
    Button.SetDropDownArrow(false);
}

}  // namespace

// Remembers the platform's warning-beep setting, turns the beep off, and restores the remembered
// setting in the destructor.
TWarningBeepOff::TWarningBeepOff() : FWasOn(ui::Platform().WarningBeep()) { ui::Platform().SetWarningBeep(false); }

TWarningBeepOff::~TWarningBeepOff() { ui::Platform().SetWarningBeep(FWasOn); }

TfrmPresets::TfrmPresets(ui::IResourceProvider& Resources) : Timer(*this) {
    // The resources have to be set first, because FormCreate loads the background bitmap from
    // Resources().
    SetResources(&Resources);
    BeginLoading();
    Name = "frmPresets";
    Frameless = true;
    SetClientSize({kClientWidth, kClientHeight});

    panMain.Name = "panMain";
    panMain.SetParent(this);
    // The panel is inset by one pixel on every side; Resize keeps it so.
    panMain.SetBounds(1, 1, kClientWidth - 2, kClientHeight - 2);
    panMain.SetBorderRadius(5.0f);
    panMain.SetBorderWidth(2.0f);
    panMain.SetBorderVisible(false);
    panMain.SetBorderColor(kWhite);
    panMain.SetPanelColor(kWhite);
    panMain.SetTransparent(true);
    panMain.SetColor(Color);  // the window's colour

    lblCaption.Name = "lblCaption";
    lblCaption.SetParent(&panMain);
    lblCaption.SetBounds(0, 6, panMain.Width(), 19);
    lblCaption.SetAlignment(ui::TAlignment::taCenter);
    lblCaption.SetFont({"Tahoma", 16, true, 0});
    lblCaption.SetCaption("Load Preset");

    SetUpButton(btnOK, panMain, "btnOK", "OK", 363);
    SetUpButton(btnCancel, panMain, "btnCancel", "Cancel", 449);

    lstPresets.Name = "lstPresets";
    lstPresets.SetParent(&panMain);
    lstPresets.SetBounds(12, 36, 517, 202);
    lstPresets.SetItemHeight(20);
    lstPresets.SetColumns(3);
    lstPresets.SetFont({"Segoe UI", 12, true, lstPresets.Font().Color});
    lstPresets.PopupMenu = &popMenu;

    // BuildMenu has to run before ConnectEvents, which dereferences the item pointers it stores.
    BuildMenu();
    // The timer stays off until FormShow, so the click-outside check runs only while the dialog is
    // shown.
    Timer.SetEnabled(false);
    Timer.SetInterval(100);
    EndLoading();
    ConnectEvents();
    FormCreate();
}

// FormDestroy runs first, turning the timer off and restoring the warning beep before the controls
// leave.
TfrmPresets::~TfrmPresets() {
    FormDestroy();
    // The members leave the tree before the window's own teardown.
    lstPresets.SetParent(nullptr);
    btnCancel.SetParent(nullptr);
    btnOK.SetParent(nullptr);
    lblCaption.SetParent(nullptr);
    panMain.SetParent(nullptr);
}

void TfrmPresets::BuildMenu() {
    // The items belong to popMenu.Items; only non-owning pointers are kept here.
    popMenu_Open = &popMenu.Items.Add(std::make_unique<ui::TMenuItem>("Open"));
    popMenu_Delete = &popMenu.Items.Add(std::make_unique<ui::TMenuItem>("Delete"));
    SpTBXSeparatorItem1 = &popMenu.Items.Add(std::make_unique<ui::TSeparatorItem>());
    popMenu_Explorer = &popMenu.Items.Add(std::make_unique<ui::TMenuItem>("Show in Explorer"));
}

void TfrmPresets::ConnectEvents() {
    // Every press on the dialog marks it as begun inside until its release,
    // so a drag that leaves the dialog is no click outside.
    const ui::TMouseEvent pressed = [this](ui::TControl&, ui::TMouseButton, ui::TShiftState, int32_t, int32_t) {
        MouseDownInside = true;
    };
    const ui::TMouseEvent released = [this](ui::TControl&, ui::TMouseButton, ui::TShiftState, int32_t, int32_t) {
        MouseDownInside = false;
    };
    for (ui::TControl* control : {static_cast<ui::TControl*>(&panMain), static_cast<ui::TControl*>(&lblCaption),
                                  static_cast<ui::TControl*>(&btnOK), static_cast<ui::TControl*>(&btnCancel)}) {
        control->OnMouseDown = pressed;
        control->OnMouseUp = released;
    }
    // The list's own handler also sets MouseDownInside, and besides that moves the selection on a
    // right press.
    lstPresets.OnMouseDown = [this](ui::TControl&, ui::TMouseButton Button, ui::TShiftState, int32_t X, int32_t Y) {
        lstPresetsMouseDown(Button, X, Y);
    };
    lstPresets.OnMouseUp = released;

    panMain.OnResize = [this](ui::TControl&) {
        // The caption stays as wide as the panel, which keeps its centred text centred.
        lblCaption.SetWidth(panMain.Width());
        panMainResize();
    };
    btnOK.OnClick = [this](ui::TControl&) { ModalResult = kMrOK; };
    btnCancel.OnClick = [this](ui::TControl&) { ModalResult = kMrCancel; };
    lstPresets.OnDblClick = [this](ui::TControl&) { lstPresetsDblClick(); };
    lstPresets.OnDrawItem = [this](ui::TListBox&, ui::ICanvas& Canvas, int32_t Index, const ui::TRect& Rect,
                                   ui::TOwnerDrawState State) { lstPresetsDrawItem(Canvas, Index, Rect, State); };
    popMenu.OnPopup = [this](ui::TPopupMenu&) { popMenuPopup(); };
    popMenu_Open->OnClick = [this](ui::TMenuItem&) { ModalResult = kMrOK; };
    popMenu_Delete->OnClick = [this](ui::TMenuItem&) { popMenu_DeleteClick(); };
    popMenu_Explorer->OnClick = [this](ui::TMenuItem&) { popMenu_ExplorerClick(); };
    Timer.OnTimer = [this](ui::TTimer&) { TimerTimer(); };
}

void TfrmPresets::FormCreate() {
    Background = std::make_unique<ui::TBitmap>();
    Background->LoadFromResource(Resources(), "EditorBackground");
    FileNames.clear();
    MouseDownInside = false;
    FBeepOff.emplace();
}

// The FDestroyed flag makes a second call do nothing.
void TfrmPresets::FormDestroy() {
    if (FDestroyed) return;
    FDestroyed = true;
    Timer.SetEnabled(false);
    Background.reset();
    FileNames.clear();
    FBeepOff.reset();
}

// The tile's origin is the window's top-left corner, as in the editor.
void TfrmPresets::FormPaint(ui::ICanvas& Canvas) {
    // Without a loaded background, the form's ordinary painting is used.
    if (Background)
        Canvas.FillPattern(Canvas.ClipRect(), *Background, {0, 0});
    else
        TForm::Paint(Canvas);
}

void TfrmPresets::FormShow() {
    FillPresetList();
    // The comparison is by lower-cased code points, and the first match wins; without a match, the
    // first entry chosen by FillPresetList stays selected.
    const std::u32string wanted = LowerCaseCodePoints(PresetName);
    for (int32_t i = 0; i < lstPresets.Count(); ++i) {
        if (LowerCaseCodePoints(lstPresets.ItemText(i)) == wanted) {
            lstPresets.SetItemIndex(i);
            break;
        }
    }
    Timer.SetEnabled(true);
}

void TfrmPresets::Resize() {
    panMain.SetBounds(1, 1, Width() - 2, Height() - 2);
    TForm::Resize();
}

void TfrmPresets::FillPresetList() {
    lstPresets.Clear();
    FileNames.clear();
    // PresetsFolder is joined without a separator here and in GetSelectedFileName, so it has to
    // end with one.
    ListFiles(PresetsFolder + "*" + kExtension, 0, FileNames);
    for (size_t i = 0; i < FileNames.size(); ++i)
        lstPresets.AddItem(ExtractFileTitle(FileNames[i]), static_cast<int64_t>(i));
    if (lstPresets.Count() > 0) lstPresets.SetItemIndex(0);
    // With an empty folder, no item is selected, so OK, Open and Delete are all disabled.
    UpdateButtons();
}

void TfrmPresets::UpdateButtons() { btnOK.SetEnabled(lstPresets.ItemIndex() >= 0); }

std::string TfrmPresets::GetSelectedFileName() const {
    const int32_t index = lstPresets.ItemIndex();
    // Returns an empty string when nothing is selected.
    if (index < 0) return {};
    return PresetsFolder + lstPresets.ItemText(index) + kExtension;
}

// Works from the form's size. Example: with Width() 541 the list is 517 wide; Cancel, 80 wide,
// goes to left 12+517-80-1=448, and OK to 448-80-10=358. The list's height then ends 10 pixels
// above the buttons.
void TfrmPresets::panMainResize() {
    const int32_t width = Width();
    const int32_t height = Height();
    lstPresets.SetWidth(width - 24);
    btnCancel.SetLeft(lstPresets.Left() + lstPresets.Width() - btnCancel.Width() - 1);
    btnOK.SetLeft(btnCancel.Left() - btnOK.Width() - 10);
    btnCancel.SetTop(height - btnCancel.Height() - 10);
    btnOK.SetTop(btnCancel.Top());
    lstPresets.SetHeight(btnCancel.Top() - lstPresets.Top() - 10);
}

void TfrmPresets::lstPresetsDrawItem(ui::ICanvas& Canvas, int32_t Index, const ui::TRect& Rect,
                                     ui::TOwnerDrawState State) {
    Canvas.FillRect(Rect, lstPresets.ItemColor(State));
    // The text is inset 4 pixels from each side of the item's cell.
    const ui::TRect text{Rect.Left + 4, Rect.Top, Rect.Right - 4, Rect.Bottom};
    Canvas.DrawText(lstPresets.ItemText(Index), text, lstPresets.ItemFont(State),
                    ui::tfSingleLine | ui::tfVCenter | ui::tfNoPrefix);
}

void TfrmPresets::lstPresetsDblClick() {
    // A double click opens only when a preset is selected.
    if (btnOK.Enabled()) ModalResult = kMrOK;
}

// A right press selects the item under the pointer, so the context menu acts on it.
void TfrmPresets::lstPresetsMouseDown(ui::TMouseButton Button, int32_t X, int32_t Y) {
    MouseDownInside = true;
    if (Button != ui::TMouseButton::mbRight) return;
    const int32_t index = lstPresets.ItemAtPos({X, Y});
    if (index >= 0) lstPresets.SetItemIndex(index);
}

void TfrmPresets::popMenuPopup() {
    // Open and Delete follow OK, so with no selection they are disabled; Show in Explorer is
    // always available.
    popMenu_Open->Enabled = btnOK.Enabled();
    popMenu_Delete->Enabled = btnOK.Enabled();
    popMenu_Explorer->Enabled = true;
}

void TfrmPresets::popMenu_DeleteClick() {
    const int32_t position = lstPresets.ItemIndex();
    if (position < 0) return;
    // The stored index is bounds-checked against FileNames before use.
    const auto entry = static_cast<size_t>(lstPresets.ItemData(position));
    if (entry >= FileNames.size()) return;
    const std::string fileName = FileNames[entry];
    // The dialog's native window owns the message box, so the box stays over the dialog.
    const void* owner = Backend() != nullptr ? Backend()->NativeHandle() : nullptr;
    const std::string question = "Delete \"" + ExtractFileTitle(fileName) + "\"?";
    // Only an explicit Yes deletes a user's file.
    if (MessageBox(owner, question, "Delete Preset", TMsgDlgType::Confirmation, mbYesNo) != mrYes) return;
    std::error_code ignored;  // a file that cannot go stays and is listed again
    std::filesystem::remove(PathOf(PresetsFolder + fileName), ignored);
    FillPresetList();
    // The same position is selected again, clamped to the new count: deleting the last of 5
    // entries (position 4) selects position 3.
    if (lstPresets.Count() > 0) lstPresets.SetItemIndex(std::min(position, lstPresets.Count() - 1));
}

void TfrmPresets::popMenu_ExplorerClick() {
    std::error_code ignored;  // ShowInExplorer reports a folder that still is missing
    // The folder is created first, so that it can be shown even before any preset has been saved.
    std::filesystem::create_directories(PathOf(PresetsFolder), ignored);
    ShowInExplorer(PresetsFolder);
}

// The click-outside rule: a press outside the dialog that did not begin
// inside it closes the dialog as Cancel and is sent again, so it acts on
// the window below once the dialog is gone.
void TfrmPresets::TimerTimer() {
    // A press that began inside the dialog is never taken for a click outside, even when the
    // pointer has left the dialog.
    if (MouseDownInside) return;
    const ui::TPoint pointer = ui::Platform().CursorPos();
    if (!Modal() || !Visible()) return;
    ui::TMouseButton button;
    if (LeftButtonDown())
        button = ui::TMouseButton::mbLeft;
    else if (RightButtonDown())
        button = ui::TMouseButton::mbRight;
    else
        return;
    const ui::TWindowGeometry geometry = ui::Platform().GeometryOf(*this);
    const ui::TRect bounds = ui::TRect::FromBounds(geometry.ClientOrigin.X, geometry.ClientOrigin.Y,
                                                   geometry.OuterSize.Width, geometry.OuterSize.Height);
    if (bounds.Contains(pointer)) return;
    Timer.SetEnabled(false);
    ModalResult = kMrCancel;
    // Sent once this dialog's loop and its caller have returned: the caller
    // then discards the mouse messages left from the dialog, and a click sent
    // now would be among them.
    ui::IPlatform& platform = ui::Platform();
    // The depth is at least 1, so the click always waits until a modal loop has returned; platform
    // is captured as the reference itself, not as this dialog.
    WhenModalDepthBelow(std::max<size_t>(ModalDepth(), 1), [&platform, button] { platform.SendMouseClick(button); });
}

}  // namespace kandrel::editor
