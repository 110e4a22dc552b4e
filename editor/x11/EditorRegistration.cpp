// Linked into Kandrel.so: while the file is loaded, before the host can create
// a module, the Linux editor's factory (its editors run on a thread of their
// own) and the widget layer's style manager are handed to the engine. Nothing
// of X11 starts while loading: the display is opened by the first effEditOpen.
#include <exception>
#include <memory>

#include "editor/UiStyleManager.h"
#include "editor/x11/X11EditorLink.h"
#include "plugin/StyleManager.h"
#include "plugin/VSTPluginBaseDM.h"
#include "vst2/EditorFactory.h"

namespace kandrel::editor {

namespace {

std::unique_ptr<vst2::IModuleEditor> CreateModuleEditor(vst2::TVSTModule& Module, void* ParentWindow) {
    auto* plugin = dynamic_cast<TVSTPluginBase*>(&Module);
    if (plugin == nullptr) return nullptr;
    try {
        return std::make_unique<TX11EditorLink>(*plugin, ParentWindow);
    } catch (const std::exception&) {
        return nullptr;  // no display, or a parent that does not exist: no editor, processing goes on
    }
}

TUiStyleManager gStyles;

struct TRegistration {
    TRegistration() {
        vst2::RegisterEditorFactory(&CreateModuleEditor, true);
        SetStyleManager(&gStyles);
    }
} gRegistration;

}  // namespace

}  // namespace kandrel::editor
