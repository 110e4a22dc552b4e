// The platform-independent part of "kandrel-host editor" (EditorSession.h):
// the editor open for the length of a scope, the rectangle asked for before
// and after opening as hosts ask for it, and the host's idle rate.
// The host's user-interface thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <utility>

#include "host/PluginHost.h"

namespace kandrel::host {

// Hosts call the editor's idle about 30 times a second.
inline constexpr std::chrono::milliseconds kEditorIdleInterval{33};
// Before a screenshot the editor gets this long to paint and run its first idle calls.
inline constexpr std::chrono::milliseconds kScreenshotSettleTime{500};

// Opens the plug-in's editor in ParentWindow (an HWND, or an X window id) and
// closes it when the scope ends, however it ends. Throws TCliError when the
// plug-in does not open it.
class TOpenEditor {
public:
    TOpenEditor(THostedPlugin& Plugin, void* ParentWindow);
    ~TOpenEditor();
    TOpenEditor(const TOpenEditor&) = delete;
    TOpenEditor& operator=(const TOpenEditor&) = delete;

private:
    THostedPlugin& FPlugin;
};

// Asks for the editor's rectangle before the editor is open, as hosts do, and
// notes on Out when the plug-in answers one.
void NoteEarlyEditorRect(THostedPlugin& Plugin, std::ostream& Out);

// The open editor's width and height from its rectangle; none when it gives none.
std::optional<std::pair<int32_t, int32_t>> EditorRectSize(THostedPlugin& Plugin);

}  // namespace kandrel::host
