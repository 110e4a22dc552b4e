/*
 * Runs a VST2 plug-in's editor inside an X11 window on a display connection of its own.
 * RunEditorSession makes the frame, opens the editor with the frame's window as parent, sizes the
 * frame to the editor's rectangle when one is given, and idles the editor until the time runs out
 * or the user closes the window. With a screenshot path it idles for a settle time and then saves
 * the client area as a PNG through cairo. TFrame owns the connection and window; its events are
 * read only while mapping and in CloseRequested.
 */
#include "host/EditorSession.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <chrono>
#include <memory>
#include <thread>

#include "host/CommandSupport.h"
#include "host/OpenEditor.h"

namespace kandrel::host {

namespace {

using Clock = std::chrono::steady_clock;

struct TDisplayClose {
    void operator()(Display* Connection) const { XCloseDisplay(Connection); }
};

// The host's frame: a top-level window of its own connection, closable by the user.
class TFrame {
public:
    // XOpenDisplay with nullptr uses the DISPLAY environment variable.
    TFrame(const std::string& Title) : FDisplay(XOpenDisplay(nullptr)) {
        if (!FDisplay) throw TCliError(kExitFailure, "no X display can be reached (is DISPLAY set?)");
        Display* d = FDisplay.get();
        FWindow = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 650, 349, 0, 0, 0);
        XStoreName(d, FWindow, Title.c_str());
        FDelete = XInternAtom(d, "WM_DELETE_WINDOW", False);
        XSetWMProtocols(d, FWindow, &FDelete, 1);
        // StructureNotifyMask is what makes the MapNotify event below arrive.
        XSelectInput(d, FWindow, StructureNotifyMask);
        XMapWindow(d, FWindow);
        // Blocks until the window is mapped, so the editor opens into a window that is on screen.
        for (XEvent event;;) {
            XNextEvent(d, &event);
            if (event.type == MapNotify) break;
        }
    }
    // Member destructors run after this body, so the window goes before the connection closes.
    ~TFrame() { XDestroyWindow(FDisplay.get(), FWindow); }
    TFrame(const TFrame&) = delete;
    TFrame& operator=(const TFrame&) = delete;

    Window Id() const { return FWindow; }
    void SetClientSize(int32_t Width, int32_t Height) {
        XResizeWindow(FDisplay.get(), FWindow, static_cast<unsigned>(Width), static_cast<unsigned>(Height));
        // XSync makes the server carry out the resize before the editor goes on drawing.
        XSync(FDisplay.get(), False);
    }
    // Handles the frame's events; true once the user asked to close it.
    bool CloseRequested() {
        // Reads only the events already pending, so the idle loop never blocks here.
        while (XPending(FDisplay.get()) > 0) {
            XEvent event;
            XNextEvent(FDisplay.get(), &event);
            // With WM_DELETE_WINDOW registered, the window manager sends this message instead of
            // destroying the window; once set, FClosed stays true.
            if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == FDelete) FClosed = true;
        }
        return FClosed;
    }
    // The frame's client area (the editor's window inside it) as a PNG file.
    void Screenshot(int32_t Width, int32_t Height, const std::string& Path) {
        // Reads Width x Height pixels from the frame's top-left corner.
        XImage* image = XGetImage(FDisplay.get(), FWindow, 0, 0, static_cast<unsigned>(Width),
                                  static_cast<unsigned>(Height), AllPlanes, ZPixmap);
        if (image == nullptr) throw TCliError(kExitFailure, "the editor's window could not be read");
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height);
        unsigned char* pixels = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        // Each pixel's low 24 bits go into one 32-bit word of cairo's RGB24 rows, which are stride
        // bytes apart.
        for (int32_t y = 0; y < Height; ++y)
            for (int32_t x = 0; x < Width; ++x)
                reinterpret_cast<uint32_t*>(pixels + y * stride)[x] =
                    static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
        XDestroyImage(image);
        // Cairo must be told its pixels were written directly before it reads them.
        cairo_surface_mark_dirty(surface);
        const cairo_status_t status = cairo_surface_write_to_png(surface, Path.c_str());
        cairo_surface_destroy(surface);
        // A PNG that cannot be written ends the command with kExitInput and the path.
        if (status != CAIRO_STATUS_SUCCESS)
            throw TCliError(kExitInput, Path + ": " + cairo_status_to_string(status));
    }

private:
    std::unique_ptr<Display, TDisplayClose> FDisplay;
    Window FWindow = 0;
    Atom FDelete = 0;
    bool FClosed = false;
};

// Idles the editor at a host's rate for Duration or until the frame is closed.
void IdleFor(THostedPlugin& Plugin, TFrame& Frame, Clock::duration Duration) {
    // Each round checks the deadline and the close request, then idles the editor and sleeps
    // kEditorIdleInterval.
    const auto end = Clock::now() + Duration;
    while (Clock::now() < end && !Frame.CloseRequested()) {
        Plugin.Dispatch(vst2::effEditIdle);
        std::this_thread::sleep_for(kEditorIdleInterval);
    }
}

}  // namespace

void RunEditorSession(THostedPlugin& Plugin, const TEditorSessionOptions& Options, std::ostream& Out) {
    TFrame frame("kandrel-host - " + Plugin.StringRequest(vst2::effGetEffectName));
    NoteEarlyEditorRect(Plugin, Out);
    // The editor stays open until RunEditorSession returns.
    const TOpenEditor editor(Plugin, reinterpret_cast<void*>(frame.Id()));
    // Without a rectangle the size is 0 x 0 and the frame keeps its first size of 650 x 349.
    const auto [width, height] = EditorRectSize(Plugin).value_or(std::pair<int32_t, int32_t>(0, 0));
    if (width > 0 && height > 0) frame.SetClientSize(width, height);
    Out << "editor: " << width << " x " << height << '\n';
    const auto seconds = [&](double Value) {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(Value));
    };
    if (!Options.ScreenshotPath.empty()) {
        // Seconds, when given, replaces the settle time before the screenshot.
        IdleFor(Plugin, frame, Options.Seconds ? seconds(*Options.Seconds) : Clock::duration(kScreenshotSettleTime));
        frame.Screenshot(width, height, Options.ScreenshotPath);
        Out << "screenshot: " << width << " x " << height << " -> " << Options.ScreenshotPath << '\n';
    } else {
        // Without Seconds the editor idles for a year, which ends only when the user closes the
        // window.
        IdleFor(Plugin, frame, Options.Seconds ? seconds(*Options.Seconds) : Clock::duration(std::chrono::hours(24 * 365)));
    }
}

}  // namespace kandrel::host
