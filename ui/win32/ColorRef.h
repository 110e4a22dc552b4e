// The widget layer's colours (0x00RRGGBB) as GDI colour values (0x00BBGGRR).
// Any thread.
#pragma once

#include "ui/win32/Win32Api.h"

#include "ui/StyleColors.h"

namespace kandrel::ui::win32 {

inline COLORREF ToColorRef(TColor Color) {
    return static_cast<COLORREF>(RedOf(Color)) | (static_cast<COLORREF>(GreenOf(Color)) << 8) |
           (static_cast<COLORREF>(BlueOf(Color)) << 16);
}

}  // namespace kandrel::ui::win32
