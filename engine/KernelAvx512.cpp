// The vector render's kernels for CPUs with AVX-512 (F, DQ, BW, VL) and FMA, chosen at run time: all sixteen voices
// in one 512-bit register. The same formulas as the AVX2 kernel on twice the lanes, so it gives the same bits.
// The compiler's intrinsics come first, outside the target pragma (each carries its own target, and the header
// pulls in library code that must stay compiled for the baseline); after the pragma only the self-contained
// kernel headers may follow.
#include <immintrin.h>

#if defined (__clang__)
 #pragma clang attribute push (__attribute__ ((target ("avx2,fma,avx512f,avx512dq,avx512bw,avx512vl"))), apply_to = function)
#else
 #pragma GCC target ("avx2,fma,avx512f,avx512dq,avx512bw,avx512vl")
#endif

// The lane types never cross a call boundary (every function taking them is inlined), so their ABI does not matter.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "LaneMaths.h"
#include "VectorKernel.h"

namespace
{
    struct Avx512 : LaneTypes<16>
    {
        typedef double Eight __attribute__ ((vector_size (64)));
        using Doubles = DoubleHalves<Eight>;

        static VEYLITH_INLINE Floats multiplyAdd (Floats a, Floats b, Floats c)  { return _mm512_fmadd_ps (a, b, c); }

        /** a < b ? a : b and a > b ? a : b, lane by lane (b where either is not a number), as the instructions do.
            Through the masked forms with every lane on: the unmasked ones start from an undefined register, which
            GCC 12 reports as uninitialised. */
        static constexpr __mmask16 everyLane = 0xffff;
        static VEYLITH_INLINE Floats minimum (Floats a, Floats b)   { return _mm512_mask_min_ps (a, everyLane, a, b); }
        static VEYLITH_INLINE Floats maximum (Floats a, Floats b)   { return _mm512_mask_max_ps (a, everyLane, a, b); }

        /** Toward −∞, without raising the inexact flag. */
        static VEYLITH_INLINE Floats floor (Floats x)               { return _mm512_roundscale_ps (x, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC); }
        static VEYLITH_INLINE Floats squareRoot (Floats x)          { return _mm512_sqrt_ps (x); }
        static VEYLITH_INLINE Floats toFloats (Ints x)              { return __builtin_convertvector (x, Floats); }
        static VEYLITH_INLINE Floats narrow (const Doubles& x)
        {
            typedef float Half __attribute__ ((vector_size (32)));
            return __builtin_shufflevector (__builtin_convertvector (x.low, Half), __builtin_convertvector (x.high, Half),
                                            0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        }
        static VEYLITH_INLINE unsigned bits (Ints m)                { return (unsigned) _mm512_movepi32_mask ((__m512i) m); }
    };
}

namespace RenderKernels
{
    extern const VectorRender::KernelFunctions avx512Kernel;
    const VectorRender::KernelFunctions avx512Kernel = VectorKernel<LaneMaths<Avx512>>::functions;
}

#if defined (__clang__)
 #pragma clang attribute pop
#endif
