/*
 * Implements the argument reader, the number parsers and the plug-in loading shared by the
 * commands. TArgReader advances one index over the argument list as options, flags and positionals
 * are taken. The parsers answer nullopt rather than throwing, so each command can word its own
 * error.
 */
#include "host/CommandSupport.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "vst2/RandomSeedRequest.h"

namespace kandrel::host {

std::optional<std::string> TArgReader::Option(std::string_view Name) {
    if (AtEnd()) return std::nullopt;
    const std::string& arg = FArgs[FNext];
    if (arg == Name) {
        // "--name" as the last argument has no value to take, which is a usage error.
        if (FNext + 1 >= FArgs.size()) throw TCliError(kExitUsage, std::string(Name) + " needs a value");
        FNext += 2;
        return FArgs[FNext - 1];
    }
    // "--block=256" yields "256", but "--blocks" does not match because the character after the
    // name must be '='; "--block=" yields an empty value.
    if (arg.size() > Name.size() && arg.compare(0, Name.size(), Name) == 0 && arg[Name.size()] == '=') {
        ++FNext;
        return arg.substr(Name.size() + 1);
    }
    return std::nullopt;
}

bool TArgReader::Flag(std::string_view Name) {
    // Only an exact match counts, so "--bank=1" is not taken as the flag.
    if (AtEnd() || FArgs[FNext] != Name) return false;
    ++FNext;
    return true;
}

bool TArgReader::AtOption() const {
    if (AtEnd()) return false;
    const std::string& arg = FArgs[FNext];
    return arg.size() > 1 && arg[0] == '-';
}

std::optional<int64_t> ParseInteger(std::string_view Text, int64_t Min, int64_t Max) {
    // Only plain digits are accepted, so no sign or spaces; allowing at most 18 digits keeps the
    // running value below the int64_t limit. For example, "0042" gives 42.
    if (Text.empty() || Text.size() > 18) return std::nullopt;
    int64_t value = 0;
    for (char c : Text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < Min || value > Max) return std::nullopt;
    return value;
}

std::optional<double> ParseNumber(std::string_view Text) {
    double value = 0.0;
    const char* end = Text.data() + Text.size();
    // from_chars ignores the locale and takes no leading '+' or whitespace. The whole text must be
    // consumed, and infinities and NaN are refused.
    const auto [stop, error] = std::from_chars(Text.data(), end, value, std::chars_format::general);
    if (Text.empty() || error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

TLoadedPlugin::TLoadedPlugin(const std::string& Path) {
    try {
        Library = std::make_unique<TPluginLibrary>(Path);
        Plugin = std::make_unique<THostedPlugin>(*Library);
    } catch (const THostError& error) {
        throw TCliError(kExitLoad, error.what());
    }
}

TLoadedPlugin::~TLoadedPlugin() {
    // The instance is closed before its library is unloaded.
    Plugin.reset();
    Library.reset();
}

int32_t ParseBlockFrames(const std::string& Text) {
    // "0" and "1048577" are refused; "1" through "1048576" pass.
    const auto frames = ParseInteger(Text, 1, kMaxBlockFrames);
    if (!frames)
        throw TCliError(kExitUsage, "--block '" + Text + "': expected a number of frames from 1 to " +
                                        std::to_string(kMaxBlockFrames));
    return static_cast<int32_t>(*frames);
}

void RequireRandomSeed(TLoadedPlugin& Loaded) {
    // Only an answer of exactly 1 counts as support; 0 or -1 both lead to the error.
    if (Loaded.Plugin->CanDo(std::string(vst2::kRandomSeedCanDo)) == 1) return;
    throw TCliError(kExitLoad, Loaded.Library->Path() + ": the plug-in cannot repeat its random draws (it does not "
                                                        "answer the capability '" +
                                   std::string(vst2::kRandomSeedCanDo) + "'), so --seed cannot be used with it");
}

void SendRandomSeed(TLoadedPlugin& Loaded, uint32_t Seed) {
    // The request goes in the index and the seed in the value argument of the vendor-specific
    // call.
    Loaded.Plugin->Dispatch(vst2::effVendorSpecific, vst2::kRandomSeedRequest, static_cast<intptr_t>(Seed));
}

}  // namespace kandrel::host
