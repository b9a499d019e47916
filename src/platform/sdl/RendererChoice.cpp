#include "platform/sdl/RendererChoice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace plat {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

}  // namespace

bool isSoftwareRasterizer(std::string_view glRenderer) {
    // Mesa's llvmpipe, softpipe and classic swrast ("Software Rasterizer"),
    // Google's SwiftShader, Microsoft's GDI fallback.
    static constexpr std::array<std::string_view, 6> kNames{"llvmpipe", "softpipe",  "swrast",
                                                            "software rasterizer", "swiftshader", "gdi generic"};
    const std::string name = lower(glRenderer);
    return std::any_of(kNames.begin(), kNames.end(), [&](std::string_view n) { return name.find(n) != std::string::npos; });
}

bool preferSoftwareRenderer(std::string_view rendererName, std::string_view glRenderer, std::string_view userChoice) {
    if (!userChoice.empty()) return false;  // the user asked for a driver: keep it
    if (lower(rendererName).rfind("opengl", 0) != 0) return false;
    return isSoftwareRasterizer(glRenderer);
}

}  // namespace plat
