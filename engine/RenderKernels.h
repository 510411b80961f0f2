#pragma once

#include "VectorRender.h"

/*  Which render runs the voices. The vector kernels exist for AVX-512 (sixteen voices to a register), AVX2 (eight)
    and plain SSE2 (eight, in pairs of registers), and the widest one this CPU runs is picked once at load time;
    `plain` evaluates every formula as written through the C library, voice by voice: the plain render the vector
    kernels are tested against. A kernel this CPU lacks is never run: asking for one falls back to the next
    narrower kernel it runs (see `inUse`). */
namespace RenderKernels
{
    enum class Kernel
    {
        best,        // the widest kernel this CPU runs
        avx512,      // AVX-512 (F, DQ, BW, VL) and FMA: sixteen voices to a register
        avx2,        // AVX2 and FMA: eight voices to a register
        avx2Pairs,   // AVX2 and FMA, sixteen voices to a pair of registers: the sixteen-lane logic for tests on CPUs without AVX-512
        baseline,    // SSE2, any x86-64 CPU
        plain        // the plain render
    };

    /** The instruction sets a CPU runs, as far as the kernels ask. */
    struct Cpu
    {
        bool avx2 = false;     // AVX2 and FMA
        bool avx512 = false;   // AVX-512 F, DQ, BW and VL (with AVX2 and FMA)
    };

    /** This CPU, counting only instruction sets whose registers the system saves. */
    Cpu thisCpu() noexcept;

    /** Whether a CPU runs the kernel. */
    bool runs (Cpu, Kernel) noexcept;

    /** The kernel that renders when `kernel` is asked for on a CPU: `best` is the widest it runs; a kernel it
        lacks falls back to the next narrower one it runs (AVX-512 to AVX2, AVX2 and the AVX2 pairs to the
        baseline). */
    Kernel inUse (Kernel, Cpu = thisCpu()) noexcept;

    /** The vector kernels of `inUse (kernel)`, so never ones this CPU lacks; null for `plain`. */
    const VectorRender::KernelFunctions* functionsFor (Kernel) noexcept;

    /** The instruction set a kernel choice runs on this CPU (after any fallback), for reports. */
    const char* name (Kernel) noexcept;

    /** Kernels in a fixed list, to loop over. */
    struct KernelList
    {
        Kernel kernels[5] {};
        int count = 0;

        const Kernel* begin() const noexcept   { return kernels; }
        const Kernel* end() const noexcept     { return kernels + count; }
    };

    /** Every vector kernel this CPU runs, widest first. */
    KernelList vectorKernels() noexcept;

    /** Every vector kernel this CPU runs, widest first, then the plain render. */
    KernelList everyRender() noexcept;
}
