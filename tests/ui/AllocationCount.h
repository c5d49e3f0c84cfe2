#pragma once
// A count of the heap allocations this test program has made (the global operator new is
// replaced by a counting one in AllocationCount.cpp).

namespace ironlap::testing {

long allocationCount();

}  // namespace ironlap::testing
