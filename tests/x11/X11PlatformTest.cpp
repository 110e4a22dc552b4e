// The editor thread's platform against a real X server: the clipboard both
// ways with another client (as text leaves for and comes from other
// programs), a silent clipboard owner, the warning beep's switch, the
// pointer's position and button state, and the clicks it sends. The other
// client is the test's own connection.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "common/JovCommon.h"
#include "ui/Platform.h"
#include "ui/x11/EditorThread.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace kandrel::test {
namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

// The test's own connection, Other, plays the other program, and its 10 x 10 window receives
// clipboard answers. In the first test that window also owns the clipboard, and in the last it
// lies under the pointer. The window is not mapped until the last test maps it.
class X11Platform : public ::testing::Test {
protected:
    X11Platform() : Other(XOpenDisplay(nullptr)) {
        Window = XCreateSimpleWindow(Other, DefaultRootWindow(Other), 0, 0, 10, 10, 0, 0, 0);
        Clipboard = XInternAtom(Other, "CLIPBOARD", False);
        Utf8 = XInternAtom(Other, "UTF8_STRING", False);
    }
    ~X11Platform() override {
        XDestroyWindow(Other, Window);
        XCloseDisplay(Other);
    }

    // Runs Task on the editor thread, where the platform is installed.
    template <typename T>
    T OnEditorThread(const std::function<T()>& Task) {
        // T needs a default constructor; the task overwrites the value-initialised result by
        // reference.
        T result{};
        Use.Thread().Run(nullptr, [&] { result = Task(); });
        return result;
    }

    // The other client asks for the clipboard as UTF-8 text.
    std::string OtherReadsClipboard() {
        const Atom property = XInternAtom(Other, "READ_HERE", False);
        // Asks the CLIPBOARD owner to convert to UTF8_STRING and store the result in READ_HERE on
        // Window.
        XConvertSelection(Other, Clipboard, Utf8, property, Window, CurrentTime);
        XFlush(Other);
        // Polls every 2 ms for up to 2 s, then gives up with "<no answer>".
        const auto end = TClock::now() + 2s;
        while (TClock::now() < end) {
            XEvent event;
            if (XCheckTypedWindowEvent(Other, Window, SelectionNotify, &event)) {
                // A None property in the notify means the owner refused the conversion.
                if (event.xselection.property == None) return "<refused>";
                Atom type = None;
                int format = 0;
                unsigned long items = 0;
                unsigned long after = 0;
                unsigned char* data = nullptr;
                // The length argument counts 32-bit units, and True deletes the property after
                // reading. With format 8, items is the byte count of the text.
                XGetWindowProperty(Other, Window, property, 0, 1 << 16, True, AnyPropertyType, &type, &format, &items,
                                   &after, &data);
                std::string text = data != nullptr ? std::string(reinterpret_cast<char*>(data), items) : "";
                if (data != nullptr) XFree(data);
                return type == Utf8 ? text : "<not UTF-8>";
            }
            std::this_thread::sleep_for(2ms);
        }
        return "<no answer>";
    }

    // Declared before Other, so the editor thread exists before Other opens and outlives the
    // destructor body that closes Other.
    ui::x11::TEditorThreadUse Use;  // the editor thread with its platform
    Display* Other;
    ::Window Window = 0;
    Atom Clipboard = None;
    Atom Utf8 = None;
};

TEST_F(X11Platform, TheClipboardCarriesUtf8TextBothWaysAndASilentOwnerNeverBlocks) {
    const std::string ours = "CC# 74 \xC3\xBC\xE2\x82\xAC";  // with ü and €
    Use.Thread().Run(nullptr, [&] { ui::Platform().SetClipboardText(ours); });
    EXPECT_EQ(OtherReadsClipboard(), ours) << "another program reads what the editor copied";
    EXPECT_EQ(OnEditorThread<std::string>([] { return ui::Platform().ClipboardText(); }), ours);

    // The other program copies: it owns the selection and answers from a thread of its own.
    const std::string theirs = "42 \xE2\x99\xAA";
    // Taking ownership from the test's connection means the editor's next ClipboardText has to ask
    // this client. XSync makes sure the server records the owner first.
    XSetSelectionOwner(Other, Clipboard, Window, CurrentTime);
    XSync(Other, False);
    std::atomic<bool> answering{true};
    std::atomic<bool> silent{false};
    // Polls Window every 1 ms for SelectionRequest events until answering is cleared.
    std::thread owner([&] {
        while (answering.load()) {
            XEvent event;
            if (!XCheckTypedWindowEvent(Other, Window, SelectionRequest, &event)) {
                std::this_thread::sleep_for(1ms);
                continue;
            }
            // A silent owner takes the request off the queue but never replies, so the requestor
            // never gets a SelectionNotify.
            if (silent.load()) continue;
            const XSelectionRequestEvent& request = event.xselectionrequest;
            // Writes the text as UTF8_STRING with 8-bit format into the requestor's property,
            // whatever target was asked for.
            XChangeProperty(Other, request.requestor, request.property, Utf8, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(theirs.data()), static_cast<int>(theirs.size()));
            XEvent reply{};
            // A SelectionNotify naming the requested property tells the requestor that the
            // conversion succeeded.
            reply.xselection = {SelectionNotify, 0, True, Other, request.requestor, request.selection,
                                request.target, request.property, request.time};
            XSendEvent(Other, request.requestor, False, NoEventMask, &reply);
            XFlush(Other);
        }
    });
    EXPECT_EQ(OnEditorThread<std::string>([] { return ui::Platform().ClipboardText(); }), theirs);

    // With no answer coming, ClipboardText is expected to give up empty, well inside 2 s.
    silent = true;
    const auto start = TClock::now();
    EXPECT_EQ(OnEditorThread<std::string>([] { return ui::Platform().ClipboardText(); }), "");
    EXPECT_LT(TClock::now() - start, 2s) << "an owner that never answers costs a short wait only";
    // The owner thread is stopped and joined before the fixture closes Other.
    answering = false;
    owner.join();
}

TEST_F(X11Platform, TheBeepSwitchesTheServersBellAndComesBackAsItWas) {
    XKeyboardControl control{};
    // A non-zero volume that is not a default shows whether turning the beep back on restores the
    // earlier value.
    control.bell_percent = 37;
    XChangeKeyboardControl(Other, KBBellPercent, &control);
    XSync(Other, False);
    XKeyboardState state{};
    EXPECT_TRUE(OnEditorThread<bool>([] { return ui::Platform().WarningBeep(); }));
    Use.Thread().Run(nullptr, [] { ui::Platform().SetWarningBeep(false); });
    // Read through Other after Run returns, so the server's state reflects SetWarningBeep.
    XGetKeyboardControl(Other, &state);
    EXPECT_EQ(state.bell_percent, 0);
    EXPECT_FALSE(OnEditorThread<bool>([] { return ui::Platform().WarningBeep(); }));
    Use.Thread().Run(nullptr, [] { ui::Platform().SetWarningBeep(true); });
    XGetKeyboardControl(Other, &state);
    EXPECT_EQ(state.bell_percent, 37) << "the volume it had before";
}

TEST_F(X11Platform, ThePointerItsButtonsAndTheClicksSentAreTheServers) {
    // The motion goes to root coordinates 123, 45, and XSync makes the server apply it before the
    // editor thread asks.
    XTestFakeMotionEvent(Other, DefaultScreen(Other), 123, 45, CurrentTime);
    XSync(Other, False);
    const ui::TPoint at = OnEditorThread<ui::TPoint>([] { return ui::Platform().CursorPos(); });
    EXPECT_EQ(at.X, 123);
    EXPECT_EQ(at.Y, 45);

    // Button3 stays held until the release below.
    XTestFakeButtonEvent(Other, Button3, True, CurrentTime);
    XSync(Other, False);
    EXPECT_TRUE(OnEditorThread<bool>([] { return IsRightButtonDown(); }));
    EXPECT_FALSE(OnEditorThread<bool>([] { return IsLeftButtonDown(); }));
    XTestFakeButtonEvent(Other, Button3, False, CurrentTime);
    XSync(Other, False);
    EXPECT_FALSE(OnEditorThread<bool>([] { return IsRightButtonDown(); }));
    EXPECT_FALSE(IsRightButtonDown()) << "no other thread asks the server";

    // Over another program's window a click is not replayed: that program
    // had the user's click itself.
    XSelectInput(Other, Window, ButtonPressMask | ButtonReleaseMask);
    // The 10 x 10 window at 120, 40 covers the pointer at 123, 45, and raising it puts it on top
    // there.
    XMoveWindow(Other, Window, 120, 40);
    XMapRaised(Other, Window);
    XSync(Other, False);
    Use.Thread().Run(nullptr, [] { ui::Platform().SendMouseClick(ui::TMouseButton::mbLeft); });
    int presses = 0;
    int releases = 0;
    // For 300 ms, any button event reaching Window is counted; none is expected, and any that
    // arrives must be Button1.
    const auto end = TClock::now() + 300ms;
    while (TClock::now() < end) {
        XEvent event;
        if (XCheckWindowEvent(Other, Window, ButtonPressMask | ButtonReleaseMask, &event)) {
            EXPECT_EQ(event.xbutton.button, static_cast<unsigned>(Button1));
            (event.type == ButtonPress ? presses : releases)++;
        } else {
            std::this_thread::sleep_for(2ms);
        }
    }
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(releases, 0);
}

}  // namespace
}  // namespace kandrel::test
