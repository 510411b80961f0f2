/*
 * Chooses which render kernel runs the voices and reports it. The CPU's features are read once,
 * when the program loads, into `cpuAtLoad`. `runs` tests a kernel against a `Cpu`, and `inUse`
 * turns a request into a kernel that can run by stepping down through `narrower`. `functionsFor`
 * and `name` both map that resolved kernel, to its function table or to a report string. The list
 * builders call `runs` directly, so they only ever name kernels this CPU runs.
 */
#include "RenderKernels.h"

#include <initializer_list>

namespace RenderKernels
{
    extern const VectorRender::KernelFunctions sse2Kernel;
    extern const VectorRender::KernelFunctions avx2Kernel;
    extern const VectorRender::KernelFunctions avx2PairsKernel;
    extern const VectorRender::KernelFunctions avx512Kernel;

namespace
{
    // The compiler's CPU model clears a feature whose registers the system does not save (it reads XCR0), so
    // this holds only what the kernels can really run. Read once, at load time.
    Cpu readCpu() noexcept
    {
        __builtin_cpu_init();
        Cpu cpu;
        // FMA is required together with AVX2 because every AVX2 kernel uses it.
        cpu.avx2 = __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
        // AVX-512 counts only when `cpu.avx2` is set too, so any CPU with `avx512` also runs AVX2.
        // That is what lets `narrower` step from AVX-512 straight to AVX2.
        cpu.avx512 = cpu.avx2 && __builtin_cpu_supports ("avx512f") && __builtin_cpu_supports ("avx512dq")
                  && __builtin_cpu_supports ("avx512bw") && __builtin_cpu_supports ("avx512vl");
        return cpu;
    }

    const Cpu cpuAtLoad = readCpu();

    /** The kernel to try when a CPU lacks `kernel`. */
    Kernel narrower (Kernel kernel) noexcept
    {
        // AVX2 and the AVX2 pairs both fall to the baseline. The baseline maps to itself, but it
        // always runs, so the loop in `inUse` stops there.
        return kernel == Kernel::avx512 ? Kernel::avx2 : Kernel::baseline;
    }
}

Cpu thisCpu() noexcept
{
    return cpuAtLoad;
}

bool runs (Cpu cpu, Kernel kernel) noexcept
{
    switch (kernel)
    {
        case Kernel::avx512:     return cpu.avx512;
        case Kernel::avx2:       return cpu.avx2;
        case Kernel::avx2Pairs:  return cpu.avx2;
        case Kernel::best:
        case Kernel::baseline:
        case Kernel::plain:      return true;
    }

    return false;
}

Kernel inUse (Kernel kernel, Cpu cpu) noexcept
{
    // On a CPU with AVX2 but no AVX-512, `best` becomes `avx512`. `runs` fails for it, so it
    // narrows to `avx2`, which passes. `inUse` therefore never returns `best`.
    if (kernel == Kernel::best)
        kernel = Kernel::avx512;

    while (! runs (cpu, kernel))
        kernel = narrower (kernel);

    return kernel;
}

const VectorRender::KernelFunctions* functionsFor (Kernel kernel) noexcept
{
    switch (inUse (kernel))
    {
        case Kernel::avx512:     return &avx512Kernel;
        case Kernel::avx2:       return &avx2Kernel;
        case Kernel::avx2Pairs:  return &avx2PairsKernel;
        case Kernel::baseline:   return &sse2Kernel;
        case Kernel::best:
        // `plain` has no vector table, and callers read null as the plain render.
        case Kernel::plain:      return nullptr;
    }

    return nullptr;
}

const char* name (Kernel kernel) noexcept
{
    switch (inUse (kernel))
    {
        case Kernel::avx512:     return "AVX-512+FMA";
        case Kernel::avx2:       return "AVX2+FMA";
        case Kernel::avx2Pairs:  return "AVX2+FMA, 16 lanes";
        case Kernel::baseline:   return "SSE2";
        case Kernel::best:
        case Kernel::plain:      return "plain";
    }

    return "";
}

KernelList vectorKernels() noexcept
{
    KernelList list;

    // At most these four are added, and `everyRender` adds one more, which exactly fills the five
    // slots of `KernelList`.
    for (const auto kernel : { Kernel::avx512, Kernel::avx2, Kernel::avx2Pairs, Kernel::baseline })
        if (runs (thisCpu(), kernel))
            list.kernels[list.count++] = kernel;

    return list;
}

KernelList everyRender() noexcept
{
    auto list = vectorKernels();
    list.kernels[list.count++] = Kernel::plain;
    return list;
}
}
