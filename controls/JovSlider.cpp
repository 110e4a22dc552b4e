/*
 * Implements the slider's painting, the coupling between Value and Random, the mapping between
 * pixels and values, mouse and wheel editing, and the skin colours and value menu set up at
 * loading. Both mappings use the scale 0..MaxValue across the inner width and round halves to
 * even. A press, drag or wheel notification becomes a SetValue or SetRandom call, and FRandomDrag,
 * set from Alt at the press, picks which one a drag uses. ValueStored lowers Random whenever Value
 * + Random would pass MaxValue.
 */
#include "controls/JovSlider.h"

#include <algorithm>

#include "common/JovCommon.h"
#include "ui/StyleManager.h"

namespace kandrel::controls {

namespace {

using ui::RGB;
using ui::TStyleColor;
using ui::TStyleManager;

constexpr int64_t kGroupTag = -1;
constexpr ui::TColor kBlack = RGB(0, 0, 0);

// Only where the target is not empty: an empty bar draws nothing.
void FillBar(ui::ICanvas& Canvas, const ui::TRect& Rect, ui::TColor Color) {
    if (!Rect.IsEmpty()) Canvas.FillRect(Rect, Color);
}

}  // namespace

TJovSlider::TJovSlider(ui::TControl* AParent)
    : TJovValueBox(AParent, 100, 24, 0.4f, false),
      FRandomColor(RGB(192, 220, 192)),
      FValueColor(TStyleManager::GetSystemColor(ui::TSystemColor::clActiveCaption)) {}

// Random is raised to at least 0, then capped so Value + Random stays within MaxValue: with
// MaxValue 100 and Value 80, a request of 30 stores 20. An unchanged result causes no repaint and
// no OnChangeRandom.
void TJovSlider::SetRandom(float Value) {
    if (Value < 0.0f) Value = 0.0f;
    if (static_cast<double>(Value) + this->Value() > MaxValue())
        Value = static_cast<float>(MaxValue() - static_cast<double>(this->Value()));
    if (Value == FRandom) return;
    FRandom = Value;
    Invalidate();
    if (OnChangeRandom) OnChangeRandom(*this);
}

void TJovSlider::ValueStored() {
    // With MaxValue 100, Value 90 and Random 20, Random drops to 10 and OnChangeRandom fires.
    if (static_cast<double>(Value()) + FRandom > MaxValue())
        SetRandom(static_cast<float>(MaxValue() - static_cast<double>(Value())));
}

double TJovSlider::PixelValue(int32_t X) const {
    // With Width 104 and BorderWidth 2 the inner width is 100; at MaxValue 100, pixel X 52 gives
    // 50/100 x 100 = 50.
    return static_cast<double>(
        RoundHalfEven(static_cast<double>(X - BorderWidth()) / InnerWidth() * MaxValue()));
}

int32_t TJovSlider::ValuePixels(double Value) const {
    return static_cast<int32_t>(
        std::clamp<int64_t>(RoundHalfEven(InnerWidth() * Value / MaxValue()), INT32_MIN / 2, INT32_MAX / 2));
}

void TJovSlider::Paint(ui::ICanvas& Canvas) {
    PaintFrame(Canvas, Color());
    const int32_t border = BorderWidth();
    if (HasScale()) {
        const int32_t valueRight = border + ValuePixels(Value());
        FillBar(Canvas, {border, border, valueRight, Height() - border}, FValueColor);
        // The random segment starts at the value bar's right edge and draws only with UseRandom on
        // and a positive Random.
        if (FUseRandom && FRandom > 0.0f) {
            double random = FRandom;
            const double span = static_cast<double>(MaxValue()) - MinValue();
            if (Value() + random > span) random = span - Value();
            if (random > 0.0)
                FillBar(Canvas, {valueRight, border, border + ValuePixels(Value() + random), Height() - border},
                        FRandomColor);
        }
    }
    // With ShowText off the bars still draw, but the text and OnGetText are skipped.
    if (!FShowText) return;
    std::string text = SingleToText(Value(), false);
    if (OnGetText) OnGetText(*this, Value(), FRandom, text);
    PaintText(Canvas, text);
}

void TJovSlider::SetFromPixel(int32_t X) {
    // Random becomes the distance from Value to the pointer's value, so the segment's end follows
    // the pointer; a pointer left of the value bar's end gives a negative amount, which SetRandom
    // raises to 0.
    if (FRandomDrag) SetRandom(static_cast<float>(PixelValue(X) - Value()));
    else SetValue(static_cast<float>(PixelValue(X)));
}

void TJovSlider::MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int32_t X, int32_t Y) {
    FPressAccepted = RunBeforeMouseDown(OnBeforeMouseDown, *this, Button, Shift, X, Y);
    if (!FPressAccepted || (Shift & ui::ssLeft) == 0 || !HasScale()) return;
    // With BorderWidth 2 and Width 104, presses at X 1 through 101 are taken.
    if (X < BorderWidth() - 1 || X > Width() - BorderWidth() - 1) return;
    // Alt is read only at the press, so it decides the target for the whole drag.
    FRandomDrag = (Shift & ui::ssAlt) != 0;
    SetFromPixel(X);
}

void TJovSlider::MouseMove(ui::TShiftState Shift, int32_t X, int32_t /*Y*/) {
    // X is not limited here, so drags past either edge produce out-of-range values that the
    // setters clamp.
    if (FPressAccepted && (Shift & ui::ssLeft) != 0 && HasScale()) SetFromPixel(X);
}

void TJovSlider::MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int32_t X, int32_t Y) {
    // Cleared so the next press or wheel notification starts out changing Value.
    FRandomDrag = false;
    TJovValueBox::MouseUp(Button, Shift, X, Y);
}

bool TJovSlider::DoMouseWheel(ui::TShiftState Shift, int32_t WheelDelta, ui::TPoint MousePos) {
    if (WheelDelta != 0) {
        // One step per notification, whatever the delta's size.
        const double step = WheelDelta < 0 ? -static_cast<double>(WheelStep()) : WheelStep();
        if ((Shift & ui::ssAlt) != 0) SetRandom(static_cast<float>(FRandom + step));
        else SetValue(static_cast<float>(Value() + step));
    }
    return TJovValueBox::DoMouseWheel(Shift, WheelDelta, MousePos);
}

void TJovSlider::Loaded() {
    TJovValueBox::Loaded();
    ApplySkin();
    if (ShowPopup() && FValueMenu == nullptr) MakeValueMenu();
}

void TJovSlider::ApplySkin() {
    // Without skin colours, the colours from the constructor stay. Otherwise the generic style
    // colours are set first and some skins override them below.
    if (!ApplySkinColours()) return;
    SetValueColor(TStyleManager::GetStyleColor(TStyleColor::scButtonFocused));
    SetRandomColor(TStyleManager::GetStyleColor(TStyleColor::scHintGradientEnd));
    // The skins whose button colours make a weak bar get their own.
    const std::string style = TStyleManager::ActiveStyleName();
    if (style == "Carbon") {
        SetFontColor(RGB(255, 251, 240));
        SetValueColor(RGB(37, 95, 120));
        SetRandomColor(RGB(80, 117, 29));
    } else if (style == "Amakrits") {
        SetFontColor(RGB(255, 251, 240));
        SetValueColor(RGB(61, 177, 160));
        SetRandomColor(RGB(104, 204, 189));
    } else if (style == "Light") {
        SetValueColor(TStyleManager::GetStyleColor(TStyleColor::scButtonPressed));
        SetRandomColor(TStyleManager::GetStyleColor(TStyleColor::scButtonFocused));
    } else if (style == "Luna") {
        SetFontColor(kBlack);
        SetValueColor(RGB(250, 210, 98));
        SetRandomColor(RGB(252, 223, 144));
    } else if (style == "Smokey Quartz Kamri") {
        SetFontColor(kBlack);
        SetValueColor(RGB(237, 112, 59));
        SetRandomColor(TStyleManager::GetStyleColor(TStyleColor::scButtonFocused));
    }
}

void TJovSlider::MakeValueMenu() {
    FValueMenu = std::make_unique<TJovPopupMenu>();
    // The menu becomes the context menu before it is filled, so an owner-filled menu is shown too.
    PopupMenu = FValueMenu.get();
    if (OnPopulatePopupMenu) {
        // The owner's items: their tags need not be values, so no check marks.
        OnPopulatePopupMenu(*this, *FValueMenu);
        return;
    }
    // Each time the menu opens, the item tagged with the rounded Value is checked; owner-filled
    // menus never get this handler.
    FValueMenu->OnPopup = [this](ui::TPopupMenu&) { FValueMenu->CheckItemByTag(RoundedValue(), nullptr, true); };
    BuildValueMenu(*FValueMenu, kGroupTag, OnGetPopupGroup, [this](int32_t V) {
        std::string text = IntToText(V, false);
        if (OnGetText) OnGetText(*this, static_cast<float>(V), 0.0f, text);
        return text;
    });
}

}  // namespace kandrel::controls
