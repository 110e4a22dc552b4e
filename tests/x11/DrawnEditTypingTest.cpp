// Typing into the own-drawn edit boxes of a top-level window of ours with real
// key presses (XTest): the window takes the X keyboard when a box takes the
// focus, keys become the box's characters through the input method, the
// selection keys, Ctrl+A, Backspace, the clipboard keys, a refused key, Tab
// between boxes and Enter pressing the default button.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ui/Button.h"
#include "ui/CustomEdit.h"
#include "ui/Form.h"
#include "ui/HeadlessPlatform.h"
#include "ui/Keys.h"
#include "ui/x11/EditorThread.h"
#include "ui/x11/X11WindowBackend.h"

// Last: Xlib's macros (None, Status) would rename what the others declare.
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace kandrel::test {
namespace {

using namespace std::chrono_literals;

// The dialog's parts, made and destroyed on the editor thread.
struct TDialog {
    TDialog() {
        Form.SetBounds(0, 0, 320, 130);
        Name.SetBounds(10, 10, 200, 24);
        Number.SetBounds(10, 44, 200, 24);
        Number.SetStyle({false, true, ui::TEditAlignment::Left});
        OK.SetBounds(10, 90, 75, 25);
        OK.SetCaption("OK");
        OK.SetDefault(true);
        OK.SetModalResult(1);
    }
    ui::TScopedHeadlessPlatform Platform;  // its clipboard
    ui::TForm Form;
    ui::TCustomEdit Name{&Form};
    ui::TCustomEdit Number{&Form};
    ui::TButton OK{&Form};
};

class X11DrawnEdit : public ::testing::Test {
protected:
    X11DrawnEdit() {
        Keyboard = XOpenDisplay(nullptr);
        EXPECT_NE(Keyboard, nullptr);
    }
    // The dialog in a window of its own (Parent 0) with the first box focused,
    // or as a child of Parent with nothing focused.
    void Open(unsigned long Parent = 0) {
        Thread().Run(&Lock, [this, Parent] {
            Dialog = std::make_unique<TDialog>();
            Backend = std::make_unique<ui::x11::TX11WindowBackend>(
                Thread(), Dialog->Form, Parent != 0 ? Parent : XDefaultRootWindow(Thread().Display()), &Lock);
            Window = Backend->XWindow();
            if (Parent == 0) Dialog->Name.SetFocus();
        });
    }
    ~X11DrawnEdit() override {
        Thread().Run(&Lock, [this] {
            Backend.reset();
            Dialog.reset();
        });
        if (Keyboard != nullptr) XCloseDisplay(Keyboard);
    }

    ui::x11::TEditorThread& Thread() { return Use.Thread(); }
    // Runs Read on the editor thread until it answers Expected (2 s at most).
    template <class T>
    T Eventually(const std::function<T()>& Read, const T& Expected) {
        T value{};
        for (int i = 0; i < 200; ++i) {
            Thread().Run(&Lock, [&] { value = Read(); });
            if (value == Expected) break;
            std::this_thread::sleep_for(10ms);
        }
        return value;
    }
    std::string NameText(const std::string& Expected) {
        return Eventually<std::string>([this] { return Dialog->Name.Text(); }, Expected);
    }
    unsigned long FocusWindow() {
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(Keyboard, &focus, &revert);
        return focus;
    }
    // Presses and releases Key with Modifiers held (keysyms).
    void Key(unsigned long Keysym, std::vector<unsigned long> Modifiers = {}) {
        for (unsigned long m : Modifiers) XTestFakeKeyEvent(Keyboard, XKeysymToKeycode(Keyboard, m), True, CurrentTime);
        const KeyCode code = XKeysymToKeycode(Keyboard, Keysym);
        XTestFakeKeyEvent(Keyboard, code, True, CurrentTime);
        XTestFakeKeyEvent(Keyboard, code, False, CurrentTime);
        for (auto m = Modifiers.rbegin(); m != Modifiers.rend(); ++m)
            XTestFakeKeyEvent(Keyboard, XKeysymToKeycode(Keyboard, *m), False, CurrentTime);
        XSync(Keyboard, False);
    }
    // A key code the keyboard map leaves without symbols.
    KeyCode SpareKeycode() {
        int lowest = 0;
        int highest = 0;
        XDisplayKeycodes(Keyboard, &lowest, &highest);
        for (int code = highest; code >= lowest; --code)
            if (XkbKeycodeToKeysym(Keyboard, static_cast<KeyCode>(code), 0, 0) == NoSymbol)
                return static_cast<KeyCode>(code);
        return 0;
    }
    // A left click at X, Y of our window.
    void Click(int32_t X, int32_t Y) {
        int x = 0;
        int y = 0;
        ::Window child = 0;
        XTranslateCoordinates(Keyboard, Window, XDefaultRootWindow(Keyboard), X, Y, &x, &y, &child);
        XTestFakeMotionEvent(Keyboard, DefaultScreen(Keyboard), x, y, CurrentTime);
        XTestFakeButtonEvent(Keyboard, 1, True, CurrentTime);
        XTestFakeButtonEvent(Keyboard, 1, False, CurrentTime);
        XSync(Keyboard, False);
    }
    unsigned long FocusEventually(unsigned long Expected) {
        for (int i = 0; i < 200 && FocusWindow() != Expected; ++i) std::this_thread::sleep_for(10ms);
        return FocusWindow();
    }
    // Our window's pixel at X, Y as 0xRRGGBB, once it equals Expected (2 s at most).
    uint32_t PixelEventually(int32_t X, int32_t Y, uint32_t Expected) {
        uint32_t pixel = 0;
        for (int i = 0; i < 200; ++i) {
            XImage* image = XGetImage(Keyboard, Window, X, Y, 1, 1, AllPlanes, ZPixmap);
            if (image != nullptr) {
                pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
                XDestroyImage(image);
            }
            if (pixel == Expected) break;
            std::this_thread::sleep_for(10ms);
        }
        return pixel;
    }
    void Type(const std::string& Lowercase) {
        for (const char c : Lowercase) Key(static_cast<unsigned long>(c));
    }

    ui::x11::TEditorThreadUse Use;
    std::recursive_mutex Lock;
    Display* Keyboard = nullptr;
    std::unique_ptr<TDialog> Dialog;
    std::unique_ptr<ui::x11::TX11WindowBackend> Backend;
    unsigned long Window = 0;
};

TEST_F(X11DrawnEdit, TypingEditsTheFocusedBoxWithTheSystemsKeys) {
    Open();
    ASSERT_EQ(FocusEventually(Window), Window) << "the box has the focus: the window holds the X keyboard";
    EXPECT_EQ(PixelEventually(150, 22, 0xFFFFFF), 0xFFFFFFu) << "the box's white field, drawn over the form";
    EXPECT_EQ(PixelEventually(10, 20, 0xA0A0A0), 0xA0A0A0u) << "its sunken edge";

    Type("abc");
    EXPECT_EQ(NameText("abc"), "abc");
    Key(XK_Left, {XK_Shift_L});
    Key(XK_Left, {XK_Shift_L});
    const auto selection = Eventually<std::pair<int32_t, int32_t>>(
        [this] { return std::pair{Dialog->Name.SelStart(), Dialog->Name.SelLength()}; }, {1, 2});
    EXPECT_EQ(selection, (std::pair<int32_t, int32_t>{1, 2})) << "Shift+Left twice selects 'bc'";
    Key(XK_z, {XK_Shift_L});
    EXPECT_EQ(NameText("aZ"), "aZ") << "a capital replaces the selection";

    Key(XK_a, {XK_Control_L});
    Type("q");
    EXPECT_EQ(NameText("q"), "q") << "Ctrl+A, then typing replaces everything";
    Key(XK_BackSpace);
    EXPECT_EQ(NameText(""), "");
    // A letter beyond ASCII, from a key given that symbol for the test (the
    // test runs in the "C" locale, as some hosts do).
    const KeyCode spare = SpareKeycode();
    ASSERT_NE(spare, 0);
    KeySym umlaut = XK_adiaeresis;
    XChangeKeyboardMapping(Keyboard, spare, 1, &umlaut, 1);
    XSync(Keyboard, False);
    std::this_thread::sleep_for(50ms);  // the editor's connection hears of the new mapping
    XTestFakeKeyEvent(Keyboard, spare, True, CurrentTime);
    XTestFakeKeyEvent(Keyboard, spare, False, CurrentTime);
    XSync(Keyboard, False);
    EXPECT_EQ(NameText("\u00e4"), "\u00e4");
    Key(XK_BackSpace);
    EXPECT_EQ(NameText(""), "");

    Type("hello");
    Key(XK_Home);
    Key(XK_End, {XK_Shift_L});
    Key(XK_x, {XK_Control_L});
    EXPECT_EQ(NameText(""), "") << "Ctrl+X cuts";
    Key(XK_v, {XK_Control_L});
    Key(XK_v, {XK_Control_L});
    EXPECT_EQ(NameText("hellohello"), "hellohello") << "Ctrl+V pastes what was cut";
    std::string clipboard;
    Thread().Run(&Lock, [&] { clipboard = Dialog->Platform.Headless.Clipboard; });
    EXPECT_EQ(clipboard, "hello");

    // Tab moves to the digits-only box, which refuses letters.
    Key(XK_Tab);
    Type("1a2");
    EXPECT_EQ(Eventually<std::string>([this] { return Dialog->Number.Text(); }, "12"), "12");
    EXPECT_EQ(NameText("hellohello"), "hellohello") << "nothing went to the first box";

    // Enter in a box presses the default button.
    Key(XK_Return);
    EXPECT_EQ(Eventually<int32_t>([this] { return Dialog->Form.ModalResult; }, 1), 1);
}

TEST_F(X11DrawnEdit, AClickPlacesTheCaretAndADialogKeepsTheKeyboardForItsButtons) {
    Open();
    ASSERT_EQ(FocusEventually(Window), Window);
    Type("12345");
    EXPECT_EQ(NameText("12345"), "12345");
    Click(20, 100);
    EXPECT_EQ(Eventually<int32_t>([this] { return Dialog->Form.ModalResult; }, 1), 1) << "the click pressed OK";
    EXPECT_FALSE(Eventually<bool>([this] { return Dialog->Name.Focused(); }, false));
    EXPECT_EQ(FocusWindow(), Window);
    Click(200, 22);
    EXPECT_TRUE(Eventually<bool>([this] { return Dialog->Name.Focused(); }, true));
    EXPECT_EQ(Eventually<int32_t>([this] { return Dialog->Name.SelStart(); }, 5), 5)
        << "a click right of the text puts the caret at its end, selecting nothing";
    Type("6");
    EXPECT_EQ(NameText("123456"), "123456");
}

TEST_F(X11DrawnEdit, InAHostsWindowTheKeyboardIsTakenOnlyForTheBoxAndForwardedKeysAreTypedOnce) {
    const ::Window frame = XCreateSimpleWindow(Keyboard, XDefaultRootWindow(Keyboard), 0, 0, 400, 200, 0, 0, 0);
    XMapWindow(Keyboard, frame);
    XSync(Keyboard, False);
    XSetInputFocus(Keyboard, frame, RevertToParent, CurrentTime);
    XSync(Keyboard, False);
    Open(frame);
    // The pointer passing over the box takes nothing.
    int x = 0;
    int y = 0;
    ::Window child = 0;
    XTranslateCoordinates(Keyboard, Window, XDefaultRootWindow(Keyboard), 50, 22, &x, &y, &child);
    XTestFakeMotionEvent(Keyboard, DefaultScreen(Keyboard), x, y, CurrentTime);
    XSync(Keyboard, False);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(FocusWindow(), frame) << "hover never takes the keyboard";
    // Nor the keys typed into the host meanwhile.
    XSelectInput(Keyboard, frame, KeyPressMask);
    Key(XK_space);
    XEvent event{};
    bool hostHeard = false;
    for (int i = 0; i < 100 && !hostHeard; ++i) {
        while (XCheckTypedWindowEvent(Keyboard, frame, KeyPress, &event)) hostHeard = true;
        if (!hostHeard) std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(hostHeard) << "a key typed with the pointer over the editor reaches the host's window";

    Click(50, 22);
    EXPECT_EQ(FocusEventually(Window), Window) << "a click into the box takes it";
    Type("12");
    EXPECT_EQ(NameText("12"), "12");
    // A forwarded copy of a key that came through X is not typed again.
    bool used = false;
    Thread().Run(&Lock, [&] { used = ui::x11::TX11WindowBackend::HostKey(&Lock, true, '3', 0, U'3'); });
    EXPECT_TRUE(used);
    EXPECT_EQ(NameText("12"), "12");

    // The host takes the keyboard back into its window and forwards the keys.
    XSetInputFocus(Keyboard, frame, RevertToParent, CurrentTime);
    XSync(Keyboard, False);
    EXPECT_FALSE(Eventually<bool>([this] { return Backend->HoldsKeyboard(); }, false));
    Thread().Run(&Lock, [&] { used = ui::x11::TX11WindowBackend::HostKey(&Lock, true, '3', 0, U'3'); });
    EXPECT_TRUE(used);
    EXPECT_EQ(NameText("123"), "123");
    std::recursive_mutex otherModule;
    Thread().Run(&Lock, [&] { used = ui::x11::TX11WindowBackend::HostKey(&otherModule, true, '4', 0, U'4'); });
    EXPECT_FALSE(used) << "another module's forwarded keys do not reach this window";

    // The box gives the focus to the button: the keyboard goes back to the host.
    Click(50, 44 + 12);  // the second box takes it first
    EXPECT_EQ(FocusEventually(Window), Window);
    Click(20, 100);
    EXPECT_EQ(FocusEventually(frame), frame) << "given back when no box has the focus";
    Thread().Run(&Lock, [&] { used = ui::x11::TX11WindowBackend::HostKey(&Lock, true, '5', 0, U'5'); });
    EXPECT_FALSE(used) << "a focused button leaves other keys to the host";
    Thread().Run(&Lock, [&] { used = ui::x11::TX11WindowBackend::HostKey(&Lock, true, ui::vkSpace, 0, U' '); });
    EXPECT_TRUE(used) << "but takes Space";
    EXPECT_EQ(NameText("123"), "123");
    Thread().Run(&Lock, [this] {
        Backend.reset();
        Dialog.reset();
    });
    XDestroyWindow(Keyboard, frame);
}

}  // namespace
}  // namespace kandrel::test
