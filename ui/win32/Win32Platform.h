// The Win32 platform of the widget layer (ui/Platform.h):
// - CreateModalWindow: a top-level dialog window run by its own message loop
//   (Win32ModalWindow.h);
// - GeometryOf: the client origin and the outer size of a window's native handle;
// - the clipboard's Unicode text;
// - MeasureText: on a memory device context, as DrawText measures one line
//   ("&" is an ordinary character);
// - Pause: Sleep.
//
// Installation: the platform is installed with ui::SetPlatform while at least
// one TWin32PlatformUse exists; when the last one goes the platform installed
// before comes back (unless yet another was installed over it meanwhile).
// Every Win32 window backend holds one for its lifetime; the editor link holds
// one from before it builds the editor's form, so that texts are measured the
// Win32 way before the window exists.
//
// Threads: uses may come and go on several user-interface threads (plug-in
// instances of one host); the count is locked. The platform's own calls are
// safe on any user-interface thread. This header has no Win32 types, so the
// editor's layers may include it.
#pragma once

#include "ui/Platform.h"

namespace kandrel::ui::win32 {

class TWin32PlatformUse {
public:
    TWin32PlatformUse();
    ~TWin32PlatformUse();
    TWin32PlatformUse(const TWin32PlatformUse&) = delete;
    TWin32PlatformUse& operator=(const TWin32PlatformUse&) = delete;
};

// The Win32 platform, installed or not.
IPlatform& Win32Platform();

}  // namespace kandrel::ui::win32
