#include "platform/events/StackTrace.h"

#include <cxxabi.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <execinfo.h>
#endif

#include <cstdlib>
#include <memory>

namespace plat {
#ifndef __EMSCRIPTEN__
namespace {

// "binary(_ZN4plat3fooEv+0x12) [0x...]" -> "binary(plat::foo()+0x12) [0x...]"
std::string demangleLine(const char* line) {
    std::string s(line);
    auto open = s.find('(');
    auto plus = s.find('+', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || plus == std::string::npos || plus <= open + 1) return s;
    std::string mangled = s.substr(open + 1, plus - open - 1);
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                std::free);
    if (status != 0 || !name) return s;
    return s.substr(0, open + 1) + name.get() + s.substr(plus);
}

}  // namespace
#endif

#ifdef __EMSCRIPTEN__
// The browser's own stack text, one function a line, with C++ names.
std::string captureStackTrace(int skipFrames) {
    const int flags = EM_LOG_C_STACK | EM_LOG_DEMANGLE | EM_LOG_NO_PATHS;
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
        if (frame.empty() || line++ < skipFrames) continue;
        out.append("#").append(std::to_string(index++)).append(" ").append(frame).push_back('\n');
    }
    return out;
}
#else
std::string captureStackTrace(int skipFrames) {
    constexpr int kMaxFrames = 48;
    void* frames[kMaxFrames];
    int n = backtrace(frames, kMaxFrames);
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, n), std::free);
    std::string out;
    for (int i = skipFrames; i < n; ++i) {
        out.append("#").append(std::to_string(i - skipFrames)).append(" ");
        out.append(symbols ? demangleLine(symbols.get()[i]) : std::string("?"));
        out.push_back('\n');
    }
    return out;
}
#endif

}  // namespace plat
