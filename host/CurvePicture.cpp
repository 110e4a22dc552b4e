/*
 * Turns a curve into the bytes of a picture file. The title is made printable once, then the same
 * plot is drawn through the SVG writer or the platform's PNG painter, both at the layout's fixed
 * size.
 */
#include "host/CurvePicture.h"

#include <utf8/cpp17.h>

#include "host/CurveLayout.h"
#include "host/CurvePlot.h"
#include "host/SvgPainter.h"

namespace kandrel::host {

namespace {

// Painters take UTF-8 only, and an SVG no control characters.
std::string PrintableTitle(const std::string& Title) {
    std::string text = utf8::replace_invalid(Title);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return text;
}

}  // namespace

std::string DrawCurvePicture(const TCurve& Curve, const std::string& Title, TPictureFormat Format) {
    const std::string title = PrintableTitle(Title);
    const TPaint paint = [&](TPainter& Painter) { DrawCurvePlot(Painter, Curve, title); };
    namespace layout = curvelayout;
    if (Format == TPictureFormat::Svg) return PaintSvg(layout::kWidth, layout::kHeight, title, paint);
    return PaintPng(layout::kWidth, layout::kHeight, paint);
}

}  // namespace kandrel::host
