#include "tests/x11/X11TestHost.h"

#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/XTest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace kandrel::test {

namespace {

std::atomic<int32_t> gHostErrors{0};

int CountHostError(Display*, XErrorEvent*) {
    gHostErrors.fetch_add(1);
    return 0;
}

}  // namespace

TX11TestHost::TX11TestHost() : FDisplay(XOpenDisplay(nullptr)) {
    if (FDisplay == nullptr) throw std::runtime_error("the test host cannot reach its X display");
    gHostErrors = 0;
    XSetErrorHandler(&CountHostError);
    const int screen = DefaultScreen(FDisplay);
    FFrame = XCreateSimpleWindow(FDisplay, RootWindow(FDisplay, screen), 0, 0, 650, 349, 0, 0, kHostBackground);
    XSelectInput(FDisplay, FFrame, StructureNotifyMask);
    XMapWindow(FDisplay, FFrame);
    for (XEvent event;;) {
        XNextEvent(FDisplay, &event);
        if (event.type == MapNotify) break;
    }
}

TX11TestHost::~TX11TestHost() {
    if (FFrame != 0) XDestroyWindow(FDisplay, FFrame);
    XCloseDisplay(FDisplay);
}

std::vector<Window> TX11TestHost::Children() {
    std::vector<Window> result;
    if (FFrame == 0) return result;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(FDisplay, FFrame, &root, &parent, &children, &count) != 0) {
        result.assign(children, children + count);
        if (children != nullptr) XFree(children);
    }
    return result;
}

uint32_t TX11TestHost::Pixel(int32_t X, int32_t Y) {
    // The root's pixels: what the screen shows there, whichever window draws it.
    Window child = 0;
    int rx = 0;
    int ry = 0;
    XTranslateCoordinates(FDisplay, FFrame, DefaultRootWindow(FDisplay), X, Y, &rx, &ry, &child);
    XImage* image = XGetImage(FDisplay, DefaultRootWindow(FDisplay), rx, ry, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return 0xFFFFFFFF;
    const auto pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0) & 0xFFFFFF);
    XDestroyImage(image);
    return pixel;
}

std::chrono::microseconds TX11TestHost::IdleFor(host::THostedPlugin& Plugin, std::chrono::milliseconds Duration,
                                                std::chrono::milliseconds Interval) {
    using Clock = std::chrono::steady_clock;
    std::chrono::microseconds longest{0};
    const auto end = Clock::now() + Duration;
    do {
        const auto start = Clock::now();
        Plugin.Dispatch(vst2::effEditIdle);
        longest = std::max(longest, std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start));
        std::this_thread::sleep_for(Interval);
    } while (Clock::now() < end);
    return longest;
}

bool TX11TestHost::IdleUntilPainted(host::THostedPlugin& Plugin) {
    for (int turn = 0; turn < 300; ++turn) {
        if (Pixel(325, 174) != kHostBackground) return true;
        IdleFor(Plugin, std::chrono::milliseconds(0));
    }
    return false;
}

void TX11TestHost::DestroyFrame() {
    XDestroyWindow(FDisplay, FFrame);
    XSync(FDisplay, False);
    FFrame = 0;
}

int32_t TX11TestHost::HostErrors() const {
    XSync(FDisplay, False);
    return gHostErrors.load();
}

int32_t TX11TestHost::ResourcesOfClientOf(Window Any) {
    int count = 0;
    XResClient* clients = nullptr;
    if (XResQueryClients(FDisplay, &count, &clients) == 0) return -1;
    int32_t result = -1;
    for (int i = 0; i < count; ++i) {
        if ((Any & ~clients[i].resource_mask) != clients[i].resource_base) continue;
        int types = 0;
        XResType* kinds = nullptr;
        if (XResQueryClientResources(FDisplay, clients[i].resource_base, &types, &kinds) != 0) {
            result = 0;
            for (int t = 0; t < types; ++t) result += static_cast<int32_t>(kinds[t].count);
            XFree(kinds);
        }
    }
    XFree(clients);
    return result;
}

int32_t TX11TestHost::ClientCount() {
    int count = 0;
    XResClient* clients = nullptr;
    if (XResQueryClients(FDisplay, &count, &clients) == 0) return -1;
    XFree(clients);
    return count;
}

void TX11TestHost::MoveTo(int32_t X, int32_t Y) {
    Window child = 0;
    int rx = 0;
    int ry = 0;
    XTranslateCoordinates(FDisplay, FFrame, DefaultRootWindow(FDisplay), X, Y, &rx, &ry, &child);
    XTestFakeMotionEvent(FDisplay, DefaultScreen(FDisplay), rx, ry, CurrentTime);
    XSync(FDisplay, False);
}

void TX11TestHost::Press(unsigned int Button) {
    XTestFakeButtonEvent(FDisplay, Button, True, CurrentTime);
    XSync(FDisplay, False);
}

void TX11TestHost::Release(unsigned int Button) {
    XTestFakeButtonEvent(FDisplay, Button, False, CurrentTime);
    XSync(FDisplay, False);
}

void TX11TestHost::Click(int32_t X, int32_t Y, unsigned int Button) {
    MoveTo(X, Y);
    Press(Button);
    Release(Button);
}

}  // namespace kandrel::test
