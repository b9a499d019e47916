#pragma once
// Counts every heap allocation the process makes: malloc, calloc, realloc,
// the aligned allocators, and so operator new and every library's own
// allocations (SDL's included), because the C allocator itself is replaced.
// Link the allocation counter object into an executable to switch it on.
namespace alloc {

// Allocations made by any thread since the process started.
long long count();

// While tracing is on, the first `limit` allocations print a backtrace to
// stderr: a tool for finding who allocates in a frame that should not.
void traceNext(int limit);

}  // namespace alloc
