// The classic Windows look of the own-drawn controls: the colours of the
// system's edit boxes and buttons and their 3D edges.
// User-interface thread only.
#pragma once

#include "ui/Canvas.h"
#include "ui/StyleColors.h"

namespace kandrel::ui::drawn {

inline constexpr TColor kLook3DLight = RGB(0xFF, 0xFF, 0xFF);    // highlight
inline constexpr TColor kLook3DFace = RGB(0xF0, 0xF0, 0xF0);     // button face
inline constexpr TColor kLook3DShadow = RGB(0xA0, 0xA0, 0xA0);   // shadow
inline constexpr TColor kLook3DDark = RGB(0x69, 0x69, 0x69);     // dark shadow
inline constexpr TColor kLookGrayText = RGB(0x6D, 0x6D, 0x6D);
inline constexpr TColor kLookHighlight = RGB(0x00, 0x78, 0xD7);
inline constexpr TColor kLookHighlightText = RGB(0xFF, 0xFF, 0xFF);
inline constexpr TColor kLookFrame = RGB(0x00, 0x00, 0x00);

// Two one-pixel lines along the top and left edges of Rect in TopLeft, along
// the bottom and right edges in BottomRight.
void DrawEdge(ICanvas& Canvas, const TRect& Rect, TColor TopLeft, TColor BottomRight);
// The sunken edge of an edit box (two pixels wide).
void DrawSunkenEdge(ICanvas& Canvas, const TRect& Rect);
// The raised edge of a button (two pixels wide); Pressed: sunken, flat.
void DrawButtonEdge(ICanvas& Canvas, const TRect& Rect, bool Pressed);

}  // namespace kandrel::ui::drawn
