// Velocity curves drawn with cairo into memory; the command writes the bytes
// out in one step, so a failed drawing never leaves a file behind.
#include "host/CurvePicture.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <memory>
#include <numbers>
#include <string_view>
#include <vector>

#include <utf8/cpp17.h>

#include "host/CommandSupport.h"
#include "host/CurveLayout.h"

namespace kandrel::host {

namespace {

namespace layout = curvelayout;

using TSurface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using TContext = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// Opaque colours; SetColour takes any alpha separately.
struct TColour {
    double R, G, B;
};
constexpr TColour kBackground{1.0, 1.0, 1.0};
constexpr TColour kGrid{0.90, 0.90, 0.90};
constexpr TColour kAxis{0.0, 0.0, 0.0};
constexpr TColour kText{0.15, 0.15, 0.15};
constexpr TColour kReference{0.55, 0.55, 0.55};
constexpr TColour kMean{0.12, 0.37, 0.75};
// Alpha of the min..max band, shared by the plot and its legend sample.
constexpr double kSpanAlpha = 0.22;
constexpr double kMeanWidth = 2.0;
// Six pixels on, four off; shared by the reference line and its legend sample.
constexpr double kReferenceDash[] = {6.0, 4.0};

void SetColour(cairo_t* Cr, const TColour& Colour, double Alpha = 1.0) {
    cairo_set_source_rgba(Cr, Colour.R, Colour.G, Colour.B, Alpha);
}

// Cairo reports write errors through its status; nothing may unwind through it.
cairo_status_t AppendBytes(void* Closure, const unsigned char* Data, unsigned int Length) {
    // Cairo hands over the picture in chunks; each is appended to the std::string passed as the
    // closure, and a failed allocation is reported as a cairo status.
    try {
        static_cast<std::string*>(Closure)->append(reinterpret_cast<const char*>(Data), Length);
        return CAIRO_STATUS_SUCCESS;
    } catch (...) {
        return CAIRO_STATUS_NO_MEMORY;
    }
}

// Turns any cairo error status into a command error with kExitFailure.
void CheckStatus(cairo_status_t Status) {
    if (Status != CAIRO_STATUS_SUCCESS)
        throw TCliError(kExitFailure, std::string("curve: drawing failed: ") + cairo_status_to_string(Status));
}

// Cairo takes UTF-8 only, and an SVG title no control characters.
std::string PrintableTitle(const std::string& Title) {
    // Invalid sequences are replaced first, so the loop below sees valid UTF-8, where only bytes
    // at or above 0x80 make up multi-byte characters and none of them is touched.
    std::string text = utf8::replace_invalid(Title);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return text;
}

// Escapes the four characters that are special in XML text and attribute values.
std::string XmlEscaped(std::string_view Text) {
    std::string escaped;
    for (char c : Text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

// Readers show the title as the document's name; cairo only draws text as outlines.
void InsertSvgTitle(std::string& Svg, const std::string& Title) {
    // The title goes right after the '>' that closes the opening <svg> tag; without such a tag the
    // text is left unchanged.
    const size_t root = Svg.find("<svg");
    const size_t rootEnd = root == std::string::npos ? root : Svg.find('>', root);
    if (rootEnd == std::string::npos) return;
    Svg.insert(rootEnd + 1, "\n<title>" + XmlEscaped(Title) + "</title>");
}

// Cairo numbers its surfaces across the whole process ("surface162"); numbered
// within the document instead, the same curve gives the same bytes however
// many pictures were drawn before it.
void RenumberSvgSurfaces(std::string& Svg) {
    // Every "surface" followed by digits gets a number by order of first appearance: "surface162
    // ... surface170 ... surface162" becomes "surface1 ... surface2 ... surface1".
    static constexpr std::string_view kPrefix = "surface";
    std::vector<std::string> seen;
    std::string out;
    size_t copied = 0;
    for (size_t at = Svg.find(kPrefix); at != std::string::npos; at = Svg.find(kPrefix, at + 1)) {
        size_t end = at + kPrefix.size();
        while (end < Svg.size() && Svg[end] >= '0' && Svg[end] <= '9') ++end;
        // "surface" with no digits after it is left as it is.
        if (end == at + kPrefix.size()) continue;
        const std::string number = Svg.substr(at + kPrefix.size(), end - at - kPrefix.size());
        auto found = std::find(seen.begin(), seen.end(), number);
        if (found == seen.end()) found = seen.insert(seen.end(), number);
        // Copies everything up to and including the prefix, then writes the new number in place of
        // the old digits.
        out.append(Svg, copied, at + kPrefix.size() - copied);
        out += std::to_string(found - seen.begin() + 1);
        copied = end;
        // The loop adds one, so the search goes on right after the digits.
        at = end - 1;
    }
    // Copies what follows the last renumbered name.
    out.append(Svg, copied, std::string::npos);
    Svg = std::move(out);
}

enum class TAlign { Left, Centre, Right };

// Aligns by the text's advance: centred text starts half its advance left of X, right-aligned text
// a full advance left.
void ShowText(cairo_t* Cr, const std::string& Text, double X, double Baseline, TAlign Align) {
    cairo_text_extents_t extents;
    cairo_text_extents(Cr, Text.c_str(), &extents);
    const double width = extents.x_advance;
    // Example: centred text with an advance of 40 at X = 300 starts at 280.
    const double left = Align == TAlign::Left ? X : Align == TAlign::Centre ? X - width / 2 : X - width;
    cairo_move_to(Cr, left, Baseline);
    cairo_show_text(Cr, Text.c_str());
}

void UseFont(cairo_t* Cr, double Size, bool Bold = false) {
    cairo_select_font_face(Cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                           Bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(Cr, Size);
}

// Crisp one-pixel lines sit on pixel centres.
double PixelCentre(double Position) { return static_cast<double>(static_cast<int>(Position)) + 0.5; }

// All grid lines are added first and drawn with one stroke, one vertical and one horizontal per
// tick.
void DrawGrid(cairo_t* Cr) {
    SetColour(Cr, kGrid);
    cairo_set_line_width(Cr, 1.0);
    for (int tick : layout::kTicks) {
        // PixelCentre truncates and adds a half, e.g. 100.7 becomes 100.5.
        const double x = PixelCentre(layout::X(tick));
        const double y = PixelCentre(layout::Y(tick));
        cairo_move_to(Cr, x, layout::kPlotTop);
        cairo_line_to(Cr, x, layout::kPlotBottom);
        cairo_move_to(Cr, layout::kPlotLeft, y);
        cairo_line_to(Cr, layout::kPlotRight, y);
    }
    cairo_stroke(Cr);
}

// Where an untouched note would lie: the identity by velocity, the played
// velocity by note.
void DrawReference(cairo_t* Cr, const TCurve& Curve) {
    // By velocity the line runs from (0, 0) to (max, max); by note it is level at the requested
    // velocity.
    const bool byVelocity = Curve.Request.Axis == TCurveAxis::Velocity;
    const double from = byVelocity ? 0.0 : Curve.Request.Velocity;
    const double to = byVelocity ? layout::kRangeMax : Curve.Request.Velocity;
    // Save and restore take the dash off again before the curves are drawn.
    cairo_save(Cr);
    SetColour(Cr, kReference);
    cairo_set_line_width(Cr, 1.5);
    cairo_set_dash(Cr, kReferenceDash, 2, 0.0);
    cairo_move_to(Cr, layout::X(0), layout::Y(from));
    cairo_line_to(Cr, layout::X(layout::kRangeMax), layout::Y(to));
    cairo_stroke(Cr);
    cairo_restore(Cr);
}

// Runs of inputs that got answers; an input without any is a gap.
std::vector<std::vector<const TCurvePoint*>> AnsweredRuns(const TCurve& Curve) {
    // Example: answer counts 3, 0, 2, 2 give two runs, the first point alone and the last two
    // together.
    std::vector<std::vector<const TCurvePoint*>> runs;
    bool inRun = false;
    for (const TCurvePoint& point : Curve.Points) {
        if (point.Answers == 0) {
            inRun = false;
            continue;
        }
        if (!inRun) runs.emplace_back();
        runs.back().push_back(&point);
        inRun = true;
    }
    return runs;
}

// Each run is filled as one band between its Max and Min outputs.
void DrawSpan(cairo_t* Cr, const std::vector<const TCurvePoint*>& Run) {
    SetColour(Cr, kMean, kSpanAlpha);
    if (Run.size() == 1) {
        // A lone input still shows its span, as a short bar.
        const TCurvePoint& p = *Run.front();
        // A bar 4 pixels wide centred on the input, from the Max output to the Min output.
        cairo_rectangle(Cr, layout::X(p.Input) - 2.0, layout::Y(p.Max), 4.0, layout::Y(p.Min) - layout::Y(p.Max));
        cairo_fill(Cr);
        return;
    }
    // Cairo's fill leaves no current point, so the first line_to starts the band; the band runs
    // along Max left to right and back along Min right to left.
    for (const TCurvePoint* p : Run) cairo_line_to(Cr, layout::X(p->Input), layout::Y(p->Max));
    for (auto p = Run.rbegin(); p != Run.rend(); ++p) cairo_line_to(Cr, layout::X((*p)->Input), layout::Y((*p)->Min));
    cairo_close_path(Cr);
    cairo_fill(Cr);
}

void DrawMean(cairo_t* Cr, const std::vector<const TCurvePoint*>& Run) {
    SetColour(Cr, kMean);
    if (Run.size() == 1) {
        // A lone input shows its mean as a dot of radius 2.5.
        cairo_arc(Cr, layout::X(Run.front()->Input), layout::Y(Run.front()->Mean()), 2.5, 0.0, 2 * std::numbers::pi);
        cairo_fill(Cr);
        return;
    }
    // Width, join and cap stay set on the context; DrawAxes sets its own width afterwards.
    cairo_set_line_width(Cr, kMeanWidth);
    cairo_set_line_join(Cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(Cr, CAIRO_LINE_CAP_ROUND);
    // As in DrawSpan, the first line_to starts the line since the previous stroke or fill left no
    // current point.
    for (const TCurvePoint* p : Run) cairo_line_to(Cr, layout::X(p->Input), layout::Y(p->Mean()));
    cairo_stroke(Cr);
}

void DrawAxes(cairo_t* Cr, const TCurve& Curve) {
    SetColour(Cr, kAxis);
    cairo_set_line_width(Cr, 1.0);
    // The axis lines sit on pixel centres like the grid.
    const double left = PixelCentre(layout::kPlotLeft);
    const double bottom = PixelCentre(layout::kPlotBottom);
    cairo_move_to(Cr, left, layout::kPlotTop);
    cairo_line_to(Cr, left, bottom);
    cairo_line_to(Cr, layout::kPlotRight, bottom);
    for (int tick : layout::kTicks) {
        cairo_move_to(Cr, PixelCentre(layout::X(tick)), bottom);
        // Tick marks stick 5 pixels out, below the x axis and left of the y axis.
        cairo_rel_line_to(Cr, 0.0, 5.0);
        cairo_move_to(Cr, left, PixelCentre(layout::Y(tick)));
        cairo_rel_line_to(Cr, -5.0, 0.0);
    }
    cairo_stroke(Cr);

    SetColour(Cr, kText);
    UseFont(Cr, 11.0);
    for (int tick : layout::kTicks) {
        const std::string label = std::to_string(tick);
        ShowText(Cr, label, layout::X(tick), layout::kPlotBottom + 18.0, TAlign::Centre);
        ShowText(Cr, label, layout::kPlotLeft - 8.0, layout::Y(tick) + 4.0, TAlign::Right);
    }
    UseFont(Cr, 13.0);
    const char* inputName = Curve.Request.Axis == TCurveAxis::Velocity ? "input velocity" : "note number";
    const double plotMiddleX = (layout::kPlotLeft + layout::kPlotRight) / 2;
    ShowText(Cr, inputName, plotMiddleX, layout::kPlotBottom + 42.0, TAlign::Centre);
    cairo_save(Cr);
    // The y-axis title is drawn on a turned context centred on the plot's height, 40 pixels left
    // of the plot.
    cairo_translate(Cr, layout::kPlotLeft - 40.0, (layout::kPlotTop + layout::kPlotBottom) / 2);
    cairo_rotate(Cr, -std::numbers::pi / 2);
    ShowText(Cr, "output velocity", 0.0, 0.0, TAlign::Centre);
    cairo_restore(Cr);
}

// One row above the plot's right end: a sample of each mark and what it means.
void DrawLegend(cairo_t* Cr, const TCurve& Curve) {
    UseFont(Cr, 11.0);
    // Samples sit 4 pixels above the labels' baseline.
    const double baseline = layout::kPlotTop - 12.0;
    const double middle = baseline - 4.0;
    const std::string span = "min..max of " + std::to_string(Curve.Request.Draws) + " draws";
    const std::string reference = Curve.Request.Axis == TCurveAxis::Velocity ? "unchanged (identity)" : "unchanged";
    constexpr double kSample = 22.0, kGap = 6.0, kItemGap = 18.0;
    auto width = [&](const std::string& Text) {
        cairo_text_extents_t extents;
        cairo_text_extents(Cr, Text.c_str(), &extents);
        return kSample + kGap + extents.x_advance;
    };
    // The row starts the three items' widths and two gaps left of kPlotRight, so it ends at the
    // plot's right edge.
    double x = layout::kPlotRight - width("mean output") - kItemGap - width(span) - kItemGap - width(reference);

    SetColour(Cr, kMean);
    cairo_set_line_width(Cr, kMeanWidth);
    cairo_move_to(Cr, x, middle);
    cairo_rel_line_to(Cr, kSample, 0.0);
    cairo_stroke(Cr);
    SetColour(Cr, kText);
    ShowText(Cr, "mean output", x + kSample + kGap, baseline, TAlign::Left);
    // Moves past the first item and the gap; the next sample starts there.
    x += width("mean output") + kItemGap;

    SetColour(Cr, kMean, kSpanAlpha);
    cairo_rectangle(Cr, x, middle - 5.0, kSample, 10.0);
    cairo_fill(Cr);
    SetColour(Cr, kText);
    ShowText(Cr, span, x + kSample + kGap, baseline, TAlign::Left);
    x += width(span) + kItemGap;

    // Save and restore keep the dash off the text and anything drawn after the legend.
    cairo_save(Cr);
    SetColour(Cr, kReference);
    cairo_set_line_width(Cr, 1.5);
    cairo_set_dash(Cr, kReferenceDash, 2, 0.0);
    cairo_move_to(Cr, x, middle);
    cairo_rel_line_to(Cr, kSample, 0.0);
    cairo_stroke(Cr);
    cairo_restore(Cr);
    SetColour(Cr, kText);
    ShowText(Cr, reference, x + kSample + kGap, baseline, TAlign::Left);
}

// Later steps paint over earlier ones: the bands come before the means so the lines stay on top,
// and the axes and legend come after the curves.
void Draw(cairo_t* Cr, const TCurve& Curve, const std::string& Title) {
    SetColour(Cr, kBackground);
    cairo_paint(Cr);
    DrawGrid(Cr);
    DrawReference(Cr, Curve);
    const auto runs = AnsweredRuns(Curve);
    for (const auto& run : runs) DrawSpan(Cr, run);
    for (const auto& run : runs) DrawMean(Cr, run);
    DrawAxes(Cr, Curve);
    DrawLegend(Cr, Curve);
    SetColour(Cr, kText);
    UseFont(Cr, 16.0, true);
    ShowText(Cr, Title, layout::kWidth / 2.0, 28.0, TAlign::Centre);
    // Any cairo error during the drawing is held in the context's status and reported here.
    CheckStatus(cairo_status(Cr));
}

void DrawOn(cairo_surface_t* Surface, const TCurve& Curve, const std::string& Title) {
    CheckStatus(cairo_surface_status(Surface));
    // The context is destroyed when DrawOn returns, before the SVG surface is finished or the PNG
    // written.
    TContext cr(cairo_create(Surface), cairo_destroy);
    Draw(cr.get(), Curve, Title);
}

}  // namespace

// The cairo build has nothing to check before a curve is drawn.
void RequireCurveDrawing() {}

std::string DrawCurvePicture(const TCurve& Curve, const std::string& Title, TPictureFormat Format) {
    // The cleaned title is used both for the drawn heading and for the SVG <title>.
    const std::string title = PrintableTitle(Title);
    std::string bytes;
    if (Format == TPictureFormat::Svg) {
        TSurface surface(cairo_svg_surface_create_for_stream(AppendBytes, &bytes, layout::kWidth, layout::kHeight),
                         cairo_surface_destroy);
        // Sizes in the SVG are given in pixels.
        cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PX);
        DrawOn(surface.get(), Curve, title);
        // Finishing makes cairo write the whole document to the stream before the bytes are
        // changed below.
        cairo_surface_finish(surface.get());
        CheckStatus(cairo_surface_status(surface.get()));
        // Renumbering comes before the title goes in, so a title that contains "surface12" keeps
        // its digits.
        RenumberSvgSurfaces(bytes);
        InsertSvgTitle(bytes, title);
    } else {
        // DrawOn checks this surface's status before any drawing.
        TSurface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, layout::kWidth, layout::kHeight),
                         cairo_surface_destroy);
        DrawOn(surface.get(), Curve, title);
        CheckStatus(cairo_surface_write_to_png_stream(surface.get(), AppendBytes, &bytes));
    }
    return bytes;
}

}  // namespace kandrel::host
