// A popup menu drawn by the X11 backend: one override-redirect window per open
// level (the menu, then each open submenu), with the pointer and the keyboard
// grabbed while it runs, so it may reach past the editor's window and every
// click goes to it. Shows each item as the menu model asks (Menu.h): caption
// with its "&" mnemonic underlined, a check mark, bold, greyed when disabled,
// separators, an arrow for submenus. Mouse: moving highlights and opens
// submenus, releasing on a command chooses it, pressing outside every level
// dismisses. Keys: Up/Down, Right/Left (into/out of a submenu), Return,
// Escape (one level back; at the top, dismisses).
//
// Track runs a nested loop of the editor thread, registered as a modal loop
// over its owner window (common/ModalLoops.h): closing the editor ends it with
// no choice. Each level's window carries the property _KANDREL_MENU_ITEMS
// (UTF-8 lines "caption<TAB>enabled<TAB>top<TAB>bottom", window coordinates;
// a separator's caption is "-"),
// so that tests and assistive tools can find the items.
//
// Threads: the editor thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "ui/Menu.h"
#include "ui/UiTypes.h"
#include "ui/x11/EditorThread.h"

namespace kandrel::ui::x11 {

class TX11PopupMenu final : public IEventTarget {
public:
    TX11PopupMenu(TEditorThread& Thread, TMenuItem& Root, std::recursive_mutex* ModuleLock);
    ~TX11PopupMenu() override;
    TX11PopupMenu(const TX11PopupMenu&) = delete;
    TX11PopupMenu& operator=(const TX11PopupMenu&) = delete;

    // Shows the menu at ScreenPoint over Owner (its window id), waits until it
    // closes and answers the chosen command item, or null when dismissed.
    TMenuItem* Track(unsigned long Owner, TPoint ScreenPoint);

    // --- IEventTarget
    void HandleEvent(_XEvent& Event) override;
    void HandleTimer(uint32_t) override {}
    void PaintPending() override;
    std::recursive_mutex* ModuleLock() const override { return FModuleLock; }

private:
    struct TLevel;

    void OpenLevel(TMenuItem& Parent, TPoint Origin, int32_t FlipLeftOf);
    void CloseLevelsAbove(size_t Count);
    void SetHot(size_t Level, int32_t Index);
    void Paint(TLevel& Level);
    // The level and item under a screen point; false when outside every level.
    bool HitTest(TPoint Screen, size_t& Level, int32_t& Index) const;
    void Choose(size_t Level, int32_t Index);
    void MoveHot(int32_t Step);
    void Key(unsigned long Sym);

    TEditorThread& FThread;
    TMenuItem& FRoot;
    std::recursive_mutex* FModuleLock;
    std::vector<std::unique_ptr<TLevel>> FLevels;
    TMenuItem* FChosen = nullptr;
    bool FDone = false;
    bool FSawMotion = false;  // a release before any move belongs to the click that opened the menu
};

}  // namespace kandrel::ui::x11
