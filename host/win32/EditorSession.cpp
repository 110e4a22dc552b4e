/*
 * Runs a VST2 plug-in's editor in a Win32 frame window. It opens the editor in the frame, sizes
 * the frame to the editor, lets the frame's timer send effEditIdle, and pumps messages until a
 * time limit passes or the user closes the frame. With a screenshot path it saves the shown
 * window's client area as a PNG. The editor closes at the end of the inner scope, before a last
 * pump lets the frame handle its remaining messages.
 */
#include "host/EditorSession.h"

#include <chrono>
#include <stdexcept>

#include "host/CommandSupport.h"
#include "host/OpenEditor.h"
#include "host/Utf8Path.h"
#include "host/win32/HostFrame.h"
#include "host/win32/WindowCapture.h"

namespace kandrel::host {

namespace {

using std::chrono::milliseconds;

// The timer interval in milliseconds, taken from the shared idle interval.
constexpr UINT kIdleIntervalMs = static_cast<UINT>(kEditorIdleInterval.count());
constexpr milliseconds kForever = std::chrono::hours(24 * 365);

// The editor's size: its rectangle, else the size of the window it made.
SIZE EditorSize(THostedPlugin& Plugin, const THostFrame& Frame) {
    if (const auto size = EditorRectSize(Plugin)) return SIZE{size->first, size->second};
    RECT r{};
    if (HWND child = Frame.FirstChild()) GetWindowRect(child, &r);
    // With no child window the rectangle stays zero and the size is 0 x 0.
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// Rounds to the nearest millisecond, e.g. 1.2345 seconds gives 1235.
milliseconds ToMilliseconds(double Seconds) { return milliseconds(static_cast<int64_t>(Seconds * 1000.0 + 0.5)); }

}  // namespace

void RunEditorSession(THostedPlugin& Plugin, const TEditorSessionOptions& Options, std::ostream& Out) {
    THostFrame frame(L"kandrel-host - " + WidenUtf8(Plugin.StringRequest(vst2::effGetEffectName)));
    // Hosts ask before opening too; a plug-in has no rectangle to give yet.
    NoteEarlyEditorRect(Plugin, Out);
    {
        TOpenEditor editor(Plugin, frame.Hwnd());
        const SIZE size = EditorSize(Plugin, frame);
        if (size.cx > 0 && size.cy > 0) frame.SetClientSize(size.cx, size.cy);
        frame.OnIdle = [&Plugin] { Plugin.Dispatch(vst2::effEditIdle); };
        frame.StartIdleTimer(kIdleIntervalMs);
        frame.Show();
        Out << "editor: " << size.cx << " x " << size.cy << '\n';

        const auto closed = [&frame] { return frame.CloseRequested(); };
        if (!Options.ScreenshotPath.empty()) {
            PumpMessages(Options.Seconds ? ToMilliseconds(*Options.Seconds) : kScreenshotSettleTime, closed);
            // Captures the editor's own window when it made one, else the frame.
            HWND shown = frame.FirstChild() != nullptr ? frame.FirstChild() : frame.Hwnd();
            UpdateWindow(shown);
            TCapture picture;
            try {
                picture = CaptureClientArea(shown);
                SavePng(picture, Options.ScreenshotPath);
            } catch (const std::exception& error) {
                // Capture and save errors end the command with kExitInput.
                throw TCliError(kExitInput, error.what());
            }
            Out << "screenshot: " << picture.Width << " x " << picture.Height << " -> " << Options.ScreenshotPath
                << '\n';
        } else {
            PumpMessages(Options.Seconds ? ToMilliseconds(*Options.Seconds) : kForever, closed);
        }
        frame.OnIdle = nullptr;
    }
    // The editor is closed; let the frame's last messages go before it goes.
    PumpMessages(milliseconds(0));
}

}  // namespace kandrel::host
