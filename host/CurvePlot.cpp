/*
 * Draws the whole curve picture back to front: white background, grid, dashed reference, the
 * shaded min..max spans, the mean lines on top of them, axes with ticks and labels, legend and
 * title. Data values reach pixels through curvelayout's X and Y. Answered inputs are grouped into
 * runs, so an input with no answers leaves a gap rather than being bridged. A run of one input
 * gets a short bar and a dot in place of a band and a line.
 */
#include "host/CurvePlot.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "host/CurveLayout.h"

namespace kandrel::host {

namespace {

namespace layout = curvelayout;

constexpr TColour kBackground{1.0, 1.0, 1.0};
constexpr TColour kGrid{0.90, 0.90, 0.90};
constexpr TColour kAxis{0.0, 0.0, 0.0};
constexpr TColour kText{0.15, 0.15, 0.15};
constexpr TColour kReference{0.55, 0.55, 0.55};
constexpr TColour kMean{0.12, 0.37, 0.75};
// The same hue as the mean at alpha 0.22, a light shade beneath the mean line.
constexpr TColour kSpan{0.12, 0.37, 0.75, 0.22};
constexpr double kMeanWidth = 2.0;
constexpr double kDotRadius = 2.5;
constexpr TFont kTickFont{11.0};
constexpr TFont kAxisFont{13.0};
constexpr TFont kTitleFont{16.0, true};

const TPen& ReferencePen() {
    // One pen shared by the plotted reference and its legend sample: 1.5 px wide, dashed 6 on and
    // 4 off.
    static const TPen pen{kReference, 1.5, {6.0, 4.0}, false};
    return pen;
}

TFigure Line(TPoint From, TPoint To) { return {{From, To}}; }

TFigure Rectangle(double Left, double Top, double Width, double Height) {
    // Corners run clockwise on screen from the top-left, and the figure is closed back to it.
    return {{{Left, Top}, {Left + Width, Top}, {Left + Width, Top + Height}, {Left, Top + Height}}, true};
}

// Crisp one-pixel lines sit on pixel centres.
double PixelCentre(double Position) { return std::floor(Position) + 0.5; }

void DrawGrid(TPainter& Painter) {
    TPath grid;
    for (int tick : layout::kTicks) {
        // For example tick 64 gives X = 72 + 64 * 700 / 127 ≈ 424.76, drawn at 424.5.
        const double x = PixelCentre(layout::X(tick));
        const double y = PixelCentre(layout::Y(tick));
        grid.push_back(Line({x, layout::kPlotTop}, {x, layout::kPlotBottom}));
        grid.push_back(Line({layout::kPlotLeft, y}, {layout::kPlotRight, y}));
    }
    // All grid lines go in one path and one stroke call.
    Painter.Stroke(grid, {kGrid, 1.0, {}, false});
}

// Where an untouched note would lie: the identity by velocity, the played
// velocity by note.
void DrawReference(TPainter& Painter, const TCurve& Curve) {
    const bool byVelocity = Curve.Request.Axis == TCurveAxis::Velocity;
    // By note the reference is flat at the played velocity; with 100 it lies at y = 436 - 100 *
    // 372 / 127 ≈ 143.1.
    const double from = byVelocity ? 0.0 : Curve.Request.Velocity;
    const double to = byVelocity ? layout::kRangeMax : Curve.Request.Velocity;
    Painter.Stroke({Line({layout::X(0), layout::Y(from)}, {layout::X(layout::kRangeMax), layout::Y(to)})},
                   ReferencePen());
}

// Runs of inputs that got answers; an input without any is a gap.
std::vector<std::vector<const TCurvePoint*>> AnsweredRuns(const TCurve& Curve) {
    std::vector<std::vector<const TCurvePoint*>> runs;
    bool inRun = false;
    for (const TCurvePoint& point : Curve.Points) {
        if (point.Answers == 0) {
            inRun = false;
            continue;
        }
        // A run begins at the first answered point and again after every gap.
        if (!inRun) runs.emplace_back();
        runs.back().push_back(&point);
        inRun = true;
    }
    return runs;
}

void DrawSpan(TPainter& Painter, const std::vector<const TCurvePoint*>& Run) {
    if (Run.size() == 1) {
        // A lone input still shows its span, as a short bar.
        const TCurvePoint& p = *Run.front();
        // The height Y(Min) - Y(Max) is not negative because y grows downwards; if all draws
        // agree, the bar's height is zero.
        Painter.Fill({Rectangle(layout::X(p.Input) - 2.0, layout::Y(p.Max), 4.0, layout::Y(p.Min) - layout::Y(p.Max))},
                     kSpan);
        return;
    }
    TFigure span{{}, true};
    // The polygon follows the maxima left to right and returns along the minima right to left,
    // enclosing the band between them.
    for (const TCurvePoint* p : Run) span.Points.push_back({layout::X(p->Input), layout::Y(p->Max)});
    for (auto p = Run.rbegin(); p != Run.rend(); ++p)
        span.Points.push_back({layout::X((*p)->Input), layout::Y((*p)->Min)});
    Painter.Fill({span}, kSpan);
}

void DrawMean(TPainter& Painter, const std::vector<const TCurvePoint*>& Run) {
    if (Run.size() == 1) {
        // A dot, as a polygon fine enough to look round at its size.
        const TPoint centre{layout::X(Run.front()->Input), layout::Y(Run.front()->Mean())};
        TFigure dot{{}, true};
        constexpr int kCorners = 16;
        for (int i = 0; i < kCorners; ++i) {
            const double angle = 2 * std::numbers::pi * i / kCorners;
            dot.Points.push_back({centre.X + kDotRadius * std::cos(angle), centre.Y + kDotRadius * std::sin(angle)});
        }
        Painter.Fill({dot}, kMean);
        return;
    }
    TFigure mean;
    for (const TCurvePoint* p : Run) mean.Points.push_back({layout::X(p->Input), layout::Y(p->Mean())});
    // Round joins and caps keep the 2 px line smooth at sharp bends.
    Painter.Stroke({mean}, {kMean, kMeanWidth, {}, true});
}

void DrawAxes(TPainter& Painter, const TCurve& Curve) {
    const double left = PixelCentre(layout::kPlotLeft);
    const double bottom = PixelCentre(layout::kPlotBottom);
    // One open figure: the left axis down from the top, then the bottom axis to the right, meeting
    // at the pixel-centred corner.
    TPath axes = {{{{left, layout::kPlotTop}, {left, bottom}, {layout::kPlotRight, bottom}}}};
    for (int tick : layout::kTicks) {
        const double x = PixelCentre(layout::X(tick));
        const double y = PixelCentre(layout::Y(tick));
        // Tick marks stick out 5 px below the bottom axis and 5 px left of the left axis.
        axes.push_back(Line({x, bottom}, {x, bottom + 5.0}));
        axes.push_back(Line({left, y}, {left - 5.0, y}));
    }
    Painter.Stroke(axes, {kAxis, 1.0, {}, false});

    for (int tick : layout::kTicks) {
        const std::string label = std::to_string(tick);
        Painter.Text(label, layout::X(tick), layout::kPlotBottom + 18.0, TTextAlign::Centre, kTickFont, kText);
        // Right-aligned 8 px left of the axis; the +4 lowers the baseline so the figures sit about
        // centred on the tick.
        Painter.Text(label, layout::kPlotLeft - 8.0, layout::Y(tick) + 4.0, TTextAlign::Right, kTickFont, kText);
    }
    const char* inputName = Curve.Request.Axis == TCurveAxis::Velocity ? "input velocity" : "note number";
    Painter.Text(inputName, (layout::kPlotLeft + layout::kPlotRight) / 2, layout::kPlotBottom + 42.0,
                 TTextAlign::Centre, kAxisFont, kText);
    // Drawn upwards, centred on the plot's height, 40 px left of the axis.
    Painter.Text("output velocity", layout::kPlotLeft - 40.0, (layout::kPlotTop + layout::kPlotBottom) / 2,
                 TTextAlign::Centre, kAxisFont, kText, true);
}

// One row above the plot's right end: a sample of each mark and what it means.
void DrawLegend(TPainter& Painter, const TCurve& Curve) {
    const double baseline = layout::kPlotTop - 12.0;
    const double middle = baseline - 4.0;
    const std::string mean = "mean output";
    const std::string span = "min..max of " + std::to_string(Curve.Request.Draws) + " draws";
    const std::string reference = Curve.Request.Axis == TCurveAxis::Velocity ? "unchanged (identity)" : "unchanged";
    constexpr double kSample = 22.0, kGap = 6.0, kItemGap = 18.0;
    const auto width = [&](const std::string& Text) { return kSample + kGap + Painter.TextWidth(Text, kTickFont); };
    // The row is laid out from the measured widths of all three items, so the last one ends
    // exactly at the plot's right edge whatever the texts measure.
    double x = layout::kPlotRight - width(mean) - kItemGap - width(span) - kItemGap - width(reference);

    Painter.Stroke({Line({x, middle}, {x + kSample, middle})}, {kMean, kMeanWidth, {}, false});
    Painter.Text(mean, x + kSample + kGap, baseline, TTextAlign::Left, kTickFont, kText);
    // Each item advances x by its sample, gap and text width plus the gap between items.
    x += width(mean) + kItemGap;

    Painter.Fill({Rectangle(x, middle - 5.0, kSample, 10.0)}, kSpan);
    Painter.Text(span, x + kSample + kGap, baseline, TTextAlign::Left, kTickFont, kText);
    x += width(span) + kItemGap;

    Painter.Stroke({Line({x, middle}, {x + kSample, middle})}, ReferencePen());
    Painter.Text(reference, x + kSample + kGap, baseline, TTextAlign::Left, kTickFont, kText);
}

}  // namespace

void DrawCurvePlot(TPainter& Painter, const TCurve& Curve, const std::string& Title) {
    // The background goes first, and every later call paints over what came before.
    Painter.Fill({Rectangle(0.0, 0.0, layout::kWidth, layout::kHeight)}, kBackground);
    DrawGrid(Painter);
    DrawReference(Painter, Curve);
    const auto runs = AnsweredRuns(Curve);
    // All spans are filled before any mean is drawn, so every mean line lies on top of the
    // shading.
    for (const auto& run : runs) DrawSpan(Painter, run);
    for (const auto& run : runs) DrawMean(Painter, run);
    DrawAxes(Painter, Curve);
    DrawLegend(Painter, Curve);
    Painter.Text(Title, layout::kWidth / 2.0, 28.0, TTextAlign::Centre, kTitleFont, kText);
}

}  // namespace kandrel::host
