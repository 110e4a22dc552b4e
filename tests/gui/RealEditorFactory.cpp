/*
 * Registers, for as long as a TRealEditorFactory lives, an opening function that builds the real
 * editor form for a module and hands it to the caller wrapped in a TModuleEditorLink with the
 * given parent window. The constructor saves the factory that was registered before, and the
 * destructor puts it back, so nested factories must end in the reverse order they began. Each
 * opening overwrites gOpened with the new form, so tests can reach its internals afterwards.
 */
#include "tests/gui/RealEditorFactory.h"

#include <memory>
#include <utility>

#include "editor/ModuleEditorLink.h"
#include "plugin/VSTPluginBaseDM.h"
#include "ui/win32/ModuleResources.h"
#include "ui/win32/Win32Platform.h"

namespace kandrel::test {

editor::TfrmEditor* gOpened = nullptr;

namespace {
// The module must really be a TVSTPluginBase: a dynamic_cast on a reference throws std::bad_cast
// for any other module instead of returning null.
std::unique_ptr<vst2::IModuleEditor> OpenRealEditor(vst2::TVSTModule& Module, void* ParentWindow) {
    auto& plugin = dynamic_cast<TVSTPluginBase&>(Module);
    // Holds the Win32 platform installed while the form is built and wrapped; the use ends when
    // this function returns.
    const ui::win32::TWin32PlatformUse platform;
    auto form = editor::MakeEditorForm<editor::TfrmEditor>(plugin, ui::win32::PluginResources());
    // The form itself is moved into the returned link, so this raw pointer stays valid only as
    // long as that editor does.
    gOpened = form.get();
    return std::make_unique<editor::TModuleEditorLink>(std::move(form), ParentWindow);
}
}  // namespace

// The previous factory is read in the initializer, before the registration below replaces it, so
// the destructor has something to restore.
TRealEditorFactory::TRealEditorFactory() : FPrevious(vst2::EditorFactory()) {
    vst2::RegisterEditorFactory(&OpenRealEditor);
}
TRealEditorFactory::~TRealEditorFactory() { vst2::RegisterEditorFactory(FPrevious); }

}  // namespace kandrel::test
