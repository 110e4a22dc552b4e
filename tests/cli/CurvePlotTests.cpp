// The curve plot's geometry, recorded through a painter that keeps every call:
// where the mean line, the spans, the reference and the texts are drawn.
#include <gtest/gtest.h>

#include "host/CurveLayout.h"
#include "host/CurvePlot.h"

namespace {

using namespace kandrel::host;
namespace layout = curvelayout;

struct TText {
    std::string Text;
    double X, Y;
    TTextAlign Align;
    double Width;
    bool Upwards;
};

class TRecordingPainter final : public TPainter {
public:
    struct TShape {
        TPath Path;
        TColour Colour;
        std::vector<double> Dash;
    };
    std::vector<TShape> Fills, Strokes;
    std::vector<TText> Texts;

    void Fill(const TPath& Path, const TColour& Colour) override { Fills.push_back({Path, Colour, {}}); }
    void Stroke(const TPath& Path, const TPen& Pen) override { Strokes.push_back({Path, Pen.Colour, Pen.Dash}); }
    double TextWidth(const std::string& Text, const TFont& Font) override { return 0.6 * Font.Size * Text.size(); }
    void Text(const std::string& Text, double X, double Y, TTextAlign Align, const TFont& Font, const TColour&,
              bool Upwards) override {
        Texts.push_back({Text, X, Y, Align, TextWidth(Text, Font), Upwards});
    }

    // Shapes in the curve's own colour (blue), in drawing order.
    std::vector<TShape> CurveShapes(const std::vector<TShape>& Shapes) const {
        std::vector<TShape> found;
        for (const TShape& shape : Shapes)
            if (shape.Colour.B > 0.5 && shape.Colour.R < 0.5) found.push_back(shape);
        return found;
    }
};

// Inputs 1..127 by velocity; Answer gives (min, max, mean) or none for a gap.
TCurve MakeCurve(TCurveAxis Axis, const std::function<std::optional<std::array<int, 3>>(int)>& Answer) {
    TCurve curve;
    curve.Request.Axis = Axis;
    curve.Request.Draws = 2;
    for (int input = Axis == TCurveAxis::Velocity ? 1 : 0; input <= 127; ++input) {
        TCurvePoint point{.Input = input};
        if (const auto answer = Answer(input)) {
            point = {input, 2, (*answer)[0], (*answer)[1], 2 * static_cast<int64_t>((*answer)[2])};
        }
        curve.Points.push_back(point);
    }
    return curve;
}

void ExpectPoints(const TFigure& Figure, const std::vector<TPoint>& Expected, const char* What) {
    ASSERT_EQ(Figure.Points.size(), Expected.size()) << What;
    for (size_t i = 0; i < Expected.size(); ++i) {
        EXPECT_DOUBLE_EQ(Figure.Points[i].X, Expected[i].X) << What << " point " << i;
        EXPECT_DOUBLE_EQ(Figure.Points[i].Y, Expected[i].Y) << What << " point " << i;
    }
}

// Answers at 5 alone, 10..39 and 41..127: three runs, the lone one as a bar and a dot.
TEST(CurvePlot, DrawsEachRunOfAnswersWhereItsNumbersLie) {
    const TCurve curve = MakeCurve(TCurveAxis::Velocity, [](int Input) -> std::optional<std::array<int, 3>> {
        if (Input != 5 && (Input < 10 || Input == 40)) return std::nullopt;
        return std::array<int, 3>{Input / 2, Input, 3 * Input / 4};
    });
    TRecordingPainter painter;
    DrawCurvePlot(painter, curve, "Title");

    const auto strokes = painter.CurveShapes(painter.Strokes);
    const auto fills = painter.CurveShapes(painter.Fills);
    // Two mean lines and the legend's sample; the spans (bar, two areas), the dot and the legend's sample.
    ASSERT_EQ(strokes.size(), 3u);
    ASSERT_EQ(fills.size(), 5u);
    const auto meanLine = [](int From, int To) {
        std::vector<TPoint> points;
        for (int input = From; input <= To; ++input) points.push_back({layout::X(input), layout::Y(3 * input / 4)});
        return points;
    };
    ExpectPoints(strokes[0].Path.at(0), meanLine(10, 39), "mean 10..39");
    ExpectPoints(strokes[1].Path.at(0), meanLine(41, 127), "mean 41..127");

    ExpectPoints(fills[0].Path.at(0),
                 {{layout::X(5) - 2, layout::Y(5)}, {layout::X(5) + 2, layout::Y(5)}, {layout::X(5) + 2, layout::Y(2)},
                  {layout::X(5) - 2, layout::Y(2)}},
                 "the lone input's bar from its min to its max");
    const TFigure& area = fills[1].Path.at(0);
    ASSERT_EQ(area.Points.size(), 60u);
    EXPECT_TRUE(area.Closed);
    EXPECT_DOUBLE_EQ(area.Points.front().Y, layout::Y(10));   // max at 10
    EXPECT_DOUBLE_EQ(area.Points[29].Y, layout::Y(39));       // max at 39
    EXPECT_DOUBLE_EQ(area.Points[30].Y, layout::Y(39 / 2));   // min at 39, back along the bottom
    EXPECT_DOUBLE_EQ(area.Points.back().X, layout::X(10));
    EXPECT_DOUBLE_EQ(area.Points.back().Y, layout::Y(5));
    // The dot: around the lone input's mean.
    double sumX = 0, sumY = 0;
    for (const TPoint& p : fills[3].Path.at(0).Points) sumX += p.X, sumY += p.Y;
    EXPECT_NEAR(sumX / fills[3].Path[0].Points.size(), layout::X(5), 1e-9);
    EXPECT_NEAR(sumY / fills[3].Path[0].Points.size(), layout::Y(3), 1e-9);
}

// The dashed reference: the identity by velocity, the played velocity by note.
TEST(CurvePlot, TheReferenceShowsWhereUntouchedNotesLie) {
    for (const TCurveAxis axis : {TCurveAxis::Velocity, TCurveAxis::Note}) {
        TCurve curve = MakeCurve(axis, [](int) { return std::array<int, 3>{90, 90, 90}; });
        curve.Request.Velocity = 90;
        TRecordingPainter painter;
        DrawCurvePlot(painter, curve, "Title");
        std::vector<TRecordingPainter::TShape> dashed;
        for (const auto& stroke : painter.Strokes)
            if (!stroke.Dash.empty()) dashed.push_back(stroke);
        ASSERT_EQ(dashed.size(), 2u);  // the line and its legend sample
        const double from = axis == TCurveAxis::Velocity ? 0.0 : 90.0;
        const double to = axis == TCurveAxis::Velocity ? 127.0 : 90.0;
        ExpectPoints(dashed[0].Path.at(0), {{layout::X(0), layout::Y(from)}, {layout::X(127), layout::Y(to)}},
                     axis == TCurveAxis::Velocity ? "by velocity" : "by note");
    }
}

// Every text inside the picture, the legend right of the plot's left edge and
// above the plot, the title centred.
TEST(CurvePlot, TextsFitThePicture) {
    TCurve curve = MakeCurve(TCurveAxis::Velocity, [](int Input) { return std::array<int, 3>{Input, Input, Input}; });
    curve.Request.Draws = 4096;
    TRecordingPainter painter;
    DrawCurvePlot(painter, curve, "A rather long plug-in name \u2014 and its preset");
    ASSERT_FALSE(painter.Texts.empty());
    for (const TText& text : painter.Texts) {
        const double start = text.Align == TTextAlign::Left     ? 0.0
                             : text.Align == TTextAlign::Centre ? -text.Width / 2
                                                                : -text.Width;
        const double along = (text.Upwards ? text.Y - start - text.Width : text.X + start);
        const double extent = text.Upwards ? layout::kHeight : layout::kWidth;
        EXPECT_GE(along, 0.0) << text.Text;
        EXPECT_LE(along + text.Width, extent) << text.Text;
    }
    const TText& legend = painter.Texts[painter.Texts.size() - 4];
    EXPECT_EQ(legend.Text, "mean output");
    EXPECT_GT(legend.X, layout::kPlotLeft);
    EXPECT_LT(legend.Y, layout::kPlotTop);
    EXPECT_EQ(painter.Texts.back().X, layout::kWidth / 2.0);
}

}  // namespace
