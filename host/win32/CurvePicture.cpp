// Debian offers no cairo for mingw, so the Windows host measures nothing and
// says where curves can be drawn.
#include "host/CurvePicture.h"

#include "host/CommandSupport.h"

namespace kandrel::host {

namespace {

[[noreturn]] void RefuseDrawing() {
    throw TCliError(kExitLoad, "curve: drawing needs the Linux build of kandrel-host (cairo)");
}

}  // namespace

void RequireCurveDrawing() { RefuseDrawing(); }

std::string DrawCurvePicture(const TCurve&, const std::string&, TPictureFormat) { RefuseDrawing(); }

}  // namespace kandrel::host
