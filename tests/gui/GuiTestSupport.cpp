#include "tests/gui/GuiTestSupport.h"

#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>
#include <winternl.h>

#include "host/win32/HostFrame.h"

namespace kandrel::test {

namespace {

// One entry of the GDI handle table the process environment block points to
// (its field at 0xF8 on x64); wine keeps it for its own GDI, with the same layout.
struct TGdiHandleEntry {
    uint64_t Object;
    uint32_t Owner;
    uint16_t Unique;  // bits 0-6 the type, bit 7 set for stock objects, then the generation
    uint8_t Type;     // 0: free
    uint8_t Flags;
    uint64_t UserPointer;
};
static_assert(sizeof(TGdiHandleEntry) == 24);
constexpr size_t kGdiHandleCount = 0x10000;
constexpr size_t kPebGdiHandleTable = 0xF8;

int32_t CountGdiHandleTable() {
    PROCESS_BASIC_INFORMATION basic{};
    if (NtQueryInformationProcess(GetCurrentProcess(), ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0)
        return -1;
    const auto* peb = reinterpret_cast<const uint8_t*>(basic.PebBaseAddress);
    const auto* table = *reinterpret_cast<const TGdiHandleEntry* const*>(peb + kPebGdiHandleTable);
    if (table == nullptr) return -1;
    int32_t count = 0;
    for (size_t i = 0; i < kGdiHandleCount; ++i)
        if (table[i].Type != 0 && (table[i].Unique & 0x80) == 0) ++count;
    return count;
}

BOOL CALLBACK CountChild(HWND, LPARAM Count) {
    ++*reinterpret_cast<int32_t*>(Count);
    return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND Window, LPARAM Count) {
    ++*reinterpret_cast<int32_t*>(Count);
    EnumChildWindows(Window, CountChild, Count);
    return TRUE;
}

}  // namespace

int32_t ProcessGdiObjects() {
    SetLastError(0);
    const DWORD count = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (count != 0 || GetLastError() != ERROR_CALL_NOT_IMPLEMENTED) return static_cast<int32_t>(count);
    return CountGdiHandleTable();
}

int32_t ThreadWindows() {
    int32_t count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountTopLevel, reinterpret_cast<LPARAM>(&count));
    return count;
}

void Pump(std::chrono::milliseconds Duration, const std::function<bool()>& Done) {
    host::PumpMessages(Duration, Done);
}

void InjectMouse(POINT Screen, DWORD Flags) {
    // Absolute positions are in 0..65535 across the screen.
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = static_cast<LONG>((Screen.x * 65535LL + width / 2) / (width - 1));
    input.mi.dy = static_cast<LONG>((Screen.y * 65535LL + height / 2) / (height - 1));
    input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | Flags;
    SendInput(1, &input, sizeof input);
}

}  // namespace kandrel::test
