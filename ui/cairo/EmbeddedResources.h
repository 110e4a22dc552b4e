// The plug-in file's own bitmaps and PNG image strips on Linux: the files of
// resources/ compiled into the binary (nothing lies beside Kandrel.so), named
// as the Windows resource script names them ("EditorBackground", "menu16",
// "Dial100", "Dial100_Center", "Switch"). Any thread.
#pragma once

#include "ui/ResourceProvider.h"

namespace kandrel::ui::cairo {

ui::IResourceProvider& EmbeddedResources();

}  // namespace kandrel::ui::cairo
