#include "plugin/PushTable.h"

namespace kandrel {

// One definition in one unit: filled in by the compiler, nothing runs at load.
constinit const TPushTable kPushTable = detail::MakePushTable();

}  // namespace kandrel
