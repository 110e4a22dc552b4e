/*
 * Builds a Win32 popup menu that mirrors a TMenuItem tree, shows it, and maps the chosen command
 * back to its item. The constructor fills the menu recursively. Each item that is neither a
 * separator nor a submenu is appended to FCommands, and its command ID is its position there plus
 * one, so ID 0 is left for "nothing chosen". Track runs the menu with TPM_RETURNCMD and turns the
 * returned ID back into the item through ItemOf. FCommands holds pointers into the tree, so the
 * items must outlive this menu.
 */
#include "ui/win32/NativeMenu.h"

#include <stdexcept>
#include <string>

#include "common/ModalLoops.h"
#include "common/win32/WideText.h"

namespace kandrel::ui::win32 {

namespace {

// Bold maps to MFS_DEFAULT, the state the system draws in bold.
UINT StateOf(const TMenuItem& Item) {
    UINT state = 0;
    if (Item.Checked) state |= MFS_CHECKED;
    if (Item.Bold) state |= MFS_DEFAULT;
    if (!Item.Enabled) state |= MFS_GRAYED;
    return state;
}

}  // namespace

TNativeMenu::TNativeMenu(TMenuItem& Root) {
    FMenu = CreatePopupMenu();
    if (FMenu == nullptr) throw std::runtime_error("no memory for a popup menu");
    // A constructor that throws never runs the destructor, so a half-filled root menu is destroyed
    // here before rethrowing.
    try {
        Fill(FMenu, Root);
    } catch (...) {
        DestroyMenu(FMenu);
        throw;
    }
}

// Destroying a menu destroys its submenus with it.
TNativeMenu::~TNativeMenu() { DestroyMenu(FMenu); }

// Inserts Parent's children into Menu in order, at position i, and recurses into each submenu
// before the submenu is attached.
void TNativeMenu::Fill(HMENU Menu, TMenuItem& Parent) {
    for (int32_t i = 0; i < Parent.Count(); ++i) {
        TMenuItem& item = Parent.Items(i);
        // caption must stay alive until InsertMenuItemW returns, because dwTypeData points into
        // it.
        std::wstring caption = kandrel::win32::Widen(item.Caption);
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE;
        info.fState = StateOf(item);
        if (item.Kind() == TMenuItemKind::Separator) {
            info.fType = MFT_SEPARATOR;
        } else {
            info.fType = MFT_STRING;
            info.fMask |= MIIM_STRING;
            info.dwTypeData = caption.data();
            if (item.IsSubmenu()) {
                HMENU sub = CreatePopupMenu();
                if (sub == nullptr) throw std::runtime_error("no memory for a submenu");
                // Until it is inserted, the submenu belongs to no menu, so a failure while filling
                // it destroys it here.
                try {
                    Fill(sub, item);
                } catch (...) {
                    DestroyMenu(sub);
                    throw;
                }
                info.fMask |= MIIM_SUBMENU;
                info.hSubMenu = sub;
            } else {
                // IDs are counted across the whole tree in depth-first order, not per submenu: the
                // third command met anywhere gets ID 3.
                FCommands.push_back(&item);
                info.fMask |= MIIM_ID;
                info.wID = static_cast<UINT>(FCommands.size());
            }
        }
        if (!InsertMenuItemW(Menu, static_cast<UINT>(i), TRUE, &info)) {
            // Once inserted, a submenu is destroyed with its parent. It is destroyed here only
            // because the insertion failed; for other items hSubMenu is still null from the zeroed
            // info.
            if (info.hSubMenu != nullptr) DestroyMenu(info.hSubMenu);
            throw std::runtime_error("a menu item could not be added");
        }
    }
}

TMenuItem* TNativeMenu::ItemOf(UINT Id) const {
    // Id 0 (the menu was dismissed) or any out-of-range value gives null; Id 3 gives FCommands[2].
    return Id >= 1 && Id <= FCommands.size() ? FCommands[Id - 1] : nullptr;
}

TMenuItem* TNativeMenu::Track(HWND Owner, POINT ScreenPoint) {
    // TPM_RETURNCMD makes the call return the chosen ID instead of posting WM_COMMAND, and
    // TPM_NONOTIFY keeps menu notifications away from Owner.
    const UINT flags = TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON;
    // Whoever closes Owner while the menu is open ends it with no choice.
    const kandrel::TModalLoop loop(Owner, [] { EndMenu(); });
    const BOOL chosen = TrackPopupMenuEx(FMenu, flags, ScreenPoint.x, ScreenPoint.y, Owner, nullptr);
    return ItemOf(static_cast<UINT>(chosen));
}

}  // namespace kandrel::ui::win32
