/*
 * Shows a nested popup menu as a stack of override-redirect X windows, one TLevel per open level,
 * and runs a nested editor-thread loop until a command is chosen or the menu is dismissed. Track
 * opens the root level, grabs the pointer and keyboard on its window, and spins FThread.RunUntil
 * until FDone is set. HandleEvent and Key turn X input into calls to HitTest, SetHot, MoveHot and
 * Choose. PaintPending redraws every level whose Dirty flag is set. SetHot opens a submenu level
 * beside the hot item after closing any deeper ones, so each level in FLevels after the first
 * lists the children of an item in the level below it.
 */
#include "ui/x11/X11PopupMenu.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cairo-xlib.h>
#include <cairo.h>

#include <algorithm>
#include <string>

#include "common/ModalLoops.h"
#include "ui/StyleColors.h"
#include "ui/cairo/PangoText.h"

namespace kandrel::ui::x11 {

namespace {

// Rows and separators have fixed heights, so Tops is computed by adding these heights and never by
// measuring text height.
constexpr int32_t kItemHeight = 22;
constexpr int32_t kSeparatorHeight = 9;
constexpr int32_t kBorder = 3;
constexpr int32_t kCheckColumn = 28;   // left of the caption: the check mark
constexpr int32_t kArrowColumn = 28;   // right of the caption: the submenu arrow
// This is the smallest width before the two borders are added; a wider caption plus both side
// columns raises it.
constexpr int32_t kLeastWidth = 120;

// Each item copies this font so that Bold and Color can change per item without touching the
// shared default.
const TFont kMenuFont{"Segoe UI", 12, false, RGB(0, 0, 0)};
constexpr TColor kDisabledText = RGB(0x6D, 0x6D, 0x6D);

// Splits a 0xRRGGBB value into its three bytes, each scaled to 0..1. For example, 0x979797 gives
// 151/255, about 0.592, for each channel.
void SetSource(cairo_t* Context, uint32_t Rgb) {
    cairo_set_source_rgb(Context, ((Rgb >> 16) & 0xFF) / 255.0, ((Rgb >> 8) & 0xFF) / 255.0, (Rgb & 0xFF) / 255.0);
}

// Choose ignores any item that fails this test, so a disabled item or a separator never becomes
// FChosen or opens a submenu through a click.
bool Choosable(const TMenuItem& Item) { return Item.Enabled && Item.Kind() != TMenuItemKind::Separator; }

}  // namespace

// One open menu level. It holds the item whose children it lists, its X window and the cairo
// surface drawn into it, and its screen rectangle, which HitTest checks screen points against.
struct TX11PopupMenu::TLevel {
    TMenuItem* Parent = nullptr;
    ::Window XWindow = 0;
    cairo_surface_t* Surface = nullptr;
    TRect Screen;                 // where the window is
    std::vector<int32_t> Tops;    // each item's top, with the bottom of the last at the end
    // Index of the highlighted row, or -1 for none. Paint compares each row index against it.
    int32_t Hot = -1;
    // Set when the highlight changes or the window is exposed. PaintPending redraws only the
    // levels that have it set, and a new level starts dirty so it is drawn once.
    bool Dirty = true;
};

TX11PopupMenu::TX11PopupMenu(TEditorThread& Thread, TMenuItem& Root, std::recursive_mutex* ModuleLock)
    : FThread(Thread), FRoot(Root), FModuleLock(ModuleLock) {}

// Destroys every level, then releases both grabs taken by Track. XFlush sends the ungrab requests
// right away instead of leaving them queued in Xlib.
TX11PopupMenu::~TX11PopupMenu() {
    CloseLevelsAbove(0);
    Display* display = FThread.Display();
    XUngrabPointer(display, CurrentTime);
    XUngrabKeyboard(display, CurrentTime);
    XFlush(display);
}

TMenuItem* TX11PopupMenu::Track(unsigned long Owner, TPoint ScreenPoint) {
    // An empty root opens no window, takes no grab and returns null at once.
    if (FRoot.Count() == 0) return nullptr;
    // The root level uses its own X as the flip edge, so a menu too wide for the right of the
    // point is placed to end at the point instead.
    OpenLevel(FRoot, ScreenPoint, ScreenPoint.X);
    Display* display = FThread.Display();
    const ::Window grab = FLevels.front()->XWindow;
    // XSync has the server process the map before the grabs, which need a viewable grab window.
    XSync(display, False);
    // Every click, wherever it is, comes to the menu while it is open.
    XGrabPointer(display, grab, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                 GrabModeAsync, None, None, CurrentTime);
    // Keys arrive at the root level's window, but Key always acts on the deepest level, whichever
    // window received them.
    XGrabKeyboard(display, grab, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    // The callback only sets FDone, so closing the owner ends RunUntil with FChosen still null.
    const kandrel::TModalLoop loop(reinterpret_cast<const void*>(Owner), [this] { FDone = true; });
    // While this loop runs, events and paints for the level windows come through HandleEvent and
    // PaintPending. It stops once Choose, Escape or a dismissing click sets FDone.
    FThread.RunUntil([this] { return FDone; });
    return FChosen;
}

// Lays out Parent's rows top to bottom, sizes the window to the widest caption and clamps it onto
// the screen. It then creates, registers and maps the window and pushes it as the new deepest
// level. Example: an item, a separator and an item give Tops 3, 25, 34, 56 and a height of 59.
void TX11PopupMenu::OpenLevel(TMenuItem& Parent, TPoint Origin, int32_t FlipLeftOf) {
    auto level = std::make_unique<TLevel>();
    level->Parent = &Parent;
    int32_t width = kLeastWidth;
    int32_t y = kBorder;
    std::string listing;
    for (int32_t i = 0; i < Parent.Count(); ++i) {
        const TMenuItem& item = Parent.Items(i);
        level->Tops.push_back(y);
        if (item.Kind() == TMenuItemKind::Separator) {
            listing += "-\t0\t" + std::to_string(y) + '\t' + std::to_string(y + kSeparatorHeight) + '\n';
            y += kSeparatorHeight;
        } else {
            TFont font = kMenuFont;
            font.Bold = item.Bold;
            // For example, a 100-pixel caption gives 156, and adding both borders makes the width
            // 162.
            width = std::max(width, cairo::MeasureText(item.Caption, font).Width + kCheckColumn + kArrowColumn);
            // Each line carries the row's window-relative top and bottom, the same values as Tops,
            // so an outside reader can hit-test the same rows.
            listing += item.Caption + '\t' + (item.Enabled ? "1" : "0") + '\t' + std::to_string(y) + '\t' +
                       std::to_string(y + kItemHeight) + '\n';
            y += kItemHeight;
        }
    }
    level->Tops.push_back(y);
    width += 2 * kBorder;
    const int32_t height = y + kBorder;

    // Kept on the screen: moved left of FlipLeftOf, or up, when it would reach past an edge.
    Display* display = FThread.Display();
    const int screen = DefaultScreen(display);
    const int32_t screenWidth = DisplayWidth(display, screen);
    const int32_t screenHeight = DisplayHeight(display, screen);
    TPoint at = Origin;
    // Example: on a 1920-wide screen, a 200-wide submenu asked for at X 1800, with a flip edge of
    // 1652, moves to X 1452. Its right edge then lies 2 pixels inside the parent.
    if (at.X + width > screenWidth) at.X = std::max(0, FlipLeftOf - width);
    // The level is only moved up, never shrunk: its bottom is put on the screen's bottom, but its
    // top is never placed above 0.
    if (at.Y + height > screenHeight) at.Y = std::max(0, screenHeight - height);
    level->Screen = TRect::FromBounds(at.X, at.Y, width, height);

    XSetWindowAttributes attributes{};
    // Override-redirect keeps the window manager from framing or placing the level. Save-under
    // asks the server to restore what the window covers when it goes away.
    attributes.override_redirect = True;
    attributes.save_under = True;
    attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask;
    level->XWindow = XCreateWindow(display, RootWindow(display, screen), at.X, at.Y, static_cast<unsigned>(width),
                                   static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                   CWOverrideRedirect | CWSaveUnder | CWEventMask, &attributes);
    const Atom property = XInternAtom(display, "_KANDREL_MENU_ITEMS", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    XChangeProperty(display, level->XWindow, property, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(listing.data()), static_cast<int>(listing.size()));
    // The surface has the window's exact size, and Paint relies on it matching Screen's width and
    // height.
    level->Surface =
        cairo_xlib_surface_create(display, level->XWindow, DefaultVisual(display, screen), width, height);
    // The window is registered before it is mapped, so its first Expose already reaches
    // HandleEvent.
    FThread.AddWindow(level->XWindow, *this);
    XMapRaised(display, level->XWindow);
    FLevels.push_back(std::move(level));
    // Dirty starts true, so this schedules the first paint of the new level.
    FThread.MarkDirty(*this);
}

// Destroys levels from the deepest down until only Count are left; a Count of 0 closes every
// level, as the destructor does. Each window is unregistered from the thread before its surface
// and window are destroyed.
void TX11PopupMenu::CloseLevelsAbove(size_t Count) {
    Display* display = FThread.Display();
    while (FLevels.size() > Count) {
        TLevel& level = *FLevels.back();
        FThread.RemoveWindow(level.XWindow);
        if (level.Surface != nullptr) cairo_surface_destroy(level.Surface);
        XDestroyWindow(display, level.XWindow);
        FLevels.pop_back();
    }
    // The last level's window held the grab: it moves to the first one left.
    if (!FLevels.empty() && Count > 0) {
        XGrabPointer(display, FLevels.front()->XWindow, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                     GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    }
}

// Highlights Index on Level and keeps the submenu chain in step with it. A level already open for
// that item stays. Otherwise every deeper level closes, and an enabled, non-empty submenu opens
// beside the item. An Index of -1 only clears the highlight and leaves deeper levels open.
void TX11PopupMenu::SetHot(size_t Level, int32_t Index) {
    TLevel& level = *FLevels[Level];
    if (level.Hot != Index) {
        level.Hot = Index;
        level.Dirty = true;
        FThread.MarkDirty(*this);
    }
    if (Index < 0) return;
    TMenuItem& item = level.Parent->Items(Index);
    const bool open = FLevels.size() > Level + 1 && FLevels[Level + 1]->Parent == &item;
    if (open) return;
    CloseLevelsAbove(Level + 1);
    // The submenu opens 2 pixels inside the parent's right edge. Subtracting kBorder lines up its
    // first row with the hot row. The flip edge lets it end 2 pixels inside the parent's left edge
    // instead.
    if (item.IsSubmenu() && item.Enabled && item.Count() > 0)
        OpenLevel(item, {level.Screen.Right - 2, level.Screen.Top + level.Tops[static_cast<size_t>(Index)] - kBorder},
                  level.Screen.Left + 2);
}

bool TX11PopupMenu::HitTest(TPoint Screen, size_t& Level, int32_t& Index) const {
    // The deepest level is checked first, so where a submenu overlaps its parent, the submenu
    // wins.
    for (size_t l = FLevels.size(); l-- > 0;) {
        const TLevel& level = *FLevels[l];
        if (!level.Screen.Contains(Screen)) continue;
        Level = l;
        // A point on the border, or below the last row, lies inside the level but on no row, so
        // the method returns true with Index -1.
        Index = -1;
        const int32_t y = Screen.Y - level.Screen.Top;
        for (size_t i = 0; i + 1 < level.Tops.size(); ++i)
            if (y >= level.Tops[i] && y < level.Tops[i + 1]) Index = static_cast<int32_t>(i);
        return true;
    }
    return false;
}

// A click on a submenu item only opens it. A click on a command item records FChosen and ends
// Track's loop.
void TX11PopupMenu::Choose(size_t Level, int32_t Index) {
    if (Index < 0) return;
    TMenuItem& item = FLevels[Level]->Parent->Items(Index);
    if (!Choosable(item)) return;
    if (item.IsSubmenu()) {
        SetHot(Level, Index);
        return;
    }
    FChosen = &item;
    FDone = true;
}

// Moves the deepest level's highlight by Step with wraparound, skipping separators; it never opens
// or closes submenus. With nothing hot, Down starts at the first row and Up at the last. Example:
// with 4 rows, hot 0 and Step -1, the new index is (0-1+4)%4 = 3. The tries counter bounds the
// search to one full cycle.
void TX11PopupMenu::MoveHot(int32_t Step) {
    TLevel& level = *FLevels.back();
    const int32_t count = level.Parent->Count();
    int32_t index = level.Hot;
    for (int32_t tries = 0; tries < count; ++tries) {
        index = index < 0 ? (Step > 0 ? 0 : count - 1) : (index + Step + count) % count;
        if (level.Parent->Items(index).Kind() != TMenuItemKind::Separator) break;
    }
    level.Hot = index;
    level.Dirty = true;
    FThread.MarkDirty(*this);
}

// Keys act on the deepest level only. Right opens the hot submenu through SetHot and, if a level
// was added, highlights its first row that is not a separator. Left and Escape close just the
// deepest level, and Escape at the root ends the menu with no choice.
void TX11PopupMenu::Key(unsigned long Sym) {
    const size_t deepest = FLevels.size() - 1;
    TLevel& level = *FLevels.back();
    switch (Sym) {
        case XK_Down: MoveHot(1); break;
        case XK_Up: MoveHot(-1); break;
        case XK_Right:
            if (level.Hot >= 0 && level.Parent->Items(level.Hot).IsSubmenu()) {
                SetHot(deepest, level.Hot);
                if (FLevels.size() > deepest + 1) MoveHot(1);
            }
            break;
        case XK_Left:
            if (deepest > 0) CloseLevelsAbove(deepest);
            break;
        case XK_Escape:
            if (deepest > 0)
                CloseLevelsAbove(deepest);
            else
                FDone = true;
            break;
        case XK_Return:
        case XK_KP_Enter:
            // Return on a submenu acts like Right. Otherwise Choose ignores a Hot of -1 or a row
            // that cannot be chosen.
            if (level.Hot >= 0 && level.Parent->Items(level.Hot).IsSubmenu()) {
                Key(XK_Right);
            } else {
                Choose(deepest, level.Hot);
            }
            break;
        default:
            break;
    }
}

void TX11PopupMenu::HandleEvent(XEvent& Event) {
    // Once FDone is set, any remaining events are dropped until Track returns.
    if (FDone) return;
    switch (Event.type) {
        case Expose:
            for (auto& level : FLevels)
                if (level->XWindow == Event.xexpose.window) level->Dirty = true;
            FThread.MarkDirty(*this);
            break;
        case MotionNotify: {
            FSawMotion = true;
            size_t level = 0;
            int32_t index = -1;
            if (HitTest({Event.xmotion.x_root, Event.xmotion.y_root}, level, index)) {
                // Separators are hit but never highlighted. Turning them into -1 also clears the
                // current highlight.
                if (index >= 0 && FLevels[level]->Parent->Items(index).Kind() == TMenuItemKind::Separator) index = -1;
                SetHot(level, index);
            }
            break;
        }
        case ButtonPress: {
            size_t level = 0;
            int32_t index = -1;
            // A press inside any level does nothing by itself; the choice is made on release.
            if (!HitTest({Event.xbutton.x_root, Event.xbutton.y_root}, level, index)) FDone = true;  // outside: dismissed
            break;
        }
        case ButtonRelease: {
            size_t level = 0;
            int32_t index = -1;
            if (HitTest({Event.xbutton.x_root, Event.xbutton.y_root}, level, index)) {
                Choose(level, index);
            } else if (FSawMotion) {
                FDone = true;
            }
            break;
        }
        case KeyPress:
            // Index 0 takes the unshifted keysym, so the keys matched in Key are recognised with
            // or without Shift.
            Key(XLookupKeysym(&Event.xkey, 0));
            break;
        default:
            break;
    }
}

// Redraws the dirty levels, then flushes so the drawing requests are sent to the server without
// waiting for more.
void TX11PopupMenu::PaintPending() {
    for (auto& level : FLevels)
        if (level->Dirty) Paint(*level);
    XFlush(FThread.Display());
}

// Redraws the whole level from scratch: background and frame first, then each row within its Tops
// span. A row gets either a separator line or, for an item, a highlight band when hot, the check
// tick, the submenu arrow and the caption.
void TX11PopupMenu::Paint(TLevel& Level) {
    Level.Dirty = false;
    cairo_t* context = cairo_create(Level.Surface);
    const int32_t width = Level.Screen.Width();
    const int32_t height = Level.Screen.Height();
    SetSource(context, 0xF2F2F2);
    cairo_paint(context);
    SetSource(context, 0x979797);
    cairo_set_line_width(context, 1.0);
    // The half-pixel offsets put the 1-pixel stroke on whole pixels instead of spreading it across
    // two.
    cairo_rectangle(context, 0.5, 0.5, width - 1.0, height - 1.0);
    cairo_stroke(context);
    for (int32_t i = 0; i < Level.Parent->Count(); ++i) {
        const TMenuItem& item = Level.Parent->Items(i);
        const int32_t top = Level.Tops[static_cast<size_t>(i)];
        const int32_t bottom = Level.Tops[static_cast<size_t>(i) + 1];
        if (item.Kind() == TMenuItemKind::Separator) {
            SetSource(context, 0xD7D7D7);
            // A separator is a 1-pixel line at the middle of its row, running from the check
            // column to the right border. For example, top 25 and bottom 34 give y 29.
            cairo_rectangle(context, kCheckColumn, (top + bottom) / 2, width - kCheckColumn - kBorder, 1);
            cairo_fill(context);
            continue;
        }
        if (i == Level.Hot) {
            // A disabled item can still be hot through the mouse or MoveHot, so it gets its own
            // band fill.
            SetSource(context, item.Enabled ? 0x91C9F7 : 0xE6E6E6);
            cairo_rectangle(context, kBorder, top, width - 2 * kBorder, bottom - top);
            cairo_fill(context);
        }
        const uint32_t ink = item.Enabled ? 0x000000 : 0x6D6D6D;
        if (item.Checked) {
            // A tick in the check column.
            SetSource(context, ink);
            cairo_set_line_width(context, 1.6);
            const double mid = (top + bottom) / 2.0;
            cairo_move_to(context, 10, mid);
            cairo_line_to(context, 13, mid + 3.5);
            cairo_line_to(context, 19, mid - 4);
            cairo_stroke(context);
        }
        if (item.IsSubmenu()) {
            SetSource(context, ink);
            const double mid = (top + bottom) / 2.0;
            cairo_move_to(context, width - 16, mid - 4);
            cairo_line_to(context, width - 12, mid);
            cairo_line_to(context, width - 16, mid + 4);
            cairo_close_path(context);
            cairo_fill(context);
        }
        TFont font = kMenuFont;
        font.Bold = item.Bold;
        font.Color = item.Enabled ? kMenuFont.Color : kDisabledText;
        // The caption sits between the check column and the arrow column, clear of the tick and
        // the arrow.
        cairo::DrawText(context, item.Caption, TRect{kCheckColumn, top, width - kArrowColumn, bottom}, font,
                        tfLeft | tfVCenter | tfSingleLine);
    }
    cairo_destroy(context);
    // Flushing pushes cairo's pending drawing to the window; PaintPending then flushes Xlib.
    cairo_surface_flush(Level.Surface);
}

}  // namespace kandrel::ui::x11
