/*
 * Uses the same Pango measure as the cairo canvas, so layout matches drawing.
 */
#include "ui/cairo/CairoTextPlatform.h"

#include "ui/cairo/PangoText.h"

namespace kandrel::ui::cairo {

TSize TCairoTextPlatform::MeasureText(const std::string& Text, const TFont& Font) {
    return cairo::MeasureText(Text, Font);
}

}  // namespace kandrel::ui::cairo
