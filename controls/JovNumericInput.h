// The editor's numeric box: one number in a small owner-drawn box, changed by
// dragging vertically with the left button, by the wheel, or from its value
// menu (right click). Value is a single-precision number inside the whole
// bounds [MinValue, MaxValue], so drag and wheel steps below 1 add up while
// the text and the menu work on whole numbers.
//
// - Press: the press hook OnBeforeMouseDown may veto it (then: no cursor, no
//   drag, no OnMouseDown). An accepted left press shows the vertical-resize
//   cursor and starts a drag; then OnMouseDown.
// - Drag: every move notification whose Y differs from the last one is one
//   step of WheelStep (a fifth of it with Shift held), up increasing, however
//   far the pointer went; then OnMouseMove. The release restores the default
//   cursor, then OnMouseUp.
// - Wheel: half a WheelStep per notification, by the delta's sign only; then
//   the base's wheel events.
// - Loaded: a custom skin re-colours the box (black text under "Luna" and
//   "Smokey Quartz Kamri"); with ShowPopup the value menu is built, once:
//   one item per whole value, grouped by OnGetPopupGroup into submenus
//   tagged -999, captioned through OnGetText, then OnPopulatePopupMenu.
// - Opening the value menu checks the item (and its submenu) of
//   ValueAsInteger, then fires OnPopupPopupMenu; choosing an item writes its
//   Tag to Value.
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "controls/JovPopupMenu.h"
#include "controls/JovValueBox.h"

namespace kandrel::controls {

using TJovNumericGetPopupGroupEvent = TJovValueGetPopupGroupEvent;
// Text holds the default text (the number) on entry; an empty text draws nothing.
using TJovNumericInputGetTextEvent = std::function<void(ui::TControl& Sender, float Value, std::string& Text)>;
using TJovNumericInputPopulatePopupMenu = TJovValuePopupMenuEvent;
using TJovNumericInputPopupPopupMenu = TJovValuePopupMenuEvent;

class TJovNumericInput : public TJovValueBox {
public:
    // 42 x 21, bounds 0..100, WheelStep 0.2, ShowPopup on; the value menu is
    // the context menu from the start.
    explicit TJovNumericInput(ui::TControl* AParent = nullptr);

    // Fill with the highlight green instead of Color.
    bool Highlight() const { return FHighlight; }
    void SetHighlight(bool Value) { SetAndInvalidate(FHighlight, Value); }
    // Value rounded to the nearest whole number, halves to even.
    int32_t ValueAsInteger() const { return RoundedValue(); }
    TJovPopupMenu& ValueMenu() { return FValueMenu; }

    TJovNumericGetPopupGroupEvent OnGetPopupGroup;
    TJovNumericInputGetTextEvent OnGetText;
    // Once, after Loaded built the value menu.
    TJovNumericInputPopulatePopupMenu OnPopulatePopupMenu;
    // Each time the value menu opens, after the check marks were set.
    TJovNumericInputPopupPopupMenu OnPopupPopupMenu;

    void Paint(ui::ICanvas& Canvas) override;

protected:
    void Loaded() override;
    void MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(ui::TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int32_t X, int32_t Y) override;
    bool DoMouseWheel(ui::TShiftState Shift, int32_t WheelDelta, ui::TPoint MousePos) override;
    void CancelMode() override;

private:
    void EndDrag();
    void ValueMenuPopup();

    TJovPopupMenu FValueMenu;
    bool FHighlight = false;
    bool FPressAccepted = false;  // the press hook's answer at the last press
    int32_t FLastY = -1;          // the pointer's Y at the last drag step; -1: no drag
    bool FValueMenuBuilt = false;
};

}  // namespace kandrel::controls
