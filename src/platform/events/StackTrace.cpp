#include "platform/events/StackTrace.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace plat {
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

}  // namespace plat
