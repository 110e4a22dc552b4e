#include "editor/EditorPicture.h"

#include "editor/Editor.h"
#include "plugin/VSTPluginBaseDM.h"
#include "ui/cairo/CairoTextPlatform.h"
#include "ui/cairo/EmbeddedResources.h"

namespace kandrel::editor {

ui::cairo::TSurfacePtr PaintEditorOffscreen(TVSTPluginBase& Module) {
    // Texts are measured as the canvas draws them while the form is built.
    // The module's skin becomes the active style, as before the editor opens in a host.
    Module.ApplySkin();
    const ui::cairo::TCairoTextPlatformUse platform;
    auto form = MakeEditorForm<TfrmEditor>(Module, ui::cairo::EmbeddedResources());
    form->Show();  // as once its window shows: the controls take the module's values
    ui::cairo::TSurfacePtr picture = ui::cairo::RenderOffscreen(*form);
    form->CloseForm();
    return picture;
}

void WriteEditorPicture(TVSTPluginBase& Module, const std::string& Path) {
    ui::cairo::WritePng(PaintEditorOffscreen(Module).get(), Path);
}

}  // namespace kandrel::editor
