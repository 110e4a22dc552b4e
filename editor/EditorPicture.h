// The editor window of a module painted off-screen with the cairo canvas, as
// Kandrel.so shows it on Linux: built the way the plug-in builds it (its
// resources compiled in, captions fitted to texts measured by Pango) but
// without any window or display. For screenshots, README pictures and the
// pixel tests of the skins. The active style (skin) is the widget layer's
// current one. Linux builds only.
// User-interface thread (whichever thread owns the module's editor; one at a time).
#pragma once

#include <string>

#include "ui/cairo/OffscreenPicture.h"

namespace kandrel {
class TVSTPluginBase;
}

namespace kandrel::editor {

// The editor of Module at its size (650 x 349), painted.
ui::cairo::TSurfacePtr PaintEditorOffscreen(TVSTPluginBase& Module);

// PaintEditorOffscreen written as a PNG file; throws std::runtime_error when
// the file cannot be written.
void WriteEditorPicture(TVSTPluginBase& Module, const std::string& Path);

}  // namespace kandrel::editor
