// The small drawing interface the curve picture is drawn against, so that one
// plot serves every output: our own SVG writer (host/SvgPainter.h) and a PNG
// painter per platform (cairo on Linux, GDI+ with GDI text on Windows).
// Coordinates are pixels from the picture's top-left corner, y downwards.
// Thread: a painter is used by one thread at a time.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kandrel::host {

struct TColour {
    double R = 0.0, G = 0.0, B = 0.0;  // 0..1
    double Alpha = 1.0;
};

struct TPoint {
    double X = 0.0, Y = 0.0;
};

// Open or closed polylines; a path of several figures fills as one (nonzero).
struct TFigure {
    std::vector<TPoint> Points;
    bool Closed = false;
};
using TPath = std::vector<TFigure>;

struct TPen {
    TColour Colour;
    double Width = 1.0;
    std::vector<double> Dash;  // on, off, ... lengths in pixels; empty: solid
    bool Round = false;        // round joins and caps instead of mitred joins and flat caps
};

struct TFont {
    double Size = 11.0;  // em height in pixels
    bool Bold = false;
};

enum class TTextAlign { Left, Centre, Right };

class TPainter {
public:
    virtual ~TPainter() = default;
    virtual void Fill(const TPath& Path, const TColour& Colour) = 0;
    virtual void Stroke(const TPath& Path, const TPen& Pen) = 0;
    // The advance width of Text (UTF-8, printable) in Font.
    virtual double TextWidth(const std::string& Text, const TFont& Font) = 0;
    // Text on a baseline through (X, Y), aligned there by Align; Upwards turns
    // it a quarter anticlockwise, reading from bottom to top.
    virtual void Text(const std::string& Text, double X, double Y, TTextAlign Align, const TFont& Font,
                      const TColour& Colour, bool Upwards = false) = 0;
};

// Draws through Paint on a Width x Height raster and answers a complete PNG
// file. Implemented once per platform. Throws TCliError(kExitFailure) when
// drawing or encoding fails.
using TPaint = std::function<void(TPainter&)>;
std::string PaintPng(int Width, int Height, const TPaint& Paint);

}  // namespace kandrel::host
