#include "controls/JovNumericEdit.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <stdexcept>

#include "common/JovCommon.h"
#include "ui/Keys.h"
#include "ui/Platform.h"
#include "ui/StyleManager.h"
#include "ui/Utf8Text.h"

namespace kandrel::controls {

using ui::IsDigit;
using ui::Length;

namespace {

char32_t gSeparatorOverride = 0;

// The font and frame MinHeight measures the system's part with: the
// platform has no query for them.
const ui::TFont kSystemFont{"Segoe UI", 12};
constexpr int32_t kSystemBorderHeight = 1;

// X with Decimals decimals, Separator for the decimal point.
std::u32string FormatNumber(double X, int32_t Decimals, char32_t Separator) {
    char buffer[400];  // the longest double in fixed notation has 309 integer digits
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, X, std::chars_format::fixed, Decimals);
    std::u32string text;
    if (error != std::errc{}) return U"0";
    for (const char* p = buffer; p != end; ++p) text += *p == '.' ? Separator : static_cast<char32_t>(*p);
    return text;
}

// Text as a number written with Separator: blanks around it, an optional
// sign, digits with at most one separator, an optional exponent. Nothing else.
std::optional<double> ParseNumber(const std::u32string& Text, char32_t Separator) {
    const size_t first = Text.find_first_not_of(U' ');
    if (first == std::u32string::npos) return std::nullopt;
    const size_t last = Text.find_last_not_of(U' ');
    std::string ascii;
    for (size_t i = first; i <= last; ++i) {
        const char32_t c = Text[i];
        if (c == Separator) ascii += '.';
        else if (IsDigit(c) || c == U'+' || c == U'-' || c == U'e' || c == U'E') ascii += static_cast<char>(c);
        else return std::nullopt;
    }
    if (ascii.size() > 1 && ascii[0] == '+' && ascii[1] != '-') ascii.erase(0, 1);
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (error != std::errc{} || end != ascii.data() + ascii.size()) return std::nullopt;
    return value;
}

}  // namespace

char32_t NumericDecimalSeparator() {
    if (gSeparatorOverride != 0) return gSeparatorOverride;
    const std::u32string separator = ui::Utf8ToCodePoints(LocaleDecimalSeparator());
    return separator.empty() ? U'.' : separator[0];
}

TScopedDecimalSeparator::TScopedDecimalSeparator(char32_t Separator) : FPrevious(gSeparatorOverride) {
    gSeparatorOverride = Separator;
}

TScopedDecimalSeparator::~TScopedDecimalSeparator() { gSeparatorOverride = FPrevious; }

TJovNumericEdit::TJovNumericEdit(ui::TControl* AParent)
    : TCustomEdit(AParent, ui::TEditStyle{true, true, ui::TEditAlignment::Right}), FNormalColor(Color()) {
    SetWidth(73);
    SetValue(0);
    Reformat();
}

// ---------------------------------------------------------------- value and format

std::u32string TJovNumericEdit::Chars() const { return ui::Utf8ToCodePoints(Text()); }

void TJovNumericEdit::PutText(const std::u32string& Text, int32_t Caret) {
    ReplaceText(ui::CodePointsToUtf8(Text), Caret);
}

std::string TJovNumericEdit::Format(double X) const {
    const size_t point = FFormatPattern.find('.');
    const auto decimals = point == std::string::npos ? 0 : static_cast<int32_t>(FFormatPattern.size() - point - 1);
    return ui::CodePointsToUtf8(FormatNumber(X, decimals, NumericDecimalSeparator()));
}

double TJovNumericEdit::Value() const {
    std::u32string text = Chars();
    if (text.empty()) text = U"0";
    return ParseNumber(text, NumericDecimalSeparator()).value_or(0.0);
}

void TJovNumericEdit::SetValue(double X) {
    std::optional<THoldChange> hold;
    if (IsLoading()) hold.emplace(*this);
    const std::string text = Format(X);
    if (text != Text()) SetText(text);
}

double TJovNumericEdit::CheckedValue() {
    if (FMinValue != FMaxValue) {
        if (FMinValue > Value()) SetValue(FMinValue);
        if (Value() > FMaxValue) SetValue(FMaxValue);
    }
    const std::optional<double> value = ParseNumber(Chars(), NumericDecimalSeparator());
    if (!value) throw std::invalid_argument("'" + Text() + "' is not a valid floating point value");
    return *value;
}

void TJovNumericEdit::Reformat() {
    FFormatPattern = FDecimals == 0 ? "0" : "0." + std::string(static_cast<size_t>(FDecimals), '0');
    THoldChange hold(*this);
    SetText(Format(CheckedValue()));
}

void TJovNumericEdit::SetDecimals(int32_t Value) {
    FDecimals = std::clamp(Value, 0, 9);
    Reformat();
}

void TJovNumericEdit::SetAlignment(ui::TEditAlignment Value) {
    ui::TEditStyle style = Style();
    style.Alignment = Value;
    SetStyle(style);
}

// ---------------------------------------------------------------- colour and size

void TJovNumericEdit::SetReadOnly(bool Value) {
    TCustomEdit::SetReadOnly(Value);
    UpdateColor();
}

void TJovNumericEdit::EnabledChanged() {
    UpdateColor();
    TCustomEdit::EnabledChanged();
}

void TJovNumericEdit::UpdateColor() {
    if (IsLoading()) return;
    SetColor(ReadOnly() || !Enabled() ? ui::TStyleManager::GetSystemColor(ui::TSystemColor::clBtnFace)
                                      : FNormalColor);
}

void TJovNumericEdit::Loaded() {
    TCustomEdit::Loaded();
    FNormalColor = Color();
}

int32_t TJovNumericEdit::MinHeight() const {
    const int32_t h = ui::Platform().MeasureText("0", Font()).Height;
    const int32_t hs = ui::Platform().MeasureText("0", kSystemFont).Height;
    return h + std::min(hs, h) / 4 + 4 * kSystemBorderHeight + 2;
}

void TJovNumericEdit::Resize() {
    TCustomEdit::Resize();
    const int32_t minimum = MinHeight();
    if (Height() < minimum) SetHeight(minimum);
}

// ---------------------------------------------------------------- notifications and focus

void TJovNumericEdit::Change() {
    if (FChangeHeld == 0) TCustomEdit::Change();
    try {
        const double value = Value();
        if (FMinValue <= value && value <= FMaxValue && OnValidChange) OnValidChange(*this);
    } catch (...) {
        // A failing handler must not break the editing that changed the text.
    }
}

void TJovNumericEdit::DoEnter() {
    if (AutoSelect() && !EnteredByLeftClick()) SelectAll();
    TCustomEdit::DoEnter();
}

void TJovNumericEdit::DoExit() {
    if (FMinValue != FMaxValue) {
        // CheckedValue first moves the value to the nearer bound.
        if (FMinValue > CheckedValue()) {
            if (OnInvalidEntry) OnInvalidEntry(*this);
        } else if (CheckedValue() > FMaxValue) {
            if (OnInvalidEntry) OnInvalidEntry(*this);
        }
    }
    TCustomEdit::DoExit();
}

// ---------------------------------------------------------------- keys

void TJovNumericEdit::KeyDown(uint16_t& Key, ui::TShiftState Shift) {
    if (!ReadOnly() && Key == ui::vkDelete) {
        if (SelLength() > 0) {
            DeleteSelection();
            Change();
        } else {
            DeleteChar(TDeleteKey::Delete);
        }
        Key = 0;
    }
    if (Key == ui::vkA && (Shift & ui::ssCtrl) != 0) FSelectAllPending = true;
    TCustomEdit::KeyDown(Key, Shift);
}

void TJovNumericEdit::KeyPress(char32_t& Key) {
    using namespace ui;
    if (FSelectAllPending) {
        SelectAll();
        Key = 0;
        FSelectAllPending = false;
        return;
    }
    if (Key == chReturn || Key == chEscape) {
        // A line break pasted from the clipboard must not press a button.
        if (!FPasting) SendDialogKey(Key == chReturn ? vkReturn : vkEscape);
        if (Key == chReturn) Key = 0;
    }
    TCustomEdit::KeyPress(Key);
    if (ReadOnly()) return;
    if (Key == 0 || Key == chCopy || Key == chPaste || Key == chCut) return;  // the native control's

    const char32_t separator = NumericDecimalSeparator();
    bool selectionDeleted = false;
    if (Key == separator) {
        SetSelection(SelStart(), 0);
    } else if (SelLength() > 0) {
        DeleteSelection();  // also when the key is refused below
        selectionDeleted = true;
    }
    std::u32string text = Chars();
    const bool hadMinus = text.find(U'-') != std::u32string::npos;
    const int32_t d = FDecimals;
    int32_t l = Length(text);
    int32_t caret = SelStart();

    if (!IsDigit(Key) && Key != U'-' && Key != separator && Key != chBack) Key = 0;
    if (caret == 0 && Key == U'0') Key = 0;  // no leading zero
    if (Key == separator && d == 0) Key = 0;
    if (Key == U'-') {
        if (FMinValue < 0) {
            if (hadMinus) {
                text.erase(0, 1);
                caret = std::max(caret - 1, 0);
            } else {
                text.insert(0, 1, U'-');
                ++caret;
            }
            PutText(text, caret);
            l = Length(text);
        }
        Key = 0;
    }
    // Nothing is typed after the last decimal.
    if (caret == l && Key != 0 && Key != chBack && Key != separator && d > 0) Key = 0;
    if (Key == separator) {
        caret = l - d;  // onto the first decimal
        SetSelStart(caret);
        Key = 0;
    }
    if (hadMinus && caret == 0) {  // never in front of the minus
        caret = 1;
        SetSelStart(caret);
    }
    if (Key == 0) return;
    if (Key == chBack) {
        if (!selectionDeleted) DeleteChar(TDeleteKey::Backspace);
        Key = 0;
        return;
    }

    // Key is a digit.
    const std::u32string digit(1, Key);
    if (hadMinus && caret <= 2 && l >= 2 && text[1] == U'0') {
        // "-0" or "-0.00": the digit replaces the zero.
        PutText(U"-" + digit + (d == 0 ? U"" : text.substr(2)), 2);
        Key = 0;
    } else if (caret <= 1 && l >= 1 && text[0] == U'0') {
        // "0" or "0.00": the digit replaces the zero.
        PutText(digit + (d == 0 ? U"" : text.substr(1)), 1);
        Key = 0;
    } else if (d > 0 && caret >= l - d) {
        // Within the decimals: typed over.
        PutText(text.substr(0, static_cast<size_t>(caret)) + digit + text.substr(static_cast<size_t>(caret) + 1),
                caret + 1);
        Key = 0;
    } else if (d > 0 && caret < l - d - 1) {
        // Left of the last integer digit: inserted.
        PutText(text.substr(0, static_cast<size_t>(caret)) + digit + text.substr(static_cast<size_t>(caret)),
                caret + 1);
        Key = 0;
    }
    // Otherwise (no decimals, or just before the separator) the native
    // control inserts the digit at the caret, within MaxLength.
}

void TJovNumericEdit::DeleteChar(TDeleteKey Key) {
    std::u32string text = Chars();
    const int32_t l = Length(text);
    const int32_t d = FDecimals;
    // The 1-based position of the character to remove.
    const int32_t b = SelStart() + (Key == TDeleteKey::Delete ? 1 : 0);
    if (b <= 0 || b > l) return;  // Backspace at the start, Delete at the end
    const bool hadMinus = text.find(U'-') != std::u32string::npos;
    const auto removeB = [&] { text.erase(static_cast<size_t>(b - 1), 1); };

    if (d == 0) {
        if (b == 2 && l == 2 && hadMinus) {
            PutText(U"-0", 1);
        } else if (b == 1 && l == 1) {
            PutText(U"0", 1);
        } else {
            removeB();
            PutText(text, b - 1);
        }
        return;
    }
    if (b > l - d) {
        // A decimal: the later ones move left and a 0 fills the end.
        removeB();
        PutText(text + U"0", b - 1);
    } else if (b == l - d) {
        // The separator stays; the caret steps over it.
        SetSelStart(Key == TDeleteKey::Delete ? l - d : l - d - 1);
    } else if (b == 2 && b == l - d - 1 && hadMinus) {
        PutText(U"-0" + text.substr(2), 1);
    } else if (b == 1 && b == l - d - 1) {
        PutText(U"0" + text.substr(1), 1);
    } else {
        removeB();
        PutText(text, b - 1);
    }
}

void TJovNumericEdit::DeleteSelection() {
    {
        THoldChange hold(*this);
        const int32_t n = SelLength();
        if (n > 0) {
            SetSelection(SelStart() + n, 0);
            for (int32_t i = 0; i < n; ++i) DeleteChar(TDeleteKey::Backspace);
        }
    }
    Change();
}

// ---------------------------------------------------------------- clipboard

bool TJovNumericEdit::CutRequested() {
    CopyToClipboard();
    if (!ReadOnly()) DeleteSelection();
    return true;
}

bool TJovNumericEdit::PasteRequested() {
    if (ReadOnly()) return true;
    DeleteSelection();
    const std::u32string pasted = ui::Utf8ToCodePoints(ui::Platform().ClipboardText());
    const bool wasPasting = FPasting;
    FPasting = true;
    try {
        for (char32_t key : pasted) {
            KeyPress(key);
            // Control codes that pass (copy, paste, cut) would start another
            // clipboard request from inside this one.
            if (key >= 32) NativeKeyPress(key);
        }
    } catch (...) {
        FPasting = wasPasting;
        throw;
    }
    FPasting = wasPasting;
    return true;
}

}  // namespace kandrel::controls
