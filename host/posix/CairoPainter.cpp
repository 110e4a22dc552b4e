// PNG pictures drawn with cairo into memory; the caller writes the bytes out
// in one step, so a failed drawing never leaves a file behind.
#include <cairo.h>

#include <memory>
#include <numbers>

#include "host/CommandSupport.h"
#include "host/CurvePainter.h"

namespace kandrel::host {

namespace {

using TSurface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using TContext = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// Cairo reports write errors through its status; nothing may unwind through it.
cairo_status_t AppendBytes(void* Closure, const unsigned char* Data, unsigned int Length) {
    // Appends each chunk cairo writes to the std::string passed as the closure; a failed
    // allocation becomes a cairo status instead of an exception.
    try {
        static_cast<std::string*>(Closure)->append(reinterpret_cast<const char*>(Data), Length);
        return CAIRO_STATUS_SUCCESS;
    } catch (...) {
        return CAIRO_STATUS_NO_MEMORY;
    }
}

// Turns any cairo error status into a command error with kExitFailure and cairo's own message.
void CheckStatus(cairo_status_t Status) {
    if (Status != CAIRO_STATUS_SUCCESS)
        throw TCliError(kExitFailure, std::string("curve: drawing failed: ") + cairo_status_to_string(Status));
}

// A TPainter over a cairo context it does not own; PaintPng creates the context and destroys it
// after Paint returns.
class TCairoPainter final : public TPainter {
public:
    explicit TCairoPainter(cairo_t* Cr) : FCr(Cr) {}

    void Fill(const TPath& Path, const TColour& Colour) override {
        AddPath(Path);
        SetColour(Colour);
        cairo_fill(FCr);
    }

    void Stroke(const TPath& Path, const TPen& Pen) override {
        // Save and restore put the context's colour, width, dash, join and cap back as they were
        // before the stroke.
        cairo_save(FCr);
        AddPath(Path);
        SetColour(Pen.Colour);
        cairo_set_line_width(FCr, Pen.Width);
        // An empty Dash gives a count of 0, which turns dashing off.
        cairo_set_dash(FCr, Pen.Dash.data(), static_cast<int>(Pen.Dash.size()), 0.0);
        cairo_set_line_join(FCr, Pen.Round ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
        cairo_set_line_cap(FCr, Pen.Round ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
        cairo_stroke(FCr);
        cairo_restore(FCr);
    }

    double TextWidth(const std::string& Text, const TFont& Font) override {
        UseFont(Font);
        cairo_text_extents_t extents;
        cairo_text_extents(FCr, Text.c_str(), &extents);
        // The advance is where the next text would start, which is the width used for alignment.
        return extents.x_advance;
    }

    void Text(const std::string& Text, double X, double Y, TTextAlign Align, const TFont& Font,
              const TColour& Colour, bool Upwards) override {
        const double width = TextWidth(Text, Font);
        // Offset along the baseline: centred text 100 wide starts at -50, right-aligned text at
        // -100.
        const double start = Align == TTextAlign::Left ? 0.0 : Align == TTextAlign::Centre ? -width / 2 : -width;
        cairo_save(FCr);
        cairo_translate(FCr, X, Y);
        // After the turn of -pi/2 the baseline runs upwards from (X, Y), and the alignment offset
        // still moves along it.
        if (Upwards) cairo_rotate(FCr, -std::numbers::pi / 2);
        SetColour(Colour);
        cairo_move_to(FCr, start, 0.0);
        cairo_show_text(FCr, Text.c_str());
        cairo_restore(FCr);
    }

private:
    void AddPath(const TPath& Path) {
        // Clears any earlier path, so each Fill or Stroke draws only its own figures.
        cairo_new_path(FCr);
        for (const TFigure& figure : Path) {
            for (size_t i = 0; i < figure.Points.size(); ++i)
                (i == 0 ? cairo_move_to : cairo_line_to)(FCr, figure.Points[i].X, figure.Points[i].Y);
            if (figure.Closed) cairo_close_path(FCr);
        }
    }

    void SetColour(const TColour& Colour) { cairo_set_source_rgba(FCr, Colour.R, Colour.G, Colour.B, Colour.Alpha); }

    void UseFont(const TFont& Font) {
        cairo_select_font_face(FCr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                               Font.Bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(FCr, Font.Size);
    }

    cairo_t* FCr;
};

}  // namespace

std::string PaintPng(int Width, int Height, const TPaint& Paint) {
    // A failed creation shows in the surface status, which is checked next.
    TSurface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height), cairo_surface_destroy);
    CheckStatus(cairo_surface_status(surface.get()));
    {
        // The inner scope destroys the context before the surface is encoded.
        TContext cr(cairo_create(surface.get()), cairo_destroy);
        TCairoPainter painter(cr.get());
        Paint(painter);
        // Cairo errors stay in the context's status, so one check after all drawing catches any
        // failure in Paint.
        CheckStatus(cairo_status(cr.get()));
    }
    std::string bytes;
    // A failed append in AppendBytes comes back here as the stream's status.
    CheckStatus(cairo_surface_write_to_png_stream(surface.get(), AppendBytes, &bytes));
    return bytes;
}

}  // namespace kandrel::host
