#include "editor/GpuChoice.h"

#include <gtest/gtest.h>

TEST (GpuChoice, SoftwareRasterisersAreRecognisedByName)
{
    struct Case
    {
        const char* renderer;
        bool software;
    };
    const Case cases[] {
        { "llvmpipe (LLVM 15.0.6, 256 bits)", true },   // Mesa under Xvfb and in virtual machines
        { "softpipe", true },
        { "Mesa DRI swrast", true },
        { "Software Rasterizer (swrast)", true },
        { "LLVMPIPE (LLVM 11.0.1, 128 bits)", true },
        { "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false },
        { "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false },   // LLVM, but a card
        { "NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false },
        { "virgl (Intel(R) UHD Graphics)", false },
        { "", false },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (lira::isSoftwareRasteriser (c.renderer), c.software) << c.renderer;
        // OpenGL only when wanted and not in software; an unknown renderer (empty) does not veto it.
        EXPECT_EQ (lira::shouldDrawWithOpenGL (true, c.renderer), ! c.software) << c.renderer;
        EXPECT_FALSE (lira::shouldDrawWithOpenGL (false, c.renderer)) << c.renderer;
    }
}
