#include <clocale>
#include <cstdio>

#include "common/JovCommon.h"

namespace kandrel {

std::string LocaleDecimalSeparator() {
    const std::lconv* conv = std::localeconv();
    return conv != nullptr && conv->decimal_point != nullptr && *conv->decimal_point ? conv->decimal_point : ".";
}

int32_t ShowMessageBox(const void*, const std::string& Text, const std::string& Title, TMsgDlgType,
                       TMsgDlgButtons Buttons) {
    // No modal user interface here: the box becomes a line on standard error,
    // and a question is declined so that nothing is done unasked.
    try {
        std::fprintf(stderr, "%s: %s\n", MessageBoxCaption(Title).c_str(), Text.c_str());
    } catch (...) {
    }
    return MessageBoxAnswer(Buttons, mrNo);
}

// There is no editor window on Linux, so no mouse message and no pressed button.
void DiscardMouseMessages() noexcept {}
bool IsLeftButtonDown() noexcept { return false; }
bool IsRightButtonDown() noexcept { return false; }

}  // namespace kandrel
