// The message box as the user meets it: where it shows, what it shows, what
// each way of closing it answers; and the mouse helpers that dialogs use
// (dropping queued mouse messages, the thread's button state).
#include "ui/win32/Win32Api.h"  // first: keeps the system's RGB macro away from ui::RGB

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/JovCommon.h"
#include "tests/gui/GuiTestSupport.h"

namespace kandrel::test {
namespace {

using namespace std::chrono_literals;

// ------------------------------------------------------------------ windows

constexpr wchar_t kWindowClass[] = L"KandrelMessageBoxTestWindow";

// Registers the window class on the first call only, through the initializer of a function-local
// static, and returns the same atom on every later call. The atom is zero if registration failed.
// Each TTestWindow calls this before creating its window.
ATOM WindowClass() {
    static const ATOM atom = [] {
        WNDCLASSW cls{};
        cls.lpfnWndProc = DefWindowProcW;
        cls.hInstance = GetModuleHandleW(nullptr);
        cls.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        cls.lpszClassName = kWindowClass;
        return RegisterClassW(&cls);
    }();
    return atom;
}

// A plain window at a known place, destroyed with the object.
class TTestWindow {
public:
    // With a Parent the window is a visible child, and X and Y are taken in the parent's client
    // coordinates. Otherwise it is a visible overlapped window placed in screen coordinates. FHwnd
    // stays null if creation fails, so callers assert on Hwnd().
    TTestWindow(int X, int Y, int Width, int Height, HWND Parent = nullptr) {
        WindowClass();
        const DWORD style = Parent != nullptr ? WS_CHILD | WS_VISIBLE : WS_OVERLAPPEDWINDOW | WS_VISIBLE;
        FHwnd = CreateWindowExW(0, kWindowClass, L"owner", style, X, Y, Width, Height, Parent, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    }
    ~TTestWindow() {
        if (FHwnd != nullptr) DestroyWindow(FHwnd);
    }
    // Copying is deleted so that two objects never destroy the same window handle.
    TTestWindow(const TTestWindow&) = delete;
    TTestWindow& operator=(const TTestWindow&) = delete;
    HWND Hwnd() const { return FHwnd; }

private:
    HWND FHwnd = nullptr;
};

// Where the box must go over Window: the client origin on the screen plus
// half the difference of the outer sizes, truncated toward zero.
POINT ExpectedCorner(HWND Window, const RECT& Box) {
    RECT outer{};
    POINT origin{0, 0};
    GetWindowRect(Window, &outer);
    // Converting the point (0,0) gives the client area's top-left on the screen, which lies below
    // the caption and inside the frame. That is not the corner of the outer rectangle.
    ClientToScreen(Window, &origin);
    const int boxWidth = Box.right - Box.left, boxHeight = Box.bottom - Box.top;
    // Integer division truncates toward zero. For example, an owner 121 wide with a box 300 wide
    // gives (121 - 300) / 2 = -179 / 2 = -89, not -90, so the odd and negative cases in the tests
    // check this rounding.
    return {origin.x + (outer.right - outer.left - boxWidth) / 2,
            origin.y + (outer.bottom - outer.top - boxHeight) / 2};
}

// ------------------------------------------------------------ box driving

// What a box showed while it was open.
struct TBoxSeen {
    // Set on the first tick that finds the box visible. The fields below it hold meaningful values
    // only when this is true.
    bool Found = false;
    bool ForcedClosed = false;  // neither the steps nor the user ended the box; the safety net did
    RECT Rect{};
    std::wstring Caption;
    std::wstring Message;
    HICON Icon = nullptr;
    UINT DefaultButton = 0;
    bool DefaultDrawnAsDefault = false;  // the default button has the default push-button look
    // Left at true when the driver was given no owner.
    bool OwnerEnabled = true;
    bool HasCloseBox = true;
    // True only if the box was still found visible on the tick after the first step ran.
    bool OpenAfterFirstStep = false;
};

using TBoxStep = std::function<void(HWND Box)>;

// The buffer holds 512 characters, and a limit of 511 includes the terminator. Longer text comes
// back cut short.
std::wstring TextOf(HWND Window) {
    wchar_t text[512] = {};
    GetWindowTextW(Window, text, 511);
    return text;
}

// Looks only at visible Static children. An icon-style one supplies Icon; among the text ones, the
// longest text is kept as Message, so a shorter label seen later does not replace it. Returning
// TRUE keeps the enumeration going over every child.
BOOL CALLBACK NoteChild(HWND Child, LPARAM Param) {
    auto* seen = reinterpret_cast<TBoxSeen*>(Param);
    wchar_t name[16] = {};
    GetClassNameW(Child, name, 16);
    if (_wcsicmp(name, L"Static") != 0 || !IsWindowVisible(Child)) return TRUE;
    if ((GetWindowLongW(Child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
        seen->Icon = reinterpret_cast<HICON>(SendMessageW(Child, STM_GETICON, 0, 0));
    else if (TextOf(Child).size() > seen->Message.size())
        seen->Message = TextOf(Child);
    return TRUE;
}

// Ends every dialog-class window of the thread with IDCANCEL, not just the one with the expected
// caption. This is how a box that showed under another caption still gets closed.
BOOL CALLBACK EndDialogBox(HWND Window, LPARAM) {
    wchar_t name[16] = {};
    GetClassNameW(Window, name, 16);
    if (std::wstring_view(name) == L"#32770") EndDialog(Window, IDCANCEL);
    return TRUE;
}

// Runs inside the box's modal loop on this thread: a thread timer finds the
// box by its caption, notes what it shows, then runs one step per tick. A box
// still open after some seconds (the steps did not end it, or it never showed
// the expected caption) is ended, and that is reported.
class TBoxDriver {
public:
    // Must be built before the box is shown, because the box's modal loop blocks the caller. The
    // 10 ms thread timer has no window, so its ticks reach OnTick only through the loop that the
    // box runs. Only one driver can be live at a time, because all drivers share gDriver.
    TBoxDriver(std::wstring Caption, std::vector<TBoxStep> Steps, HWND Owner = nullptr)
        : FCaption(std::move(Caption)), FSteps(std::move(Steps)), FOwner(Owner) {
        gDriver = this;
        FTimer = SetTimer(nullptr, 0, 10, &OnTick);
    }
    // Stops the timer and clears gDriver, so a tick that is still queued after the box returns
    // does nothing.
    ~TBoxDriver() {
        KillTimer(nullptr, FTimer);
        gDriver = nullptr;
    }
    TBoxDriver(const TBoxDriver&) = delete;
    TBoxDriver& operator=(const TBoxDriver&) = delete;

    TBoxSeen Seen;

private:
    // A timer procedure carries no object pointer, so the tick reaches the current driver through
    // the static gDriver.
    static void CALLBACK OnTick(HWND, UINT, UINT_PTR, DWORD) {
        if (gDriver != nullptr) gDriver->Tick();
    }
    void Tick() {
        // 500 ticks of a 10 ms timer come to five seconds or more. After that, every dialog of the
        // thread is ended and ForcedClosed records it; Show then fails the test.
        if (++FTicks > 500) {
            Seen.ForcedClosed = true;
            EnumThreadWindows(GetCurrentThreadId(), &EndDialogBox, 0);
            return;
        }
        // The box is looked up again by dialog class and caption on every tick. Steps wait until
        // it is visible, so they never act on a box that is not yet shown.
        HWND box = FindWindowW(L"#32770", FCaption.c_str());
        if (box == nullptr || !IsWindowVisible(box)) return;
        // Everything about the box is recorded once, on the first visible tick, before any step
        // runs. Later moves or changes to the box are not seen.
        if (!Seen.Found) {
            Seen.Found = true;
            GetWindowRect(box, &Seen.Rect);
            Seen.Caption = TextOf(box);
            EnumChildWindows(box, &NoteChild, reinterpret_cast<LPARAM>(&Seen));
            // DM_GETDEFID puts a flag in the high word, and the low word holds the default
            // button's id.
            Seen.DefaultButton = LOWORD(SendMessageW(box, DM_GETDEFID, 0, 0));
            Seen.DefaultDrawnAsDefault =
                (GetWindowLongW(GetDlgItem(box, static_cast<int>(Seen.DefaultButton)), GWL_STYLE) & BS_TYPEMASK) ==
                BS_DEFPUSHBUTTON;
            // Uses the top-level ancestor because a modal box disables the root window that holds
            // the owner. For a child owner, that root is the host frame.
            if (FOwner != nullptr) Seen.OwnerEnabled = IsWindowEnabled(GetAncestor(FOwner, GA_ROOT)) != FALSE;
            Seen.HasCloseBox = (GetWindowLongW(box, GWL_STYLE) & WS_SYSMENU) != 0;
        }
        // FNext is 1 only after the first step ran on an earlier tick. Reaching this line means
        // the box was still found visible on this tick.
        if (FNext == 1) Seen.OpenAfterFirstStep = true;
        // Runs at most one step per tick, in order. Once the steps run out, ticks only count
        // toward the 500-tick limit.
        if (FNext < FSteps.size()) FSteps[FNext++](box);
    }

    static inline TBoxDriver* gDriver = nullptr;
    std::wstring FCaption;
    std::vector<TBoxStep> FSteps;
    HWND FOwner;
    UINT_PTR FTimer = 0;
    // Index of the next step to run.
    size_t FNext = 0;
    int FTicks = 0;
};

// BM_CLICK is sent, so the button has clicked before the step returns.
TBoxStep Click(int Button) {
    return [Button](HWND Box) { SendMessageW(GetDlgItem(Box, Button), BM_CLICK, 0, 0); };
}
// The key is posted to the focused control inside the box, or to the box itself when the focus is
// elsewhere. Posting lets the box's own loop handle it as real keyboard input. The lParam gives a
// repeat count of 1 and the key's scan code.
TBoxStep PressEscape() {
    return [](HWND Box) {
        HWND focus = GetFocus();
        PostMessageW(focus != nullptr && IsChild(Box, focus) ? focus : Box, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    };
}
TBoxStep PressReturn() {
    return [](HWND Box) {
        HWND focus = GetFocus();
        PostMessageW(focus != nullptr && IsChild(Box, focus) ? focus : Box, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    };
}
TBoxStep PostClose() {
    return [](HWND Box) { PostMessageW(Box, WM_CLOSE, 0, 0); };
}
// Asks for closing as the system menu's Close item would, whether or not the box has that menu.
TBoxStep CloseBoxCommand() {
    return [](HWND Box) { PostMessageW(Box, WM_SYSCOMMAND, SC_CLOSE, 0); };
}
// Posts the notification a clicked button would send, even for an id the box does not contain.
TBoxStep PostCommand(int Id) {
    return [Id](HWND Box) { PostMessageW(Box, WM_COMMAND, MAKEWPARAM(Id, BN_CLICKED), 0); };
}
// Ends the dialog directly with Result, without any button or key.
TBoxStep EndWith(int Result) {
    return [Result](HWND Box) { EndDialog(Box, Result); };
}

struct TShown {
    int32_t Result = 0;
    TBoxSeen Seen;
};

TShown Show(HWND Owner, const std::string& Text, const std::string& Title, TMsgDlgType Kind,
            TMsgDlgButtons Buttons, std::vector<TBoxStep> Steps) {
    // An empty title is expected to show as "Kandrel". Each char is widened on its own, so only
    // ASCII titles compare correctly.
    const std::wstring caption = Title.empty() ? L"Kandrel" : std::wstring(Title.begin(), Title.end());
    // The driver lives until Show returns. Its Seen is copied after the box closes, and its timer
    // stops when it is destroyed.
    TBoxDriver driver(caption, std::move(Steps), Owner);
    TShown shown;
    shown.Result = ShowMessageBox(Owner, Text, Title, Kind, Buttons);
    shown.Seen = driver.Seen;
    EXPECT_FALSE(shown.Seen.ForcedClosed) << "the box had to be ended from outside";
    return shown;
}

// ------------------------------------------------------------------ placement

TEST(NativeMessageBox, StandsCentredOnItsOwnerByClientOriginAndOuterSize) {
    // The owner rectangle is reused as left, top, width and height, not as right and bottom.
    struct Case {
        const char* what;
        RECT owner;          // left, top, width, height
        bool child = false;  // the owner is a child window (the editor inside a host's frame)
    };
    // Widths one apart, so that one of the differences is odd; the small
    // owners are narrower than the box, so their differences are negative.
    const Case cases[] = {
        {"large owner", {160, 120, 640, 480}},
        {"large owner, one wider and higher", {161, 121, 641, 481}},
        {"owner smaller than the box", {300, 200, 121, 81}},
        {"owner smaller than the box, one wider and higher", {300, 200, 122, 82}},
        {"child window as owner", {37, 23, 300, 201}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The frame is created for every case but is used only as the parent in the child case.
        TTestWindow frame(100, 80, 700, 500);
        TTestWindow owner(c.owner.left, c.owner.top, c.owner.right, c.owner.bottom, c.child ? frame.Hwnd() : nullptr);
        ASSERT_NE(owner.Hwnd(), nullptr);
        const TShown shown = Show(owner.Hwnd(), "Overwrite existing preset?", "Save Preset",
                                  TMsgDlgType::Confirmation, mbYesNo, {Click(IDNO)});
        ASSERT_TRUE(shown.Seen.Found);
        const POINT expected = ExpectedCorner(owner.Hwnd(), shown.Seen.Rect);
        EXPECT_EQ(shown.Seen.Rect.left, expected.x);
        EXPECT_EQ(shown.Seen.Rect.top, expected.y);
        EXPECT_FALSE(shown.Seen.OwnerEnabled) << "the box is modal to its owner";
        // The root owner must be enabled again once the box has closed.
        EXPECT_TRUE(IsWindowEnabled(GetAncestor(owner.Hwnd(), GA_ROOT)));
        EXPECT_EQ(shown.Result, mrNo);
    }
}

// With no owner given, the box is expected to centre over the thread's active window by the same
// rule as over an owner.
TEST(NativeMessageBox, WithoutOwnerStandsOverTheActiveWindow) {
    TTestWindow active(420, 260, 500, 350);
    SetForegroundWindow(active.Hwnd());
    SetActiveWindow(active.Hwnd());
    ASSERT_EQ(GetActiveWindow(), active.Hwnd());
    const TShown shown = Show(nullptr, "Saved.", "Save Preset", TMsgDlgType::Information, mbOK, {Click(IDOK)});
    ASSERT_TRUE(shown.Seen.Found);
    const POINT expected = ExpectedCorner(active.Hwnd(), shown.Seen.Rect);
    EXPECT_EQ(shown.Seen.Rect.left, expected.x);
    EXPECT_EQ(shown.Seen.Rect.top, expected.y);
}

TEST(NativeMessageBox, WithoutOwnerOrActiveWindowStandsCentredOnTheScreen) {
    // This test depends on every window of the earlier tests being destroyed, and on the
    // foreground window belonging to another process. Only then is there nothing to centre over.
    ASSERT_EQ(GetActiveWindow(), nullptr);
    DWORD process = 0;
    if (HWND foreground = GetForegroundWindow()) GetWindowThreadProcessId(foreground, &process);
    ASSERT_NE(process, GetCurrentProcessId()) << "a window of this process is in front";
    const TShown shown = Show(nullptr, "Saved.", "Save Preset", TMsgDlgType::Information, mbOK, {Click(IDOK)});
    ASSERT_TRUE(shown.Seen.Found);
    RECT area{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0));
    const RECT& box = shown.Seen.Rect;
    // Centring uses the work area, which excludes areas such as the taskbar, and truncates toward
    // zero as in ExpectedCorner.
    EXPECT_EQ(box.left, area.left + (area.right - area.left - (box.right - box.left)) / 2);
    EXPECT_EQ(box.top, area.top + (area.bottom - area.top - (box.bottom - box.top)) / 2);
}

// ----------------------------------------------------- contents and answers

TEST(NativeMessageBox, ShowsCaptionTextIconAndDefaultButtonOfItsKind) {
    struct Case {
        TMsgDlgType kind;
        TMsgDlgButtons buttons;
        const char* title;
        const wchar_t* caption;
        const wchar_t* icon;  // system icon, null: none
        UINT defaultButton;
    };
    const Case cases[] = {
        {TMsgDlgType::Warning, mbOK, "Load Preset", L"Load Preset", IDI_WARNING, IDOK},
        {TMsgDlgType::Error, mbOK, "Kandrel", L"Kandrel", IDI_ERROR, IDOK},
        {TMsgDlgType::Information, mbOK, "", L"Kandrel", IDI_INFORMATION, IDOK},
        {TMsgDlgType::Confirmation, mbYesNo, "Save Preset", L"Save Preset", IDI_QUESTION, IDYES},
        {TMsgDlgType::Custom, mbOK, "Plain", L"Plain", nullptr, IDOK},
    };
    TTestWindow owner(200, 150, 600, 400);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "title \"" << c.title << "\", kind " << static_cast<int>(c.kind));
        const TShown shown = Show(owner.Hwnd(), "Line one\nline two", c.title, c.kind, c.buttons,
                                  {Click(c.buttons == mbYesNo ? IDNO : IDOK)});
        ASSERT_TRUE(shown.Seen.Found) << "no box captioned as expected";
        EXPECT_EQ(shown.Seen.Caption, c.caption);
        EXPECT_EQ(shown.Seen.Message, L"Line one\nline two");
        // The Custom kind expects no icon, and then Seen.Icon stays null.
        EXPECT_EQ(shown.Seen.Icon, c.icon != nullptr ? LoadIconW(nullptr, c.icon) : nullptr);
        EXPECT_EQ(shown.Seen.DefaultButton, c.defaultButton);
        EXPECT_TRUE(shown.Seen.DefaultDrawnAsDefault);
        // The close box is checked in both directions: present for OK boxes, absent for Yes/No
        // questions.
        EXPECT_EQ(shown.Seen.HasCloseBox, c.buttons == mbOK) << "only a question has no close box";
    }
}

TEST(NativeMessageBox, AnswersTheCodeOfTheButtonThatClosedIt) {
    struct Case {
        const char* what;
        TMsgDlgButtons buttons;
        std::vector<TBoxStep> steps;
        int32_t result;
    };
    const std::vector<Case> cases = {
        {"OK button", mbOK, {Click(IDOK)}, mrOk},
        {"Yes button", mbYesNo, {Click(IDYES)}, mrYes},
        {"No button", mbYesNo, {Click(IDNO)}, mrNo},
        {"Return takes the default button, OK", mbOK, {PressReturn()}, mrOk},
        {"Return takes the default button, Yes", mbYesNo, {PressReturn()}, mrYes},
        // A notice answers OK however it goes away.
        {"notice closed with Escape", mbOK, {PressEscape()}, mrOk},
        {"notice closed with WM_CLOSE", mbOK, {PostClose()}, mrOk},
    };
    TTestWindow owner(200, 150, 600, 400);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TShown shown = Show(owner.Hwnd(), "Overwrite existing preset?", "Save Preset",
                                  TMsgDlgType::Confirmation, c.buttons, c.steps);
        ASSERT_TRUE(shown.Seen.Found);
        EXPECT_EQ(shown.Result, c.result);
    }
}

// Callers act on every answer but No: a question must never end as anything
// else without the user choosing Yes.
TEST(NativeMessageBox, QuestionCannotBeClosedUnansweredAndOtherEndingsAnswerNo) {
    TTestWindow owner(200, 150, 600, 400);
    {
        SCOPED_TRACE("Escape, WM_CLOSE and the close box leave the question open");
        // All three closing attempts are posted in one tick. They are handled before the next
        // tick, which finds the box still open and then clicks Yes.
        const TShown shown =
            Show(owner.Hwnd(), "Overwrite existing preset?", "Save Preset", TMsgDlgType::Confirmation, mbYesNo,
                 {[](HWND Box) {
                      PressEscape()(Box);
                      PostClose()(Box);
                      CloseBoxCommand()(Box);
                  },
                  Click(IDYES)});
        ASSERT_TRUE(shown.Seen.Found);
        EXPECT_TRUE(shown.Seen.OpenAfterFirstStep);
        EXPECT_FALSE(shown.Seen.HasCloseBox);
        EXPECT_EQ(shown.Result, mrYes) << "the question stayed open until Yes was clicked";
    }
    struct Case {
        const char* what;
        TBoxStep step;
    };
    // Each of these endings comes from neither Yes nor No, and each must still answer mrNo.
    const Case endings[] = {
        {"ended as cancelled", EndWith(IDCANCEL)},
        {"OK command, as a watcher that closes every box sends", PostCommand(IDOK)},
        {"ended with an unknown code", EndWith(42)},
    };
    for (const Case& c : endings) {
        SCOPED_TRACE(c.what);
        const TShown shown = Show(owner.Hwnd(), "Overwrite existing preset?", "Save Preset",
                                  TMsgDlgType::Confirmation, mbYesNo, {c.step});
        ASSERT_TRUE(shown.Seen.Found);
        EXPECT_EQ(shown.Result, mrNo);
    }
}

TEST(NativeMessageBox, LeavesNoWindowOrGdiObjectBehind) {
    TTestWindow owner(200, 150, 600, 400);
    // The first box of a kind loads the system's icon and fonts, which stay for the process.
    Show(owner.Hwnd(), "Warm-up", "Save Preset", TMsgDlgType::Confirmation, mbYesNo, {Click(IDNO)});
    Show(nullptr, "Warm-up", "Load Preset", TMsgDlgType::Warning, mbOK, {Click(IDOK)});
    // Pumping lets the destroyed boxes' queued messages finish before the baseline counts are
    // taken.
    Pump(50ms);
    const int32_t windows = ThreadWindows();
    const int32_t gdiObjects = ProcessGdiObjects();
    // Five rounds of two boxes each: the question alternates Yes and No, and the ownerless warning
    // is closed with Escape.
    for (int i = 0; i < 5; ++i) {
        Show(owner.Hwnd(), "Overwrite existing preset?", "Save Preset", TMsgDlgType::Confirmation, mbYesNo,
             {Click(i % 2 == 0 ? IDYES : IDNO)});
        Show(nullptr, "Error loading preset.", "Load Preset", TMsgDlgType::Warning, mbOK, {PressEscape()});
    }
    Pump(50ms);
    EXPECT_EQ(ThreadWindows(), windows);
    EXPECT_EQ(ProcessGdiObjects(), gdiObjects);
}

// --------------------------------------------------------------- the mouse

std::vector<UINT> TakeQueuedMessages() {
    // Removes every queued message of the thread, both window and thread messages, in queue order
    // and without dispatching them.
    std::vector<UINT> left;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) left.push_back(message.message);
    return left;
}

TEST(MouseHelpers, DiscardMouseMessagesDropsOnlyTheMouseRangeOfTheWholeThread) {
    TTestWindow first(100, 100, 200, 150);
    TTestWindow second(400, 100, 200, 150);
    Pump(50ms);
    // Empties the queue first, so only the messages posted below are compared.
    TakeQueuedMessages();
    // The range ends are 0x200 (mouse-move) and 0x20E (horizontal wheel).
    constexpr UINT kBeforeRange = 0x01FF, kAfterRange = 0x020F;
    PostMessageW(first.Hwnd(), WM_USER + 1, 0, 0);
    PostMessageW(first.Hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    PostMessageW(first.Hwnd(), kBeforeRange, 0, 0);
    PostMessageW(second.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageW(second.Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    PostMessageW(first.Hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    // The non-client button message lies outside the mouse range, so it must survive.
    PostMessageW(first.Hwnd(), WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(5, 5));
    // A thread message with no window, inside the range, checks that the whole thread's queue is
    // filtered and not just one window's messages.
    PostThreadMessageW(GetCurrentThreadId(), WM_RBUTTONDOWN, 0, 0);
    PostMessageW(second.Hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(5, 5));
    PostMessageW(second.Hwnd(), 0x020E /* horizontal wheel */, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(5, 5));
    PostMessageW(first.Hwnd(), kAfterRange, 0, 0);
    PostMessageW(second.Hwnd(), WM_USER + 2, 0, 0);

    DiscardMouseMessages();

    // The kept messages must keep their posting order.
    const std::vector<UINT> expected = {WM_USER + 1, kBeforeRange, WM_NCLBUTTONDOWN, kAfterRange, WM_USER + 2};
    EXPECT_EQ(TakeQueuedMessages(), expected);
}

// Presses and releases a mouse button over the middle of Window through the
// system's input queue, as a user would.
void SendButton(HWND Window, DWORD Flag) {
    RECT rect{};
    GetWindowRect(Window, &rect);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Absolute input is scaled to 0..65535 across the primary screen. For example, the window at
    // 300 with width 300 has centre 450, and on a screen 1024 wide that gives 450 * 65535 / 1023 =
    // 28827.
    input.mi.dx = ((rect.left + rect.right) / 2) * 65535 / (screenWidth - 1);
    input.mi.dy = ((rect.top + rect.bottom) / 2) * 65535 / (screenHeight - 1);
    input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | Flag;
    SendInput(1, &input, sizeof input);
}

TEST(MouseHelpers, ButtonQueriesFollowTheThreadsInput) {
    TTestWindow window(300, 200, 300, 200);
    // The window is brought to the front so the synthesized clicks land on a window of this
    // thread.
    SetForegroundWindow(window.Hwnd());
    Pump(50ms);
    struct Case {
        const char* what;
        DWORD down, up;
        bool (*query)() noexcept;
        bool (*other)() noexcept;
    };
    const Case cases[] = {
        {"left button", MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, &IsLeftButtonDown, &IsRightButtonDown},
        {"right button", MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, &IsRightButtonDown, &IsLeftButtonDown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.query());
        SendButton(window.Hwnd(), c.down);
        // The press arrives through the system's input queue, so messages are pumped before the
        // state is queried.
        Pump(100ms, [&] { return c.query(); });
        EXPECT_TRUE(c.query());
        // Pressing one button must not report the other as down.
        EXPECT_FALSE(c.other());
        SendButton(window.Hwnd(), c.up);
        Pump(100ms, [&] { return !c.query(); });
        EXPECT_FALSE(c.query());
    }
    // Drains whatever input the last release left queued, so later tests start clean.
    Pump(50ms);
}

}  // namespace
}  // namespace kandrel::test
