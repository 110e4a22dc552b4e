// Replaces the global allocation functions of the program it is linked into
// with counting ones. A plug-in loaded with dlopen binds to them too, provided
// the program exports its symbols (ENABLE_EXPORTS).
#include "tests/realtime/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

extern "C" {
// These are glibc's own allocators. The replacements below call them directly so that they do not
// recurse into themselves.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
// Relaxed ordering is enough because the count is only read after counting stops.
void Count() noexcept {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
}
void* NewOrThrow(size_t n) {
    Count();
    // A zero-byte request is raised to 1, so operator new still returns a distinct non-null
    // pointer. A failed allocation throws bad_alloc, as operator new must.
    if (void* p = __libc_malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
void* AlignedNewOrThrow(size_t n, std::align_val_t a) {
    Count();
    // memalign takes the alignment first, then the size.
    if (void* p = __libc_memalign(static_cast<size_t>(a), n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
}  // namespace

extern "C" {
void* malloc(size_t n) {
    Count();
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
    Count();
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
    Count();
    return __libc_realloc(p, n);
}
// Only allocations are counted; frees pass straight through.
void free(void* p) { __libc_free(p); }
}

void* operator new(size_t n) { return NewOrThrow(n); }
void* operator new[](size_t n) { return NewOrThrow(n); }
void* operator new(size_t n, std::align_val_t a) { return AlignedNewOrThrow(n, a); }
void* operator new[](size_t n, std::align_val_t a) { return AlignedNewOrThrow(n, a); }
// Every delete form ignores its size and alignment and goes to __libc_free, which also releases
// memalign blocks.
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, size_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { __libc_free(p); }

namespace kandrel::test {

void StartCountingAllocations() {
    // The count is reset before counting is enabled, so the total covers only this window.
    gAllocations = 0;
    gCounting = true;
}

long StopCountingAllocations() {
    // Counting is disabled before the read, so the value returned is the final count for the
    // window.
    gCounting = false;
    return gAllocations.load();
}

}  // namespace kandrel::test
