/*
 * Keeps the process-wide table of colour schemes and answers colour lookups from whichever scheme
 * is active. All state lives in one TRegistry, built on first use, and every public call takes its
 * mutex, so style changes and lookups from several threads do not interleave. Active is -1 while
 * no style is chosen, and lookups then fall back to the fixed system look built here.
 * SetActiveStyle picks a scheme by name, and Reset returns to the built-in list and the system
 * look.
 */
#include "ui/StyleManager.h"

#include <mutex>
#include <stdexcept>

namespace kandrel::ui {

namespace {

// The plain system look, answered while no style is active.
TStyleScheme SystemLook() {
    TStyleScheme s;
    s.Name = "";
    constexpr TColor face = RGB(240, 240, 240);
    // Every entry not set below keeps the face colour.
    s.Colors.fill(face);
    s.Colors[static_cast<size_t>(TStyleColor::scBorder)] = RGB(160, 160, 160);
    for (const TStyleColor c : {TStyleColor::scEdit, TStyleColor::scListBox, TStyleColor::scListView,
                                TStyleColor::scTreeView, TStyleColor::scWindow, TStyleColor::scComboBox})
        s.Colors[static_cast<size_t>(c)] = RGB(255, 255, 255);
    s.FontColors.fill(RGB(0, 0, 0));
    for (const TStyleFont f : {TStyleFont::sfButtonTextDisabled, TStyleFont::sfEditBoxTextDisabled,
                               TStyleFont::sfListItemTextDisabled, TStyleFont::sfMenuItemTextDisabled,
                               TStyleFont::sfPanelTextDisabled, TStyleFont::sfPopupMenuItemTextDisabled,
                               TStyleFont::sfWindowTextDisabled, TStyleFont::sfCaptionTextInactive})
        s.FontColors[static_cast<size_t>(f)] = RGB(109, 109, 109);
    s.SystemColors[static_cast<size_t>(TSystemColor::clBtnFace)] = face;
    s.SystemColors[static_cast<size_t>(TSystemColor::clBtnText)] = RGB(0, 0, 0);
    s.SystemColors[static_cast<size_t>(TSystemColor::clWindow)] = RGB(255, 255, 255);
    s.SystemColors[static_cast<size_t>(TSystemColor::clWindowText)] = RGB(0, 0, 0);
    s.SystemColors[static_cast<size_t>(TSystemColor::clHighlight)] = RGB(0, 120, 215);
    s.SystemColors[static_cast<size_t>(TSystemColor::clHighlightText)] = RGB(255, 255, 255);
    s.SystemColors[static_cast<size_t>(TSystemColor::clWindowFrame)] = RGB(100, 100, 100);
    s.SystemColors[static_cast<size_t>(TSystemColor::clActiveCaption)] = RGB(153, 180, 209);
    return s;
}

struct TRegistry {
    std::mutex Lock;
    std::vector<TStyleScheme> Schemes = BuiltInStyles();
    int32_t Active = -1;  // index into Schemes
    TStyleScheme System = SystemLook();

    // Active is an index rather than a reference, so RegisterStyle can replace or append schemes
    // without leaving it dangling.
    const TStyleScheme& Current() const { return Active >= 0 ? Schemes[static_cast<size_t>(Active)] : System; }
};

TRegistry& Registry() {
    static TRegistry registry;
    return registry;
}

}  // namespace

void TStyleManager::SetActiveStyle(const std::string& Name) {
    TRegistry& r = Registry();
    const std::lock_guard lock(r.Lock);
    for (size_t i = 0; i < r.Schemes.size(); ++i)
        if (r.Schemes[i].Name == Name) {
            r.Active = static_cast<int32_t>(i);
            return;
        }
    // An unknown name throws and leaves the active scheme as it was.
    throw std::invalid_argument("Style '" + Name + "' not found");
}

bool TStyleManager::IsCustomStyleActive() {
    TRegistry& r = Registry();
    const std::lock_guard lock(r.Lock);
    return r.Active >= 0;
}

std::string TStyleManager::ActiveStyleName() {
    TRegistry& r = Registry();
    const std::lock_guard lock(r.Lock);
    return r.Current().Name;
}

TColor TStyleManager::GetStyleColor(TStyleColor Color) {
    TRegistry& r = Registry();
    const std::lock_guard lock(r.Lock);
    // at() turns an out-of-range value, such as Count, into std::out_of_range instead of a read
    // past the array.
    return r.Current().Colors.at(static_cast<size_t>(Color));
}

TColor TStyleManager::GetStyleFontColor(TStyleFont Font) {
    TRegistry& r = Registry();
    const std::lock_guard lock(r.Lock);
    return r.Current().FontColors.at(static_cast<size_t>(Font));
}

TColor TStyleManager::GetSystemColor(TSystemColor Color) {
    TRegistry& r = Registry();
    const std::lock_guard lock(r.Lock);
    return r.Current().SystemColors.at(static_cast<size_t>(Color));
}

std::vector<std::string> TStyleManager::StyleNames() {
    TRegistry& r = Registry();
    const std::lock_guard lock(r.Lock);
    std::vector<std::string> names;
    for (const TStyleScheme& s : r.Schemes) names.push_back(s.Name);
    return names;
}

void TStyleManager::RegisterStyle(const TStyleScheme& Scheme) {
    TRegistry& r = Registry();
    const std::lock_guard lock(r.Lock);
    for (TStyleScheme& s : r.Schemes)
        if (s.Name == Scheme.Name) {
            // A scheme with an existing name is replaced in place, so if it is the active one, its
            // new colours apply from the next lookup.
            s = Scheme;
            return;
        }
    r.Schemes.push_back(Scheme);
}

void TStyleManager::Reset() {
    TRegistry& r = Registry();
    const std::lock_guard lock(r.Lock);
    r.Schemes = BuiltInStyles();
    // Registered schemes are dropped along with the active choice.
    r.Active = -1;
}

}  // namespace kandrel::ui
