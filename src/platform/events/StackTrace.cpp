/*
 * Builds a text trace with one numbered frame a line, from the browser's stack text under
 * Emscripten and from backtrace and dladdr elsewhere. The native version looks up the module of
 * each return address, drops frames outside this one and prints the rest as a name plus offset.
 * Numbers count printed frames, so they run on without gaps where frames were dropped.
 */
#include "platform/events/StackTrace.h"

#include <cxxabi.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <dlfcn.h>
#include <execinfo.h>
#endif

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace plat {
#ifndef __EMSCRIPTEN__
namespace {

std::string demangled(const char* symbol) {
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter. A name it
    // rejects, such as main, is returned unchanged.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(symbol, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(symbol);
}

std::string hex(std::uintptr_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(v));
    return buf;
}

// The module (executable) this code was linked into.
const void* ownModule() {
    Dl_info info{};
    return dladdr(reinterpret_cast<const void*>(&captureStackTrace), &info) ? info.dli_fbase : nullptr;
}

}  // namespace
#endif

#ifdef __EMSCRIPTEN__
// The browser's own stack text, one function a line, with C++ names.
std::string captureStackTrace(int skipFrames) {
    const int flags = EM_LOG_C_STACK | EM_LOG_DEMANGLE | EM_LOG_NO_PATHS;
    // With no buffer, this call only returns the size needed.
    int size = emscripten_get_callstack(flags, nullptr, 0);
    if (size <= 0) return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    emscripten_get_callstack(flags, text.data(), size);
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    std::string out;
    int index = 0, line = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string frame = text.substr(at, end - at);
        at = end + 1;
        // Empty lines are dropped before line++ runs, so they do not use up the skip count.
        if (frame.empty() || line++ < skipFrames) continue;
        out.append("#").append(std::to_string(index++)).append(" ").append(frame).push_back('\n');
    }
    return out;
}
#else
std::string captureStackTrace(int skipFrames) {
    constexpr int kMaxFrames = 48;
    void* frames[kMaxFrames];
    const int n = backtrace(frames, kMaxFrames);
    const void* own = ownModule();
    std::string out;
    int shown = 0;
    // The skip counts raw frames, before the module filter: the 2 passed by ErrorGuard::report
    // covers this function and report itself.
    for (int i = skipFrames; i < n; ++i) {
        Dl_info info{};
        if (!dladdr(frames[i], &info) || info.dli_fbase != own) continue;  // a library's frame
        const auto at = reinterpret_cast<std::uintptr_t>(frames[i]);
        std::string line;
        if (info.dli_sname && info.dli_saddr)
            line = demangled(info.dli_sname) + "+" + hex(at - reinterpret_cast<std::uintptr_t>(info.dli_saddr));
        else
            line = "?+" + hex(at - reinterpret_cast<std::uintptr_t>(info.dli_fbase));  // offset into the program
        out.append("#").append(std::to_string(shown++)).append(" ").append(line).push_back('\n');
    }
    return out;
}

#endif

}  // namespace plat
