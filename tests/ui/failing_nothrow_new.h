#pragma once
// A replacement of the nothrow operator new for a test executable: it fails
// for one chosen size, so a test can make exactly one kind of object's
// allocation fail (the program allocates its pages with nothrow new).

#include <atomic>
#include <cstddef>

namespace ui_test {

// The size whose nothrow allocations fail; 0: none.
extern std::atomic<std::size_t> g_failNothrowNewOfSize;

}  // namespace ui_test
