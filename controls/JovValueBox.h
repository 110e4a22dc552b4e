// What the numeric input box and the slider have in common: a single-precision
// Value held inside the whole-number bounds [MinValue, MaxValue], an outline,
// a fill colour and a font, the press hook, the keyboard focus while the
// pointer is over the box, and a value menu of whole values grouped into
// submenus.
//
// Writing Value clamps it (MinValue first, then MaxValue, so with MinValue
// above MaxValue the result is MaxValue) and, only when the number changes,
// repaints and fires OnChange. Moving a bound pulls Value inside it directly,
// without OnChange.
//
// The outline is a rectangle drawn with a pen BorderWidth pixels wide from
// (BorderWidth div 2, BorderWidth div 2) to (Width - (BorderWidth - 1) div 2,
// Height - (BorderWidth - 1) div 2): width 1 outlines the client area, wider
// pens stay inside it.
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "controls/JovBeforeMouseDown.h"
#include "controls/JovPopupMenu.h"
#include "ui/Canvas.h"
#include "ui/Control.h"

namespace kandrel::controls {

// The group caption of the whole value Value in a value menu: GroupCaption is
// empty on entry; left empty, the value goes to the menu's top level.
using TJovValueGetPopupGroupEvent =
    std::function<void(ui::TControl& Sender, int32_t Value, std::string& GroupCaption)>;
// Hands the box's value menu to its owner (to fill, extend or adjust it).
using TJovValuePopupMenuEvent = std::function<void(ui::TControl& Sender, TJovPopupMenu& Popup)>;

class TJovValueBox : public ui::TControl {
public:
    ui::TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(ui::TColor Value) { SetAndInvalidate(FBorderColor, Value); }
    // 0 or less: no outline.
    int32_t BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int32_t Value) { SetAndInvalidate(FBorderWidth, Value); }
    ui::TColor Color() const { return FColor; }
    void SetColor(ui::TColor Value) { SetAndInvalidate(FColor, Value); }
    const ui::TFont& Font() const { return FFont; }
    // Copies every attribute of Value and repaints.
    void SetFont(const ui::TFont& Value);

    int32_t MaxValue() const { return FMaxValue; }
    void SetMaxValue(int32_t Value);
    int32_t MinValue() const { return FMinValue; }
    void SetMinValue(int32_t Value);
    float Value() const { return FValue; }
    void SetValue(float Value);

    float WheelStep() const { return FWheelStep; }
    void SetWheelStep(float Value) { FWheelStep = Value; }
    // Whether Loaded builds the value menu.
    bool ShowPopup() const { return FShowPopup; }
    void SetShowPopup(bool Value) { FShowPopup = Value; }

    TJovBeforeMouseDownEvent OnBeforeMouseDown;
    ui::TNotifyEvent OnChange;

protected:
    // Size AWidth x AHeight; outline 1 pixel in the window-frame colour, the
    // window colour as fill, a bold font in the window-text colour, bounds 0..100.
    TJovValueBox(ui::TControl* AParent, int32_t AWidth, int32_t AHeight, float AWheelStep, bool AShowPopup);

    // Runs after Value took a new number, before the repaint and OnChange.
    virtual void ValueStored() {}

    // Focus follows the pointer, so the wheel acts on the box under it; leaving
    // hands the focus to the parent. Then OnMouseEnter / OnMouseLeave.
    void MouseEnter() override;
    void MouseLeave() override;

    // Value rounded to the nearest whole number, halves to even.
    int32_t RoundedValue() const;
    void SetFontColor(ui::TColor Value);
    // The colours every box takes from a custom skin: a 1-pixel outline in the
    // style's disabled button text, the disabled button face as fill, the
    // caption text colour for the font. False, changing nothing, when no
    // custom skin is active.
    bool ApplySkinColours();

    // Fills the client area with Fill, then draws the outline over it.
    void PaintFrame(ui::ICanvas& Canvas, ui::TColor Fill) const;
    // Text in Font, centred on one line in the client area; nothing when empty.
    void PaintText(ui::ICanvas& Canvas, const std::string& Text) const;

    // Appends to Menu one item per whole value from MinValue up to MaxValue:
    // captioned Caption(v), tagged v, writing Value := v when chosen. With
    // GetGroup, consecutive values of the same non-empty group share one
    // submenu item (tagged GroupTag) of that caption; a group that returns
    // after another starts a new submenu.
    void BuildValueMenu(TJovPopupMenu& Menu, int64_t GroupTag, const TJovValueGetPopupGroupEvent& GetGroup,
                        const std::function<std::string(int32_t Value)>& Caption);

private:
    ui::TColor FBorderColor;
    int32_t FBorderWidth = 1;
    ui::TColor FColor;
    ui::TFont FFont;
    int32_t FMaxValue = 100;
    int32_t FMinValue = 0;
    float FValue = 0.0f;
    float FWheelStep;
    bool FShowPopup;
};

}  // namespace kandrel::controls
