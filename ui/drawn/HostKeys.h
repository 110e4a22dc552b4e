// Keys a plug-in host forwards to the editor (effEditKeyDown/effEditKeyUp)
// in the widget layer's terms. Hosts send the character in the index (a
// letter key in lower case), a code of the plug-in interface's own for keys
// without one in the value, and the modifiers as bits in the float argument
// (1 Shift, 2 Alt, 4 Ctrl, 8 the Mac Control key, read as Ctrl here).
// Pure functions: any thread.
#pragma once

#include <cstdint>

#include "ui/UiTypes.h"

namespace kandrel::ui::drawn {

struct THostKey {
    uint16_t VirtualKey = 0;  // ui/Keys.h; 0: a key the editor does not know
    TShiftState Shift = 0;
    char32_t Character = 0;   // what the key types as Windows types it (0: nothing)
};

THostKey HostKeyOf(int32_t Character, intptr_t KeyCode, float Modifiers);

}  // namespace kandrel::ui::drawn
