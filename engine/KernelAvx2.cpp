// The vector render's kernels for CPUs with AVX2 and FMA, chosen at run time: eight voices to a 256-bit register.
// A second set takes sixteen voices to a pair of them, the AVX-512 kernel's width, so that its lanes' logic is held
// to the eight-lane kernel's bits on CPUs without AVX-512 too.
// Everything after the pragma is compiled for those instruction sets, so nothing but the self-contained kernel
// headers (which include no library code) may follow it.
#if defined (__clang__)
 #pragma clang attribute push (__attribute__ ((target ("avx2,fma"))), apply_to = function)
#else
 #pragma GCC target ("avx2,fma")
#endif

// The lane types never cross a call boundary (every function taking them is inlined), so their ABI does not matter.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "LaneMaths.h"
#include "VectorKernel.h"

namespace
{
    struct Avx2 : LaneTypes<8>
    {
        typedef double Four __attribute__ ((vector_size (32)));
        using Doubles = DoubleHalves<Four>;

        static VEYLITH_INLINE Floats multiplyAdd (Floats a, Floats b, Floats c)  { return __builtin_ia32_vfmaddps256 (a, b, c); }

        /** a < b ? a : b and a > b ? a : b, lane by lane (b where either is not a number), as the instructions do. */
        static VEYLITH_INLINE Floats minimum (Floats a, Floats b)   { return __builtin_ia32_minps256 (a, b); }
        static VEYLITH_INLINE Floats maximum (Floats a, Floats b)   { return __builtin_ia32_maxps256 (a, b); }

        /** Toward −∞, without raising the inexact flag. */
        static VEYLITH_INLINE Floats floor (Floats x)               { return __builtin_ia32_roundps256 (x, 0x09); }
        static VEYLITH_INLINE Floats squareRoot (Floats x)          { return __builtin_ia32_sqrtps256 (x); }
        static VEYLITH_INLINE Floats toFloats (Ints x)              { return __builtin_convertvector (x, Floats); }
        static VEYLITH_INLINE Floats narrow (const Doubles& x)
        {
            typedef float Half __attribute__ ((vector_size (16)));
            return __builtin_shufflevector (__builtin_convertvector (x.low, Half), __builtin_convertvector (x.high, Half),
                                            0, 1, 2, 3, 4, 5, 6, 7);
        }
        static VEYLITH_INLINE unsigned bits (Ints m)                { return (unsigned) __builtin_ia32_movmskps256 ((Floats) m); }
    };

    /** Sixteen lanes as two halves of eight, each through Avx2's instructions. */
    struct Avx2Pairs : LaneTypes<16>
    {
        using Doubles = DoubleHalves<Avx2::Doubles>;

        template <typename Lanes>
        static VEYLITH_INLINE auto low (Lanes x)    { return __builtin_shufflevector (x, x, 0, 1, 2, 3, 4, 5, 6, 7); }
        template <typename Lanes>
        static VEYLITH_INLINE auto high (Lanes x)   { return __builtin_shufflevector (x, x, 8, 9, 10, 11, 12, 13, 14, 15); }
        static VEYLITH_INLINE Floats join (Avx2::Floats a, Avx2::Floats b)
        {
            return __builtin_shufflevector (a, b, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        }

        static VEYLITH_INLINE Floats multiplyAdd (Floats a, Floats b, Floats c)
        {
            return join (Avx2::multiplyAdd (low (a), low (b), low (c)), Avx2::multiplyAdd (high (a), high (b), high (c)));
        }

        static VEYLITH_INLINE Floats minimum (Floats a, Floats b)   { return join (Avx2::minimum (low (a), low (b)), Avx2::minimum (high (a), high (b))); }
        static VEYLITH_INLINE Floats maximum (Floats a, Floats b)   { return join (Avx2::maximum (low (a), low (b)), Avx2::maximum (high (a), high (b))); }
        static VEYLITH_INLINE Floats floor (Floats x)               { return join (Avx2::floor (low (x)), Avx2::floor (high (x))); }
        static VEYLITH_INLINE Floats squareRoot (Floats x)          { return join (Avx2::squareRoot (low (x)), Avx2::squareRoot (high (x))); }
        static VEYLITH_INLINE Floats toFloats (Ints x)              { return __builtin_convertvector (x, Floats); }
        static VEYLITH_INLINE Floats narrow (const Doubles& x)      { return join (Avx2::narrow (x.low), Avx2::narrow (x.high)); }
        static VEYLITH_INLINE unsigned bits (Ints m)                { return Avx2::bits (low (m)) | (Avx2::bits (high (m)) << 8); }
    };
}

namespace RenderKernels
{
    extern const VectorRender::KernelFunctions avx2Kernel;
    const VectorRender::KernelFunctions avx2Kernel = VectorKernel<LaneMaths<Avx2>>::functions;

    extern const VectorRender::KernelFunctions avx2PairsKernel;
    const VectorRender::KernelFunctions avx2PairsKernel = VectorKernel<LaneMaths<Avx2Pairs>>::functions;
}

#if defined (__clang__)
 #pragma clang attribute pop
#endif
