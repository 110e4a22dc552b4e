/*
 * Builds the editor window: three image strips, two grouped filter buttons and five band panels.
 * Each band's controls are then bound through kBindings, which maps each band parameter to its
 * name suffix and its control. Presses and changes go to the frame's ControlMouseDown and
 * ControlChanged under the parameter name. A refresh visits every band in kUpdateOrder and then
 * syncs the filter buttons from "Filter Type". Note learning ties the range inputs' "Learn" item
 * to learn mode 3: LearnItemClick remembers and highlights the input, NoteLearned writes the note
 * into it, and leaving mode 3 turns the highlight off. Band numbers run from 1 everywhere; Bands
 * is indexed from 0.
 */
#include "editor/Editor.h"

#include <cstdint>
#include <memory>
#include <utility>

#include "common/JovCommon.h"
#include "ui/PngImage.h"
#include "ui/StyleManager.h"

namespace kandrel::editor {

namespace {

constexpr ui::TColor kSilver = ui::RGB(192, 192, 192);
// Band n's panel starts at x = 10 + (n-1)*126; band 5 sits at 514 and ends at 634, inside the
// 650-pixel client width.
constexpr int32_t kBandLeft = 10, kBandStep = 126, kBandTop = 49, kBandWidth = 120, kBandHeight = 242;
constexpr float kInputWheelStep = 0.4f;
// A dial turns its whole range over 600 pixels of drag; a wheel notch is 0.2 % of it.
constexpr float kDialScrollRange = 600.0f;
constexpr float kDialWheelStep = 0.2f;

// The band's parameters: the name after "Band<n> ", and the control that shows it.
struct TBandBinding {
    TBandParameter Parameter;
    const char* Suffix;
    // Captureless lambdas convert to this function pointer. Each returns the band member that
    // shows the parameter, as the matching variant alternative.
    TfrmEditor::TBandControl (*Control)(TfrmEditor::TBand& Band);
};
// Entries must stay in enum order, because BindingOf indexes by the enum's value.
constexpr TBandBinding kBindings[kBandParameterCount] = {
    {TBandParameter::Active, "Active", [](TfrmEditor::TBand& B) -> TfrmEditor::TBandControl { return &B.switchBand; }},
    {TBandParameter::RangeFrom, "Range From",
     [](TfrmEditor::TBand& B) -> TfrmEditor::TBandControl { return &B.inputRangeFrom; }},
    {TBandParameter::RangeTo, "Range To",
     [](TfrmEditor::TBand& B) -> TfrmEditor::TBandControl { return &B.inputRangeTo; }},
    {TBandParameter::VelocityMin, "Velocity Min",
     [](TfrmEditor::TBand& B) -> TfrmEditor::TBandControl { return &B.inputVelocityMin; }},
    {TBandParameter::VelocityMax, "Velocity Max",
     [](TfrmEditor::TBand& B) -> TfrmEditor::TBandControl { return &B.inputVelocityMax; }},
    {TBandParameter::VelocityScale, "Velocity Scale",
     [](TfrmEditor::TBand& B) -> TfrmEditor::TBandControl { return &B.dialScale; }},
    {TBandParameter::ScaleRandom, "Scale Random",
     [](TfrmEditor::TBand& B) -> TfrmEditor::TBandControl { return &B.dialRandom; }},
};

// The order in which a refresh sets a band's controls.
constexpr TBandParameter kUpdateOrder[kBandParameterCount] = {
    TBandParameter::Active,        TBandParameter::ScaleRandom, TBandParameter::RangeFrom,  TBandParameter::RangeTo,
    TBandParameter::VelocityScale, TBandParameter::VelocityMax, TBandParameter::VelocityMin};

// Example: VelocityScale has value 5, so it picks the sixth entry, "Velocity Scale".
const TBandBinding& BindingOf(TBandParameter Parameter) { return kBindings[static_cast<int32_t>(Parameter)]; }

void PlaceLabel(ui::TLabel& Label, ui::TControl& Parent, const std::string& Caption, int32_t Size, int32_t Left,
                int32_t Top, int32_t Width, int32_t Height) {
    Label.SetParent(&Parent);
    Label.SetBounds(Left, Top, Width, Height);
    Label.SetFont(ui::TFont{"Segoe UI", Size, true, ui::TStyleManager::GetSystemColor(ui::TSystemColor::clWindowText)});
    Label.SetCaption(Caption);
}

void PlaceInput(controls::TJovNumericInput& Input, ui::TControl& Parent, int32_t Left, int32_t Top, float Value) {
    Input.SetParent(&Parent);
    Input.SetBounds(Left, Top, 44, 24);
    // The bounds come before SetValue, so the starting value (127 for the "to" and "max" inputs)
    // is clamped against 0..127.
    Input.SetMinValue(0);
    Input.SetMaxValue(127);
    Input.SetWheelStep(kInputWheelStep);
    // The highlight is turned on only while the input waits for a learned note.
    Input.SetHighlight(false);
    Input.SetBorderWidth(1);
    Input.SetBorderColor(ui::TStyleManager::GetSystemColor(ui::TSystemColor::clWindowFrame));
    Input.SetColor(ui::TStyleManager::GetSystemColor(ui::TSystemColor::clWindow));
    Input.SetFont(ui::TFont{"Segoe UI", 12, true, ui::TStyleManager::GetSystemColor(ui::TSystemColor::clWindowText)});
    Input.SetValue(Value);
}

void PlaceDial(controls::TJovGuiStitchedDial& Dial, ui::TControl& Parent, ui::TGuiStitchedPNGList& Strips,
               int32_t Strip, int32_t Left, float Min, float Max) {
    Dial.SetParent(&Parent);
    Dial.SetBounds(Left, 187, 48, 48);
    Dial.SetImageList(&Strips);
    Dial.SetImageIndex(Strip);
    Dial.SetTransparent(true);
    Dial.SetScrollRange(kDialScrollRange);
    Dial.SetWheelStep(kDialWheelStep);
    Dial.SetMin(Min);
    Dial.SetMax(Max);
    Dial.SetDefaultValue(0);
    // The value and the default are both 0: the middle of the scale dial's -100..100 range and the
    // bottom of the random dial's 0..200 range.
    Dial.SetValue(0);
}

}  // namespace

TfrmEditor::TfrmEditor(TVSTPluginBase& AModule, ui::IResourceProvider& Resources)
    : TfrmVSTEditorMenu(AModule, Resources) {
    Name = "frmEditor";
    // Strip indexes follow this order of Add calls: Dial100 is 0, Dial100_Center is 1 and Switch
    // is 2, matching kStripDial, kStripDialCenter and kStripSwitch.
    GuiStitchedPNGList.Add("Dial100", ui::TPngImage::FromResource(Resources, "Dial100"), 101);
    GuiStitchedPNGList.Add("Dial100_Center", ui::TPngImage::FromResource(Resources, "Dial100_Center"), 101);
    GuiStitchedPNGList.Add("Switch", ui::TPngImage::FromResource(Resources, "Switch"), 2);

    panInfo.SetBounds(441, panInfo.Top(), 203, panInfo.Height());
    lblInfo.SetBounds(4, lblInfo.Top(), 192, lblInfo.Height());
    panMain.SetBorderVisible(true);

    const ui::TFont filterFont{"Segoe UI", 13, true, 0};
    btnFilterVelocity.Name = "btnFilterVelocity";
    btnFilterVelocity.SetParent(&panMain);
    btnFilterVelocity.SetBounds(10, 11, 182, 28);
    btnFilterVelocity.SetCaption("Filter by incoming velocity");
    btnFilterVelocity.SetFont(filterFont);
    // Both buttons share group 1, and the velocity filter starts out checked.
    btnFilterVelocity.SetGroupIndex(1);
    btnFilterVelocity.SetChecked(true);
    btnFilterVelocity.OnClick = [this](ui::TControl&) { btnFilterVelocityClick(); };
    btnFilterNote.Name = "btnFilterNote";
    btnFilterNote.SetParent(&panMain);
    btnFilterNote.SetBounds(201, 11, 182, 28);
    btnFilterNote.SetCaption("Filter by note number");
    btnFilterNote.SetFont(filterFont);
    btnFilterNote.SetGroupIndex(1);
    btnFilterNote.OnClick = [this](ui::TControl&) { btnFilterNoteClick(); };
    // Presses on either button go to btnFilterNoteMouseDown, which ends a pending learn before the
    // click is handled.
    for (ui::TSpeedButton* button : {&btnFilterVelocity, &btnFilterNote})
        button->OnMouseDown = [this](ui::TControl&, ui::TMouseButton, ui::TShiftState, int32_t, int32_t) {
            btnFilterNoteMouseDown();
        };

    for (int32_t band = 1; band <= kBandCount; ++band) {
        BuildBand(band);
        BindBandControls(band);
    }

    // Sets the fixed client size, then lays out once for it.
    SetClientSize({kEditorClientWidth, kEditorClientHeight});
    Resize();
}

TfrmEditor::~TfrmEditor() {
    // The controls go before the frame's members they sit on.
    for (TBand& band : Bands) band.panBand.SetParent(nullptr);
    // The filter buttons are unparented as well, since they sit on panMain.
    btnFilterVelocity.SetParent(nullptr);
    btnFilterNote.SetParent(nullptr);
}

void TfrmEditor::BuildBand(int32_t Band) {
    // Uses unchecked operator[], so Band must be between 1 and kBandCount. Band 2, for example, is
    // Bands[1] with its panel at x = 136.
    TBand& b = Bands[static_cast<size_t>(Band - 1)];
    const std::string number = std::to_string(Band);
    b.panBand.Name = "panBand" + number;
    b.panBand.SetParent(&panMain);
    b.panBand.SetBounds(kBandLeft + (Band - 1) * kBandStep, kBandTop, kBandWidth, kBandHeight);
    b.panBand.SetAlpha(50);
    b.panBand.SetBorderRadius(3.0f);
    b.panBand.SetPanelColor(kSilver);
    b.panBand.PanelGroupColor = true;

    b.switchBand.SetParent(&b.panBand);
    b.switchBand.SetBounds(8, 9, 24, 24);
    b.switchBand.SetImageList(&GuiStitchedPNGList);
    b.switchBand.SetImageIndex(kStripSwitch);
    b.switchBand.SetTransparent(true);
    b.switchBand.SetValue(false);

    PlaceLabel(b.lblBand, b.panBand, "Band " + number, 15, 40, 13, 53, 24);
    PlaceLabel(b.lblRange, b.panBand, "Range", 13, 8, 43, 42, 21);
    PlaceInput(b.inputRangeFrom, b.panBand, 8, 65, 0);
    PlaceLabel(b.lblRangeTo, b.panBand, "-", 16, 56, 66, 10, 25);
    PlaceInput(b.inputRangeTo, b.panBand, 67, 65, 127);
    PlaceLabel(b.lblVelocityMin, b.panBand, "Min", 13, 8, 106, 28, 21);
    PlaceLabel(b.lblVelocityMax, b.panBand, "Max", 13, 67, 106, 30, 21);
    PlaceInput(b.inputVelocityMin, b.panBand, 8, 128, 0);
    PlaceInput(b.inputVelocityMax, b.panBand, 67, 128, 127);
    PlaceLabel(b.lblScale, b.panBand, "Scale", 13, 16, 165, 35, 21);
    // The Random label (band 3) and the scale dial (band 1) are placed one pixel off the common
    // position.
    PlaceLabel(b.lblRandom, b.panBand, "Random", 13, Band == 3 ? 62 : 63, 164, 55, 21);
    PlaceDial(b.dialScale, b.panBand, GuiStitchedPNGList, kStripDialCenter, Band == 1 ? 9 : 8, -100, 100);
    PlaceDial(b.dialRandom, b.panBand, GuiStitchedPNGList, kStripDial, 63, 0, 200);

    // Value texts and menu groups of the four inputs; "Learn" only for the range inputs.
    for (controls::TJovNumericInput* input :
         {&b.inputRangeFrom, &b.inputRangeTo, &b.inputVelocityMin, &b.inputVelocityMax}) {
        // The text shows the value rounded to a whole number.
        input->OnGetText = [](ui::TControl&, float Value, std::string& Text) {
            Text = Int64ToText(RoundSingle(Value), false);
        };
        // Each whole value's menu group comes from GetCCGroupText.
        input->OnGetPopupGroup = [](ui::TControl&, int32_t Value, std::string& GroupCaption) {
            GroupCaption = GetCCGroupText(Value);
        };
    }
    for (controls::TJovNumericInput* input : {&b.inputRangeFrom, &b.inputRangeTo}) {
        // Each handler captures its own input, so "Learn" carries the address of the input whose
        // menu is being filled.
        input->OnPopulatePopupMenu = [this, input](ui::TControl&, controls::TJovPopupMenu& Menu) {
            AddLearnItem(Menu, *input);
        };
        input->OnPopupPopupMenu = [this](ui::TControl&, controls::TJovPopupMenu& Menu) {
            // Item 0 is the "Learn" item that AddLearnItem inserted, so Learn is enabled only
            // while the note filter is checked.
            if (Menu.Items.Count() > 0) Menu.Items.Items(0).Enabled = btnFilterNote.Checked();
        };
    }
}

// Every band control gets its two handlers from the table: the press goes to
// ControlMouseDown with the parameter's update operation, the change to ControlChanged.
void TfrmEditor::BindBandControls(int32_t Band) {
    for (const TBandBinding& binding : kBindings) {
        const TBandParameter parameter = binding.Parameter;
        const std::string name = ParameterName(Band, parameter);
        // The generic lambda is instantiated for each of the three control types, and each type
        // must offer OnBeforeMouseDown and OnChange. The parameter name is captured by value, so
        // every handler keeps its own copy.
        std::visit(
            [this, Band, parameter, name](auto* Control) {
                Control->OnBeforeMouseDown = [this, Band, parameter, name](ui::TControl&, ui::TMouseButton,
                                                                           ui::TShiftState Shift, int32_t, int32_t,
                                                                           bool& Continue) {
                    // The press proceeds only if ControlMouseDown returns true. It is handed a
                    // closure that runs UpdateBandParameter for this band and parameter.
                    Continue = ControlMouseDown(
                        name, [this, Band, parameter] { UpdateBandParameter(Band, parameter); }, Shift);
                };
                Control->OnChange = [this, name, Control](ui::TControl&) { ControlChanged(name, *Control, 0); };
            },
            ControlOf(Band, parameter));
    }
}

std::string TfrmEditor::ParameterName(int32_t Band, TBandParameter Parameter) {
    // Example: band 3 with RangeTo gives "Band3 Range To".
    return "Band" + std::to_string(Band) + " " + BindingOf(Parameter).Suffix;
}

TfrmEditor::TBandControl TfrmEditor::ControlOf(int32_t Band, TBandParameter Parameter) {
    // Uses at(), so a band outside 1..kBandCount throws std::out_of_range.
    return BindingOf(Parameter).Control(Bands.at(static_cast<size_t>(Band - 1)));
}

ui::TControl& TfrmEditor::ControlAsBase(int32_t Band, TBandParameter Parameter) {
    // Every alternative points to a member of Bands, so the dereference never meets null.
    return *std::visit([](auto* Control) -> ui::TControl* { return Control; }, ControlOf(Band, Parameter));
}

// ---- refreshing

void TfrmEditor::UpdateBandParameter(int32_t Band, TBandParameter Parameter) {
    UpdateControl(ParameterName(Band, Parameter), ControlAsBase(Band, Parameter));
}

void TfrmEditor::UpdateControls() {
    // Each band is set in kUpdateOrder (Active and ScaleRandom first, VelocityMin last); the
    // filter buttons are synced once, after all bands.
    for (int32_t band = 1; band <= kBandCount; ++band)
        for (const TBandParameter parameter : kUpdateOrder) UpdateBandParameter(band, parameter);
    UpdateFilterType();
}

void TfrmEditor::UpdateFilterType() {
    // Checking one button of the group unchecks the other.
    if (Module().ParameterValues->GetItem("Filter Type").RoundedValue() != 0) {
        if (!btnFilterVelocity.Checked()) btnFilterVelocity.SetChecked(true);
    } else if (!btnFilterNote.Checked()) {
        btnFilterNote.SetChecked(true);
    }
}

// ---- filter buttons

void TfrmEditor::btnFilterNoteMouseDown() {
    // In mode 0 there is no learn to end; in any other mode a press on a filter button cancels it.
    if (Module().MidiLearnMode() == 0) return;
    CancelMidiLearn();
    StopNoteLearnHighlight();
}

void TfrmEditor::SendFilterType(float Value) {
    // Sends only on a real change, so clicking the already-checked button sends nothing.
    if (Module().ParameterValues->GetItem("Filter Type").Value() != Value) Module().SetParameterByName("Filter Type", Value);
}

// ---- the info line

void TfrmEditor::ShowParameterInfo(const std::string& Name) {
    // The name is matched against every band's generated parameter names; an unknown name shows
    // nothing.
    for (int32_t band = 1; band <= kBandCount; ++band) {
        for (const TBandBinding& binding : kBindings) {
            if (ParameterName(band, binding.Parameter) != Name) continue;
            TBand& b = Bands[static_cast<size_t>(band - 1)];
            const auto plain = [](float Value) { return Int64ToText(RoundSingle(Value), false); };
            switch (binding.Parameter) {
                case TBandParameter::Active:
                    ShowInfo(std::string("Active: ") + (b.switchBand.Value() ? "On" : "Off"));
                    break;
                case TBandParameter::RangeFrom:
                    ShowInfo("Range From: " + plain(b.inputRangeFrom.Value()));
                    break;
                case TBandParameter::RangeTo:
                    ShowInfo("Range To: " + plain(b.inputRangeTo.Value()));
                    break;
                case TBandParameter::VelocityMin:
                    ShowInfo("Velocity Min: " + plain(b.inputVelocityMin.Value()));
                    break;
                case TBandParameter::VelocityMax:
                    ShowInfo("Velocity Max: " + plain(b.inputVelocityMax.Value()));
                    break;
                case TBandParameter::VelocityScale: {
                    // The span the band's random addition moves the scale in, never above +100 %.
                    int64_t random =
                        Module().ParameterValues->GetItem(ParameterName(band, TBandParameter::ScaleRandom)).RoundedValue();
                    // The random span comes from the module's parameter, while the scale comes
                    // from the dial. Example: scale 80 and random 50 would reach 130, so random
                    // becomes 20 and the upper end shows 100.
                    const int64_t scale = RoundSingle(b.dialScale.Value());
                    std::string text = "Velocity Scale: " + Int64ToText(scale, true) + "%";
                    if (random != 0) {
                        if (scale + random > 100) random = 100 - scale;
                        text += " <=> " + Int64ToText(scale + random, true) + "%";
                    }
                    ShowInfo(text);
                    break;
                }
                case TBandParameter::ScaleRandom:
                    ShowInfo("Scale Random: " + plain(b.dialRandom.Value()));
                    break;
            }
            // Stops at the first match.
            return;
        }
    }
}

// ---- presses and note learning

bool TfrmEditor::ControlMouseDown(const std::string& Name, const TControlUpdateProc& UpdateProc,
                                  ui::TShiftState Shift) {
    // In mode 3, pressing any band control cancels a pending note learn before the frame handles
    // the press.
    if (Module().MidiLearnMode() == 3) {
        CancelMidiLearn();
        StopNoteLearnHighlight();
    }
    return TfrmVSTEditorMenu::ControlMouseDown(Name, UpdateProc, Shift);
}

void TfrmEditor::AddLearnItem(controls::TJovPopupMenu& Menu, controls::TJovNumericInput& Input) {
    auto& learn = Menu.Items.Insert(
        0, std::make_unique<ui::TMenuItem>("Learn", static_cast<int64_t>(reinterpret_cast<intptr_t>(&Input))));
    learn.OnClick = [this](ui::TMenuItem& Sender) { LearnItemClick(Sender); };
    Menu.Items.Insert(1, std::make_unique<ui::TSeparatorItem>());
}

void TfrmEditor::LearnItemClick(ui::TMenuItem& Sender) {
    // Choosing Learn while a note is awaited cancels the wait, whichever input it was for.
    if (Module().MidiLearnMode() == 3) {
        SetLearnMode(0);
        StopNoteLearnHighlight();
        return;
    }
    auto* input = reinterpret_cast<controls::TJovNumericInput*>(static_cast<intptr_t>(Sender.Tag));
    // The old waiting input (if any) stops showing it before the new one starts.
    StopNoteLearnHighlight();
    FNoteLearnInput = input;
    SetLearnMode(3);
    // Only the new input lights up.
    if (FNoteLearnInput != nullptr) FNoteLearnInput->SetHighlight(true);
}

void TfrmEditor::NoteLearned(int32_t Note) {
    if (FNoteLearnInput != nullptr) {
        // The note is written into the input that was waiting.
        FNoteLearnInput->SetValue(static_cast<float>(Note));
        FNoteLearnInput->SetHighlight(false);
    }
    // Learn mode returns to 0 even when no input was waiting.
    SetLearnMode(0);
}

void TfrmEditor::LearnModeSet() {
    // Any mode other than 3 turns the highlight off; FNoteLearnInput keeps pointing at the last
    // input.
    if (Module().MidiLearnMode() != 3) StopNoteLearnHighlight();
}

void TfrmEditor::StopNoteLearnHighlight() {
    // Only the highlight changes; the pointer is kept.
    if (FNoteLearnInput != nullptr) FNoteLearnInput->SetHighlight(false);
}

}  // namespace kandrel::editor
