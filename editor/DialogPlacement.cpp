/*
 * Sets or clears the dialog's OnPlace hook. Each time the hook runs, it reads the owner's current
 * geometry and returns the top-left corner that centres the dialog's outer size on the owner.
 */
#include "editor/DialogPlacement.h"

#include "common/JovCommon.h"
#include "ui/Platform.h"

namespace kandrel::editor {

void CentreOnOwner(ui::TForm& Dialog, ui::TWindow* Owner) {
    // Clears any hook set earlier for an owner.
    if (Owner == nullptr) {
        Dialog.OnPlace = nullptr;
        return;
    }
    Dialog.OnPlace = [Owner](const ui::TWindowGeometry& Window) {
        const ui::TWindowGeometry owner = ui::Platform().GeometryOf(*Owner);
        const TWindowPlace place = CentredOn(owner.ClientOrigin.X, owner.ClientOrigin.Y, owner.OuterSize.Width,
                                             owner.OuterSize.Height, Window.OuterSize.Width, Window.OuterSize.Height);
        return ui::TPoint{place.Left, place.Top};
    };
}

}  // namespace kandrel::editor
