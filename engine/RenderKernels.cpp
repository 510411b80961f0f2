#include "RenderKernels.h"

namespace RenderKernels
{
    extern const StretchRender::KernelFunctions sse2Kernel;
    extern const StretchRender::KernelFunctions avx2Kernel;

namespace
{
    bool cpuRunsAvx2() noexcept
    {
        __builtin_cpu_init();
        return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
    }

    const bool hasAvx2 = cpuRunsAvx2();
}

const StretchRender::KernelFunctions* functionsFor (Kernel kernel) noexcept
{
    switch (kernel)
    {
        case Kernel::best:      return hasAvx2 ? &avx2Kernel : &sse2Kernel;
        case Kernel::baseline:  return &sse2Kernel;
        case Kernel::plain:     return nullptr;
    }

    return nullptr;
}

const char* name (Kernel kernel) noexcept
{
    switch (kernel)
    {
        case Kernel::best:      return hasAvx2 ? "AVX2+FMA" : "SSE2";
        case Kernel::baseline:  return "SSE2";
        case Kernel::plain:     return "plain";
    }

    return "";
}
}
