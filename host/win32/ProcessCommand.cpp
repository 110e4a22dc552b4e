// Debian offers its MIDI-file library only natively (no mingw build), so the
// Windows host says where MIDI files can be processed.
#include "host/ProcessCommand.h"

#include "host/CommandSupport.h"

namespace kandrel::host {

int RunProcessCommand(const std::vector<std::string>&, std::istream&, std::ostream&) {
    throw TCliError(kExitLoad, "process: MIDI files need the Linux build of kandrel-host (libsmf)");
}

}  // namespace kandrel::host
