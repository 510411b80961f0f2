#pragma once

#include "StretchRender.h"

/*  Which render runs the voices. The vector kernels exist for AVX2+FMA and for plain SSE2, and the best one this
    CPU runs is picked once at load time; `plain` evaluates every formula as written through the C library,
    voice by voice: the plain render the vector kernels are tested against. */
namespace RenderKernels
{
    enum class Kernel
    {
        best,        // AVX2 when this CPU runs it, else the baseline
        baseline,    // SSE2, any x86-64 CPU
        plain        // the plain render
    };

    /** The vector kernels behind `best` or `baseline`; null for `plain`. */
    const StretchRender::KernelFunctions* functionsFor (Kernel) noexcept;

    /** The instruction set a kernel choice runs on this CPU, for reports. */
    const char* name (Kernel) noexcept;
}
