// kandrel-host curve on both platforms: the measured numbers, the drawn line
// read back from the PNG (cairo on Linux, GDI+ on Windows) and from the SVG's
// mean path, the SVG text, repeatable draws and the file written in one step.
#if defined(_WIN32)
#include "host/win32/WindowCapture.h"
#else
#include <cairo.h>
#endif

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
#include "host/Utf8Path.h"
#include "tests/cli/CliTestSupport.h"

namespace {

using namespace kandrel::clitest;
namespace layout = kandrel::host::curvelayout;

std::string GateFixturePath() {
    return kandrel::host::PluginPathBesideProgram(kandrel::host::ModuleFileName("kandrel_fixture_gate"));
}

std::string ReadText(const std::string& Path) {
    std::ifstream in(kandrel::host::PathFromUtf8(Path), std::ios::binary);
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

// A PNG read back as 0x00RRGGBB pixels, and where the mean line crosses a column.
class TPicture {
public:
    explicit TPicture(const std::string& Path) { FLoaded = Read(Path); }

    bool Loaded() const { return FLoaded; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

    // The centre of the mean line in the plot's pixel column at input X,
    // weighted by how blue each pixel is (grid, reference line and background
    // are grey or white); none when the column holds no part of it.
    std::optional<double> LineCentreAt(double Input) const {
        const int column = static_cast<int>(layout::X(Input));
        double weighted = 0.0, weights = 0.0;
        for (int row = static_cast<int>(layout::kPlotTop); row < static_cast<int>(layout::kPlotBottom); ++row) {
            const uint32_t pixel = FPixels[static_cast<size_t>(row) * static_cast<size_t>(FWidth) + column];
            const double blueness = static_cast<double>(pixel & 0xFF) - static_cast<double>((pixel >> 16) & 0xFF);
            if (blueness < 40.0) continue;
            weighted += (row + 0.5) * blueness;
            weights += blueness;
        }
        if (weights == 0.0) return std::nullopt;
        return weighted / weights;
    }

private:
#if defined(_WIN32)
    bool Read(const std::string& Path) {
        try {
            const kandrel::host::TCapture picture = kandrel::host::LoadPng(Path);
            FWidth = picture.Width;
            FHeight = picture.Height;
            FPixels = picture.Pixels;
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
#else
    bool Read(const std::string& Path) {
        std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
            cairo_image_surface_create_from_png(Path.c_str()), cairo_surface_destroy);
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
        FWidth = cairo_image_surface_get_width(surface.get());
        FHeight = cairo_image_surface_get_height(surface.get());
        const unsigned char* data = cairo_image_surface_get_data(surface.get());
        const int stride = cairo_image_surface_get_stride(surface.get());
        for (int y = 0; y < FHeight; ++y)
            for (int x = 0; x < FWidth; ++x)
                FPixels.push_back(*reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) & 0x00FFFFFFu);
        return true;
    }
#endif

    bool FLoaded = false;
    int FWidth = 0, FHeight = 0;
    std::vector<uint32_t> FPixels;
};

// The points of the SVG's mean line, the stroked path in the curve's colour
// with round joins.
std::vector<std::pair<double, double>> SvgMeanLine(const std::string& Svg) {
    const size_t stroke = Svg.find("stroke=\"#1f5ebf\" stroke-width=\"2\" stroke-linejoin=\"round\"");
    const size_t start = stroke == std::string::npos ? stroke : Svg.rfind("d=\"", stroke);
    std::vector<std::pair<double, double>> points;
    if (start == std::string::npos) return points;
    std::istringstream data(Svg.substr(start + 3, Svg.find('"', start + 3) - start - 3));
    for (std::string command; data >> command;) {
        double y = 0.0;
        data >> y;
        points.emplace_back(std::stod(command.substr(1)), y);
    }
    return points;
}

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

    // The SVG's mean line goes through every measured point, exactly.
    const std::string svg = PathOf("scaled.svg");
    ASSERT_EQ(Curve(KandrelPath(), {"--set", "6=0.75", "--draws", "4", "-o", svg}).Code, 0);
    const std::string text = ReadText(svg);
    EXPECT_NE(text.find("width=\"800\" height=\"500\""), std::string::npos);
    const auto line = SvgMeanLine(text);
    ASSERT_EQ(line.size(), 127u);
    for (int input = 1; input <= 127; ++input) {
        EXPECT_NEAR(line[input - 1].first, layout::X(input), 0.005) << "input " << input;
        EXPECT_NEAR(line[input - 1].second, layout::Y(ScaledByHalf(input)), 0.005) << "input " << input;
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
    // Windows file names cannot hold '<' or '>'.
#if defined(_WIN32)
    const std::string name = "Soft & Loud's", escaped = "Soft &amp; Loud's";
#else
    const std::string name = "Soft & <Loud>", escaped = "Soft &amp; &lt;Loud&gt;";
#endif
    const std::string preset = PathOf(name + ".preset");
    ASSERT_EQ(RunHost({"chunk", "get", KandrelPath(), "--set", "6=0.75", preset}).Code, 0);
    const std::string svg = PathOf("curve.SVG");
    const TRunResult r = Curve(KandrelPath(), {"--preset", preset, "--by", "note", "--velocity", "100", "-o", svg});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(LineAfter(r.Out, "curve of "),
              "Kandrel \u2014 " + name + ": output velocity by note number 0..127 at velocity 100, 64 draws each");
    // Every note falls in Band1 and takes 100 to 114.
    EXPECT_EQ(LineAfter(r.Out, "output velocity: "), "min 114, max 114");
    const std::string text = ReadText(svg);
    EXPECT_EQ(text.rfind("<?xml", 0), 0u);
    EXPECT_NE(text.find(">Kandrel \u2014 " + escaped + "</text>"), std::string::npos);
    EXPECT_NE(text.find("<title>Kandrel \u2014 " + escaped + "</title>"), std::string::npos);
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

#if !defined(_WIN32)
// Fontconfig, which cairo asks for the fonts, keeps its configuration until the
// process ends; the leak checker of sanitizer builds would report it at exit.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif
