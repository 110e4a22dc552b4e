// The editor's horizontal slider: a bar for Value on the scale 0 .. MaxValue
// across the inner width W = Width - 2 x BorderWidth, followed by an optional
// second segment, the random amount (Random). Value lies in
// [MinValue, MaxValue]; Random is 0 or more and Value + Random at most
// MaxValue (a new Value lowers Random first: OnChangeRandom, then OnChange).
//
// - Pixel X stands for round((X - BorderWidth) / W x MaxValue), value v is
//   drawn round(W x v / MaxValue) pixels wide, halves to even. A scale without
//   extent (MaxValue 0 or less, or W 0 or less) draws no bars and ignores
//   clicks and drags.
// - Press (after the press hook, left button, BorderWidth - 1 <= X <=
//   Width - BorderWidth - 1): Value := the pixel's value; with Alt held
//   Random := the pixel's value - Value, and the drag that follows sets
//   Random too. Drags write the pixel's value without limiting X; the writers
//   clamp. Presses and moves fire no OnMouseDown / OnMouseMove.
// - Wheel: one WheelStep per notification by the delta's sign (with Alt:
//   on Random); then the base's wheel events.
// - Loaded: a custom skin re-colours the slider; with ShowPopup the value
//   menu is made and becomes the context menu. OnPopulatePopupMenu, when
//   set, fills it alone (no check marks are managed); otherwise it holds one
//   item per whole value, grouped by OnGetPopupGroup into submenus tagged -1,
//   and opening it checks the item of the rounded Value.
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "controls/JovPopupMenu.h"
#include "controls/JovValueBox.h"

namespace kandrel::controls {

using TJovSliderOnPopulatePopupMenuEvent = TJovValuePopupMenuEvent;
using TJovSliderGetPopupGroupEvent = TJovValueGetPopupGroupEvent;
// Text holds the default text (Value as a number) on entry; an empty text draws nothing.
using TJovSliderGetTextEvent =
    std::function<void(ui::TControl& Sender, float Value, float Random, std::string& Text)>;

class TJovSlider : public TJovValueBox {
public:
    // 100 x 24, bounds 0..100, WheelStep 0.4, no value menu.
    explicit TJovSlider(ui::TControl* AParent = nullptr);

    float Random() const { return FRandom; }
    void SetRandom(float Value);
    ui::TColor RandomColor() const { return FRandomColor; }
    void SetRandomColor(ui::TColor Value) { SetAndInvalidate(FRandomColor, Value); }
    bool ShowText() const { return FShowText; }
    void SetShowText(bool Value) { FShowText = Value; }
    // Draw the random segment.
    bool UseRandom() const { return FUseRandom; }
    void SetUseRandom(bool Value) { SetAndInvalidate(FUseRandom, Value); }
    ui::TColor ValueColor() const { return FValueColor; }
    void SetValueColor(ui::TColor Value) { SetAndInvalidate(FValueColor, Value); }
    // Null until Loaded made it (ShowPopup).
    TJovPopupMenu* ValueMenu() const { return FValueMenu.get(); }

    TJovSliderOnPopulatePopupMenuEvent OnPopulatePopupMenu;
    TJovSliderGetPopupGroupEvent OnGetPopupGroup;
    TJovSliderGetTextEvent OnGetText;
    ui::TNotifyEvent OnChangeRandom;

    void Paint(ui::ICanvas& Canvas) override;

protected:
    void ValueStored() override;
    void Loaded() override;
    void MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(ui::TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int32_t X, int32_t Y) override;
    bool DoMouseWheel(ui::TShiftState Shift, int32_t WheelDelta, ui::TPoint MousePos) override;
    void CancelMode() override { FRandomDrag = false; }

private:
    int32_t InnerWidth() const { return Width() - 2 * BorderWidth(); }
    bool HasScale() const { return InnerWidth() > 0 && MaxValue() > 0; }
    // Only with a scale.
    double PixelValue(int32_t X) const;
    int32_t ValuePixels(double Value) const;
    // Value or (with a random drag) Random from the pixel X.
    void SetFromPixel(int32_t X);
    void ApplySkin();
    void MakeValueMenu();

    float FRandom = 0.0f;
    ui::TColor FRandomColor;
    bool FShowText = true;
    bool FUseRandom = false;
    ui::TColor FValueColor;
    std::unique_ptr<TJovPopupMenu> FValueMenu;
    bool FPressAccepted = true;  // the press hook's answer at the last press
    bool FRandomDrag = false;    // the left-button drag under way sets Random
};

}  // namespace kandrel::controls
