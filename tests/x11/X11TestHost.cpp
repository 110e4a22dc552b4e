/*
 * A test host for the editor. It opens its own connection to the X display and maps a 650 x 349
 * frame filled with kHostBackground, then drives the server's pointer and keys through XTest. It
 * reads back what is on the screen from the root window's pixels and finds open menus by the
 * _KANDREL_MENU_ITEMS property on top-level windows. It counts clients and their resources through
 * XRes. The constructor blocks until the frame is mapped, so pixels read afterwards are the
 * frame's. The idle loops call a TIdle callable between these checks, and X errors on this
 * connection are counted instead of ending the process.
 */
#include "tests/x11/X11TestHost.h"

#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/XTest.h>

#include <atomic>
#include <map>
#include <stdexcept>
#include <thread>

namespace kandrel::test {

namespace {

// Shared by every host in the process, because Xlib keeps one error handler per process; each new
// host resets it to 0.
std::atomic<int32_t> gHostErrors{0};

// Returning 0 lets the program go on, where Xlib's default handler would print and exit.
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
    // The background colour is what IdleUntilPainted compares against to tell a frame the editor
    // has not drawn yet.
    FFrame = XCreateSimpleWindow(FDisplay, RootWindow(FDisplay, screen), 0, 0, 650, 349, 0, 0, kHostBackground);
    XSelectInput(FDisplay, FFrame, StructureNotifyMask);
    XMapWindow(FDisplay, FFrame);
    // StructureNotifyMask brings the MapNotify; events before it are dropped.
    for (XEvent event;;) {
        XNextEvent(FDisplay, &event);
        if (event.type == MapNotify) break;
    }
}

TX11TestHost::~TX11TestHost() {
    // FFrame is 0 after DestroyFrame, so the window is not destroyed twice.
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

// X and Y are in frame coordinates and are translated to the root, so the value is whatever window
// is on top there; 0xFFFFFFFF on failure can never equal a pixel masked to 24 bits.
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

// Row-major, Width * Height pixels masked to RGB; on failure Width and Height stay as the default
// TPicture has them and Pixels stays empty.
TX11TestHost::TPicture TX11TestHost::Picture() {
    TPicture picture;
    XWindowAttributes attributes{};
    XGetWindowAttributes(FDisplay, FFrame, &attributes);
    Window child = 0;
    int rx = 0;
    int ry = 0;
    XTranslateCoordinates(FDisplay, FFrame, DefaultRootWindow(FDisplay), 0, 0, &rx, &ry, &child);
    XImage* image = XGetImage(FDisplay, DefaultRootWindow(FDisplay), rx, ry, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return picture;
    picture.Width = attributes.width;
    picture.Height = attributes.height;
    for (int32_t y = 0; y < picture.Height; ++y)
        for (int32_t x = 0; x < picture.Width; ++x)
            picture.Pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
    XDestroyImage(image);
    return picture;
}

// The do-while makes at least one Idle call even for a zero Duration, each followed by a sleep of
// Interval. With Duration 80 ms and Interval 20 ms that is about four or five calls. The longest
// single call is returned.
std::chrono::microseconds TX11TestHost::IdleFor(const TIdle& Idle, std::chrono::milliseconds Duration,
                                                std::chrono::milliseconds Interval) {
    using Clock = std::chrono::steady_clock;
    std::chrono::microseconds longest{0};
    const auto end = Clock::now() + Duration;
    do {
        const auto start = Clock::now();
        Idle();
        longest = std::max(longest, std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start));
        std::this_thread::sleep_for(Interval);
    } while (Clock::now() < end);
    return longest;
}

bool TX11TestHost::IdleUntilPainted(const TIdle& Idle) {
    for (int turn = 0; turn < 300; ++turn) {
        // 325, 174 is the middle of the 650 x 349 frame.
        if (Pixel(325, 174) != kHostBackground) return true;
        IdleFor(Idle, std::chrono::milliseconds(0));
    }
    return false;
}

void TX11TestHost::DestroyFrame() {
    XDestroyWindow(FDisplay, FFrame);
    // The sync makes the server destroy the window before FFrame becomes 0.
    XSync(FDisplay, False);
    FFrame = 0;
}

int32_t TX11TestHost::HostErrors() const {
    // The sync waits for the server to answer every earlier request, so their errors have reached
    // CountHostError before the count is read.
    XSync(FDisplay, False);
    return gHostErrors.load();
}

int32_t TX11TestHost::ResourcesOfClientOf(Window Any) {
    const std::map<std::string, int32_t> kinds = ResourceKindsOfClientOf(Any);
    // An empty map gives -1: no client matched, the query failed, or the client listed no
    // resources.
    if (kinds.empty()) return -1;
    int32_t total = 0;
    for (const auto& [kind, count] : kinds) total += count;
    return total;
}

std::map<std::string, int32_t> TX11TestHost::ResourceKindsOfClientOf(Window Any) {
    std::map<std::string, int32_t> result;
    int count = 0;
    XResClient* clients = nullptr;
    if (XResQueryClients(FDisplay, &count, &clients) == 0) return result;
    for (int i = 0; i < count; ++i) {
        // An id belongs to a client when clearing its mask bits leaves its base. For example, with
        // base 0x2400000 and mask 0x1FFFFF, id 0x2400017 matches.
        if ((Any & ~clients[i].resource_mask) != clients[i].resource_base) continue;
        int types = 0;
        XResType* kinds = nullptr;
        if (XResQueryClientResources(FDisplay, clients[i].resource_base, &types, &kinds) != 0) {
            for (int t = 0; t < types; ++t) {
                char* name = XGetAtomName(FDisplay, kinds[t].resource_type);
                // Counts are summed per resource type name, with "?" when the atom's name cannot
                // be read.
                result[name != nullptr ? name : "?"] += static_cast<int32_t>(kinds[t].count);
                if (name != nullptr) XFree(name);
            }
            XFree(kinds);
        }
    }
    XFree(clients);
    return result;
}

int32_t TX11TestHost::ClientCount() {
    int count = 0;
    XResClient* clients = nullptr;
    // The count includes this host's own connection; -1 means the query failed.
    if (XResQueryClients(FDisplay, &count, &clients) == 0) return -1;
    XFree(clients);
    return count;
}

std::vector<TX11TestHost::TMenuEntry> TX11TestHost::OpenMenu() {
    std::vector<std::vector<TMenuEntry>> levels = OpenMenus();
    // XQueryTree lists children from the bottom of the stacking order up, so front() is the lowest
    // open menu.
    return levels.empty() ? std::vector<TMenuEntry>{} : std::move(levels.front());
}

std::vector<std::vector<TX11TestHost::TMenuEntry>> TX11TestHost::OpenMenus() {
    std::vector<std::vector<TMenuEntry>> levels;
    // Each line of the property's value is one item with four tab-separated fields: caption, "1"
    // when enabled, and the item's top and bottom in the menu window.
    const Atom property = XInternAtom(FDisplay, "_KANDREL_MENU_ITEMS", False);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // Only direct children of the root are scanned.
    if (XQueryTree(FDisplay, DefaultRootWindow(FDisplay), &root, &parent, &children, &count) == 0) return levels;
    for (unsigned int c = 0; c < count; ++c) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(FDisplay, children[c], property, 0, 65536, False, AnyPropertyType, &type, &format,
                               &items, &after, &data) != Success || data == nullptr)
            continue;
        const std::string listing(reinterpret_cast<const char*>(data), items);
        XFree(data);
        XWindowAttributes attributes{};
        XGetWindowAttributes(FDisplay, children[c], &attributes);
        // A window that carries the property but is not viewable is not an open menu.
        if (attributes.map_state != IsViewable) continue;
        std::vector<TMenuEntry>& entries = levels.emplace_back();
        size_t start = 0;
        while (start < listing.size()) {
            const size_t end = listing.find('\n', start);
            const std::string line = listing.substr(start, end - start);
            // A last line without a newline is still read; a trailing newline ends the loop.
            start = end == std::string::npos ? listing.size() : end + 1;
            const size_t t1 = line.find('\t');
            const size_t t2 = line.find('\t', t1 + 1);
            const size_t t3 = line.find('\t', t2 + 1);
            const int32_t top = std::stoi(line.substr(t2 + 1, t3 - t2 - 1));
            const int32_t bottom = std::stoi(line.substr(t3 + 1));
            // Aim at the window's horizontal centre and the item's vertical middle. For a window
            // at y 300 and an item from 20 to 40, ScreenY is 310. The window's x and y are
            // relative to its parent, the root, so these are screen coordinates.
            entries.push_back({line.substr(0, t1), line.substr(t1 + 1, t2 - t1 - 1) == "1",
                               attributes.x + attributes.width / 2, attributes.y + (top + bottom) / 2});
        }
    }
    if (children != nullptr) XFree(children);
    return levels;
}

// Only the topmost menu level is searched, and a disabled match is never clicked. This allows up
// to 150 turns of one idle call and a 20 ms sleep, about 3 s. It returns right after the click
// without waiting for the editor.
bool TX11TestHost::ChooseMenuItem(const TIdle& Idle, const std::string& Caption) {
    for (int turn = 0; turn < 150; ++turn) {
        IdleFor(Idle, std::chrono::milliseconds(0), std::chrono::milliseconds(20));
        const std::vector<std::vector<TMenuEntry>> levels = OpenMenus();
        if (levels.empty()) continue;
        for (const TMenuEntry& entry : levels.back())
            if (entry.Caption == Caption && entry.Enabled) {
                ClickScreen(entry.ScreenX, entry.ScreenY);
                return true;
            }
    }
    return false;
}

bool TX11TestHost::IdleUntilMenusClosed(const TIdle& Idle) {
    // Same budget as ChooseMenuItem: up to 150 turns, about 3 s.
    for (int turn = 0; turn < 150; ++turn) {
        IdleFor(Idle, std::chrono::milliseconds(0), std::chrono::milliseconds(20));
        if (OpenMenus().empty()) return true;
    }
    return false;
}

void TX11TestHost::PressKey(unsigned long KeySym) {
    // The key is pressed and released, then XSync makes the server take both events before this
    // returns.
    const KeyCode code = XKeysymToKeycode(FDisplay, KeySym);
    XTestFakeKeyEvent(FDisplay, code, True, CurrentTime);
    XTestFakeKeyEvent(FDisplay, code, False, CurrentTime);
    XSync(FDisplay, False);
}

void TX11TestHost::KeyDown(unsigned long KeySym) {
    XTestFakeKeyEvent(FDisplay, XKeysymToKeycode(FDisplay, KeySym), True, CurrentTime);
    XSync(FDisplay, False);
}

void TX11TestHost::KeyUp(unsigned long KeySym) {
    XTestFakeKeyEvent(FDisplay, XKeysymToKeycode(FDisplay, KeySym), False, CurrentTime);
    XSync(FDisplay, False);
}

// X and Y are root coordinates, unlike Click and MoveTo, which take frame coordinates.
void TX11TestHost::ClickScreen(int32_t X, int32_t Y) {
    XTestFakeMotionEvent(FDisplay, DefaultScreen(FDisplay), X, Y, CurrentTime);
    XSync(FDisplay, False);
    Press(1);
    Release(1);
}

void TX11TestHost::MoveTo(int32_t X, int32_t Y) {
    Window child = 0;
    int rx = 0;
    int ry = 0;
    // Frame coordinates are turned into root coordinates, because XTest motion works on the
    // screen.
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
