#pragma once

#include "VoiceLayout.h"

/*  A sine in double precision for many arguments at once, within one unit in the last place of the C library's
    sin, so that a sum of such sines rounded to single precision almost never differs from the same sum of the C
    library's. The slow motions take two such sines a sample: evaluated a stretch at a time, they run through the
    vector registers instead of one library call each.

    sin x = ±sin r or ±cos r, r = x − k·π/2 for the nearest whole k, |r| ≤ π/4; the two lowest bits of k choose
    which. r comes as a sum high + low of doubles, so that an argument near a multiple of π/2 keeps its
    precision, and both polynomials take the low part in. The polynomials are Taylor series, long enough that
    what they leave off stays below 2^-58 of the result on |r| ≤ π/4.

    Plain arithmetic throughout, and the engine is compiled without contracted multiply-adds: every width of
    lanes and every instruction set gives the bits of one lane at a time. Includes nothing of the standard
    library, so that each vector kernel can include it after its target pragma and run it on its own registers. */
namespace DoubleSine
{
    /** sines[i] = sin (arguments[i]) for i < count; the two arrays may be the same. */
    using Fill = void (*) (const double* arguments, double* sines, int count) noexcept;

    /** The instance for any x86-64 CPU, which the plain render takes. */
    void sines (const double* arguments, double* sines, int count) noexcept;

    /** Arguments up to this magnitude take the polynomials; a larger one, or not a number, takes the C library's
        sin. Beyond it the reduction to a quarter cycle would leave too few exact bits (k·π/2 with k < 2^20). */
    constexpr double largestReduced = 1.0e5;

    /** `lanes` doubles and their bits; GCC splits a type wider than the instruction set's registers. */
    template <int lanes>
    struct DoubleLanes
    {
        static constexpr int width = lanes;
        typedef double Doubles __attribute__ ((vector_size (8 * lanes)));
        typedef unsigned long long Bits __attribute__ ((vector_size (8 * lanes)));
    };

    /** The sine over the lanes of `Types` (a DoubleLanes; apart, because GCC drops the vector size of a type
        that a template both declares and uses). */
    template <typename Types>
    struct Lanes
    {
        using Doubles = typename Types::Doubles;
        using Bits = typename Types::Bits;

        // π/2 in three parts: the first two have 33 significant bits, so that k times them is exact for
        // |k| < 2^20, and the three together hold π/2 to within 2^-123.
        static constexpr double halfPi1 = 0x1.921fb544p+0;
        static constexpr double halfPi2 = 0x1.0b4611a6p-34;
        static constexpr double halfPi3 = 0x1.3198a2e037073p-69;
        static constexpr double twoOverPi = 0x1.45f306dc9c883p-1;
        static constexpr double roundingShift = 0x1.8p52;   // adding 1.5·2^52 rounds to a whole number, held in the low bits

        template <typename To, typename From>
        static VEYLITH_INLINE To bitsAs (From x)
        {
            To y;
            __builtin_memcpy (&y, &x, sizeof (y));
            return y;
        }

        struct Reduced
        {
            Doubles high, low;   // r = high + low, |low| within half a unit of high
            Bits quadrant;       // k mod 4
        };

        static VEYLITH_INLINE Reduced reduce (Doubles x)
        {
            const Doubles shifted = x * twoOverPi + roundingShift;
            const Doubles k = shifted - roundingShift;
            const Doubles t = x - k * halfPi1;   // exact: the product is, and x lies within a factor of two of it
            const Doubles w = k * halfPi2;       // exact
            const Doubles h = t - w;
            const Doubles e = h - t;
            const Doubles l = ((t - (h - e)) - (w + e)) - k * halfPi3;   // t − w's rounding error, then the last part
            const Doubles high = h + l;
            return { high, (h - high) + l, bitsAs<Bits> (shifted) & 3 };
        }

        /** sin (x + y), |x| ≤ π/4, y tiny: x + x³·S(x²) + y·(1 − x²/2), S from (−1)^n / (2n + 1)!. */
        static VEYLITH_INLINE Doubles sineOfReduced (Doubles x, Doubles y)
        {
            const Doubles z = x * x, v = z * x;
            const Doubles p = 1.0 / 120.0 + z * (-1.0 / 5040.0 + z * (1.0 / 362880.0 + z * (-1.0 / 39916800.0 + z * (1.0 / 6227020800.0
                              + z * (-1.0 / 1307674368000.0 + z * (1.0 / 355687428096000.0))))));
            return x - ((z * (0.5 * y - v * p) - y) - v * (-1.0 / 6.0));
        }

        /** cos (x + y), |x| ≤ π/4, y tiny: 1 − x²/2 + x⁴·C(x²) − x·y, C from (−1)^n / (2n)!, with the rounding
            error of 1 − x²/2 kept. */
        static VEYLITH_INLINE Doubles cosineOfReduced (Doubles x, Doubles y)
        {
            const Doubles z = x * x, half = 0.5 * z, w = 1.0 - half;
            const Doubles p = 1.0 / 24.0 + z * (-1.0 / 720.0 + z * (1.0 / 40320.0 + z * (-1.0 / 3628800.0 + z * (1.0 / 479001600.0
                              + z * (-1.0 / 87178291200.0 + z * (1.0 / 20922789888000.0))))));
            return w + (((1.0 - w) - half) + (z * z * p - x * y));
        }

        static VEYLITH_INLINE Doubles sine (Doubles x)
        {
            const auto r = reduce (x);
            const auto s = bitsAs<Bits> (sineOfReduced (r.high, r.low));
            const auto c = bitsAs<Bits> (cosineOfReduced (r.high, r.low));
            const Bits odd = (Bits) ((r.quadrant & 1) != 0);   // all bits set where the cosine serves
            return bitsAs<Doubles> (((c & odd) | (s & ~odd)) ^ ((r.quadrant & 2) << 62));
        }

        /** A group of lanes' sines, the C library's where an argument lies beyond the reduction. */
        static VEYLITH_INLINE Doubles sineOfAny (Doubles x)
        {
            auto y = sine (x);
            const Doubles size = bitsAs<Doubles> (bitsAs<Bits> (x) & 0x7fffffffffffffffull);
            const auto reduced = size <= largestReduced;   // all bits set where it holds, none for not a number

            // One test for the group, without a branch per lane, so that groups overlap in the CPU.
            long long every = -1;

            for (int i = 0; i < Types::width; ++i)
                every &= reduced[i];

            if (__builtin_expect (every == 0, 0))
                for (int i = 0; i < Types::width; ++i)
                    if (reduced[i] == 0)
                        y[i] = __builtin_sin (x[i]);

            return y;
        }
    };

    /** The loop over the arguments in groups of `lanes`; a last, shorter group is filled out with zeros. */
    template <int lanes>
    VEYLITH_INLINE void fill (const double* arguments, double* sines, int count) noexcept
    {
        using L = Lanes<DoubleLanes<lanes>>;
        int first = 0;

        for (; first + lanes <= count; first += lanes)
        {
            typename L::Doubles x;
            __builtin_memcpy (&x, arguments + first, sizeof (x));
            const auto y = L::sineOfAny (x);
            __builtin_memcpy (sines + first, &y, sizeof (y));
        }

        if (first < count)
        {
            typename L::Doubles x {};
            __builtin_memcpy (&x, arguments + first, (unsigned long) (count - first) * sizeof (double));
            const auto y = L::sineOfAny (x);
            __builtin_memcpy (sines + first, &y, (unsigned long) (count - first) * sizeof (double));
        }
    }
}
