// TFlagScope: sets a flag for the lifetime of a scope and gives it back its
// earlier value, also when the scope is left by an exception (re-entrancy
// guards, muting notifications while state is pushed). Any thread; the flag
// belongs to the caller.
#pragma once

namespace kandrel::ui {

class TFlagScope {
public:
    explicit TFlagScope(bool& Flag) : FFlag(Flag), FOld(Flag) { FFlag = true; }
    ~TFlagScope() { FFlag = FOld; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& FFlag;
    bool FOld;
};

}  // namespace kandrel::ui
