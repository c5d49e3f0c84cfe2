#pragma once
// A count of the heap allocations this program has made: linking `ironlap_allocation_count`
// replaces the global operator new by a counting one (AllocationCount.cpp). For the tests and
// benchmarks that check that a frame allocates nothing; no other program links it.

namespace ironlap::testing {

long allocationCount();

}  // namespace ironlap::testing
