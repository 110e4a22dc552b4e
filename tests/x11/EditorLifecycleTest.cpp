// The Linux editor through Kandrel.so as hosts drive it: open, first paint,
// idle, close, and the orderings hosts really use (idle outside an open
// editor, a second open, no display at all, the parent window destroyed
// before the close, effClose with the editor open, many cycles while MIDI
// runs on another thread).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include <cairo.h>

#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/EditorSession.h"
#include "tests/gui/EditorPlaces.h"
#include "tests/support/KandrelLibrary.h"
#include "tests/x11/X11TestHost.h"

namespace kandrel::test {
namespace {

using namespace std::chrono_literals;


// The editor's rectangle as the host gets it; {0, 0} when there is none.
std::pair<int32_t, int32_t> EditorRect(host::THostedPlugin& Plugin) {
    vst2::ERect* rect = nullptr;
    if (Plugin.Dispatch(vst2::effEditGetRect, 0, 0, &rect) == 0 || rect == nullptr) return {0, 0};
    return {rect->right - rect->left, rect->bottom - rect->top};
}

// A note in, a note out: the plug-in still processes.
void ExpectProcessing(host::THostedPlugin& Plugin) {
    Plugin.ProcessEvents({host::MidiMessage(0, 0x90, 60, 100)});
    Plugin.Process(64);
    EXPECT_FALSE(Plugin.TakeReceivedEvents().empty());
}

class LinuxEditor : public ::testing::Test {
protected:
    LinuxEditor() : Plugin(std::make_unique<host::THostedPlugin>(KandrelLibrary())) {}
    TX11TestHost Host;
    std::unique_ptr<host::THostedPlugin> Plugin;
};

TEST_F(LinuxEditor, OpensPaintsAndClosesAsAChildOfTheHostsWindow) {
    EXPECT_EQ(Plugin->Effect()->flags, 0x131);
    EXPECT_EQ(EditorRect(*Plugin), std::make_pair(0, 0)) << "no rectangle before the first open";
    ASSERT_EQ(Plugin->Dispatch(vst2::effEditOpen, 0, 0, Host.ParentArgument()), 1);
    EXPECT_EQ(EditorRect(*Plugin), std::make_pair(kEditorWidth, kEditorHeight));
    ASSERT_EQ(Host.Children().size(), 1u);
    ASSERT_TRUE(Host.IdleUntilPainted(*Plugin)) << "the first paint";
    // The editor covers the host's window: not one corner shows the host's colour.
    for (const auto& [x, y] : {std::pair{1, 1}, {kEditorWidth - 2, 1}, {1, kEditorHeight - 2},
                               {kEditorWidth - 2, kEditorHeight - 2}, {kEditorWidth / 2, kEditorHeight / 2}})
        EXPECT_NE(Host.Pixel(x, y), TX11TestHost::kHostBackground) << x << ", " << y;
    Plugin->Dispatch(vst2::effEditClose);
    EXPECT_TRUE(Host.Children().empty()) << "the window is gone when effEditClose returns";
    EXPECT_EQ(Host.HostErrors(), 0);
}

TEST_F(LinuxEditor, IdleOutsideAnOpenEditorAndASecondOpenWithoutCloseEndCleanly) {
    const int32_t clients = Host.ClientCount();
    Plugin->Dispatch(vst2::effEditIdle);
    Plugin->Dispatch(vst2::effEditClose);
    ASSERT_EQ(Plugin->Dispatch(vst2::effEditOpen, 0, 0, Host.ParentArgument()), 1);
    EXPECT_EQ(Host.ClientCount(), clients + 1) << "one display connection of the editor's";
    ASSERT_EQ(Plugin->Dispatch(vst2::effEditOpen, 0, 0, Host.ParentArgument()), 1);
    EXPECT_EQ(Host.Children().size(), 1u) << "the second open replaces the first window";
    Host.IdleFor(*Plugin, 100ms);
    Plugin->Dispatch(vst2::effEditClose);
    Plugin->Dispatch(vst2::effEditIdle);
    Plugin->Dispatch(vst2::effEditClose);
    EXPECT_TRUE(Host.Children().empty());
    EXPECT_EQ(Host.ClientCount(), clients) << "the connection closes with the last editor";
    EXPECT_EQ(Host.HostErrors(), 0);
}

TEST_F(LinuxEditor, WithoutADisplayOpenAnswersZeroAndProcessingGoesOn) {
    const std::string display = std::getenv("DISPLAY");
    unsetenv("DISPLAY");
    EXPECT_EQ(Plugin->Dispatch(vst2::effEditOpen, 0, 0, Host.ParentArgument()), 0);
    setenv("DISPLAY", display.c_str(), 1);
    EXPECT_EQ(EditorRect(*Plugin), std::make_pair(0, 0));
    Plugin->Dispatch(vst2::effEditIdle);
    Plugin->Dispatch(vst2::effEditClose);
    ExpectProcessing(*Plugin);
}

TEST_F(LinuxEditor, AParentThatDoesNotExistGivesNoEditor) {
    EXPECT_EQ(Plugin->Dispatch(vst2::effEditOpen, 0, 0, reinterpret_cast<void*>(uintptr_t{0x7FFFFF1})), 0);
    EXPECT_EQ(EditorRect(*Plugin), std::make_pair(0, 0));
    ExpectProcessing(*Plugin);
}

TEST_F(LinuxEditor, TheHostDestroyingItsWindowFirstLeavesTheCloseClean) {
    const int32_t clients = Host.ClientCount();
    ASSERT_EQ(Plugin->Dispatch(vst2::effEditOpen, 0, 0, Host.ParentArgument()), 1);
    Host.IdleFor(*Plugin, 100ms);
    Host.DestroyFrame();
    Host.IdleFor(*Plugin, 100ms);
    Plugin->Dispatch(vst2::effEditClose);
    EXPECT_EQ(Host.HostErrors(), 0) << "no error reaches the host's connection";
    EXPECT_EQ(Host.ClientCount(), clients);
    ExpectProcessing(*Plugin);
}

TEST_F(LinuxEditor, EffCloseWithTheEditorOpenClosesItFirst) {
    const int32_t clients = Host.ClientCount();
    ASSERT_EQ(Plugin->Dispatch(vst2::effEditOpen, 0, 0, Host.ParentArgument()), 1);
    Host.IdleFor(*Plugin, 100ms);
    Plugin.reset();
    EXPECT_TRUE(Host.Children().empty());
    EXPECT_EQ(Host.ClientCount(), clients);
}

// Every parameter as the host reads it.
std::vector<float> Parameters(host::THostedPlugin& Plugin) {
    std::vector<float> values;
    for (int32_t i = 0; i < Plugin.Effect()->numParams; ++i) values.push_back(Plugin.GetParameter(i));
    return values;
}

// In some cycles learning is started and left unfinished: controller learning
// from the menu, once also with a dial clicked (waiting for a controller), and
// note learning from a range box's menu. Closing must end every learn mode.
enum class TLearnStart { NoLearning, Controller, ControllerForADial, Note };

TLearnStart LearnStartOf(int Cycle) {
    switch (Cycle % 10) {
        case 2: return TLearnStart::ControllerForADial;
        case 5: return TLearnStart::Controller;
        case 8: return TLearnStart::Note;
        default: return TLearnStart::NoLearning;
    }
}

TEST_F(LinuxEditor, FiftyCyclesWhileMidiRunsLeaveNoXResourceBehindAndNoLearnMode) {
    const int32_t clients = Host.ClientCount();
    Plugin->SetParameter(kFilterType, 0.0f);  // the bands filter by note: the range boxes can learn notes
    const std::vector<float> before = Parameters(*Plugin);
    std::atomic<bool> stop{false};
    std::atomic<bool> playing{true};
    std::mutex processing;  // one processing call at a time, as hosts make them
    vst2::AEffect* effect = Plugin->Effect();
    // The processing thread of a host: events and processing calls, nothing
    // else. It holds its notes while a cycle starts learning, so that the
    // learning is left waiting when the editor closes.
    std::thread midi([&] {
        std::vector<float> left(64);
        std::vector<float> right(64);
        float* outputs[] = {left.data(), right.data()};
        vst2::VstMidiEvent note{};
        note.type = vst2::kVstMidiType;
        note.byteSize = sizeof note;
        note.midiData[0] = static_cast<char>(0x90);
        note.midiData[1] = 60;
        note.midiData[2] = 100;
        struct {
            int32_t numEvents;
            intptr_t reserved;
            vst2::VstEvent* events[1];
        } list{1, 0, {reinterpret_cast<vst2::VstEvent*>(&note)}};
        while (!stop.load()) {
            {
                const std::lock_guard<std::mutex> hold(processing);
                if (playing.load()) effect->dispatcher(effect, vst2::effProcessEvents, 0, 0, &list, 0.0f);
                effect->processReplacing(effect, nullptr, outputs, 64);
            }
            std::this_thread::sleep_for(1ms);
        }
    });
    std::map<std::string, int32_t> windowResources;
    for (int cycle = 0; cycle < 50; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        const TLearnStart learn = LearnStartOf(cycle);
        playing = learn == TLearnStart::NoLearning;
        ASSERT_EQ(Plugin->Dispatch(vst2::effEditOpen, 0, 0, Host.ParentArgument()), 1);
        ASSERT_TRUE(Host.IdleUntilPainted(*Plugin));
        Host.IdleFor(*Plugin, 40ms, 20ms);  // the paint copied to the window
        const std::vector<Window> children = Host.Children();
        ASSERT_EQ(children.size(), 1u);
        std::map<std::string, int32_t> resources = Host.ResourceKindsOfClientOf(children.front());
        // cairo keeps a small cache of source pictures on the connection,
        // filled as it draws, so their number may differ by a few.
        const int32_t pictures = resources["PICTURE"];
        resources.erase("PICTURE");
        EXPECT_GT(resources["WINDOW"], 0);
        if (cycle == 0) windowResources = resources;
        EXPECT_EQ(resources, windowResources) << "nothing piles up while open";
        EXPECT_LE(pictures, 16);
        if (learn == TLearnStart::Controller || learn == TLearnStart::ControllerForADial) {
            Host.Click(kMenuButton.x, kMenuButton.y);
            EXPECT_TRUE(Host.ChooseMenuItem(*Plugin, "MIDI CC Learn"));
            EXPECT_TRUE(Host.IdleUntilMenusClosed(*Plugin));
            if (learn == TLearnStart::ControllerForADial) {
                Host.Click(kBand1ScaleDial.x, kBand1ScaleDial.y);
                Host.IdleFor(*Plugin, 60ms, 20ms);
            }
        } else if (learn == TLearnStart::Note) {
            Host.Click(kBand1RangeFromInput.x, kBand1RangeFromInput.y, Button3);
            EXPECT_TRUE(Host.ChooseMenuItem(*Plugin, "Learn"));
            EXPECT_TRUE(Host.IdleUntilMenusClosed(*Plugin));
        }
        Plugin->Dispatch(vst2::effEditClose);
        EXPECT_EQ(Host.ClientCount(), clients);
        if (learn != TLearnStart::NoLearning) {
            // Nothing waits to learn: a controller is no assignment, a note is
            // played (not taken for a range box).
            const std::lock_guard<std::mutex> hold(processing);
            Plugin->TakeReceivedEvents();
            Plugin->ProcessEvents({host::MidiMessage(0, 0xB0, 74, 100), host::MidiMessage(0, 0xB0, 74, 127),
                                   host::MidiMessage(0, 0x90, 72, 100)});
            Plugin->Process(64);
            bool played = false;
            for (const auto& event : Plugin->TakeReceivedEvents())
                played = played || (event.Bytes[0] == 0x90 && event.Bytes[1] == 72);
            EXPECT_TRUE(played) << "the note after the close is played";
            EXPECT_EQ(Parameters(*Plugin), before) << "controller 74 drives nothing";
        }
        playing = true;
    }
    stop = true;
    midi.join();
    EXPECT_EQ(Host.HostErrors(), 0);
    EXPECT_EQ(Parameters(*Plugin), before) << "the notes played after each close learned nothing";
}

// kandrel-host's "editor --screenshot" on Linux: its own window, the picture
// read back from the screen and written as a PNG file.
TEST_F(LinuxEditor, TheHostsEditorSessionWritesAScreenshotOfTheEditor) {
    const std::string path = ::testing::TempDir() + "kandrel-linux-editor.png";
    std::ostringstream out;
    host::TEditorSessionOptions options;
    options.ScreenshotPath = path;
    host::RunEditorSession(*Plugin, options, out);
    EXPECT_EQ(out.str(), "editor: 650 x 349\nscreenshot: 650 x 349 -> " + path + "\n");
    cairo_surface_t* picture = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(picture), kEditorWidth);
    EXPECT_EQ(cairo_image_surface_get_height(picture), kEditorHeight);
    // Not one colour: the editor's panels, dials and texts are in it.
    const auto* pixels = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(picture));
    const int32_t stride = cairo_image_surface_get_stride(picture) / 4;
    std::set<uint32_t> colours;
    for (int32_t y = 0; y < kEditorHeight; y += 7)
        for (int32_t x = 0; x < kEditorWidth; x += 7) colours.insert(pixels[y * stride + x] & 0xFFFFFF);
    EXPECT_GT(colours.size(), 20u);
    cairo_surface_destroy(picture);
    std::remove(path.c_str());
}

}  // namespace
}  // namespace kandrel::test
