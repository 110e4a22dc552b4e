// TfrmEditor: the plug-in's editor window. Below the frame's heading, the main
// panel holds the two filter buttons and five identical band panels; every
// control stands for one of the module's parameters, named by the parameter's
// name. The controls of a band follow from its number through one table of
// the band's seven parameters (name, control, update), so the five bands are
// built, bound, refreshed and described by the same code.
//
// Note learning: a range input's value menu starts with "Learn" (enabled only
// under the note filter); choosing it makes that input wait, highlighted, for
// the next note played into the plug-in (the module's learn mode 3). Whatever
// ends the waiting also switches the highlight off.
//
// User-interface thread only: NoteLearned reaches the window through the
// editor link's mailbox, like ShowInfo.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>

#include "controls/JovGuiPanel.h"
#include "controls/JovGuiStitchedDial.h"
#include "controls/JovGuiStitchedSwitch.h"
#include "controls/JovNumericInput.h"
#include "editor/VSTEditorMenu.h"
#include "ui/GuiStitchedPNGList.h"
#include "ui/Label.h"
#include "ui/SpeedButton.h"

namespace kandrel::editor {

// A band's parameters, in the order the info line looks them up.
enum class TBandParameter : uint8_t { Active, RangeFrom, RangeTo, VelocityMin, VelocityMax, VelocityScale, ScaleRandom };
inline constexpr int32_t kBandParameterCount = 7;

class TfrmEditor : public TfrmVSTEditorMenu {
public:
    static constexpr int32_t kBandCount = 5;
    static constexpr int32_t kEditorClientWidth = 650;
    static constexpr int32_t kEditorClientHeight = 349;
    // The strips of GuiStitchedPNGList.
    static constexpr int32_t kStripDial = 0, kStripDialCenter = 1, kStripSwitch = 2;

    TfrmEditor(TVSTPluginBase& AModule, ui::IResourceProvider& Resources);
    ~TfrmEditor() override;

    // One band panel with its controls (number n: "Band n" and "Bandn ..." parameters).
    struct TBand {
        controls::TJovGuiPanel panBand;
        controls::TJovGuiStitchedSwitch switchBand;
        ui::TLabel lblBand;
        ui::TLabel lblRange;
        controls::TJovNumericInput inputRangeFrom;
        ui::TLabel lblRangeTo;
        controls::TJovNumericInput inputRangeTo;
        ui::TLabel lblVelocityMin;
        ui::TLabel lblVelocityMax;
        controls::TJovNumericInput inputVelocityMin;
        controls::TJovNumericInput inputVelocityMax;
        ui::TLabel lblScale;
        ui::TLabel lblRandom;
        controls::TJovGuiStitchedDial dialScale;
        controls::TJovGuiStitchedDial dialRandom;
    };
    using TBandControl =
        std::variant<controls::TJovGuiStitchedSwitch*, controls::TJovNumericInput*, controls::TJovGuiStitchedDial*>;

    ui::TGuiStitchedPNGList GuiStitchedPNGList;
    ui::TSpeedButton btnFilterVelocity;
    ui::TSpeedButton btnFilterNote;
    // Bands[0] is band 1.
    std::array<TBand, kBandCount> Bands;

    // "Band<n> <parameter>", n from 1.
    static std::string ParameterName(int32_t Band, TBandParameter Parameter);
    TBandControl ControlOf(int32_t Band, TBandParameter Parameter);
    ui::TControl& ControlAsBase(int32_t Band, TBandParameter Parameter);

    void UpdateControls() override;
    void ShowParameterInfo(const std::string& Name) override;
    bool ControlMouseDown(const std::string& Name, const TControlUpdateProc& UpdateProc,
                          ui::TShiftState Shift) override;
    void NoteLearned(int32_t Note) override;

    // The update operation of one band parameter: the frame's UpdateControl with its name and control.
    void UpdateBandParameter(int32_t Band, TBandParameter Parameter);
    void UpdateFilterType();
    void AddLearnItem(controls::TJovPopupMenu& Menu, controls::TJovNumericInput& Input);
    void LearnItemClick(ui::TMenuItem& Sender);
    void btnFilterVelocityClick() { SendFilterType(1); }
    void btnFilterNoteClick() { SendFilterType(0); }
    void btnFilterNoteMouseDown();

    // The range input that waits, or last waited, for a note (null before any).
    controls::TJovNumericInput* NoteLearnInput() const { return FNoteLearnInput; }

protected:
    void LearnModeSet() override;

private:
    void BuildBand(int32_t Band);
    void BindBandControls(int32_t Band);
    void SendFilterType(float Value);
    void StopNoteLearnHighlight();

    controls::TJovNumericInput* FNoteLearnInput = nullptr;
};

}  // namespace kandrel::editor
