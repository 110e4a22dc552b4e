// GetTextWidth: the width in pixels of a text drawn on one line in a font,
// measured by the platform without drawing ("&" counts as an ordinary
// character). The editor fits button captions with it.
// User-interface thread only.
#pragma once

#include <cstdint>
#include <string>

#include "ui/Canvas.h"
#include "ui/Platform.h"

namespace kandrel::ui {

inline int32_t GetTextWidth(const TFont& Font, const std::string& S) { return Platform().MeasureText(S, Font).Width; }

}  // namespace kandrel::ui
