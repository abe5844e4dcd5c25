#include "tests/ui/failing_nothrow_new.h"

#include <cstdlib>
#include <new>

namespace ui_test {

std::atomic<std::size_t> g_failNothrowNewOfSize{0};

}  // namespace ui_test

// Memory from malloc, as the library's own operator new gives it, so the
// library's operator delete frees it.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (size != 0 && size == ui_test::g_failNothrowNewOfSize.load()) return nullptr;
    return std::malloc(size ? size : 1);
}
