// The push of a band, R(Difference × (Scale / 100)), for every difference a
// velocity can have inside 0..127 and every scale a band can reach (0..200),
// worked out once at compile time in the same double-precision steps as the
// band arithmetic (Scale / 100 first, then the product, halves to even), so
// that a note-on looks its push up instead of computing it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/JovCommon.h"

namespace kandrel {

inline constexpr int32_t kPushMaxDifference = 127;
inline constexpr int32_t kPushMaxScale = 200;

using TPushRow = std::array<uint8_t, kPushMaxDifference + 1>;
using TPushTable = std::array<TPushRow, kPushMaxScale + 1>;

namespace detail {
constexpr TPushTable MakePushTable() {
    TPushTable table{};
    for (int32_t scale = 0; scale <= kPushMaxScale; ++scale) {
        const double factor = static_cast<double>(scale) / 100.0;
        for (int32_t difference = 0; difference <= kPushMaxDifference; ++difference)
            table[static_cast<std::size_t>(scale)][static_cast<std::size_t>(difference)] =
                static_cast<uint8_t>(RoundHalfEven(static_cast<double>(difference) * factor));
    }
    return table;
}
}  // namespace detail

// Indexed [Scale][Difference]; made at compile time (plugin/PushTable.cpp).
extern const TPushTable kPushTable;

}  // namespace kandrel
