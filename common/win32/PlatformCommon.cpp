#include <windows.h>

#include "common/JovCommon.h"

namespace kandrel {

std::string LocaleDecimalSeparator() {
    wchar_t text[8] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, text, 8) <= 1) return ".";
    char utf8[32] = {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
    return n > 1 ? std::string(utf8) : std::string(".");
}

void DiscardMouseMessages() noexcept {
    // Mouse-move (512) through horizontal wheel (526), named by number: the
    // headers' WM_MOUSELAST depends on the Windows version they target.
    constexpr UINT kFirstMouseMessage = 0x0200, kLastMouseMessage = 0x020E;
    MSG message;
    while (PeekMessageW(&message, nullptr, kFirstMouseMessage, kLastMouseMessage, PM_REMOVE | PM_NOYIELD)) {
    }
}

bool IsLeftButtonDown() noexcept { return GetKeyState(VK_LBUTTON) < 0; }

bool IsRightButtonDown() noexcept { return GetKeyState(VK_RBUTTON) < 0; }

}  // namespace kandrel
