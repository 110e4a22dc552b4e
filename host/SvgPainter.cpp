/*
 * Builds SVG text from drawing calls. PaintSvg writes the XML header and title, hands the Paint
 * callback a TSvgPainter that appends to the same string, and then closes the svg element. Each
 * fill, stroke or text call adds one element. Numbers and colours are always formatted the same
 * way, so a drawing always produces the same bytes. TextWidth estimates widths from a fixed table
 * of advances rather than from an installed font, so the result depends only on the text, the size
 * and the weight.
 */
#include "host/SvgPainter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace kandrel::host {

namespace {

// Advance widths of the printable ASCII characters in a common sans-serif, in
// thousandths of the em; other characters count as a digit's width.
constexpr std::array<int, 95> kAdvances = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,   //  !"#$%&'()*+,-./
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,   // 0-9 :;<=>?
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,  // @A-O
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,   // P-Z [\]^_
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,   // `a-o
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};       // p-z {|}~
constexpr int kOtherAdvance = 556;
constexpr double kBoldWidening = 1.06;

// Two decimals at most, no trailing zeros, never "-0": the same text for the
// same drawing on every platform and in every locale.
std::string Number(double Value) {
    // Adding 0.0 turns a rounded negative zero, such as -0.001 rounded to -0.0, into +0.0.
    const double rounded = std::round(Value * 100.0) / 100.0 + 0.0;
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, rounded, std::chars_format::fixed, 2);
    std::string_view number(text, static_cast<size_t>(result.ptr - text));
    while (number.back() == '0') number.remove_suffix(1);
    if (number.back() == '.') number.remove_suffix(1);
    return std::string(number == "-0" ? "0" : number);
}

std::string Hex(const TColour& Colour) {
    // Each channel is clamped to 0..1, scaled and rounded: 0.5 gives 127.5, which lround makes
    // 128, written as "80".
    const auto channel = [](double Value) { return static_cast<unsigned>(std::lround(std::clamp(Value, 0.0, 1.0) * 255.0)); };
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", channel(Colour.R), channel(Colour.G), channel(Colour.B));
    return text;
}

// The escaped characters cover element text and double-quoted attributes; an apostrophe is left as
// it is because every attribute here uses double quotes.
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

// Each figure starts with M, continues with L and ends with Z if it is closed: a closed square
// gives "M0 0 L10 0 L10 10 L0 10 Z". A figure with no points adds nothing.
std::string PathData(const TPath& Path) {
    std::string data;
    for (const TFigure& figure : Path) {
        for (size_t i = 0; i < figure.Points.size(); ++i) {
            if (!data.empty()) data += ' ';
            data += i == 0 ? "M" : "L";
            data += Number(figure.Points[i].X) + ' ' + Number(figure.Points[i].Y);
        }
        if (figure.Closed && !figure.Points.empty()) data += " Z";
    }
    return data;
}

class TSvgPainter final : public TPainter {
public:
    explicit TSvgPainter(std::string& Body) : FBody(Body) {}

    void Fill(const TPath& Path, const TColour& Colour) override {
        FBody += "<path d=\"" + PathData(Path) + "\" fill=\"" + Hex(Colour) + '"' + Opacity("fill-opacity", Colour) +
                 "/>\n";
    }

    void Stroke(const TPath& Path, const TPen& Pen) override {
        FBody += "<path d=\"" + PathData(Path) + "\" fill=\"none\" stroke=\"" + Hex(Pen.Colour) + '"' +
                 Opacity("stroke-opacity", Pen.Colour) + " stroke-width=\"" + Number(Pen.Width) + '"';
        if (Pen.Round) FBody += " stroke-linejoin=\"round\" stroke-linecap=\"round\"";
        if (!Pen.Dash.empty()) {
            FBody += " stroke-dasharray=\"";
            for (size_t i = 0; i < Pen.Dash.size(); ++i) FBody += (i > 0 ? " " : "") + Number(Pen.Dash[i]);
            FBody += '"';
        }
        FBody += "/>\n";
    }

    double TextWidth(const std::string& Text, const TFont& Font) override {
        int thousandths = 0;
        for (char c : Text) {
            const auto byte = static_cast<unsigned char>(c);
            // Control characters and DEL add no width, and UTF-8 continuation bytes (10xxxxxx) are
            // skipped, so each multi-byte character counts once.
            if (byte >= 0x20 && byte < 0x7F)
                thousandths += kAdvances[byte - 0x20];
            else if ((byte & 0xC0) != 0x80)  // the first byte of a character beyond ASCII
                thousandths += kOtherAdvance;
        }
        // Thousandths of the em times the size: 1000 thousandths at size 12 give 12, or 12.72 when
        // bold.
        return thousandths * Font.Size / 1000.0 * (Font.Bold ? kBoldWidening : 1.0);
    }

    void Text(const std::string& Text, double X, double Y, TTextAlign Align, const TFont& Font,
              const TColour& Colour, bool Upwards) override {
        const char* anchor = Align == TTextAlign::Left ? "start" : Align == TTextAlign::Centre ? "middle" : "end";
        FBody += "<text x=\"" + Number(X) + "\" y=\"" + Number(Y) + '"';
        // The rotation turns about the anchor point itself, so upward text stays at X, Y.
        if (Upwards) FBody += " transform=\"rotate(-90 " + Number(X) + ' ' + Number(Y) + ")\"";
        FBody += std::string(" text-anchor=\"") + anchor + "\" font-size=\"" + Number(Font.Size) + '"';
        if (Font.Bold) FBody += " font-weight=\"bold\"";
        FBody += " fill=\"" + Hex(Colour) + "\">" + XmlEscaped(Text) + "</text>\n";
    }

private:
    static std::string Opacity(const char* Attribute, const TColour& Colour) {
        // A fully opaque colour gets no attribute; an Alpha of 0.5 adds fill-opacity="0.5" or
        // stroke-opacity="0.5".
        return Colour.Alpha >= 1.0 ? "" : std::string(" ") + Attribute + "=\"" + Number(Colour.Alpha) + '"';
    }

    // A reference to the caller's string, so the painter must not outlive it; PaintSvg keeps both
    // in one scope.
    std::string& FBody;
};

}  // namespace

std::string PaintSvg(int Width, int Height, const std::string& Title, const TPaint& Paint) {
    // The same Width and Height serve as both the size and the viewBox, so one drawing unit is one
    // pixel.
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      std::to_string(Width) + "\" height=\"" + std::to_string(Height) + "\" viewBox=\"0 0 " +
                      std::to_string(Width) + ' ' + std::to_string(Height) +
                      "\" font-family=\"Arial, Helvetica, sans-serif\">\n"
                      "<title>" +
                      XmlEscaped(Title) + "</title>\n";
    TSvgPainter painter(svg);
    Paint(painter);
    svg += "</svg>\n";
    return svg;
}

}  // namespace kandrel::host
