#include "AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

#include <cstring>

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

// The counter's own functions (the allocators, the hook, the counting) sit
// in a section of their own, so a stack walk can tell their frames from the
// frames of whoever asked for memory; the linker marks its bounds.
#define COUNTER_CODE __attribute__((section("vellora_alloc_counter"), noinline))
extern "C" const char __start_vellora_alloc_counter[], __stop_vellora_alloc_counter[];

namespace {

bool counterCode(const void* address) {
    const char* a = static_cast<const char*>(address);
    return a >= __start_vellora_alloc_counter && a < __stop_vellora_alloc_counter;
}

std::atomic<long long> allocations{0};
std::atomic<long long> ownAllocations{0};
std::atomic<int> traceLeft{0};
std::atomic<bool> classifying{false};
thread_local bool inTrace = false;
thread_local bool inClassify = false;

// What a loaded object is to the classifier, cached by its base address.
enum class Owner : unsigned char { Unknown, Ours, Runtime, Library };

Owner ownerOfObject(const Dl_info& info) {
    static const void* self = [] {
        Dl_info me{};
        return dladdr(reinterpret_cast<void*>(&alloc::count), &me) ? me.dli_fbase : nullptr;
    }();
    if (info.dli_fbase == self) return Owner::Ours;
    const char* name = info.dli_fname ? std::strrchr(info.dli_fname, '/') : nullptr;
    name = name ? name + 1 : (info.dli_fname ? info.dli_fname : "");
    // The runtimes pass an allocation through: the caller beyond them asked for it.
    for (const char* runtime : {"libc.so", "libstdc++.so", "libgcc_s.so", "libasan.so", "libubsan.so", "ld-linux"}) {
        if (std::strncmp(name, runtime, std::strlen(runtime)) == 0) return Owner::Runtime;
    }
    return Owner::Library;
}

Owner ownerOf(void* address) {
    struct Entry {
        std::atomic<const void*> base{nullptr};
        std::atomic<Owner> owner{Owner::Unknown};
    };
    static Entry cache[64];
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fbase) return Owner::Library;  // generated code (a JIT)
    for (Entry& e : cache) {
        const void* base = e.base.load(std::memory_order_acquire);
        if (base == info.dli_fbase) return e.owner.load(std::memory_order_relaxed);
        if (!base) {
            const Owner owner = ownerOfObject(info);
            e.owner.store(owner, std::memory_order_relaxed);
            e.base.store(info.dli_fbase, std::memory_order_release);
            return owner;
        }
    }
    return ownerOfObject(info);
}

// The first frame past the counter's own and the C and C++ runtimes (which
// pass an allocation through, the sanitizer's allocator among them) is
// whoever asked for the memory.
COUNTER_CODE void classifyThis() {
    if (inClassify) return;
    inClassify = true;  // backtrace() and dladdr() may allocate the first time
    void* frames[48];
    const int n = backtrace(frames, 48);
    for (int i = 0; i < n; ++i) {
        if (counterCode(frames[i])) continue;
        const Owner owner = ownerOf(frames[i]);
        if (owner == Owner::Runtime) continue;
        if (owner == Owner::Ours) ownAllocations.fetch_add(1, std::memory_order_relaxed);
        break;
    }
    inClassify = false;
}

COUNTER_CODE void note() {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (classifying.load(std::memory_order_relaxed)) classifyThis();
    if (traceLeft.load(std::memory_order_relaxed) <= 0 || inTrace) return;
    if (traceLeft.fetch_sub(1) <= 0) return;
    inTrace = true;  // backtrace() may allocate the first time it runs
    void* frames[24];
    int n = backtrace(frames, 24);
    static const char rule[] = "--- allocation\n";
    [[maybe_unused]] auto w = write(2, rule, sizeof rule - 1);
    backtrace_symbols_fd(frames, n, 2);
    inTrace = false;
}

}  // namespace

namespace alloc {
long long count() { return allocations.load(std::memory_order_relaxed); }
long long ours() { return ownAllocations.load(std::memory_order_relaxed); }
void classify(bool on) { classifying.store(on); }
void traceNext(int limit) { traceLeft.store(limit); }
}  // namespace alloc

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer owns the allocator; it calls a hook on every allocation.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                          void (*)(const volatile void*));
namespace {
COUNTER_CODE void onMalloc(const volatile void*, std::size_t) { note(); }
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

COUNTER_CODE void* malloc(std::size_t n) {
    note();
    return __libc_malloc(n);
}
COUNTER_CODE void* calloc(std::size_t n, std::size_t size) {
    note();
    return __libc_calloc(n, size);
}
COUNTER_CODE void* realloc(void* p, std::size_t n) {
    note();
    return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
COUNTER_CODE void* memalign(std::size_t align, std::size_t n) {
    note();
    return __libc_memalign(align, n);
}
COUNTER_CODE void* aligned_alloc(std::size_t align, std::size_t n) {
    note();
    return __libc_memalign(align, n);
}
COUNTER_CODE int posix_memalign(void** out, std::size_t align, std::size_t n) {
    if (align < sizeof(void*) || (align & (align - 1)) != 0) return 22;  // EINVAL
    note();
    void* p = __libc_memalign(align, n);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
COUNTER_CODE void* valloc(std::size_t n) {
    note();
    return __libc_memalign(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), n);
}
}
#endif
