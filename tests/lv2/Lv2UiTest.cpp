// The bundle's editor as an LV2 host opens it: the UI found through lilv,
// loaded through its descriptor (lv2ui_descriptor of the binary the
// description names) with instance access to an instance made by lilv, the
// parent a top-level window of the test's, idle called at a host's rate;
// clicks through XTest, under a private Xvfb (tests/x11/XvfbServer.cpp).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <lv2/instance-access/instance-access.h>
#include <lv2/ui/ui.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/lv2/Lv2Fixture.h"
#include "tests/x11/X11TestHost.h"

#include <X11/Xutil.h>  // after the test host, which includes Xlib last

namespace kandrel::test {
namespace {

using namespace std::chrono_literals;

constexpr uint32_t kBand2Active = 8;
// The Band2 switch's middle in the editor (as in tests/x11).
constexpr int32_t kBand2SwitchX = 3 + 136 + 8 + 12;
constexpr int32_t kBand2SwitchY = 45 + 49 + 9 + 12;

struct TPortWrite {
    uint32_t Port;
    uint32_t Size;
    uint32_t Format;
    float Value;
    std::thread::id Thread;
};

std::string Describe(const std::vector<TPortWrite>& Writes) {
    std::string text;
    for (const TPortWrite& w : Writes) text += " port " + std::to_string(w.Port) + " = " + std::to_string(w.Value) + ";";
    return text;
}

// The UI descriptor of the bundle's X11 UI, loaded as hosts do: the UI's
// binary as the description names it, its lv2ui_descriptor entry.
class TUiLibrary {
public:
    explicit TUiLibrary(TLv2World& World) {
        LilvUIs* uis = lilv_plugin_get_uis(World.Plugin());
        LilvNode* x11 = World.NewUri(LV2_UI__X11UI);
        LILV_FOREACH (uis, i, uis) {
            const LilvUI* ui = lilv_uis_get(uis, i);
            if (!lilv_ui_is_a(ui, x11)) continue;
            Uri = lilv_node_as_uri(lilv_ui_get_uri(ui));
            char* path = lilv_file_uri_parse(lilv_node_as_uri(lilv_ui_get_binary_uri(ui)), nullptr);
            Binary = path != nullptr ? path : "";
            lilv_free(path);
        }
        lilv_node_free(x11);
        lilv_uis_free(uis);
        if (Binary.empty()) return;
        FLibrary = dlopen(Binary.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (FLibrary == nullptr) return;
        const auto entry = reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(FLibrary, "lv2ui_descriptor"));
        for (uint32_t index = 0; entry != nullptr && Descriptor == nullptr; ++index) {
            const LV2UI_Descriptor* d = entry(index);
            if (d == nullptr) break;
            if (Uri == d->URI) Descriptor = d;
        }
    }
    ~TUiLibrary() {
        if (FLibrary != nullptr) dlclose(FLibrary);
    }
    TUiLibrary(const TUiLibrary&) = delete;
    TUiLibrary& operator=(const TUiLibrary&) = delete;

    std::string Uri;
    std::string Binary;
    const LV2UI_Descriptor* Descriptor = nullptr;

private:
    void* FLibrary = nullptr;
};

class Lv2Ui : public Lv2Test {
protected:
    Lv2Ui() : Ui(World()), Instance(World()) {}
    ~Lv2Ui() override { CloseUi(); }

    // Instantiates the UI with the features a host offers; false when it answers null.
    bool OpenUi(bool WithInstanceAccess = true, bool WithParent = true) {
        std::vector<const LV2_Feature*> list(World().Features(), World().Features() + 2);
        if (WithInstanceAccess) list.push_back(&FAccess);
        if (WithParent) list.push_back(&FParent);
        list.push_back(&FIdleFeature);
        list.push_back(&FResizeFeature);
        list.push_back(nullptr);
        FAccess = {LV2_INSTANCE_ACCESS_URI, lilv_instance_get_handle(Target->Instance())};
        FParent = {LV2_UI__parent, Parent};
        Handle = Ui.Descriptor->instantiate(Ui.Descriptor, kKandrelUri, "", &TLv2UiHostWrite, this, &Widget,
                                            list.data());
        if (Handle == nullptr) return false;
        Idle = static_cast<const LV2UI_Idle_Interface*>(Ui.Descriptor->extension_data(LV2_UI__idleInterface));
        return true;
    }
    void CloseUi() {
        if (Handle != nullptr) Ui.Descriptor->cleanup(Handle);
        Handle = nullptr;
    }
    // Idle calls at a host's rate (30 Hz) for Duration.
    void IdleFor(std::chrono::milliseconds Duration) {
        const auto end = std::chrono::steady_clock::now() + Duration;
        do {
            EXPECT_EQ(Idle->idle(Handle), 0);
            std::this_thread::sleep_for(33ms);
        } while (std::chrono::steady_clock::now() < end);
    }
    bool IdleUntilPainted() {
        for (int turn = 0; turn < 300; ++turn) {
            if (Host.Pixel(325, 174) != TX11TestHost::kHostBackground) return true;
            IdleFor(0ms);
        }
        return false;
    }
    std::vector<uint32_t> Band2Switch() {
        std::vector<uint32_t> pixels;
        for (int32_t y = kBand2SwitchY - 10; y < kBand2SwitchY + 10; y += 2)
            for (int32_t x = kBand2SwitchX - 10; x < kBand2SwitchX + 10; x += 2) pixels.push_back(Host.Pixel(x, y));
        return pixels;
    }
    void PortEvent(uint32_t Port, float Value) { Ui.Descriptor->port_event(Handle, Port, sizeof Value, 0, &Value); }

    static void TLv2UiHostWrite(LV2UI_Controller Controller, uint32_t Port, uint32_t Size, uint32_t Format,
                                const void* Buffer) {
        float value = 0.0f;
        if (Size == sizeof value) std::memcpy(&value, Buffer, sizeof value);
        static_cast<Lv2Ui*>(Controller)->Writes.push_back({Port, Size, Format, value, std::this_thread::get_id()});
    }
    static int HostResize(LV2UI_Feature_Handle Handle, int Width, int Height) {
        static_cast<Lv2Ui*>(Handle)->Sizes.emplace_back(Width, Height);
        return 0;
    }

    TX11TestHost Host;
    void* Parent = Host.ParentArgument();
    TUiLibrary Ui;
    TLv2Instance Instance;
    TLv2Instance* Target = &Instance;  // the instance the UI reaches
    LV2UI_Handle Handle = nullptr;
    LV2UI_Widget Widget = nullptr;
    const LV2UI_Idle_Interface* Idle = nullptr;
    std::vector<TPortWrite> Writes;
    std::vector<std::pair<int, int>> Sizes;

private:
    LV2_Feature FAccess{};
    LV2_Feature FParent{};
    LV2_Feature FIdleFeature{LV2_UI__idleInterface, nullptr};
    LV2UI_Resize FResize{this, &HostResize};
    LV2_Feature FResizeFeature{LV2_UI__resize, &FResize};
};

TEST_F(Lv2Ui, TheEditorOpensInTheParentAndAClickIsAPortWriteFromTheHostsThread) {
    ASSERT_NE(Ui.Descriptor, nullptr) << "no X11 UI with a descriptor in " << Ui.Binary;
    char* library = lilv_file_uri_parse(lilv_node_as_uri(lilv_plugin_get_library_uri(World().Plugin())), nullptr);
    EXPECT_EQ(Ui.Binary, library) << "the UI lives in the plug-in's binary";
    lilv_free(library);
    ASSERT_NE(Ui.Descriptor->extension_data(LV2_UI__idleInterface), nullptr);
    ASSERT_TRUE(OpenUi());
    ASSERT_EQ(Host.Children().size(), 1u);
    EXPECT_EQ(reinterpret_cast<Window>(Widget), Host.Children()[0]) << "the widget is the editor's window";
    ASSERT_EQ(Sizes.size(), 1u) << "the host's resize feature learns the editor's size";
    EXPECT_GT(Sizes[0].first, 0);
    EXPECT_GT(Sizes[0].second, 0);
    ASSERT_TRUE(IdleUntilPainted());
    Instance.RunPrepared(256);

    ASSERT_EQ(Instance.Control(kBand2Active), 0.0f);
    // A click as long as a few of the host's idle calls: the switch sets its
    // parameter on the press and again on the release.
    Host.MoveTo(kBand2SwitchX, kBand2SwitchY);
    Host.Press(1);
    IdleFor(100ms);
    Host.Release(1);
    IdleFor(200ms);
    ASSERT_EQ(Writes.size(), 1u) << "one change, one port write:" << Describe(Writes);
    EXPECT_EQ(Writes[0].Port, kBand2Active);
    EXPECT_EQ(Writes[0].Size, sizeof(float));
    EXPECT_EQ(Writes[0].Format, 0u);
    EXPECT_EQ(Writes[0].Value, 1.0f);
    EXPECT_EQ(Writes[0].Thread, std::this_thread::get_id()) << "written from the thread that calls idle";

    // The host takes the value into its port and echoes it: the engine keeps
    // it through the next run and nothing is written back.
    Instance.Control(kBand2Active) = Writes[0].Value;
    PortEvent(kBand2Active, Writes[0].Value);
    Instance.RunPrepared(256);
    IdleFor(100ms);
    EXPECT_EQ(Writes.size(), 1u);
    CloseUi();
    EXPECT_TRUE(Host.Children().empty()) << "cleanup closes the editor";
    EXPECT_EQ(Host.HostErrors(), 0);
}

TEST_F(Lv2Ui, APortEventRedrawsTheEditorLikeHostAutomationAndWritesNothingBack) {
    ASSERT_NE(Ui.Descriptor, nullptr);
    ASSERT_TRUE(OpenUi());
    ASSERT_TRUE(IdleUntilPainted());
    Instance.RunPrepared(256);
    IdleFor(100ms);
    const std::vector<uint32_t> off = Band2Switch();

    // The host moved the port (automation); the editor hears of it before any run.
    Instance.Control(kBand2Active) = 1.0f;
    PortEvent(kBand2Active, 1.0f);
    IdleFor(150ms);
    EXPECT_NE(Band2Switch(), off) << "the switch shows the host's value";
    Instance.RunPrepared(256);
    Instance.Control(kBand2Active) = 0.0f;
    PortEvent(kBand2Active, 0.0f);
    IdleFor(150ms);
    EXPECT_EQ(Band2Switch(), off);
    EXPECT_TRUE(Writes.empty()) << "the host's own changes are not written back";
}

TEST_F(Lv2Ui, PortValuesRunHasSeenLeaveARestoredStateAsItIs) {
    ASSERT_NE(Ui.Descriptor, nullptr);
    // A restored state the ports do not show: the state wins over the ports.
    std::vector<uint8_t> restored;
    {
        TLv2Instance other(World());
        other.Control(kBand2Active) = 1.0f;
        other.RunPrepared(256);
        restored = SavedChunk(other);
    }
    RestoreChunk(Instance, restored);
    Instance.RunPrepared(256);
    ASSERT_EQ(SavedChunk(Instance), restored);
    // Hosts send every port's value when the UI opens, here the unchanged 0.
    ASSERT_TRUE(OpenUi());
    PortEvent(kBand2Active, Instance.Control(kBand2Active));
    IdleFor(100ms);
    Instance.RunPrepared(256);
    EXPECT_EQ(SavedChunk(Instance), restored) << "opening the editor changed the engine";
}

TEST_F(Lv2Ui, AnInstanceFreedBeforeItsEditorLeavesTheUiHarmless) {
    ASSERT_NE(Ui.Descriptor, nullptr);
    auto first = std::make_unique<TLv2Instance>(World());
    Target = first.get();
    ASSERT_TRUE(OpenUi());
    first.reset();
    EXPECT_TRUE(Host.Children().empty()) << "the editor went with its module";
    EXPECT_EQ(Idle->idle(Handle), 0);
    PortEvent(kBand2Active, 1.0f);
    CloseUi();
    EXPECT_TRUE(Writes.empty());
}

// GTK 3 hosts embed in a window of another visual than the screen's default.
TEST_F(Lv2Ui, AParentOfAnotherVisualGetsTheEditorToo) {
    ASSERT_NE(Ui.Descriptor, nullptr);
    Display* display = Host.Connection();
    XVisualInfo wanted{};
    wanted.screen = DefaultScreen(display);
    wanted.depth = 24;
    wanted.c_class = TrueColor;
    int count = 0;
    XVisualInfo* visuals =
        XGetVisualInfo(display, VisualScreenMask | VisualDepthMask | VisualClassMask, &wanted, &count);
    const VisualID standard = XVisualIDFromVisual(DefaultVisual(display, wanted.screen));
    Visual* other = nullptr;
    for (int i = 0; i < count && other == nullptr; ++i)
        if (visuals[i].visualid != standard) other = visuals[i].visual;
    if (visuals != nullptr) XFree(visuals);
    ASSERT_NE(other, nullptr) << "the server offers one TrueColor visual only";
    XSetWindowAttributes attributes{};
    attributes.colormap = XCreateColormap(display, DefaultRootWindow(display), other, AllocNone);
    const Window frame = XCreateWindow(display, DefaultRootWindow(display), 0, 0, 650, 349, 0, 24, InputOutput, other,
                                       CWColormap | CWBorderPixel, &attributes);
    XMapWindow(display, frame);
    XSync(display, False);
    Parent = reinterpret_cast<void*>(frame);
    EXPECT_TRUE(OpenUi());
    CloseUi();
    XDestroyWindow(display, frame);
    XFreeColormap(display, attributes.colormap);
    EXPECT_EQ(Host.HostErrors(), 0);
}

TEST_F(Lv2Ui, AHostWithoutInstanceAccessOrParentGetsNoEditor) {
    ASSERT_NE(Ui.Descriptor, nullptr);
    const struct {
        bool Access;
        bool Parent;
    } cases[] = {{false, true}, {true, false}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "instance access " << c.Access << ", parent " << c.Parent);
        EXPECT_FALSE(OpenUi(c.Access, c.Parent));
        EXPECT_TRUE(Host.Children().empty());
    }
    // The instance goes on processing; with both features the editor opens.
    EXPECT_EQ(Instance.Run({Lv2Midi(0, {0x90, 60, 64})}).size(), 1u);
    EXPECT_TRUE(OpenUi());
}

}  // namespace
}  // namespace kandrel::test
