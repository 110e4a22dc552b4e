// Counting of heap allocations around the code under test (every thread of
// the program, the loaded plug-in included). Linux builds without sanitizers.
#pragma once

namespace kandrel::test {

void StartCountingAllocations();
// The allocations since the start.
long StopCountingAllocations();

}  // namespace kandrel::test
