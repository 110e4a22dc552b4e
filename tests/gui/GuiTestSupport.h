// What the GUI tests share: the editor's look (tests/support/EditorSkinLook.h),
// counts of the process's GDI objects and windows,
// and a message pump.
#pragma once

#include "ui/win32/Win32Api.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>

#include "tests/support/EditorSkinLook.h"
#include "ui/StyleColors.h"

namespace kandrel::test {

// GDI objects of this process. Uses GetGuiResources; under wine, where that
// is not implemented, counts the live entries of the process's GDI handle table.
int32_t ProcessGdiObjects();
// Windows of this thread, top-level windows and all their descendants.
int32_t ThreadWindows();

// The mouse moved to screen point Screen through the system's input queue, as
// the user's hand moves it; Flags adds a button press or release there.
void InjectMouse(POINT Screen, DWORD Flags = 0);

// Dispatches this thread's messages for Duration, or until Done answers true.
void Pump(std::chrono::milliseconds Duration, const std::function<bool()>& Done = {});

}  // namespace kandrel::test
