// kandrel-host curve on Linux: the measured numbers, the drawn line read back
// from the PNG with cairo, the SVG text, repeatable draws and the file written
// in one step.
#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>

#include "host/CurveLayout.h"
#include "host/TestPaths.h"
#include "tests/cli/CliTestSupport.h"

namespace {

using namespace kandrel::clitest;
namespace layout = kandrel::host::curvelayout;

std::string GateFixturePath() {
    return kandrel::host::PluginPathBesideProgram(kandrel::host::ModuleFileName("kandrel_fixture_gate"));
}

std::string ReadText(const std::string& Path) {
    std::ifstream in(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The line of Text that starts with Prefix, without the prefix; empty when none.
std::string LineAfter(const std::string& Text, const std::string& Prefix) {
    std::istringstream in(Text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(Prefix, 0) == 0) return line.substr(Prefix.size());
    return "";
}

// Band1 at Velocity Scale +50 over the whole range: v + R((127 - v) * 0.5).
int ScaledByHalf(int Velocity) { return Velocity + static_cast<int>(std::nearbyint((127 - Velocity) * 0.5)); }

// A PNG read back with cairo, and where the mean line crosses a column.
class TPicture {
public:
    explicit TPicture(const std::string& Path)
        : FSurface(cairo_image_surface_create_from_png(Path.c_str()), cairo_surface_destroy) {}

    bool Loaded() const { return cairo_surface_status(FSurface.get()) == CAIRO_STATUS_SUCCESS; }
    int Width() const { return cairo_image_surface_get_width(FSurface.get()); }
    int Height() const { return cairo_image_surface_get_height(FSurface.get()); }

    // The centre of the mean line in the plot's pixel column at input X,
    // weighted by how blue each pixel is (grid, reference line and background
    // are grey or white); none when the column holds no part of it.
    std::optional<double> LineCentreAt(double Input) const {
        const int column = static_cast<int>(layout::X(Input));
        double weighted = 0.0, weights = 0.0;
        for (int row = static_cast<int>(layout::kPlotTop); row < static_cast<int>(layout::kPlotBottom); ++row) {
            const double blueness = Blue(column, row) - Red(column, row);
            if (blueness < 40.0) continue;
            weighted += (row + 0.5) * blueness;
            weights += blueness;
        }
        if (weights == 0.0) return std::nullopt;
        return weighted / weights;
    }

private:
    uint32_t Pixel(int X, int Y) const {
        cairo_surface_flush(FSurface.get());
        const unsigned char* data = cairo_image_surface_get_data(FSurface.get());
        const int stride = cairo_image_surface_get_stride(FSurface.get());
        return *reinterpret_cast<const uint32_t*>(data + Y * stride + X * 4);
    }
    double Red(int X, int Y) const { return (Pixel(X, Y) >> 16) & 0xFF; }
    double Blue(int X, int Y) const { return Pixel(X, Y) & 0xFF; }

    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> FSurface;
};

// Every element closed in order, one root: enough to know cairo's output
// survived the title we put in.
bool WellFormedXml(const std::string& Text) {
    std::vector<std::string> open;
    int roots = 0;
    for (size_t at = Text.find('<'); at != std::string::npos; at = Text.find('<', at + 1)) {
        const size_t end = Text.find('>', at);
        if (end == std::string::npos) return false;
        const std::string tag = Text.substr(at + 1, end - at - 1);
        if (tag.empty() || tag[0] == '?' || tag[0] == '!') continue;
        const std::string name = tag.substr(tag[0] == '/', tag.find_first_of(" \n/", 1) - (tag[0] == '/'));
        if (tag[0] == '/') {
            if (open.empty() || open.back() != name) return false;
            open.pop_back();
        } else if (tag.back() != '/') {
            if (open.empty()) ++roots;
            open.push_back(name);
        } else if (open.empty()) {
            ++roots;
        }
    }
    return open.empty() && roots == 1;
}

class CliCurve : public TScratchFolder {
protected:
    TRunResult Curve(const std::string& Plugin, const std::vector<std::string>& Options) {
        std::vector<std::string> args = {"curve", Plugin};
        args.insert(args.end(), Options.begin(), Options.end());
        return RunHost(args);
    }
};

TEST_F(CliCurve, DrawsKandrelsScaledBandWhereTheBandArithmeticPutsIt) {
    const std::string png = PathOf("scaled.png");
    const TRunResult r = Curve(KandrelPath(), {"--set", "6=0.75", "-o", png});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    EXPECT_EQ(r.Out,
              "curve of Kandrel: output velocity by input velocity 1..127 at note 60, 64 draws each\n"
              "points measured: 8128 (127 inputs x 64 draws)\n"
              "notes dropped: 0\n"
              "output velocity: min 64, max 127\n"  // 1 + R(63), and 127 stays
              "mean change from the input velocity: min +0.0, max +63.0\n"
              "picture: " + png + "\n");

    const TPicture picture(png);
    ASSERT_TRUE(picture.Loaded());
    EXPECT_EQ(picture.Width(), 800);
    EXPECT_EQ(picture.Height(), 500);
    EXPECT_EQ(ScaledByHalf(100), 114);
    for (int input : {20, 50, 100, 120}) {
        const std::optional<double> centre = picture.LineCentreAt(input);
        ASSERT_TRUE(centre) << "no line at input " << input;
        // One velocity step is about three pixels high.
        EXPECT_NEAR(*centre, layout::Y(ScaledByHalf(input)), 1.0) << "input " << input;
    }
}

TEST_F(CliCurve, TheEchoFixtureGivesTheIdentity) {
    const std::string png = PathOf("echo.png");
    const TRunResult r = Curve(EchoFixturePath(), {"--draws", "2", "-o", png});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(LineAfter(r.Out, "curve of "),
              "Echo fixture: output velocity by input velocity 1..127 at note 60, 2 draws each");
    EXPECT_EQ(LineAfter(r.Out, "output velocity: "), "min 1, max 127");
    EXPECT_EQ(LineAfter(r.Out, "mean change from the input velocity: "), "min +0.0, max +0.0");
    const TPicture picture(png);
    ASSERT_TRUE(picture.Loaded());
    for (int input : {10, 50, 90}) {
        const std::optional<double> centre = picture.LineCentreAt(input);
        ASSERT_TRUE(centre) << "no line at input " << input;
        EXPECT_NEAR(*centre, layout::Y(input), 1.5) << "input " << input;
    }
}

// The gate drops velocities 1..9 and 40 and every second note at 50; with three
// draws a block holds notes of several inputs, so a drop must not shift the
// answers of the others onto it.
TEST_F(CliCurve, DroppedNotesAreCountedAndLeaveGaps) {
    const std::string png = PathOf("gate.png");
    const TRunResult r = Curve(GateFixturePath(), {"--draws", "3", "-o", png});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(LineAfter(r.Out, "notes dropped: "), "31 (no answer at all, gaps in the curve: 1..9, 40)");
    EXPECT_EQ(LineAfter(r.Out, "output velocity: "), "min 10, max 127");
    EXPECT_EQ(LineAfter(r.Out, "mean change from the input velocity: "), "min +0.0, max +0.0");
    const TPicture picture(png);
    ASSERT_TRUE(picture.Loaded());
    EXPECT_FALSE(picture.LineCentreAt(5));
    EXPECT_FALSE(picture.LineCentreAt(40));
    EXPECT_TRUE(picture.LineCentreAt(30));
    EXPECT_TRUE(picture.LineCentreAt(50));
}

TEST_F(CliCurve, WritesAnSvgTitledWithThePluginAndThePreset) {
    const std::string preset = PathOf("Soft & <Loud>.preset");
    ASSERT_EQ(RunHost({"chunk", "get", KandrelPath(), "--set", "6=0.75", preset}).Code, 0);
    const std::string svg = PathOf("curve.SVG");
    const TRunResult r = Curve(KandrelPath(), {"--preset", preset, "--by", "note", "--velocity", "100", "-o", svg});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(LineAfter(r.Out, "curve of "),
              "Kandrel \u2014 Soft & <Loud>: output velocity by note number 0..127 at velocity 100, 64 draws each");
    // Every note falls in Band1 and takes 100 to 114.
    EXPECT_EQ(LineAfter(r.Out, "output velocity: "), "min 114, max 114");
    const std::string text = ReadText(svg);
    EXPECT_EQ(text.rfind("<?xml", 0), 0u);
    EXPECT_NE(text.find("<title>Kandrel \u2014 Soft &amp; &lt;Loud&gt;</title>"), std::string::npos);
    EXPECT_TRUE(WellFormedXml(text));
}

TEST_F(CliCurve, TheSameSeedDrawsTheSameSvg) {
    // Scale 0 with a random share of 100: every output a draw.
    auto run = [&](const std::string& Seed, const std::string& Name) {
        const TRunResult r =
            Curve(KandrelPath(), {"--set", "7=0.5", "--seed", Seed, "--draws", "8", "-o", PathOf(Name)});
        EXPECT_EQ(r.Code, 0) << r.Err;
        return ReadText(PathOf(Name));
    };
    const std::string first = run("7", "first.svg");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(run("7", "again.svg"), first);
    EXPECT_NE(run("8", "other.svg"), first);
}

TEST_F(CliCurve, ReplacesThePictureInOneStepAndLeavesNothingElse) {
    const std::string png = WriteFile("curve.png", "an older picture");
    const TRunResult r = Curve(EchoFixturePath(), {"--draws", "1", "-o", png});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_TRUE(TPicture(png).Loaded());
    std::vector<std::filesystem::path> files(std::filesystem::directory_iterator(FFolder.Path()), {});
    EXPECT_EQ(files, std::vector<std::filesystem::path>{FFolder.PathOf("curve.png")});

    const std::string unwritable = PathOf("no such folder/curve.png");
    ExpectErrors({{{"curve", EchoFixturePath(), "--draws", "1", "-o", unwritable}, "", 4,
                   unwritable + ": cannot write the picture file"}});
}

}  // namespace

// Fontconfig, which cairo asks for the fonts, keeps its configuration until the
// process ends; the leak checker of sanitizer builds would report it at exit.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
