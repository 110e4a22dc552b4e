// kandrel-host process PLUGIN [--preset FILE] [--set INDEX=VALUE ...] [--seed N]
//                      [--rate HZ] [--block FRAMES] [--force] IN.mid [IN2.mid ...]
//                      (-o OUT.mid | --out-dir DIR):
// plays Standard MIDI Files through the plug-in and writes what it sends back
// as new MIDI files, with a summary per file.
// Thread: the command runs on one thread, which also drives the plug-in.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace kandrel::host {

// Args: the command's arguments after "process". Throws TCliError.
int RunProcessCommand(const std::vector<std::string>& Args, std::istream& In, std::ostream& Out);

}  // namespace kandrel::host
