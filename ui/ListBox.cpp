/*
 * Lays out, paints and scrolls a list whose items run down each column and then on to the next.
 * Every geometry helper works from the current Height, Width, FItemHeight, FColumns and item count
 * rather than from stored layout, so a change to any of them shows in the next query. Setters that
 * can change how many columns are needed clamp FTopColumn against MaxTopColumn afterwards. Paint,
 * ItemAtPos and MouseDown use the same formulas, so drawing and hit-testing agree. The background
 * and text colours are read from the active style once, at construction; the frame, highlight and
 * scroll-bar colours are read at each paint.
 */
#include "ui/ListBox.h"

#include <algorithm>

#include "ui/StyleManager.h"

namespace kandrel::ui {

namespace {

TColor SystemColor(TSystemColor Color) { return TStyleManager::GetSystemColor(Color); }

}  // namespace

TListBox::TListBox(TControl* AParent) : TControl(AParent), FColor(SystemColor(TSystemColor::clWindow)) {
    FFont.Color = SystemColor(TSystemColor::clWindowText);
}

void TListBox::AddItem(const std::string& Text, int64_t Data) {
    FItems.push_back({Text, Data});
    Invalidate();
}

void TListBox::Clear() {
    FItems.clear();
    FItemIndex = -1;
    FTopColumn = 0;
    Invalidate();
}

void TListBox::SetItemIndex(int32_t Value) {
    // Any out-of-range value, including any value on an empty list, becomes -1, so FItemIndex is
    // either -1 or a valid item.
    if (Value < 0 || Value >= Count()) Value = -1;
    SetAndInvalidate(FItemIndex, Value);
    if (Value >= 0) MakeVisible(Value);
}

void TListBox::SetItemHeight(int32_t Value) {
    SetAndInvalidate(FItemHeight, std::max(1, Value));
    // A taller item fits fewer rows per column, which raises the columns needed and so
    // MaxTopColumn; a lower maximum must not leave the list scrolled past its last column.
    FTopColumn = std::min(FTopColumn, MaxTopColumn());
}

void TListBox::SetColumns(int32_t Value) {
    SetAndInvalidate(FColumns, std::max(1, Value));
    FTopColumn = std::min(FTopColumn, MaxTopColumn());
}

void TListBox::Resize() {
    // A larger client area may need fewer columns, so the clamp runs before the base handler.
    FTopColumn = std::min(FTopColumn, MaxTopColumn());
    TControl::Resize();
}

void TListBox::SetTopColumn(int32_t Value) { SetAndInvalidate(FTopColumn, std::clamp(Value, 0, MaxTopColumn())); }

void TListBox::SetFont(const TFont& Value) { SetAndInvalidate(FFont, Value); }

void TListBox::SetColor(TColor Value) { SetAndInvalidate(FColor, Value); }

// Ceiling division: 20 items in 6 rows need (20 + 5) / 6 = 4 columns, and an empty list needs 0.
int32_t TListBox::ColumnsNeeded(int32_t Rows) const { return (Count() + Rows - 1) / Rows; }

// The bar is needed when the items overflow the columns even at full height;
// it then takes its height from every column.
bool TListBox::ScrollBarVisible() const {
    // Example: Height 100 and item height 13 give (100 - 2) / 13 = 7 rows. Then 20 items need 3
    // columns, so with Columns 2 the bar shows. Measuring at full height keeps the decision from
    // depending on the bar itself.
    const int32_t fullRows = std::max(1, (Height() - 2 * kBorder) / FItemHeight);
    return ColumnsNeeded(fullRows) > FColumns;
}

int32_t TListBox::RowsPerColumn() const {
    // With the bar shown, the same list keeps (98 - 16) / 13 = 6 rows, so its 20 items need 4
    // columns and MaxTopColumn is 2.
    const int32_t inside = Height() - 2 * kBorder - (ScrollBarVisible() ? kScrollBarHeight : 0);
    return std::max(1, inside / FItemHeight);
}

int32_t TListBox::MaxTopColumn() const { return std::max(0, ColumnsNeeded(RowsPerColumn()) - FColumns); }

// Integer division leaves the remainder pixels unused at the right: a width of 100 with 3 columns
// gives 32-pixel columns and 2 spare pixels.
int32_t TListBox::ColumnWidth() const { return std::max(1, (Width() - 2 * kBorder) / FColumns); }

TRect TListBox::ItemsArea() const {
    const int32_t bottom = Height() - kBorder - (ScrollBarVisible() ? kScrollBarHeight : 0);
    // The bottom never rises above the top border, so a list shorter than the bar still gets a
    // rectangle whose bottom is not above its top.
    return {kBorder, kBorder, Width() - kBorder, std::max(kBorder, bottom)};
}

TRect TListBox::ItemRect(int32_t Index) const {
    const int32_t rows = RowsPerColumn();
    // The column counts from the first one shown: with 6 rows and TopColumn 1, item 13 lands in
    // column 2 - 1 = 1, row 1. Items in scrolled-off columns get a negative or too-large column.
    const int32_t column = Index / rows - FTopColumn;
    const int32_t row = Index % rows;
    return TRect::FromBounds(kBorder + column * ColumnWidth(), kBorder + row * FItemHeight, ColumnWidth(),
                             FItemHeight);
}

int32_t TListBox::ItemAtPos(TPoint P) const {
    const TRect area = ItemsArea();
    if (!area.Contains(P)) return -1;
    const int32_t column = (P.X - kBorder) / ColumnWidth();
    const int32_t row = (P.Y - kBorder) / FItemHeight;
    // The spare pixels right of the last whole column, or the space below the last whole row, can
    // give a column or row past the last one shown; such hits select nothing.
    if (column >= FColumns || row >= RowsPerColumn()) return -1;
    const int32_t index = (FTopColumn + column) * RowsPerColumn() + row;
    return index < Count() ? index : -1;
}

void TListBox::MakeVisible(int32_t Index) {
    const int32_t column = Index / RowsPerColumn();
    // Scrolls only as far as needed: a column past the right edge becomes the last one shown, and
    // a column before the left edge becomes the first.
    if (column < FTopColumn)
        SetTopColumn(column);
    else if (column >= FTopColumn + FColumns)
        SetTopColumn(column - FColumns + 1);
}

TColor TListBox::ItemColor(TOwnerDrawState State) const {
    return (State & odSelected) != 0 ? SystemColor(TSystemColor::clHighlight) : FColor;
}

TFont TListBox::ItemFont(TOwnerDrawState State) const {
    TFont font = FFont;
    if ((State & odSelected) != 0) font.Color = SystemColor(TSystemColor::clHighlightText);
    return font;
}

TRect TListBox::ScrollBarRect() const {
    return {kBorder, Height() - kBorder - kScrollBarHeight, Width() - kBorder, Height() - kBorder};
}

// The thumb's share of the bar is the shown columns' share of all columns.
TRect TListBox::ThumbRect() const {
    const TRect bar = ScrollBarRect();
    const int32_t total = std::max(1, ColumnsNeeded(RowsPerColumn()));
    // Example: a 98-pixel bar showing 2 of 4 columns, with TopColumn 1 and MaxTopColumn 2, gives a
    // 49-pixel thumb at 1 + 49 * 1 / 2 = 25. The thumb is at least 8 pixels wide, and range is at
    // least 1, so a list that cannot scroll divides by 1.
    const int32_t width = std::max(8, bar.Width() * FColumns / total);
    const int32_t range = std::max(1, MaxTopColumn());
    const int32_t left = bar.Left + (bar.Width() - width) * FTopColumn / range;
    return {left, bar.Top + 2, left + width, bar.Bottom - 2};
}

void TListBox::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    const TPoint point{X, Y};
    // A press on the bar only scrolls. It never selects and never fires OnDblClick, though the
    // base handler still gets the press.
    if (ScrollBarVisible() && ScrollBarRect().Contains(point)) {
        if (Button == TMouseButton::mbLeft) {
            const TRect thumb = ThumbRect();
            // A press on the thumb itself does nothing, and SetTopColumn clamps, so pressing past
            // either end leaves the list where it is.
            if (X < thumb.Left) SetTopColumn(FTopColumn - 1);
            if (X >= thumb.Right) SetTopColumn(FTopColumn + 1);
        }
        TControl::MouseDown(Button, Shift, X, Y);
        return;
    }
    if (Button == TMouseButton::mbLeft) {
        const int32_t index = ItemAtPos(point);
        if (index >= 0) SetItemIndex(index);
    }
    TControl::MouseDown(Button, Shift, X, Y);
    // Fires after the base handler, whether or not the press hit an item.
    if (Button == TMouseButton::mbLeft && (Shift & ssDouble) != 0 && OnDblClick) OnDblClick(*this);
}

bool TListBox::DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) {
    if (TControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
    // A partial notch truncates to 0 and the event goes unhandled, as it also does when nothing
    // can scroll. A positive delta moves toward column 0.
    const int32_t notches = WheelDelta / kWheelDeltaPerNotch;
    if (notches == 0 || MaxTopColumn() == 0) return false;
    SetTopColumn(FTopColumn - notches);
    return true;
}

void TListBox::DrawItem(ICanvas& Canvas, int32_t Index, const TRect& Rect, TOwnerDrawState State) {
    Canvas.FillRect(Rect, ItemColor(State));
    const TRect text{Rect.Left + 2, Rect.Top, Rect.Right - 2, Rect.Bottom};
    Canvas.DrawText(ItemText(Index), text, ItemFont(State), tfSingleLine | tfVCenter | tfNoPrefix);
}

void TListBox::Paint(ICanvas& Canvas) {
    Canvas.FillRect(ClientRect(), FColor);
    Canvas.FrameRect(ClientRect(), SystemColor(TSystemColor::clWindowFrame), 1);
    const TRect area = ItemsArea();
    Canvas.Save();
    // The clip stops an item taller than the remaining space from drawing over the frame or the
    // scroll bar.
    Canvas.IntersectClip(area);
    const int32_t rows = RowsPerColumn();
    const int32_t first = FTopColumn * rows;
    // Only the items in the FColumns columns shown are visited; the last column may be only partly
    // filled, hence the min with Count.
    const int32_t last = std::min(Count(), (FTopColumn + FColumns) * rows);
    for (int32_t i = first; i < last; ++i) {
        const TOwnerDrawState state = i == FItemIndex ? odSelected : 0;
        const TRect rect = ItemRect(i);
        if (OnDrawItem)
            OnDrawItem(*this, Canvas, i, rect, state);
        else
            DrawItem(Canvas, i, rect, state);
    }
    Canvas.Restore();
    // The bar is painted after Restore, so the items clip does not cut it off.
    if (ScrollBarVisible()) PaintScrollBar(Canvas);
}

void TListBox::PaintScrollBar(ICanvas& Canvas) {
    Canvas.FillRect(ScrollBarRect(), SystemColor(TSystemColor::clBtnFace));
    Canvas.FillRect(ThumbRect(), SystemColor(TSystemColor::clWindowFrame));
}

}  // namespace kandrel::ui
