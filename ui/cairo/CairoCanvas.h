// The canvas of the Linux editor: ICanvas (ui/Canvas.h) painted through
// cairo, on a window's back buffer or on an image surface for pictures made
// off-screen. The same results as the Win32 canvas: opaque fills and
// unscaled images on whole pixels are exact, shapes are anti-aliased with
// whole-pixel coordinates on pixel edges, frames cover the pixels a system
// pen covers, text goes through Pango (PangoText.h).
//
// One canvas serves one paint. The caller owns the cairo_t and its surface;
// the canvas leaves the context's state as it found it when it is destroyed.
// Context's user space at construction is the device space the canvas's clip
// and translations refer to (normally the surface's pixels).
// Whichever thread paints, one at a time (the user-interface thread, or an
// editor thread of our own).
#pragma once

#include <cairo.h>

#include "ui/Canvas.h"
#include "ui/CanvasState.h"

namespace kandrel::ui::cairo {

class TCairoCanvas final : public ui::ICanvas {
public:
    // Paints through Context, limited to Clip (device coordinates).
    TCairoCanvas(cairo_t* Context, const TRect& Clip);
    ~TCairoCanvas() override;
    TCairoCanvas(const TCairoCanvas&) = delete;
    TCairoCanvas& operator=(const TCairoCanvas&) = delete;

    void Save() override;
    void Restore() override;
    void Translate(int32_t DX, int32_t DY) override;
    void IntersectClip(const TRect& Rect) override;
    TRect ClipRect() const override;

    void FillRect(const TRect& Rect, TColor Color) override;
    void FillPattern(const TRect& Rect, const TImage& Tile, TPoint Origin) override;
    void RoundRect(const TRect& Rect, const TRoundRectStyle& Style) override;
    void FrameRect(const TRect& Rect, TColor PenColor, int32_t PenWidth) override;
    void DrawImage(const TImage& Image, const TRect& Source, const TRect& Dest, uint8_t Alpha) override;
    void DrawText(const std::string& Text, const TRect& Rect, const TFont& Font, TTextFlags Flags) override;
    TSize MeasureText(const std::string& Text, const TFont& Font) override;

private:
    // Saves Context's state and clips it to the current clip (device
    // coordinates, no translation: the canvas translates rectangles itself);
    // false, with nothing saved, when the clip is empty.
    bool Begin();
    void End();

    cairo_t* FContext;
    TCanvasState FState;
};

}  // namespace kandrel::ui::cairo
