// A host as Linux hosts are: its own display connection and a top-level
// window whose id goes to effEditOpen, idle calls at a host's rate from its
// own thread, real input through XTest, pixels through XGetImage and the X
// resources a client holds through the X-Resource extension.
#pragma once

// Before Xlib, whose macros (Status) would rename the host's parameters.
#include "host/PluginHost.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kandrel::test {

class TX11TestHost {
public:
    // Opens the host's connection (DISPLAY) and a mapped top-level window of
    // the editor's size, filled with kHostBackground.
    TX11TestHost();
    ~TX11TestHost();
    TX11TestHost(const TX11TestHost&) = delete;
    TX11TestHost& operator=(const TX11TestHost&) = delete;

    static constexpr unsigned long kHostBackground = 0xFF00FF;

    Display* Connection() const { return FDisplay; }
    Window Frame() const { return FFrame; }
    void* ParentArgument() const { return reinterpret_cast<void*>(FFrame); }
    // The frame's children (the editor's window when it is open).
    std::vector<Window> Children();
    // The frame's pixel at X, Y as 0xRRGGBB.
    uint32_t Pixel(int32_t X, int32_t Y);
    // What the screen shows over the frame's area, read at once.
    struct TPicture {
        int32_t Width = 0;
        int32_t Height = 0;
        std::vector<uint32_t> Pixels;  // 0xRRGGBB, rows of Width
        uint32_t At(int32_t X, int32_t Y) const {
            return Pixels[static_cast<size_t>(Y) * static_cast<size_t>(Width) + static_cast<size_t>(X)];
        }
    };
    TPicture Picture();
    // Calls effEditIdle every IntervalMs for Duration; answers the longest call.
    // The host's idle call (effEditIdle of the plug-in or of a module made in the test).
    using TIdle = std::function<void()>;
    static TIdle IdleOf(host::THostedPlugin& Plugin) {
        return [&Plugin] { Plugin.Dispatch(vst2::effEditIdle); };
    }
    std::chrono::microseconds IdleFor(const TIdle& Idle, std::chrono::milliseconds Duration,
                                      std::chrono::milliseconds IntervalMs = std::chrono::milliseconds(33));
    std::chrono::microseconds IdleFor(host::THostedPlugin& Plugin, std::chrono::milliseconds Duration,
                                      std::chrono::milliseconds IntervalMs = std::chrono::milliseconds(33)) {
        return IdleFor(IdleOf(Plugin), Duration, IntervalMs);
    }
    // Idles at a host's rate until the editor has painted the frame's middle
    // (at most 10 s: its first paint loads the fonts); false when it never did.
    bool IdleUntilPainted(const TIdle& Idle);
    bool IdleUntilPainted(host::THostedPlugin& Plugin) { return IdleUntilPainted(IdleOf(Plugin)); }
    // Destroys the frame (a host closing its window before the editor).
    void DestroyFrame();
    // Errors the server reported on the host's connection.
    int32_t HostErrors() const;
    // The number of X resources the client owning Window holds; -1 when no
    // client holds it.
    int32_t ResourcesOfClientOf(Window Any);
    // The same by kind ("WINDOW", "PIXMAP", "GC", "PICTURE", ...); empty when no client holds it.
    std::map<std::string, int32_t> ResourceKindsOfClientOf(Window Any);
    // The number of clients connected to the server.
    int32_t ClientCount();

    // An open popup menu's level as the editor describes it on its window.
    struct TMenuEntry {
        std::string Caption;  // "-" for a separator
        bool Enabled;
        int32_t ScreenX;      // the middle of the item on the screen
        int32_t ScreenY;
    };
    // The items of the first open menu level (none while no menu is open).
    std::vector<TMenuEntry> OpenMenu();
    // Every open menu level, bottom first (a submenu after its parent).
    std::vector<std::vector<TMenuEntry>> OpenMenus();
    // Idles at a host's rate until the newest open menu level shows the item
    // Caption (at most 3 s), then clicks it; false when it never showed.
    bool ChooseMenuItem(const TIdle& Idle, const std::string& Caption);
    bool ChooseMenuItem(host::THostedPlugin& Plugin, const std::string& Caption) {
        return ChooseMenuItem(IdleOf(Plugin), Caption);
    }
    // Idles until no menu is open (at most 3 s); false when one stays.
    bool IdleUntilMenusClosed(const TIdle& Idle);
    bool IdleUntilMenusClosed(host::THostedPlugin& Plugin) { return IdleUntilMenusClosed(IdleOf(Plugin)); }

    // --- real input (XTest), at frame coordinates
    void PressKey(unsigned long KeySym);
    // A key held down (a modifier for the clicks that follow) and let go.
    void KeyDown(unsigned long KeySym);
    void KeyUp(unsigned long KeySym);
    void ClickScreen(int32_t X, int32_t Y);
    void MoveTo(int32_t X, int32_t Y);
    void Press(unsigned int Button);
    void Release(unsigned int Button);
    void Click(int32_t X, int32_t Y, unsigned int Button = 1);

private:
    Display* FDisplay;
    Window FFrame = 0;
};

}  // namespace kandrel::test
