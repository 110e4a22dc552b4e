/*
 * Shared base for value boxes: it keeps a float Value clamped into whole-number bounds, paints a
 * filled and outlined frame with centred text, moves keyboard focus with the pointer, and fills a
 * value menu. SetValue is the only path that notifies anyone; it runs the ValueStored hook, then
 * repaints, then fires OnChange. Moving a bound rewrites FValue directly and fires nothing. A
 * subclass paints by calling PaintFrame and then PaintText. BuildValueMenu's items write back
 * through SetValue, so a chosen value is clamped against the bounds in force at click time.
 */
#include "controls/JovValueBox.h"

#include <algorithm>
#include <memory>

#include "common/JovCommon.h"
#include "ui/StyleManager.h"

namespace kandrel::controls {

using ui::TStyleManager;
using ui::TSystemColor;

TJovValueBox::TJovValueBox(ui::TControl* AParent, int32_t AWidth, int32_t AHeight, float AWheelStep,
                           bool AShowPopup)
    : TControl(AParent),
      FBorderColor(TStyleManager::GetSystemColor(TSystemColor::clWindowFrame)),
      FColor(TStyleManager::GetSystemColor(TSystemColor::clWindow)),
      FWheelStep(AWheelStep),
      FShowPopup(AShowPopup) {
    // The font keeps its default attributes apart from boldness and colour.
    FFont.Bold = true;
    FFont.Color = TStyleManager::GetSystemColor(TSystemColor::clWindowText);
    SetBounds(0, 0, AWidth, AHeight);
}

void TJovValueBox::SetFont(const ui::TFont& Value) {
    FFont = Value;
    Invalidate();
}

void TJovValueBox::SetFontColor(ui::TColor Value) {
    // Works on a copy and goes through SetFont, so the colour change also repaints; writing
    // FFont.Color directly would skip Invalidate.
    ui::TFont font = FFont;
    font.Color = Value;
    SetFont(font);
}

void TJovValueBox::SetMaxValue(int32_t Value) {
    if (Value == FMaxValue) return;
    FMaxValue = Value;
    // Example: Value 80, then MaxValue 50 gives Value 50, with no ValueStored call and no
    // OnChange. MinValue is not compared with the new maximum.
    if (FValue > static_cast<float>(Value)) FValue = static_cast<float>(Value);
    Invalidate();
}

void TJovValueBox::SetMinValue(int32_t Value) {
    if (Value == FMinValue) return;
    FMinValue = Value;
    if (FValue < static_cast<float>(Value)) FValue = static_cast<float>(Value);
    Invalidate();
}

void TJovValueBox::SetValue(float Value) {
    // Minimum first, then maximum. With bounds 10..5, writing 7 becomes 10 and then 5.
    if (static_cast<float>(FMinValue) > Value) Value = static_cast<float>(FMinValue);
    if (Value > static_cast<float>(FMaxValue)) Value = static_cast<float>(FMaxValue);
    // Compares after clamping. Writing 150 while the bound is 100 and Value is already 100 does
    // nothing at all.
    if (Value == FValue) return;
    FValue = Value;
    // Whatever a subclass derives from the new value is in place before the repaint and before the
    // OnChange handlers run.
    ValueStored();
    Invalidate();
    if (OnChange) OnChange(*this);
}

int32_t TJovValueBox::RoundedValue() const {
    // Clamps the rounded result to the 32-bit range before narrowing, so a value such as 3e9 gives
    // INT32_MAX instead of wrapping.
    return static_cast<int32_t>(std::clamp<int64_t>(RoundSingle(FValue), INT32_MIN, INT32_MAX));
}

void TJovValueBox::MouseEnter() {
    SetFocusOnHover();
    TControl::MouseEnter();
}

void TJovValueBox::MouseLeave() {
    // With no parent, the focus stays where it is.
    if (Parent() != nullptr) Parent()->SetFocusOnHover();
    TControl::MouseLeave();
}

bool TJovValueBox::ApplySkinColours() {
    if (!TStyleManager::IsCustomStyleActive()) return false;
    // A skin always sets a 1-pixel outline, whatever width was set earlier.
    SetBorderWidth(1);
    SetBorderColor(TStyleManager::GetStyleFontColor(ui::TStyleFont::sfButtonTextDisabled));
    SetColor(TStyleManager::GetStyleColor(ui::TStyleColor::scButtonDisabled));
    SetFontColor(TStyleManager::GetStyleFontColor(ui::TStyleFont::sfCaptionTextNormal));
    return true;
}

void TJovValueBox::PaintFrame(ui::ICanvas& Canvas, ui::TColor Fill) const {
    Canvas.FillRect(ClientRect(), Fill);
    if (FBorderWidth <= 0) return;
    // The pen is centred on the rectangle's edges; these corners keep a wide
    // pen inside the client area. The inside already has the fill colour.
    const ui::TRect outline{FBorderWidth / 2, FBorderWidth / 2, Width() - (FBorderWidth - 1) / 2,
                            Height() - (FBorderWidth - 1) / 2};
    // Example: width 3 gives the rectangle (1, 1)–(Width-1, Height-1), and the 3-pixel pen then
    // covers columns 0..2 on the left.
    Canvas.FrameRect(outline, FBorderColor, FBorderWidth);
}

void TJovValueBox::PaintText(ui::ICanvas& Canvas, const std::string& Text) const {
    if (Text.empty()) return;
    Canvas.DrawText(Text, ClientRect(), FFont, ui::tfCenter | ui::tfVCenter | ui::tfSingleLine);
}

void TJovValueBox::BuildValueMenu(TJovPopupMenu& Menu, int64_t GroupTag, const TJovValueGetPopupGroupEvent& GetGroup,
                                  const std::function<std::string(int32_t Value)>& Caption) {
    // Starts empty, so the first non-empty group always opens a submenu.
    std::string previousGroup;
    ui::TMenuItem* submenu = nullptr;
    // 64-bit counter: a range ending at the largest 32-bit value still ends.
    for (int64_t v = FMinValue; v <= FMaxValue; ++v) {
        const int32_t value = static_cast<int32_t>(v);
        if (GetGroup) {
            std::string group;
            GetGroup(*this, value, group);
            // An empty group also resets previousGroup. Groups A, A, "", A therefore give two
            // separate "A" submenus.
            if (group.empty()) submenu = nullptr;
            else if (group != previousGroup)
                submenu = &Menu.Items.Add(std::make_unique<ui::TSubmenuItem>(group, GroupTag));
            previousGroup = group;
        }
        // The tag keeps the whole value as int64, and the click converts it back to float. When
        // MinValue is above MaxValue the loop adds no items.
        auto item = std::make_unique<ui::TMenuItem>(Caption(value), v);
        item->OnClick = [this](ui::TMenuItem& Sender) { SetValue(static_cast<float>(Sender.Tag)); };
        (submenu != nullptr ? *submenu : Menu.Items).Add(std::move(item));
    }
}

}  // namespace kandrel::controls
