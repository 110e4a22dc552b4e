#include "ui/cairo/PangoText.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

namespace kandrel::ui::cairo {

namespace {

// A Debian desktop always has DejaVu Sans (fc-match "Segoe UI" answers it);
// "Sans" lets fontconfig pick whatever sans-serif font exists elsewhere.
constexpr const char* kFallbacks = ",DejaVu Sans,Sans";
// The layouts were drawn for the Windows fonts they name. DejaVu Sans sets
// their captions about 13 % wider and taller at the same character height
// (measured on the editor's captions against the Windows editor's picture),
// so a stand-in font is asked for that much smaller and the captions fit
// their controls as they do on Windows.
constexpr double kStandInScale = 0.87;

bool SameFamily(const char* A, const std::string& B) { return A != nullptr && g_ascii_strcasecmp(A, B.c_str()) == 0; }

// The process's Pango objects. A font map of our own rather than Pango's
// default one, which belongs to the thread that first asked for it.
class TTextEngine {
public:
    TTextEngine() {
        FFontMap = pango_cairo_font_map_new();
        FContext = pango_font_map_create_context(FFontMap);
        // Whole-pixel advances and positions, as the Win32 text functions
        // give them, so that measured widths equal drawn ones.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
        pango_cairo_context_set_font_options(FContext, options);
        cairo_font_options_destroy(options);
        FMeasure = pango_layout_new(FContext);
    }
    ~TTextEngine() {
        for (auto& entry : FFonts) pango_font_description_free(entry.second);
        g_object_unref(FMeasure);
        g_object_unref(FContext);
        g_object_unref(FFontMap);
    }
    TTextEngine(const TTextEngine&) = delete;
    TTextEngine& operator=(const TTextEngine&) = delete;

    std::mutex Lock;

    PangoContext* Context() const { return FContext; }
    PangoLayout* MeasureLayout() const { return FMeasure; }

    const PangoFontDescription* DescriptionOf(const TFont& Font) {
        const auto key = std::make_tuple(Font.Name, Font.Height, Font.Bold);
        auto found = FFonts.find(key);
        if (found != FFonts.end()) return found->second;
        PangoFontDescription* d = pango_font_description_new();
        pango_font_description_set_family(d, FamilyListOf(Font.Name).c_str());
        // The em size in pixels: what a negative height asks the Win32 font mapper for.
        const double em = static_cast<double>(std::max(Font.Height, 1));
        pango_font_description_set_absolute_size(d, em * PANGO_SCALE);
        pango_font_description_set_weight(d, Font.Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        if (!HasFamily(d, Font.Name)) pango_font_description_set_absolute_size(d, em * kStandInScale * PANGO_SCALE);
        FFonts.emplace(key, d);
        return d;
    }

private:
    // Whether fontconfig answers Description with the family Name itself.
    bool HasFamily(const PangoFontDescription* Description, const std::string& Name) {
        PangoFont* font = pango_font_map_load_font(FFontMap, FContext, Description);
        if (font == nullptr) return false;
        PangoFontDescription* found = pango_font_describe(font);
        const bool same = SameFamily(pango_font_description_get_family(found), Name);
        pango_font_description_free(found);
        g_object_unref(font);
        return same;
    }

    PangoFontMap* FFontMap = nullptr;
    PangoContext* FContext = nullptr;
    PangoLayout* FMeasure = nullptr;
    std::map<std::tuple<std::string, int32_t, bool>, PangoFontDescription*> FFonts;
};

TTextEngine& Engine() {
    static TTextEngine engine;
    return engine;
}

// Text with its mnemonic markers taken out: "&&" becomes "&", "&x" becomes an
// underlined "x", a last lone "&" is dropped. Byte ranges of the underlines.
struct TShownText {
    std::string Text;
    std::vector<std::pair<uint32_t, uint32_t>> Underlines;
};

uint32_t Utf8Length(unsigned char Lead) {
    if (Lead >= 0xF0) return 4;
    if (Lead >= 0xE0) return 3;
    if (Lead >= 0xC0) return 2;
    return 1;
}

TShownText WithoutPrefixes(const std::string& Text) {
    TShownText shown;
    shown.Text.reserve(Text.size());
    for (size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] != '&') {
            shown.Text += Text[i];
            continue;
        }
        if (i + 1 >= Text.size()) break;
        if (Text[i + 1] == '&') {
            shown.Text += '&';
            ++i;
            continue;
        }
        const auto start = static_cast<uint32_t>(shown.Text.size());
        const uint32_t length = Utf8Length(static_cast<unsigned char>(Text[i + 1]));
        shown.Text.append(Text, i + 1, length);
        shown.Underlines.emplace_back(start, static_cast<uint32_t>(shown.Text.size()));
        i += length;
    }
    return shown;
}

void SetAttributes(PangoLayout* Layout, const TShownText& Shown) {
    if (Shown.Underlines.empty()) {
        pango_layout_set_attributes(Layout, nullptr);
        return;
    }
    PangoAttrList* attributes = pango_attr_list_new();
    for (const auto& [start, end] : Shown.Underlines) {
        PangoAttribute* underline = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
        underline->start_index = start;
        underline->end_index = end;
        pango_attr_list_insert(attributes, underline);
    }
    pango_layout_set_attributes(Layout, attributes);
    pango_attr_list_unref(attributes);
}

}  // namespace

std::string FamilyListOf(const std::string& Name) { return Name + kFallbacks; }

TSize MeasureText(const std::string& Text, const TFont& Font) {
    TTextEngine& engine = Engine();
    const std::lock_guard lock(engine.Lock);
    PangoLayout* layout = engine.MeasureLayout();
    pango_layout_set_font_description(layout, engine.DescriptionOf(Font));
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    pango_layout_set_text(layout, Text.data(), static_cast<int>(Text.size()));
    PangoRectangle logical{};
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    return {logical.width, logical.height};
}

void DrawText(cairo_t* Context, const std::string& Text, const TRect& Rect, const TFont& Font, TTextFlags Flags) {
    if (Text.empty() || Rect.IsEmpty()) return;
    TTextEngine& engine = Engine();
    const std::lock_guard lock(engine.Lock);
    const TShownText shown = (Flags & tfNoPrefix) != 0 ? TShownText{Text, {}} : WithoutPrefixes(Text);
    if (shown.Text.empty()) return;

    PangoLayout* layout = pango_layout_new(engine.Context());
    pango_layout_set_font_description(layout, engine.DescriptionOf(Font));
    const bool singleLine = (Flags & tfSingleLine) != 0;
    pango_layout_set_single_paragraph_mode(layout, singleLine ? TRUE : FALSE);
    pango_layout_set_alignment(layout, (Flags & tfRight) != 0    ? PANGO_ALIGN_RIGHT
                                       : (Flags & tfCenter) != 0 ? PANGO_ALIGN_CENTER
                                                                 : PANGO_ALIGN_LEFT);
    pango_layout_set_text(layout, shown.Text.data(), static_cast<int>(shown.Text.size()));
    SetAttributes(layout, shown);
    PangoRectangle logical{};
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    if ((Flags & tfEndEllipsis) != 0 && logical.width > Rect.Width()) {
        // Each line is cut to the rectangle's width and ends in an ellipsis.
        pango_layout_set_width(layout, Rect.Width() * PANGO_SCALE);
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        pango_layout_get_pixel_extents(layout, nullptr, &logical);
    }

    int32_t x = Rect.Left;
    if ((Flags & tfRight) != 0)
        x = Rect.Right - logical.width;
    else if ((Flags & tfCenter) != 0)
        x = Rect.Left + (Rect.Width() - logical.width) / 2;
    int32_t y = Rect.Top;
    if (singleLine && (Flags & tfVCenter) != 0) y = Rect.Top + (Rect.Height() - logical.height) / 2;

    cairo_save(Context);
    cairo_rectangle(Context, Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
    cairo_clip(Context);
    cairo_set_source_rgb(Context, RedOf(Font.Color) / 255.0, GreenOf(Font.Color) / 255.0,
                         BlueOf(Font.Color) / 255.0);
    cairo_move_to(Context, x - logical.x, y - logical.y);
    pango_cairo_show_layout(Context, layout);
    cairo_restore(Context);
    g_object_unref(layout);
}

}  // namespace kandrel::ui::cairo
