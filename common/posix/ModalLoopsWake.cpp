// No modal loops run without a window system: nothing is ever deferred here.
#include "common/ModalLoops.h"

namespace kandrel {

void WakeForModalActions() noexcept {}

}  // namespace kandrel
