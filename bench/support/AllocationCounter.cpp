/*
 * Puts a counting layer in front of the C allocator. Each allocating entry point calls note() and
 * then forwards to glibc; in an AddressSanitizer build, a hook calls note() instead. note() raises
 * a shared atomic total, which count() reads, and spends the budget set by traceNext() on printing
 * backtraces. Calls are counted before they are forwarded, so a request that then fails still
 * counts.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

#include <execinfo.h>
#include <unistd.h>

namespace {

std::atomic<long long> allocations{0};
std::atomic<int> traceLeft{0};
// Stops the recursion of an allocation made while printing a trace; one flag per thread lets other
// threads go on tracing.
thread_local bool inTrace = false;

void note() {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (traceLeft.load(std::memory_order_relaxed) <= 0 || inTrace) return;
    // Two threads can both pass the check above with 1 left; the decrement hands 1 to one and 0 to
    // the other, which returns.
    if (traceLeft.fetch_sub(1) <= 0) return;
    inTrace = true;  // backtrace() may allocate the first time it runs
    void* frames[24];
    int n = backtrace(frames, 24);
    static const char rule[] = "--- allocation\n";
    // Written straight to the descriptor, since buffered output could allocate here.
    [[maybe_unused]] auto w = write(2, rule, sizeof rule - 1);
    backtrace_symbols_fd(frames, n, 2);
    inTrace = false;
}

}  // namespace

namespace alloc {
long long count() { return allocations.load(std::memory_order_relaxed); }
void traceNext(int limit) { traceLeft.store(limit); }
}  // namespace alloc

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer owns the allocator; it calls a hook on every allocation.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                          void (*)(const volatile void*));
namespace {
void onMalloc(const volatile void*, std::size_t) { note(); }
void onFree(const volatile void*) {}
const bool hooked = (__sanitizer_install_malloc_and_free_hooks(onMalloc, onFree), true);
}  // namespace
#else
// glibc's own allocator under its exported names; ours count, then forward.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t n) {
    note();
    return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) {
    note();
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) {
    note();
    return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
void* memalign(std::size_t align, std::size_t n) {
    note();
    return __libc_memalign(align, n);
}
void* aligned_alloc(std::size_t align, std::size_t n) {
    note();
    return __libc_memalign(align, n);
}
int posix_memalign(void** out, std::size_t align, std::size_t n) {
    // A power of two shares no bit with the number below it: 16 & 15 is 0, while 24 & 23 is 16 and
    // is refused. Refused calls are not counted.
    if (align < sizeof(void*) || (align & (align - 1)) != 0) return 22;  // EINVAL
    note();
    void* p = __libc_memalign(align, n);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
void* valloc(std::size_t n) {
    note();
    return __libc_memalign(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), n);
}
}
#endif
