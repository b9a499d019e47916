#pragma once
// Counts every heap allocation the process makes: malloc, calloc, realloc,
// the aligned allocators, and so operator new and every library's own
// allocations (SDL's included), because the C allocator itself is replaced.
// Link the allocation counter object into an executable to switch it on.
namespace alloc {

// Allocations made by any thread since the process started.
long long count();

// While classifying is on, each allocation is also told apart by who asked
// for it: ours when the first caller outside the C and C++ runtimes is this
// executable's own code (the game, its engine, the tests), not ours when it
// is a library (SDL, its image and font libraries, the GL driver), even one
// our code called. Finding the caller costs a stack walk per allocation,
// so it is off unless asked for.
void classify(bool on);
// Our own allocations counted while classifying was on.
long long ours();

// While tracing is on, the first `limit` allocations print a backtrace to
// stderr: a tool for finding who allocates in a frame that should not.
void traceNext(int limit);

}  // namespace alloc
