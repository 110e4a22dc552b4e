// The preset name inside a preset stream, the format Kandrel's program chunks
// and .ostrik88p files share: an "mmst" container (4-byte little-endian
// length, then the stream), the stream starting "TPF0", a header list of four
// texts of which the second is the preset name. chunk get --name puts a name
// there, as the editor's Save does; the rest of the bytes stay as they were.
// Thread: pure functions, any thread.
#pragma once

#include <string>
#include <string_view>

namespace kandrel::host {

// The container with its preset name replaced by Name (UTF-8), written in the
// smallest text form as the plug-in's own writer does. Throws
// std::invalid_argument naming what is wrong when Container is not a preset stream.
std::string WithPresetName(std::string_view Container, std::string_view Name);

}  // namespace kandrel::host
