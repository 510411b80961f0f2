#include "RenderKernels.h"

namespace RenderKernelBaseline { extern const RenderLanes::KernelFunctions kernelFunctions; }
namespace RenderKernelAvx2     { extern const RenderLanes::KernelFunctions kernelFunctions; }

namespace RenderKernels
{
namespace
{
    bool cpuRunsAvx2() noexcept
    {
        __builtin_cpu_init();
        return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
    }

    const bool hasAvx2 = cpuRunsAvx2();
}

const RenderLanes::KernelFunctions* functionsFor (Kernel kernel) noexcept
{
    switch (kernel)
    {
        case Kernel::best:       return hasAvx2 ? &RenderKernelAvx2::kernelFunctions : &RenderKernelBaseline::kernelFunctions;
        case Kernel::baseline:   return &RenderKernelBaseline::kernelFunctions;
        case Kernel::reference:  return nullptr;
    }

    return nullptr;
}

const char* name (Kernel kernel) noexcept
{
    switch (kernel)
    {
        case Kernel::best:       return hasAvx2 ? "AVX2+FMA" : "SSE2";
        case Kernel::baseline:   return "SSE2";
        case Kernel::reference:  return "scalar reference";
    }

    return "";
}
}
