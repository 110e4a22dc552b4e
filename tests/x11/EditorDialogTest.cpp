// The Linux editor's dialogs as a musician meets them, through Kandrel.so in
// a host's window with real input (XTest) while the host keeps calling idle
// (each call timed): the preset browser (load, delete with its question, a
// click outside it), the text dialog of "Save Preset" with the question
// before a preset is overwritten, the number dialog of "MIDI Set CC", a plain
// message box, and the host closing the editor while a dialog runs. What
// changed is read back through the host interface and the presets folder;
// the dialogs are found as the top-level windows they are (their caption,
// their dialog type) and their buttons at the places their layout gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/gui/EditorPlaces.h"
#include "tests/support/ChunkBytes.h"
#include "tests/support/KandrelLibrary.h"
#include "tests/support/PresetBytes.h"
#include "tests/support/TestPresetsFolder.h"
#include "tests/x11/X11TestHost.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace kandrel::test {
namespace {

using namespace std::chrono_literals;

const std::string kExtension = ".ostrik88p";
// The browser's layout inside its window (panel at 1, 1; list at 12, 36 in
// the panel, items 20 high, three columns; OK and Cancel 80 by 26, 10 pixels
// apart and from the bottom, Cancel's right edge one pixel inside the list's).
constexpr int32_t kListLeft = 1 + 12, kListTop = 1 + 36, kItemHeight = 20;

// A dialog window of the editor on the screen.
struct TDialog {
    Window Id = 0;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};

class LinuxEditorDialogs : public ::testing::Test {
protected:
    LinuxEditorDialogs() : Plugin(std::make_unique<host::THostedPlugin>(KandrelLibrary())) {
        EXPECT_EQ(Plugin->Dispatch(vst2::effEditOpen, 0, 0, Host.ParentArgument()), 1);
        EXPECT_TRUE(Host.IdleUntilPainted(*Plugin));
    }
    ~LinuxEditorDialogs() override {
        if (Plugin) Plugin->Dispatch(vst2::effEditClose);
    }
    // The longest idle call of the test, in the XML report (--gtest_output=xml).
    void TearDown() override { RecordProperty("LongestIdleMicroseconds", static_cast<int>(Longest.count())); }

    // Idles at a host's rate (each call timed) until Ready() or 5 s have passed.
    bool IdleUntil(const std::function<bool()>& Ready) {
        for (int turn = 0; turn < 250; ++turn) {
            Longest = std::max(Longest, Host.IdleFor(*Plugin, 0ms, 20ms));
            if (Ready()) return true;
        }
        return false;
    }
    void Settle() { Longest = std::max(Longest, Host.IdleFor(*Plugin, 100ms, 20ms)); }

    // The viewable dialog windows of the screen (the editor's modal forms and
    // message boxes carry the dialog window type), with their captions.
    std::vector<std::pair<std::string, TDialog>> Dialogs() {
        Display* display = Host.Connection();
        const Atom typeAtom = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
        const Atom dialogType = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
        const Atom nameAtom = XInternAtom(display, "_NET_WM_NAME", False);
        std::vector<std::pair<std::string, TDialog>> found;
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return found;
        for (unsigned int c = 0; c < count; ++c) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display, children[c], &attributes) == 0 || attributes.map_state != IsViewable)
                continue;
            if (Property(children[c], typeAtom) != std::string(reinterpret_cast<const char*>(&dialogType),
                                                               sizeof dialogType))
                continue;
            found.push_back({Property(children[c], nameAtom),
                             {children[c], attributes.x, attributes.y, attributes.width, attributes.height}});
        }
        if (children != nullptr) XFree(children);
        return found;
    }
    std::string Property(Window Id, Atom Name) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(Host.Connection(), Id, Name, 0, 1024, False, AnyPropertyType, &type, &format, &items,
                               &after, &data) != Success ||
            data == nullptr)
            return {};
        const std::string bytes(reinterpret_cast<const char*>(data), items * (format == 32 ? sizeof(long) : format / 8));
        XFree(data);
        return bytes;
    }
    std::optional<TDialog> Dialog(const std::string& Caption) {
        for (const auto& [caption, dialog] : Dialogs())
            if (caption == Caption) return dialog;
        return std::nullopt;
    }
    // Idles until the dialog shows and holds the keyboard (it takes the X
    // focus once it is mapped; keys typed before would go elsewhere), and has
    // had a moment to paint.
    TDialog WaitForDialog(const std::string& Caption) {
        std::optional<TDialog> dialog;
        EXPECT_TRUE(IdleUntil([&] { return (dialog = Dialog(Caption)).has_value(); })) << "no dialog " << Caption;
        if (dialog) IdleUntil([&] { return Focus() == dialog->Id; });
        Settle();
        return dialog.value_or(TDialog{});
    }
    bool IdleUntilNoDialog() {
        return IdleUntil([&] { return Dialogs().empty(); });
    }

    void ClickAt(const TDialog& D, int32_t X, int32_t Y) {
        Host.ClickScreen(D.X + X, D.Y + Y);
        Settle();
    }
    // The input dialogs: Cancel in the bottom right corner, OK left of it.
    void ClickInputOK(const TDialog& D) { ClickAt(D, D.Width - 6 - 80 - 6 - 40, D.Height - 6 - 12); }
    void ClickInputCancel(const TDialog& D) { ClickAt(D, D.Width - 6 - 40, D.Height - 6 - 12); }
    // A message box: OK alone, or Yes and No, centred under the text.
    void ClickBoxButton(const TDialog& D, int32_t Which, int32_t Count) {
        const int32_t row = Count * 75 + (Count - 1) * 8;
        ClickAt(D, (D.Width - row) / 2 + Which * (75 + 8) + 37, D.Height - 12 - 12);
    }
    void ClickBrowserOK(const TDialog& D) { ClickAt(D, D.Width - 142, D.Height - 22); }
    TPlace BrowserItem(const TDialog& D, int32_t Index) {
        return {D.X + kListLeft + 20, D.Y + kListTop + Index * kItemHeight + kItemHeight / 2};
    }

    // What a window manager sends when the user closes a window from its frame.
    void CloseAsTheWindowManager(const TDialog& D) {
        Display* display = Host.Connection();
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = D.Id;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, D.Id, False, NoEventMask, &event);
        XSync(display, False);
    }
    Window Focus() {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(Host.Connection(), &focus, &revert);
        return focus;
    }

    // Real key presses: Text's characters (letters, digits, space), then KeySym presses.
    void Key(unsigned long KeySym, bool Shift = false, bool Control = false) {
        Display* display = Host.Connection();
        const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
        const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
        if (Shift) XTestFakeKeyEvent(display, shift, True, CurrentTime);
        if (Control) XTestFakeKeyEvent(display, control, True, CurrentTime);
        Host.PressKey(KeySym);
        if (Control) XTestFakeKeyEvent(display, control, False, CurrentTime);
        if (Shift) XTestFakeKeyEvent(display, shift, False, CurrentTime);
        XSync(display, False);
    }
    void Type(const std::string& Text) {
        for (const char c : Text) {
            if (c == ' ')
                Key(XK_space);
            else if (c >= 'A' && c <= 'Z')
                Key(XK_a + (c - 'A'), true);
            else
                Key(static_cast<unsigned long>(c));  // lower-case letters and digits are their own key symbols
        }
        Settle();
    }
    // Empties the focused box whatever it held (Ctrl+A, Backspace).
    void ClearBox() {
        Key(XK_a, false, true);
        Key(XK_BackSpace);
    }

    void ChooseFromMenu(TPlace Button, const std::string& Caption, unsigned int MouseButton = 1) {
        Host.Click(Button.x, Button.y, MouseButton);
        std::vector<TX11TestHost::TMenuEntry> entries;
        ASSERT_TRUE(IdleUntil([&] { return !(entries = Host.OpenMenu()).empty(); })) << "no menu";
        for (const auto& entry : entries) {
            if (entry.Caption != Caption) continue;
            Host.ClickScreen(entry.ScreenX, entry.ScreenY);
            return;
        }
        FAIL() << "no menu item " << Caption;
    }

    std::vector<uint8_t> Chunk() { return GetChunkBytes(Plugin->Effect()); }
    void SetState(const std::map<int32_t, float>& Values) {
        for (const auto& [index, value] : Values) Plugin->SetParameter(index, value);
    }
    std::vector<float> Parameters() {
        std::vector<float> values;
        for (int32_t i = 0; i < Plugin->Effect()->numParams; ++i) values.push_back(Plugin->GetParameter(i));
        return values;
    }
    void WritePreset(const std::string& Name) { Presets.WriteFile(Name + kExtension, Chunk()); }
    std::string PresetFile(const std::string& Name) const { return Presets.Path() + Name + kExtension; }
    std::vector<uint8_t> FileBytes(const std::string& Name) const {
        std::ifstream in(std::filesystem::path(PresetFile(Name)), std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    // Opens the browser from the presets button and loads Name's file.
    void LoadThroughTheBrowser(int32_t Index) {
        Host.Click(kPresetsButton.x, kPresetsButton.y);
        const TDialog browser = WaitForDialog("");
        const TPlace item = BrowserItem(browser, Index);
        Host.ClickScreen(item.x, item.y);
        Settle();
        ClickBrowserOK(browser);
        ASSERT_TRUE(IdleUntilNoDialog()) << "OK closes the browser";
    }

    TTestPresetsFolder Presets;  // before the plug-in, which takes its folder when made
    TX11TestHost Host;
    std::unique_ptr<host::THostedPlugin> Plugin;
    std::chrono::microseconds Longest{0};
};

const std::map<int32_t, float> kSongState{
    {kFilterType, 0.0f}, {kBand1VelocityScale, 0.75f}, {kBand2Active, 1.0f}, {kBand3RangeFrom, 0.5f}};
const std::map<int32_t, float> kOtherState{
    {kFilterType, 1.0f}, {kBand1VelocityScale, 0.2f}, {kBand2Active, 0.0f}, {kBand3RangeFrom, 0.1f}};

TEST_F(LinuxEditorDialogs, TheBrowserLoadsTheChosenPresetAndSavingOverItAsksFirst) {
    SetState(kOtherState);
    WritePreset("A Song");
    TPresetState named = DefaultState();
    named.Name = "My Song";  // the name the text dialog will offer
    const std::vector<uint8_t> song = PresetStream(named).Container();
    Presets.WriteFile("My Song" + kExtension, song);
    ASSERT_NE(Chunk(), song);

    LoadThroughTheBrowser(1);
    EXPECT_EQ(Chunk(), song) << "the second item, My Song, was loaded";

    // Saving under the loaded name: the text dialog offers it, the question
    // guards the file, and Yes writes what the host gets for the state now.
    Plugin->SetParameter(kBand1VelocityScale, 0.9f);
    ASSERT_NE(Chunk(), song);
    ChooseFromMenu(kMenuButton, "Save Preset");
    const TDialog text = WaitForDialog("Save Preset");
    EXPECT_GT(text.Width, 200);
    ClickInputOK(text);
    const TDialog question = WaitForDialog("Preset Exists");
    ClickBoxButton(question, 0, 2);  // Yes
    ASSERT_TRUE(IdleUntilNoDialog());
    EXPECT_EQ(FileBytes("My Song"), Chunk()) << "the file holds exactly the host's chunk";
    EXPECT_NE(FileBytes("My Song"), song);
    EXPECT_LT(Longest, 20ms) << "every idle call returned within 20 ms while the dialogs were open";
}

TEST_F(LinuxEditorDialogs, DeletingInTheBrowserAsksAndOnlyYesDeletes) {
    SetState(kOtherState);
    const std::vector<float> kept = Parameters();
    WritePreset("A Song");
    SetState(kSongState);
    WritePreset("My Song");

    Host.Click(kPresetsButton.x, kPresetsButton.y);
    const TDialog browser = WaitForDialog("");
    const TPlace second = BrowserItem(browser, 1);
    // No keeps the file, then Yes deletes it; the window manager's close
    // and Escape do not answer the question.
    for (const int32_t answer : {1, 0}) {
        SCOPED_TRACE(answer);
        ChooseFromMenu(second, "Delete", Button3);
        const TDialog question = WaitForDialog("Delete Preset");
        CloseAsTheWindowManager(question);
        Key(XK_Escape);
        Settle();
        EXPECT_TRUE(Dialog("Delete Preset").has_value()) << "the question waits for its answer";
        ClickBoxButton(question, answer, 2);
        EXPECT_TRUE(IdleUntil([&] { return !Dialog("Delete Preset"); }));
        EXPECT_EQ(std::filesystem::exists(PresetFile("My Song")), answer == 1);
    }
    ASSERT_TRUE(Dialog("").has_value()) << "the browser stays open";
    // The selection moved to the item left: OK loads it.
    ClickBrowserOK(browser);
    ASSERT_TRUE(IdleUntilNoDialog());
    EXPECT_TRUE(std::filesystem::exists(PresetFile("A Song")));
    EXPECT_EQ(Parameters(), kept);
    EXPECT_LT(Longest, 20ms);
}

TEST_F(LinuxEditorDialogs, AClickOutsideTheBrowserCancelsItAndActsOnTheEditorBelow) {
    SetState(kSongState);
    WritePreset("My Song");  // what OK would load: Band2 on
    Plugin->SetParameter(kBand2Active, 0.0f);
    ASSERT_EQ(Plugin->GetParameter(kFilterType), 0.0f);
    XKeyboardState bell{};
    XGetKeyboardControl(Host.Connection(), &bell);
    const int bellBefore = bell.bell_percent;
    ASSERT_GT(bellBefore, 0);

    Host.Click(kPresetsButton.x, kPresetsButton.y);
    WaitForDialog("");
    XGetKeyboardControl(Host.Connection(), &bell);
    EXPECT_EQ(bell.bell_percent, 0) << "the warning beep is off while the browser is open";
    // The browser looks at the buttons every 100 ms: a press held that long
    // is seen whatever the timer's phase.
    Host.MoveTo(kFilterByVelocityLeftEnd.x, kFilterByVelocityLeftEnd.y);
    Host.Press(Button1);
    Settle();
    Settle();
    Host.Release(Button1);
    ASSERT_TRUE(IdleUntilNoDialog()) << "the click outside closed the browser";
    EXPECT_TRUE(IdleUntil([&] { return Plugin->GetParameter(kFilterType) == 1.0f; }))
        << "the click went on to the velocity filter button";
    EXPECT_EQ(Plugin->GetParameter(kBand2Active), 0.0f) << "closed as a cancel: nothing was loaded";
    XGetKeyboardControl(Host.Connection(), &bell);
    EXPECT_EQ(bell.bell_percent, bellBefore) << "the beep is back as it was";
    EXPECT_LT(Longest, 20ms);
}

TEST_F(LinuxEditorDialogs, MidiSetCCAssignsTheNumberOfItsDialogToTheClickedDial) {
    // Per round: what is done in the dialog, the controller that then drives the dial.
    struct TRound {
        const char* What;
        std::function<void(const TDialog&)> Act;
        uint8_t Controller;
    };
    const TRound rounds[] = {
        {"OK takes the number offered", [&](const TDialog& D) { ClickInputOK(D); }, 1},
        {"a typed number and Enter",
         [&](const TDialog&) {
             ClearBox();
             Type("74");
             Key(XK_Return);
         },
         74},
        {"Escape changes nothing",
         [&](const TDialog&) {
             ClearBox();
             Type("20");
             Key(XK_Escape);
         },
         74},
        {"the window manager's close changes nothing",
         [&](const TDialog& D) {
             ClearBox();
             Type("20");
             CloseAsTheWindowManager(D);
         },
         74},
    };
    for (const TRound& round : rounds) {
        SCOPED_TRACE(round.What);
        ChooseFromMenu(kMenuButton, "MIDI Set CC");
        Settle();
        Host.Click(kBand1ScaleDial.x, kBand1ScaleDial.y);
        const TDialog dialog = WaitForDialog("MIDI Set CC: Band1 Velocity Scale");
        round.Act(dialog);
        ASSERT_TRUE(IdleUntilNoDialog());
        for (const uint8_t value : {uint8_t{0}, uint8_t{127}}) {
            Plugin->ProcessEvents({{0, {0xB0, round.Controller, value}, 3}});
            Plugin->Process(64);
            EXPECT_EQ(Plugin->GetParameter(kBand1VelocityScale), value / 127.0f)
                << "controller " << int{round.Controller} << " drives the dial's parameter";
        }
    }
    EXPECT_LT(Longest, 20ms);
}

TEST_F(LinuxEditorDialogs, SavePresetWithATypedNameWritesExactlyTheHostsChunk) {
    SetState(kSongState);
    ChooseFromMenu(kMenuButton, "Save Preset");
    WaitForDialog("Save Preset");
    Type("My Song");
    Key(XK_Return);
    ASSERT_TRUE(IdleUntilNoDialog());
    ASSERT_TRUE(std::filesystem::exists(PresetFile("My Song")));
    EXPECT_EQ(FileBytes("My Song"), Chunk());
    EXPECT_LT(Longest, 20ms);
}

// The clipboard between the host (another program) and the number dialog's box.
TEST_F(LinuxEditorDialogs, TheDialogsBoxCopiesToAndPastesFromOtherPrograms) {
    Display* display = Host.Connection();
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    ChooseFromMenu(kMenuButton, "MIDI Set CC");
    Settle();
    Host.Click(kBand1ScaleDial.x, kBand1ScaleDial.y);
    WaitForDialog("MIDI Set CC: Band1 Velocity Scale");
    Key(XK_a, false, true);
    Key(XK_c, false, true);  // the offered "1"
    Settle();
    // The host reads it.
    XConvertSelection(display, clipboard, utf8, utf8, Host.Frame(), CurrentTime);
    XSync(display, False);
    std::string copied = "<no answer>";
    IdleUntil([&] {
        XEvent event;
        if (!XCheckTypedWindowEvent(display, Host.Frame(), SelectionNotify, &event)) return false;
        copied = Property(Host.Frame(), utf8);
        return true;
    });
    EXPECT_EQ(copied, "1");

    // The host copies "74"; Ctrl+V in the box asks it, and it answers while it idles.
    XSetSelectionOwner(display, clipboard, Host.Frame(), CurrentTime);
    XSync(display, False);
    Key(XK_a, false, true);
    Key(XK_v, false, true);
    int answered = 0;
    IdleUntil([&] {
        XEvent event;
        while (XCheckTypedWindowEvent(display, Host.Frame(), SelectionRequest, &event)) {
            const XSelectionRequestEvent& request = event.xselectionrequest;
            XChangeProperty(display, request.requestor, request.property, utf8, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>("74"), 2);
            XEvent reply{};
            reply.xselection = {SelectionNotify, 0, True, display, request.requestor, request.selection,
                                request.target, request.property, request.time};
            XSendEvent(display, request.requestor, False, NoEventMask, &reply);
            XSync(display, False);
            ++answered;
        }
        return answered > 0;
    });
    Settle();
    Key(XK_Return);
    ASSERT_TRUE(IdleUntilNoDialog());
    Plugin->ProcessEvents({{0, {0xB0, 74, 127}, 3}});
    Plugin->Process(64);
    EXPECT_EQ(Plugin->GetParameter(kBand1VelocityScale), 1.0f) << "the pasted 74 was taken";
    EXPECT_LT(Longest, 20ms);
}

TEST_F(LinuxEditorDialogs, AMessageBoxIsADialogOfTheHostsWindowWithTheFocusAndEndsWithItsButton) {
    XSetInputFocus(Host.Connection(), Host.Frame(), RevertToParent, CurrentTime);
    XSync(Host.Connection(), False);
    ChooseFromMenu(kMenuButton, "About");
    const TDialog box = WaitForDialog("About");
    Window owner = 0;
    ASSERT_TRUE(XGetTransientForHint(Host.Connection(), box.Id, &owner));
    EXPECT_EQ(owner, Host.Frame()) << "it belongs to the host's window holding the editor";
    XSizeHints hints{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(Host.Connection(), box.Id, &hints, &supplied));
    EXPECT_EQ(hints.min_width, box.Width) << "a fixed size";
    EXPECT_EQ(hints.max_width, box.Width);
    EXPECT_EQ(hints.max_height, box.Height);
    EXPECT_EQ(Focus(), box.Id) << "the keys go to the box";
    EXPECT_GT(box.Height, 4 * 12) << "the text's lines and the button";
    // Centred on the editor (its window at 0, 0).
    EXPECT_NEAR(box.X + box.Width / 2, kEditorWidth / 2, 1);
    EXPECT_NEAR(box.Y + box.Height / 2, kEditorHeight / 2, 1);
    // The editor ignores the pointer while the box runs over it.
    ASSERT_EQ(Plugin->GetParameter(kFilterType), 1.0f) << "the velocity filter";
    Host.Click(kFilterByNote.x, kFilterByNote.y);
    Settle();
    EXPECT_EQ(Plugin->GetParameter(kFilterType), 1.0f) << "the click on the editor's note filter did nothing";
    ASSERT_TRUE(Dialog("About").has_value());
    ClickBoxButton(box, 0, 1);
    EXPECT_TRUE(IdleUntilNoDialog());
    EXPECT_EQ(Focus(), Host.Frame()) << "the focus is back where it was";
    Host.Click(kFilterByNote.x, kFilterByNote.y);
    EXPECT_TRUE(IdleUntil([&] { return Plugin->GetParameter(kFilterType) == 0.0f; })) << "and takes clicks again";
}

// The host closes the editor while a dialog runs: the dialog ends as a
// cancel, no window of the editor is left and the module goes on.
TEST_F(LinuxEditorDialogs, ClosingTheEditorInsideADialogEndsItAndLeavesNoWindow) {
    WritePreset("My Song");
    // A second editor, below the first, keeps the editor thread running
    // through every close: only the dialog's own ending can take it away.
    TX11TestHost otherHost;
    XMoveWindow(otherHost.Connection(), otherHost.Frame(), 0, 400);
    XSync(otherHost.Connection(), False);
    host::THostedPlugin other(KandrelLibrary());
    ASSERT_EQ(other.Dispatch(vst2::effEditOpen, 0, 0, otherHost.ParentArgument()), 1);

    const std::function<void()> journeys[] = {
        [&] {
            ChooseFromMenu(kMenuButton, "Save Preset");
            WaitForDialog("Save Preset");
        },
        [&] {
            Host.Click(kPresetsButton.x, kPresetsButton.y);
            WaitForDialog("");
        },
        [&] {
            Host.Click(kPresetsButton.x, kPresetsButton.y);
            const TDialog browser = WaitForDialog("");
            ChooseFromMenu(BrowserItem(browser, 0), "Delete", Button3);
            WaitForDialog("Delete Preset");
        },
    };
    for (size_t j = 0; j < std::size(journeys); ++j) {
        SCOPED_TRACE(j);
        journeys[j]();
        ASSERT_FALSE(Dialogs().empty());
        Plugin->Dispatch(vst2::effEditClose);
        XSync(Host.Connection(), False);
        EXPECT_TRUE(Dialogs().empty()) << "the dialogs are gone when the close returns";
        EXPECT_TRUE(Host.Children().empty()) << "the editor left the host's window";
        EXPECT_TRUE(std::filesystem::exists(PresetFile("My Song"))) << "an unanswered question deletes nothing";
        Plugin->SetParameter(kBand2Active, 1.0f);
        EXPECT_EQ(Plugin->GetParameter(kBand2Active), 1.0f) << "the module keeps working";
        Plugin->SetParameter(kBand2Active, 0.0f);
        ASSERT_EQ(Plugin->Dispatch(vst2::effEditOpen, 0, 0, Host.ParentArgument()), 1) << "and opens again";
        ASSERT_TRUE(Host.IdleUntilPainted(*Plugin));
    }
    // Closing the module itself inside the browser.
    Host.Click(kPresetsButton.x, kPresetsButton.y);
    WaitForDialog("");
    Plugin.reset();
    XSync(Host.Connection(), False);
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_EQ(Host.HostErrors(), 0);
    EXPECT_LT(Longest, 20ms);
    EXPECT_EQ(otherHost.Children().size(), 1u) << "the other editor is still open";
    other.Dispatch(vst2::effEditClose);
}

}  // namespace
}  // namespace kandrel::test
