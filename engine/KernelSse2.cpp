// The vector render's kernels for any x86-64 CPU (SSE2): eight voices to a pair of 128-bit registers.
// The lane types never cross a call boundary (every function taking them is inlined), so their ABI does not matter.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "LaneMaths.h"
#include "VectorKernel.h"

namespace
{
    /** SSE2 has no fused multiply-add, rounding instruction or 256-bit registers: the eight lanes go in two halves
        where an instruction is named, and GCC splits the rest. */
    struct Sse2 : LaneTypes<8>
    {
        typedef double Pair __attribute__ ((vector_size (16)));
        using Doubles = DoubleHalves<DoubleHalves<Pair>>;

        typedef float Half __attribute__ ((vector_size (16)));
        static VEYLITH_INLINE Half low (Floats x)            { return __builtin_shufflevector (x, x, 0, 1, 2, 3); }
        static VEYLITH_INLINE Half high (Floats x)           { return __builtin_shufflevector (x, x, 4, 5, 6, 7); }
        static VEYLITH_INLINE Floats join (Half a, Half b)   { return __builtin_shufflevector (a, b, 0, 1, 2, 3, 4, 5, 6, 7); }

        static VEYLITH_INLINE Floats multiplyAdd (Floats a, Floats b, Floats c)  { return a * b + c; }

        /** a < b ? a : b and a > b ? a : b, lane by lane (b where either is not a number), which is exactly what
            the CPU's min and max instructions do; written as a choice, the compiler spends a compare and a blend. */
        static VEYLITH_INLINE Floats minimum (Floats a, Floats b)
        {
            return join (__builtin_ia32_minps (low (a), low (b)), __builtin_ia32_minps (high (a), high (b)));
        }

        static VEYLITH_INLINE Floats maximum (Floats a, Floats b)
        {
            return join (__builtin_ia32_maxps (low (a), low (b)), __builtin_ia32_maxps (high (a), high (b)));
        }

        /** No rounding instruction: truncate and step down where that went up (phases are far below 2³¹). */
        static VEYLITH_INLINE Floats floor (Floats x)
        {
            const Floats t = __builtin_convertvector (__builtin_convertvector (x, Ints), Floats);
            return t > x ? t - 1.0f : t;
        }

        static VEYLITH_INLINE Floats squareRoot (Floats x)
        {
            return join (__builtin_ia32_sqrtps (low (x)), __builtin_ia32_sqrtps (high (x)));
        }

        static VEYLITH_INLINE Floats toFloats (Ints x)       { return __builtin_convertvector (x, Floats); }
        /** Each pair of doubles to the low half of a register of floats, then the halves together. */
        static VEYLITH_INLINE Floats narrow (const Doubles& x)
        {
            const Half a = __builtin_ia32_cvtpd2ps (x.low.low), b = __builtin_ia32_cvtpd2ps (x.low.high);
            const Half c = __builtin_ia32_cvtpd2ps (x.high.low), d = __builtin_ia32_cvtpd2ps (x.high.high);
            return join (__builtin_shufflevector (a, b, 0, 1, 4, 5), __builtin_shufflevector (c, d, 0, 1, 4, 5));
        }

        static VEYLITH_INLINE unsigned bits (Ints m)
        {
            const auto x = (Floats) m;
            return (unsigned) __builtin_ia32_movmskps (low (x)) | ((unsigned) __builtin_ia32_movmskps (high (x)) << 4);
        }
    };
}

namespace RenderKernels
{
    extern const VectorRender::KernelFunctions sse2Kernel;
    const VectorRender::KernelFunctions sse2Kernel = VectorKernel<LaneMaths<Sse2>>::functions;
}
