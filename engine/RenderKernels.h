#pragma once

#include "RenderLanes.h"

/*  Which implementation renders the voices. The vector kernels exist for AVX2+FMA and for plain SSE2, and the
    best one this CPU runs is picked once at load time; `reference` is the plain scalar evaluation of every
    formula through the C library, voice by voice, the yardstick the vector kernels are tested against. */
namespace RenderKernels
{
    enum class Kernel
    {
        best,        // AVX2 when this CPU runs it, else the baseline
        baseline,    // SSE2, any x86-64 CPU
        reference    // plain scalar formulas
    };

    /** The vector kernels behind `best` or `baseline`; null for `reference`. */
    const RenderLanes::KernelFunctions* functionsFor (Kernel) noexcept;

    /** The instruction set a kernel choice runs on this CPU, for reports. */
    const char* name (Kernel) noexcept;
}
