// kandrel-host curve PLUGIN [--preset FILE] [--set INDEX=VALUE ...] [--seed N] [--by velocity|note]
//                     [--note N] [--velocity V] [--draws K] -o FILE.svg|FILE.png:
// measures what the plug-in does to note-on velocities over the whole input
// range, draws it and prints a short summary.
// Thread: the command runs on one thread, which also drives the plug-in.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace kandrel::host {

// Args: the command's arguments after "curve". Throws TCliError.
int RunCurveCommand(const std::vector<std::string>& Args, std::istream& In, std::ostream& Out);

}  // namespace kandrel::host
