/*
 * Implements the cairo canvas by keeping the clip and translation in a TCanvasState and converting
 * every rectangle to device coordinates itself, so the context's own transform is never relied on
 * between calls. Each drawing call first intersects its device rectangle with the device clip and
 * returns early when nothing would show. It then brackets its cairo work between Begin, which
 * saves the context and clips it, and End, which restores it. Operator, fill rule, antialias and
 * transforms set inside therefore never reach the next call or the caller. Images come from
 * SurfaceOf, text from the Pango helpers.
 */
#include "ui/cairo/CairoCanvas.h"

#include <algorithm>

#include "ui/cairo/CairoImage.h"
#include "ui/cairo/PangoText.h"

namespace kandrel::ui::cairo {

namespace {

void SetColor(cairo_t* Context, TColor Color, double Alpha = 1.0) {
    cairo_set_source_rgba(Context, RedOf(Color) / 255.0, GreenOf(Color) / 255.0, BlueOf(Color) / 255.0, Alpha);
}

void AddRect(cairo_t* Context, const TRect& R) { cairo_rectangle(Context, R.Left, R.Top, R.Width(), R.Height()); }

// Traces the outline clockwise in cairo's y-down space, one quarter-turn arc per corner starting
// at the top-right. The new sub-path keeps it from joining any earlier segment. RoundRect keeps
// Radius at most half the shorter side.
void AddRoundRect(cairo_t* Context, double X, double Y, double W, double H, double Radius) {
    if (Radius <= 0.0) {
        cairo_rectangle(Context, X, Y, W, H);
        return;
    }
    constexpr double kQuarter = 1.5707963267948966;
    cairo_new_sub_path(Context);
    cairo_arc(Context, X + W - Radius, Y + Radius, Radius, -kQuarter, 0.0);
    cairo_arc(Context, X + W - Radius, Y + H - Radius, Radius, 0.0, kQuarter);
    cairo_arc(Context, X + Radius, Y + H - Radius, Radius, kQuarter, 2.0 * kQuarter);
    cairo_arc(Context, X + Radius, Y + Radius, Radius, 2.0 * kQuarter, 3.0 * kQuarter);
    cairo_close_path(Context);
}

}  // namespace

TCairoCanvas::TCairoCanvas(cairo_t* Context, const TRect& Clip) : FContext(Context), FState(Clip) {}

TCairoCanvas::~TCairoCanvas() = default;

// --- state

void TCairoCanvas::Save() { FState.Save(); }

void TCairoCanvas::Restore() { FState.Restore(); }

void TCairoCanvas::Translate(int32_t DX, int32_t DY) { FState.Translate(DX, DY); }

void TCairoCanvas::IntersectClip(const TRect& Rect) { FState.IntersectClip(Rect); }

TRect TCairoCanvas::ClipRect() const { return FState.ClipRect(); }

// cairo_new_path drops any leftover path so that only the clip rectangle becomes the clip. Every
// true answer must be matched by exactly one End.
bool TCairoCanvas::Begin() {
    const TRect& clip = FState.DeviceClip();
    if (clip.IsEmpty()) return false;
    cairo_save(FContext);
    cairo_new_path(FContext);
    AddRect(FContext, clip);
    cairo_clip(FContext);
    return true;
}

void TCairoCanvas::End() { cairo_restore(FContext); }

// --- drawing

void TCairoCanvas::FillRect(const TRect& Rect, TColor Color) {
    // Clipped here as well as in Begin, so an invisible fill returns without touching the context.
    const TRect r = FState.ToDevice(Rect).Intersect(FState.DeviceClip());
    if (r.IsEmpty() || !Begin()) return;
    // Replaces what is there, alpha included, as the opaque fill it is.
    cairo_set_operator(FContext, CAIRO_OPERATOR_SOURCE);
    // The SOURCE operator lives only inside Begin's saved state and is undone by End.
    SetColor(FContext, Color);
    AddRect(FContext, r);
    cairo_fill(FContext);
    End();
}

void TCairoCanvas::FillPattern(const TRect& Rect, const TImage& Tile, TPoint Origin) {
    const TRect r = FState.ToDevice(Rect).Intersect(FState.DeviceClip());
    if (r.IsEmpty() || Tile.Width() <= 0 || Tile.Height() <= 0) return;
    // SurfaceOf runs before Begin: when it throws for PNG bytes cairo cannot decode, no context
    // state has been saved yet.
    cairo_surface_t* tile = SurfaceOf(Tile);
    if (!Begin()) return;
    // Origin is in canvas coordinates, so the translation is added to put the tile grid in device
    // space. For example, Origin (0,0) under Translate(10,5) starts the tiles at device (10,5),
    // and the pattern stays aligned to the control wherever it is painted.
    cairo_set_source_surface(FContext, tile, Origin.X + FState.Offset().X, Origin.Y + FState.Offset().Y);
    cairo_pattern_t* pattern = cairo_get_source(FContext);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    // Nearest filtering keeps the tile's pixels exact at whole-pixel offsets.
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    AddRect(FContext, r);
    cairo_fill(FContext);
    End();
}

void TCairoCanvas::RoundRect(const TRect& Rect, const TRoundRectStyle& Style) {
    const TRect b = FState.ToDevice(Rect);
    if (b.IsEmpty() || b.Intersect(FState.DeviceClip()).IsEmpty() || !Begin()) return;
    const auto x = static_cast<double>(b.Left);
    const auto y = static_cast<double>(b.Top);
    const auto w = static_cast<double>(b.Width());
    const auto h = static_cast<double>(b.Height());
    // The radius is held between 0 and half the shorter side. A 20 by 10 rectangle with Radius 8
    // gets 5, which makes its short ends semicircles; a negative radius becomes 0, a plain
    // rectangle.
    const double radius = std::clamp(static_cast<double>(Style.Radius), 0.0, std::min(w, h) / 2.0);
    cairo_set_antialias(FContext, CAIRO_ANTIALIAS_GOOD);
    // FillAlpha 0 skips the fill entirely and leaves only the border.
    if (Style.FillAlpha > 0) {
        AddRoundRect(FContext, x, y, w, h, radius);
        SetColor(FContext, Style.FillColor, Style.FillAlpha / 255.0);
        cairo_fill(FContext);
    }
    if (Style.BorderVisible) {
        // The pen runs inside the edge: its centre line is half its width in.
        const double width = std::min(std::max(static_cast<double>(Style.BorderWidth), 1.0), std::min(w, h) / 2.0);
        // The pen is at least 1 and at most half the shorter side. With width 3 the path is inset
        // 1.5 on each side and shrunk by 3 overall, so the stroke's outer edge lies exactly on the
        // rectangle's edge. The radius shrinks by the same inset so the corners stay concentric.
        const double inset = width / 2.0;
        AddRoundRect(FContext, x + inset, y + inset, w - width, h - width, std::max(radius - inset, 0.0));
        SetColor(FContext, Style.BorderColor);
        cairo_set_line_width(FContext, width);
        cairo_stroke(FContext);
    }
    End();
}

void TCairoCanvas::FrameRect(const TRect& Rect, TColor PenColor, int32_t PenWidth) {
    const TRect b = FState.ToDevice(Rect);
    if (b.IsEmpty() || !Begin()) return;
    // A system pen of width w drawn along the pixels Left..Right-1 and
    // Top..Bottom-1 covers w pixels across each edge, the odd one inwards:
    // from Left - w/2 to Left + (w-1)/2 on the left edge, likewise elsewhere.
    const int32_t w = std::max(PenWidth, 1);
    // Example: width 3 gives out 1 and in 2, so the ring runs from one pixel outside the edge to
    // one inside it. Width 1 gives out 0 and in 1, the edge pixels alone. Width 2 adds one pixel
    // outside.
    const int32_t out = w / 2;
    const int32_t in = w - out;  // the edge's own pixel and those inside it
    const TRect outer{b.Left - out, b.Top - out, b.Right + out, b.Bottom + out};
    const TRect inner{b.Left + in, b.Top + in, b.Right - in, b.Bottom - in};
    // Even-odd filling of the outer rectangle with the inner one inside it paints only the ring
    // between them. When the rectangle is too small for an inner hole, the whole outer rectangle
    // is filled.
    cairo_set_fill_rule(FContext, CAIRO_FILL_RULE_EVEN_ODD);
    AddRect(FContext, outer);
    if (!inner.IsEmpty()) AddRect(FContext, inner);
    SetColor(FContext, PenColor);
    cairo_fill(FContext);
    End();
}

void TCairoCanvas::DrawImage(const TImage& Image, const TRect& Source, const TRect& Dest, uint8_t Alpha) {
    const TRect d = FState.ToDevice(Dest);
    if (d.IsEmpty() || Source.IsEmpty() || Alpha == 0 || d.Intersect(FState.DeviceClip()).IsEmpty()) return;
    // Source is cut to the image's bounds, but the scale below still uses the full Source size, so
    // the kept part lands where it lay within Source.
    const TRect s = Source.Intersect({0, 0, Image.Width(), Image.Height()});
    if (s.IsEmpty()) return;
    // Fetched before Begin so that a decoding error leaves no saved state; the subsurface is
    // destroyed on both exit paths.
    cairo_surface_t* image = SurfaceOf(Image);
    // Only Source's pixels: scaling must not blend in a neighbouring frame of a strip.
    cairo_surface_t* part = cairo_surface_create_for_rectangle(image, s.Left, s.Top, s.Width(), s.Height());
    if (!Begin()) {
        cairo_surface_destroy(part);
        return;
    }
    AddRect(FContext, d);
    cairo_clip(FContext);
    // Equal sizes mean scale 1 on whole device pixels, so nearest filtering with no extend copies
    // the pixels exactly. Scaled drawing filters smoothly and pads the edges with their own pixels
    // instead of fading them to transparent. The clip, translate and scale are all undone by End.
    const bool sameSize = d.Width() == Source.Width() && d.Height() == Source.Height();
    cairo_translate(FContext, d.Left, d.Top);
    cairo_scale(FContext, static_cast<double>(d.Width()) / Source.Width(),
                static_cast<double>(d.Height()) / Source.Height());
    // The offset places the kept part within Source. Source {-2,0,8,4} over a 6-wide image keeps s
    // {0,0,6,4}, drawn 2 source units right of Dest's left edge.
    cairo_set_source_surface(FContext, part, s.Left - Source.Left, s.Top - Source.Top);
    cairo_pattern_t* pattern = cairo_get_source(FContext);
    cairo_pattern_set_filter(pattern, sameSize ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(pattern, sameSize ? CAIRO_EXTEND_NONE : CAIRO_EXTEND_PAD);
    if (Alpha == 255)
        cairo_paint(FContext);
    else
        cairo_paint_with_alpha(FContext, Alpha / 255.0);
    End();
    cairo_surface_destroy(part);
}

void TCairoCanvas::DrawText(const std::string& Text, const TRect& Rect, const TFont& Font, TTextFlags Flags) {
    // Empty text draws nothing and saves no context state. The rectangle reaches Pango already
    // translated to device space.
    if (Text.empty() || !Begin()) return;
    cairo::DrawText(FContext, Text, FState.ToDevice(Rect), Font, Flags);
    End();
}

// Measuring uses Pango alone, independent of this canvas's context and clip.
TSize TCairoCanvas::MeasureText(const std::string& Text, const TFont& Font) { return cairo::MeasureText(Text, Font); }

}  // namespace kandrel::ui::cairo
