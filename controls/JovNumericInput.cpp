/*
 * Implements the numeric box's painting, skin adjustment, value-menu setup and mouse editing on
 * top of TJovValueBox. A press is first put to the press hook, and its answer, kept in
 * FPressAccepted, decides whether later moves drag. A left press records FLastY and shows the
 * resize cursor, and each move with the left button held steps Value up or down. Release or cancel
 * restores the cursor and resets FLastY. Loaded builds the value menu once, guarded by
 * FValueMenuBuilt.
 */
#include "controls/JovNumericInput.h"

#include "common/JovCommon.h"
#include "ui/StyleManager.h"
#include "ui/Window.h"

namespace kandrel::controls {

namespace {

constexpr ui::TColor kHighlightGreen = ui::RGB(50, 142, 4);
constexpr int64_t kGroupTag = -999;  // no whole value of a box carries it

// Goes through the control's window backend and does nothing when there is no window or no
// backend.
void SetScreenCursor(ui::TControl& Control, ui::TCursor Cursor) {
    const ui::TWindow* window = Control.Window();
    if (window != nullptr && window->Backend() != nullptr) window->Backend()->SetCursor(Cursor);
}

}  // namespace

TJovNumericInput::TJovNumericInput(ui::TControl* AParent) : TJovValueBox(AParent, 42, 21, 0.2f, true) {
    PopupMenu = &FValueMenu;
}

void TJovNumericInput::Paint(ui::ICanvas& Canvas) {
    PaintFrame(Canvas, FHighlight ? kHighlightGreen : Color());
    std::string text = SingleToText(Value(), false);
    // OnGetText receives the value and may replace the default text before it is painted.
    if (OnGetText) OnGetText(*this, Value(), text);
    PaintText(Canvas, text);
}

void TJovNumericInput::Loaded() {
    TJovValueBox::Loaded();
    if (ApplySkinColours()) {
        // These two skins fill the box with a light tone.
        const std::string style = ui::TStyleManager::ActiveStyleName();
        if (style == "Luna" || style == "Smokey Quartz Kamri") SetFontColor(ui::RGB(0, 0, 0));
    }
    // The flag keeps a repeated Loaded from building the menu again or firing OnPopulatePopupMenu
    // twice.
    if (!ShowPopup() || FValueMenuBuilt) return;
    FValueMenuBuilt = true;
    FValueMenu.OnPopup = [this](ui::TPopupMenu&) { ValueMenuPopup(); };
    // Menu captions use the same OnGetText hook as the painted text, given the item's whole value
    // as a float.
    BuildValueMenu(FValueMenu, kGroupTag, OnGetPopupGroup, [this](int32_t V) {
        std::string text = IntToText(V, false);
        if (OnGetText) OnGetText(*this, static_cast<float>(V), text);
        return text;
    });
    if (OnPopulatePopupMenu) OnPopulatePopupMenu(*this, FValueMenu);
}

void TJovNumericInput::ValueMenuPopup() {
    FValueMenu.CheckItemByTag(ValueAsInteger(), nullptr, true);
    if (OnPopupPopupMenu) OnPopupPopupMenu(*this, FValueMenu);
}

void TJovNumericInput::MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int32_t X, int32_t Y) {
    FPressAccepted = RunBeforeMouseDown(OnBeforeMouseDown, *this, Button, Shift, X, Y);
    // A vetoed press also skips the base's MouseDown, so no OnMouseDown fires.
    if (!FPressAccepted) return;
    if ((Shift & ui::ssLeft) != 0) {
        SetScreenCursor(*this, ui::TCursor::crSizeNS);
        FLastY = Y;
    }
    TJovValueBox::MouseDown(Button, Shift, X, Y);
}

void TJovNumericInput::MouseMove(ui::TShiftState Shift, int32_t X, int32_t Y) {
    if (FPressAccepted && (Shift & ui::ssLeft) != 0) {
        // One step per notification: the distance moved does not count.
        const double step = (Shift & ui::ssShift) != 0 ? WheelStep() / 5.0 : static_cast<double>(WheelStep());
        // Screen Y grows downward, so a smaller Y means the pointer went up and Value rises; an
        // unchanged Y leaves Value alone.
        if (Y < FLastY) SetValue(static_cast<float>(Value() + step));
        else if (Y > FLastY) SetValue(static_cast<float>(Value() - step));
        Invalidate();
        FLastY = Y;
    }
    TJovValueBox::MouseMove(Shift, X, Y);
}

void TJovNumericInput::MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int32_t X, int32_t Y) {
    // The cursor is restored before the base's release handling runs.
    EndDrag();
    TJovValueBox::MouseUp(Button, Shift, X, Y);
}

// Ends the drag the same way a release does, but without the base's MouseUp handling.
void TJovNumericInput::CancelMode() { EndDrag(); }

void TJovNumericInput::EndDrag() {
    SetScreenCursor(*this, ui::TCursor::crDefault);
    FLastY = -1;
}

bool TJovNumericInput::DoMouseWheel(ui::TShiftState Shift, int32_t WheelDelta, ui::TPoint MousePos) {
    // Half a step per notification, whatever the delta's size.
    const double step = WheelStep() / 2.0;
    if (WheelDelta < 0) SetValue(static_cast<float>(Value() - step));
    else if (WheelDelta > 0) SetValue(static_cast<float>(Value() + step));
    return TJovValueBox::DoMouseWheel(Shift, WheelDelta, MousePos);
}

}  // namespace kandrel::controls
