// Style schemes for tests of skin colours: every entry of a scheme made by
// DistinctScheme differs from every other entry and from the entries of a
// scheme with another seed, so a control that takes a wrong entry is caught.
#pragma once

#include <cstdint>
#include <string>

#include "ui/StyleSchemes.h"

namespace kandrel::testing {

inline ui::TColor DistinctColor(uint8_t Seed, ui::TStyleColor Entry) {
    return ui::RGB(Seed, 1, static_cast<uint8_t>(Entry));
}
inline ui::TColor DistinctColor(uint8_t Seed, ui::TStyleFont Entry) {
    return ui::RGB(Seed, 2, static_cast<uint8_t>(Entry));
}

inline ui::TStyleScheme DistinctScheme(const std::string& Name, uint8_t Seed) {
    ui::TStyleScheme s;
    s.Name = Name;
    for (size_t i = 0; i < s.Colors.size(); ++i) s.Colors[i] = DistinctColor(Seed, static_cast<ui::TStyleColor>(i));
    for (size_t i = 0; i < s.FontColors.size(); ++i)
        s.FontColors[i] = DistinctColor(Seed, static_cast<ui::TStyleFont>(i));
    for (size_t i = 0; i < s.SystemColors.size(); ++i) s.SystemColors[i] = ui::RGB(Seed, 3, static_cast<uint8_t>(i));
    return s;
}

}  // namespace kandrel::testing
