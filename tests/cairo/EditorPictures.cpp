// kandrel-editor-pictures DIR: pictures of the Linux editor, painted
// off-screen with the cairo canvas as Kandrel.so paints it, for the README.
// Writes DIR/editor-linux-<skin>.png for each of the five skins (a module at
// its defaults). The Windows and the Linux editor side by side, shot from the
// screen, come from scripts/editor-side-by-side.sh.
// Reads and writes no settings of the user's.
#include <cairo.h>

#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "editor/EditorPicture.h"
#include "editor/UiStyleManager.h"
#include "plugin/Plugin.h"
#include "plugin/StyleManager.h"
#include "ui/cairo/OffscreenPicture.h"

namespace {

using namespace kandrel;

// "Smokey Quartz Kamri" -> "smokey-quartz-kamri", as the Windows pictures are named.
std::string FileStem(std::string_view Style) {
    std::string stem;
    for (const char c : Style) stem += c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return stem;
}

int Run(const std::filesystem::path& Folder) {
    // A private settings folder: the module reads defaults and nothing is written to the user's.
    std::string folder = (std::filesystem::temp_directory_path() / "kandrel-pictures-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    const std::filesystem::path settings = folder;
    setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
    editor::TUiStyleManager styles;
    SetStyleManager(&styles);
    for (int32_t skin = 0; skin < 5; ++skin) {
        TVSTPlugin module;
        module.Create();
        module.Skin = skin;
        ui::cairo::TSurfacePtr picture = editor::PaintEditorOffscreen(module);
        const std::string path = (Folder / ("editor-linux-" + FileStem(SkinStyleName(skin)) + ".png")).string();
        ui::cairo::WritePng(picture.get(), path);
        std::printf("%s\n", path.c_str());
        module.Destroy();
    }
    SetStyleManager(nullptr);
    std::filesystem::remove_all(settings);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kandrel-editor-pictures DIR\n");
        return 2;
    }
    try {
        return Run(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kandrel-editor-pictures: %s\n", error.what());
        return 1;
    }
}
