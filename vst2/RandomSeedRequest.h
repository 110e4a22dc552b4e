// Repeatable random: a host that renders offline (batch processing, tests)
// can make a module's random draws repeat exactly from run to run by sending
// this vendor-specific request before processing:
//   dispatcher(effect, effVendorSpecific, kRandomSeedRequest, SEED, nullptr, 0)
// SEED is the low 32 bits of the value; the module answers 1 and starts its
// draws from SEED at the next effProcessEvents. A host finds out whether a
// plug-in offers it through effCanDo with kRandomSeedCanDo (answer 1).
// Hosts that never send it see no change: each instance keeps its clock seed.
#pragma once

#include <string_view>

#include "vst2/VstInterface.h"

namespace vst2 {

inline constexpr int32_t kRandomSeedRequest = FourCharCode('K', 's', 'e', 'd');
inline constexpr std::string_view kRandomSeedCanDo = "kandrelRandomSeed";

}  // namespace vst2
