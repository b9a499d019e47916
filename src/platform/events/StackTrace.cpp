#include "platform/events/StackTrace.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace plat {
namespace {

std::string demangled(const char* symbol) {
    int status = 0;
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

std::string captureStackTrace(int skipFrames) {
    constexpr int kMaxFrames = 48;
    void* frames[kMaxFrames];
    const int n = backtrace(frames, kMaxFrames);
    const void* own = ownModule();
    std::string out;
    int shown = 0;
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

}  // namespace plat
