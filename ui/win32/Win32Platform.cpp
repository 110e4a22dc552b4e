/*
 * Implements the widget layer's platform calls with Win32: modal windows, window geometry, the
 * Unicode clipboard, text measurement on a memory device context, the system beep setting, the
 * cursor position and synthetic clicks. One instance lives in a function-local static.
 * TWin32PlatformUse counts its users under a lock, installs the platform with SetPlatform for the
 * first user and puts the previous one back for the last.
 */
#include "ui/win32/Win32Platform.h"

#include <cstring>
#include <cwchar>
#include <mutex>
#include <stdexcept>

#include "common/win32/WideText.h"
#include "ui/win32/FontCache.h"
#include "ui/win32/Win32ModalWindow.h"

namespace kandrel::ui::win32 {

namespace {

// The clipboard, open for the scope. Another program may hold it for a moment.
class TOpenClipboard {
public:
    TOpenClipboard() {
        // Up to 20 tries 5 ms apart, so about 100 ms of waiting at most before giving up.
        for (int attempt = 0; attempt < 20 && !FOpen; ++attempt) {
            FOpen = OpenClipboard(nullptr) != FALSE;
            if (!FOpen) Sleep(5);
        }
    }
    ~TOpenClipboard() {
        if (FOpen) CloseClipboard();
    }
    TOpenClipboard(const TOpenClipboard&) = delete;
    TOpenClipboard& operator=(const TOpenClipboard&) = delete;
    bool IsOpen() const { return FOpen; }

private:
    bool FOpen = false;
};

class TWin32Platform final : public IPlatform {
public:
    std::unique_ptr<IModalWindow> CreateModalWindow(TForm& Form, TWindow* Owner) override {
        return std::make_unique<TWin32ModalWindow>(Form, Owner);
    }

    TWindowGeometry GeometryOf(const TWindow& Window) override {
        IWindowBackend* backend = Window.Backend();
        // A window with a native handle reports that window's own rectangle; otherwise it reports
        // the client origin of its backend (the screen origin when it has none) with the window's
        // own size.
        if (void* handle = backend != nullptr ? backend->NativeHandle() : nullptr)
            return GeometryOfHandle(static_cast<HWND>(handle));
        const TPoint origin = backend != nullptr ? backend->ClientToScreen({0, 0}) : TPoint{};
        return {origin, {Window.Width(), Window.Height()}};
    }

    std::string ClipboardText() override {
        TOpenClipboard clipboard;
        if (!clipboard.IsOpen()) return {};
        HANDLE data = GetClipboardData(CF_UNICODETEXT);
        if (data == nullptr) return {};
        const auto* text = static_cast<const wchar_t*>(GlobalLock(data));
        if (text == nullptr) return {};
        // The length is bounded by the block's size, so text without a terminating zero is not
        // read past its end; a 10-byte block gives at most 5 characters.
        const std::wstring wide(text, wcsnlen(text, GlobalSize(data) / sizeof(wchar_t)));
        GlobalUnlock(data);
        return kandrel::win32::Narrow(wide);
    }

    void SetClipboardText(const std::string& Text) override {
        // Converted before the clipboard is opened, so the clipboard is held only for the copy.
        const std::wstring wide = kandrel::win32::Widen(Text);
        TOpenClipboard clipboard;
        if (!clipboard.IsOpen()) throw std::runtime_error("the clipboard could not be opened");
        EmptyClipboard();
        // Counts the terminating zero: "ab" takes (2 + 1) * 2 = 6 bytes with a two-byte wchar_t.
        const size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
        if (memory == nullptr) throw std::runtime_error("no memory for the clipboard");
        if (void* target = GlobalLock(memory)) {
            std::memcpy(target, wide.c_str(), bytes);
            GlobalUnlock(memory);
        }
        // The clipboard owns the memory once it has taken it.
        if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
            GlobalFree(memory);
            throw std::runtime_error("the clipboard did not take the text");
        }
    }

    TSize MeasureText(const std::string& Text, const TFont& Font) override {
        const std::wstring wide = kandrel::win32::Widen(Text);
        // The font cache is shared by every thread measuring through the platform, so each
        // measurement holds the lock.
        std::lock_guard<std::mutex> guard(FLock);
        HDC dc = CreateCompatibleDC(nullptr);
        if (dc == nullptr) throw std::runtime_error("no memory device context");
        HGDIOBJ old = SelectObject(dc, FFonts.FontOf(Font));
        RECT r{0, 0, 0, 0};
        // With DT_CALCRECT, r only receives the size of the single line; nothing is drawn.
        DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &r, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
        SelectObject(dc, old);
        DeleteDC(dc);
        return {r.right - r.left, r.bottom - r.top};
    }

    void Pause(uint32_t Milliseconds) override { Sleep(Milliseconds); }

    bool WarningBeep() override {
        BOOL on = TRUE;
        // When the setting cannot be read, the beep counts as on.
        if (!SystemParametersInfoW(SPI_GETBEEP, 0, &on, 0)) return true;
        return on != FALSE;
    }

    void SetWarningBeep(bool On) override {
        // The change is broadcast to other windows but, without SPIF_UPDATEINIFILE, not stored in
        // the user profile.
        SystemParametersInfoW(SPI_SETBEEP, On ? TRUE : FALSE, nullptr, SPIF_SENDCHANGE);
    }

    TPoint CursorPos() override {
        POINT p{0, 0};
        GetCursorPos(&p);
        return {p.x, p.y};
    }

    void SendMouseClick(TMouseButton Button) override {
        // Any button other than the right one is sent as a left click, pressed and released at the
        // current cursor position.
        const bool right = Button == TMouseButton::mbRight;
        INPUT inputs[2]{};
        inputs[0].type = INPUT_MOUSE;
        inputs[0].mi.dwFlags = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
        inputs[1].type = INPUT_MOUSE;
        inputs[1].mi.dwFlags = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
        SendInput(2, inputs, sizeof(INPUT));
    }

private:
    std::mutex FLock;  // the fonts, shared by every user-interface thread
    TFontCache FFonts;
};

std::mutex gUseLock;
int32_t gUses = 0;
IPlatform* gPrevious = nullptr;

}  // namespace

IPlatform& Win32Platform() {
    static TWin32Platform platform;
    return platform;
}

TWin32PlatformUse::TWin32PlatformUse() {
    std::lock_guard<std::mutex> guard(gUseLock);
    // Only the first use installs the platform; nested uses just count.
    if (gUses++ > 0) return;
    IPlatform* previous = SetPlatform(&Win32Platform());
    // Keeps the earlier platform to restore, unless the Win32 one was already installed.
    if (previous != &Win32Platform()) gPrevious = previous;
}

TWin32PlatformUse::~TWin32PlatformUse() {
    std::lock_guard<std::mutex> guard(gUseLock);
    // Restores only when the Win32 platform is still current, so a platform installed over it
    // meanwhile stays.
    if (--gUses == 0 && &Platform() == &Win32Platform()) SetPlatform(gPrevious);
}

}  // namespace kandrel::ui::win32
