// "kandrel-host editor", run in-process as the command line runs it.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "host/TestPaths.h"
#include "host/win32/WindowCapture.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/RunHost.h"
#include "tests/support/TempFolder.h"

namespace kandrel::test {
namespace {

// Reads four bytes from At, most significant first; each byte goes through uint8_t so bytes above
// 127 are not sign-extended: 00 00 02 8A gives 650.
uint32_t BigEndian(const std::vector<char>& Bytes, size_t At) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<uint8_t>(Bytes[At + i]);
    return value;
}

TEST(HostEditorCommand, TakesAScreenshotOfTheEditorsSizeAndCloses) {
    TTempFolder folder;
    const std::string shot = folder.Text("editor.png");
    // Runs the host's editor command in this process, setting parameter 6 to 0.75 and asking for a
    // screenshot into the temporary folder.
    const TRunResult run = RunHost(
        {"editor", host::PluginPathBesideProgram(KANDREL_PLUGIN_FILE), "--set", "6=0.75", "--screenshot", shot});
    ASSERT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out, "editor: 650 x 349\nscreenshot: 650 x 349 -> " + shot + "\n");

    std::ifstream file(folder.PathOf("editor.png"), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 24u);
    // A PNG file starts with one byte and then the letters PNG.
    EXPECT_EQ(std::string(bytes.data() + 1, 3), "PNG");
    // The 8-byte signature, the 4-byte chunk length and the 4-byte IHDR tag put the width at
    // offset 16 and the height at 20.
    EXPECT_EQ(BigEndian(bytes, 16), 650u);  // IHDR width
    EXPECT_EQ(BigEndian(bytes, 20), 349u);  // IHDR height

    // What the file shows is the editor: the tile in the main panel's margin,
    // the panel's colour blended over it where no control lies.
    const host::TCapture picture = host::LoadPng(shot);
    ASSERT_EQ(picture.Width, 650);
    ASSERT_EQ(picture.Height, 349);
    const ui::TColor panel = CarbonPanelColor();
    // Points in the margin: x 0 and 648 lie within 3 pixels of the left and right edges, y 43
    // between the heading's 41 and the panel's top at 45, y 347 in the bottom 3 rows.
    for (const auto& [x, y] : {std::pair{0, 200}, {648, 200}, {260, 43}, {100, 347}})
        EXPECT_EQ(picture.At(x, y), TileColor(x, y)) << "margin pixel " << x << "," << y;
    // Points inside the panel where no control lies, compared with a tolerance of 2 for rounding
    // in the blend.
    for (const auto& [x, y] : {std::pair{500, 70}, {642, 200}, {620, 80}})
        EXPECT_LE(ColorDistance(picture.At(x, y), Blend(TileColor(x, y), panel, 225)), 2)
            << "panel pixel " << x << "," << y;
}

// A plug-in without an editor gives exit code 3 and names its flags; each malformed command line
// gives exit code 2.
TEST(HostEditorCommand, RefusesPluginsWithoutAnEditorAndBadArguments) {
    const TRunResult none =
        RunHost({"editor", host::PluginPathBesideProgram(host::ModuleFileName("kandrel_fixture_echo"))});
    EXPECT_EQ(none.Code, 3);
    EXPECT_NE(none.Err.find("the plug-in has no editor (flags 0x30 lack HasEditor, 0x1)"), std::string::npos)
        << none.Err;

    const std::string plugin = host::PluginPathBesideProgram(KANDREL_PLUGIN_FILE);
    // No plug-in path, zero seconds, a set without a value, parameter index 99, and a frame option
    // with nothing after it.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"editor"}, {"editor", plugin, "--seconds", "0"}, {"editor", plugin, "--set", "6"},
          {"editor", plugin, "--set", "99=0.5"}, {"editor", plugin, "--frame"}})
        EXPECT_EQ(RunHost(args).Code, 2) << args.back();
}

}  // namespace
}  // namespace kandrel::test
