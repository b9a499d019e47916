// Which renderer a window takes: SDL's software renderer when its OpenGL is
// drawn on the CPU, the accelerated one otherwise or when the user chose.
#include <gtest/gtest.h>

#include "platform/sdl/RendererChoice.h"

using plat::isSoftwareRasterizer;
using plat::preferSoftwareRenderer;

TEST(RendererChoiceTest, NamesSoftwareRasterizers) {
    struct Case {
        const char* glRenderer;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"Google SwiftShader", true},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", true},
        {"GDI Generic", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isSoftwareRasterizer(c.glRenderer), c.software) << c.glRenderer;
}

TEST(RendererChoiceTest, SwitchesOnlyGlOnTheCpuThatTheUserDidNotPick) {
    EXPECT_TRUE(preferSoftwareRenderer("opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", ""));
    EXPECT_TRUE(preferSoftwareRenderer("opengles2", "softpipe", ""));
    // A GPU, or a GL whose name could not be read, keeps the accelerated renderer.
    EXPECT_FALSE(preferSoftwareRenderer("opengl", "Mesa Intel(R) UHD Graphics 620", ""));
    EXPECT_FALSE(preferSoftwareRenderer("opengl", "", ""));
    // Not GL at all: nothing to compare with.
    EXPECT_FALSE(preferSoftwareRenderer("direct3d", "llvmpipe", ""));
    EXPECT_FALSE(preferSoftwareRenderer("software", "llvmpipe", ""));
    // SDL_RENDER_DRIVER set by the user wins.
    EXPECT_FALSE(preferSoftwareRenderer("opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", "opengl"));
}
