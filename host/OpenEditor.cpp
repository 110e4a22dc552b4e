/*
 * Keeps the plug-in's editor open for a scope with effEditOpen and effEditClose, and reads its
 * rectangle with effEditGetRect. The constructor throws on a zero answer, so effEditClose is sent
 * only for an editor that opened; a zero answer or null ERect gives no size.
 */
#include "host/OpenEditor.h"

#include "host/CommandSupport.h"

namespace kandrel::host {

TOpenEditor::TOpenEditor(THostedPlugin& Plugin, void* ParentWindow) : FPlugin(Plugin) {
    if (FPlugin.Dispatch(vst2::effEditOpen, 0, 0, ParentWindow) == 0)
        throw TCliError(kExitLoad, "the plug-in did not open its editor");
}

TOpenEditor::~TOpenEditor() { FPlugin.Dispatch(vst2::effEditClose); }

void NoteEarlyEditorRect(THostedPlugin& Plugin, std::ostream& Out) {
    vst2::ERect* early = nullptr;
    if (Plugin.Dispatch(vst2::effEditGetRect, 0, 0, &early) != 0)
        Out << "note: the plug-in answered an editor rectangle before its editor was open\n";
}

std::optional<std::pair<int32_t, int32_t>> EditorRectSize(THostedPlugin& Plugin) {
    vst2::ERect* rect = nullptr;
    if (Plugin.Dispatch(vst2::effEditGetRect, 0, 0, &rect) == 0 || rect == nullptr) return std::nullopt;
    return std::pair<int32_t, int32_t>(rect->right - rect->left, rect->bottom - rect->top);
}

}  // namespace kandrel::host
