// The numeric edit box: a one-line box for a decimal number with a fixed
// number of decimals (Decimals, 0..9). Its text is always a formatted number
// such as 0.00 or -12.50: every key is filtered and rewritten so that the
// decimals are typed over in place while the integer part grows and shrinks
// like ordinary text, and deleting never leaves the text empty or short of
// its decimals.
//
// Number format: Decimals decimals rounded by the standard library's fixed
// formatting (ties to even), no thousands separators, "-" before negative
// numbers, and the locale's decimal separator (NumericDecimalSeparator),
// which is also the one key that jumps to the decimals.
//
// Range: MinValue and MaxValue act only when they differ. Leaving the box
// then moves the value to the nearer bound and fires OnInvalidEntry when even
// that bound, rounded to Decimals, lies outside; OnValidChange fires after
// each change whose value lies inside [MinValue, MaxValue] (with the default
// 0 and 0, only for 0). The minus key works only when MinValue < 0.
//
// The native control is multi-line (so that Enter reaches the box, which
// passes it and Escape on to the form's buttons), accepts only digits, and is
// right-aligned by default. Cut and paste are the box's own: pasting feeds
// the clipboard's characters through KeyPress, as if typed.
//
// Height: after every resize the box is at least MinHeight() high.
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <string>

#include "ui/CustomEdit.h"

namespace kandrel::controls {

// The decimal separator the boxes show and accept: the locale's (its first
// character), unless a TScopedDecimalSeparator is alive.
char32_t NumericDecimalSeparator();

// Replaces the locale's decimal separator for the numeric boxes while it
// lives (tests; nests).
class TScopedDecimalSeparator {
public:
    explicit TScopedDecimalSeparator(char32_t Separator);
    ~TScopedDecimalSeparator();
    TScopedDecimalSeparator(const TScopedDecimalSeparator&) = delete;
    TScopedDecimalSeparator& operator=(const TScopedDecimalSeparator&) = delete;

private:
    char32_t FPrevious;
};

class TJovNumericEdit : public ui::TCustomEdit {
public:
    explicit TJovNumericEdit(ui::TControl* AParent = nullptr);

    // The text as a number (0 when it is empty or not a number).
    double Value() const;
    // Shows X formatted; no clamping. OnChange is held back while loading.
    void SetValue(double X);
    // The value after moving it into the range (when MinValue and MaxValue
    // differ). Throws std::invalid_argument when the text is not a number.
    double CheckedValue();

    int32_t Decimals() const { return FDecimals; }
    // Kept within 0..9; reformats the text (also when unchanged).
    void SetDecimals(int32_t Value);
    // "0" for 0 decimals, else "0." and one "0" per decimal.
    const std::string& FormatPattern() const { return FFormatPattern; }
    double MinValue() const { return FMinValue; }
    void SetMinValue(double Value) { FMinValue = Value; }
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double Value) { FMaxValue = Value; }
    ui::TEditAlignment Alignment() const { return Style().Alignment; }
    void SetAlignment(ui::TEditAlignment Value);
    // Also renews the colour.
    void SetReadOnly(bool Value) override;
    // The colour shown while the box is editable: its colour when loading ended.
    ui::TColor NormalColor() const { return FNormalColor; }
    // The smallest height the box allows.
    int32_t MinHeight() const;

    std::string Version() const { return "1.00.08"; }
    void SetVersion(const std::string& /*Value*/) {}  // fixed

    ui::TNotifyEvent OnInvalidEntry;
    ui::TNotifyEvent OnValidChange;

protected:
    enum class TDeleteKey : uint8_t { Backspace, Delete };

    void Change() override;
    bool CutRequested() override;
    bool PasteRequested() override;
    void EnabledChanged() override;
    void DoEnter() override;
    void DoExit() override;
    void KeyDown(uint16_t& Key, ui::TShiftState Shift) override;
    void KeyPress(char32_t& Key) override;
    void Loaded() override;
    void Resize() override;

    // Rebuilds FormatPattern and rewrites the text from CheckedValue.
    void Reformat();
    // Removes the character before (Backspace) or after (Delete) the caret,
    // keeping the number's form.
    void DeleteChar(TDeleteKey Key);
    // Backspaces the selection away, then one change notification.
    void DeleteSelection();
    // Button face while read-only or disabled, else NormalColor; not while loading.
    void UpdateColor();

private:
    // Holds OnChange back for its lifetime (OnValidChange still fires).
    class THoldChange {
    public:
        explicit THoldChange(TJovNumericEdit& Edit) : FEdit(Edit) { ++FEdit.FChangeHeld; }
        ~THoldChange() { --FEdit.FChangeHeld; }
        THoldChange(const THoldChange&) = delete;
        THoldChange& operator=(const THoldChange&) = delete;

    private:
        TJovNumericEdit& FEdit;
    };

    std::string Format(double X) const;
    std::u32string Chars() const;
    void PutText(const std::u32string& Text, int32_t Caret);

    int32_t FDecimals = 2;
    std::string FFormatPattern;
    double FMinValue = 0;
    double FMaxValue = 0;
    ui::TColor FNormalColor = 0;
    bool FSelectAllPending = false;
    bool FPasting = false;
    int32_t FChangeHeld = 0;
};

}  // namespace kandrel::controls
