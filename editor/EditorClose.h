// Closing an editor's windows on both platforms: the native window first (no
// more events reach the editor window), then the editor window. Modal parts
// (popup menus, dialogs, message boxes) may run their loops over the window
// when the host closes it (common/ModalLoops.h); then the window is hidden and
// marked closing, those loops are asked to end, and both windows are
// destroyed only once the outermost loop has returned, so that none returns
// into freed memory. TNative is the backend's window (Win32 or X11): anything
// with Hide(); the editor code never sees its headers.
//
// Thread: the editor window's thread (the deferred part runs there too).
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include "common/ModalLoops.h"
#include "editor/VSTEditorBase.h"

namespace kandrel::editor {

template <class TNative>
void DestroyEditorWindows(std::unique_ptr<TNative> Native, std::unique_ptr<TfrmVSTEditorBase> Form) noexcept {
    Native.reset();
    try {
        Form->CloseForm();
    } catch (...) {
    }
    Form.reset();
}

// Closes Native and Form, whose modal parts are owned by Handle: at once, or
// as described above. The deferred destruction holds Lock (when given), as
// the window's own code does; Closed runs once both are gone, at once or later.
template <class TNative>
void CloseEditorWindows(std::unique_ptr<TNative> Native, std::unique_ptr<TfrmVSTEditorBase> Form, const void* Handle,
                        std::recursive_mutex* Lock = nullptr, std::function<void()> Closed = {}) {
    const size_t level = ModalLevelOf(Handle);
    if (level == 0) {
        DestroyEditorWindows(std::move(Native), std::move(Form));
        if (Closed) Closed();
        return;
    }
    Form->MarkClosing();
    Native->Hide();
    EndModalLoops(level);
    // Raw pointers, so that an action that cannot be stored leaks the windows
    // instead of freeing them under the running loops.
    auto* native = Native.release();
    auto* form = Form.release();
    WhenModalDepthBelow(level, [native, form, Lock, Closed] {
        {
            std::unique_lock<std::recursive_mutex> hold;
            if (Lock != nullptr) hold = std::unique_lock<std::recursive_mutex>(*Lock);
            DestroyEditorWindows(std::unique_ptr<TNative>(native), std::unique_ptr<TfrmVSTEditorBase>(form));
        }
        if (Closed) Closed();
    });
}

}  // namespace kandrel::editor
