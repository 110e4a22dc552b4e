#include <clocale>
#include <cstdio>

#include "common/JovCommon.h"

namespace kandrel {

std::string LocaleDecimalSeparator() {
    const std::lconv* conv = std::localeconv();
    return conv != nullptr && conv->decimal_point != nullptr && *conv->decimal_point ? conv->decimal_point : ".";
}

namespace {

thread_local IThreadUserInterface* tUi = nullptr;

}  // namespace

IThreadUserInterface* SetThreadUserInterface(IThreadUserInterface* Ui) noexcept {
    IThreadUserInterface* previous = tUi;
    tUi = Ui;
    return previous;
}

int32_t ShowMessageBox(const void* Owner, const std::string& Text, const std::string& Title, TMsgDlgType Kind,
                       TMsgDlgButtons Buttons) {
    if (tUi != nullptr) return tUi->MessageBox(Owner, Text, Title, Kind, Buttons);
    // No modal user interface on this thread: the box becomes a line on
    // standard error, and a question is declined so that nothing is done unasked.
    try {
        std::fprintf(stderr, "%s: %s\n", MessageBoxCaption(Title).c_str(), Text.c_str());
    } catch (...) {
    }
    return MessageBoxAnswer(Buttons, mrNo);
}

// The X server delivers no queued mouse message a dialog could leave behind.
void DiscardMouseMessages() noexcept {}
// Without a user interface on the thread no button counts as down.
bool IsLeftButtonDown() noexcept { return tUi != nullptr && tUi->ButtonDown(true); }
bool IsRightButtonDown() noexcept { return tUi != nullptr && tUi->ButtonDown(false); }

}  // namespace kandrel
