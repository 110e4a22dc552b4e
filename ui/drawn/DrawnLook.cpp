/*
 * Draws the classic 3D edges as one-pixel lines made with FillRect; each two-pixel edge is two
 * nested one-pixel edges, the outer one first and the inner one inset by a pixel on every side.
 */
#include "ui/drawn/DrawnLook.h"

namespace kandrel::ui::drawn {

void DrawEdge(ICanvas& Canvas, const TRect& Rect, TColor TopLeft, TColor BottomRight) {
    // The inset inner rects of DrawSunkenEdge and DrawButtonEdge also pass through this check, so
    // an empty one draws nothing.
    if (Rect.IsEmpty()) return;
    Canvas.FillRect({Rect.Left, Rect.Top, Rect.Right, Rect.Top + 1}, TopLeft);
    Canvas.FillRect({Rect.Left, Rect.Top, Rect.Left + 1, Rect.Bottom}, TopLeft);
    // The bottom and right lines are drawn last, so at the top-right and bottom-left corners
    // BottomRight overwrites TopLeft.
    Canvas.FillRect({Rect.Left, Rect.Bottom - 1, Rect.Right, Rect.Bottom}, BottomRight);
    Canvas.FillRect({Rect.Right - 1, Rect.Top, Rect.Right, Rect.Bottom}, BottomRight);
}

void DrawSunkenEdge(ICanvas& Canvas, const TRect& Rect) {
    DrawEdge(Canvas, Rect, kLook3DShadow, kLook3DLight);
    DrawEdge(Canvas, {Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1}, kLook3DDark, kLook3DFace);
}

void DrawButtonEdge(ICanvas& Canvas, const TRect& Rect, bool Pressed) {
    if (Pressed) {
        // A pressed button gets one flat shadow frame instead of two edges.
        Canvas.FrameRect(Rect, kLook3DShadow, 1);
        return;
    }
    DrawEdge(Canvas, Rect, kLook3DLight, kLook3DDark);
    DrawEdge(Canvas, {Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1}, kLook3DFace, kLook3DShadow);
}

}  // namespace kandrel::ui::drawn
