#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

/*  Sine, cosine and tanh for the render, in two interchangeable flavours.

    ExactMaths calls the C library: it is the plain evaluation of every formula and the reference the fast
    flavour is checked against. FastMaths uses polynomials (a Cody-Waite reduction by π, minimax
    polynomials, a minimax rational for tanh) that agree with the library to a few 1e-7 and cost a fraction of it; the same formulas
    run in the vector kernels (LaneMaths.h). Neither flavour ever produces NaN from a finite input, and tanh saturates to exactly ±1. */

struct SinCos
{
    float sin, cos;
};

struct ExactMaths
{
    static constexpr bool isReference = true;

    static float sin (float x) noexcept      { return std::sin (x); }
    static float cos (float x) noexcept      { return std::cos (x); }
    static SinCos sinCos (float x) noexcept  { return { std::sin (x), std::cos (x) }; }
    static float tanh (float x) noexcept     { return std::tanh (x); }
};

struct FastMaths
{
    static constexpr bool isReference = false;

    // π in three parts, the first two short enough that k times them is exact for the render's |k| < 2^15.
    static constexpr float pi1 = 3.140625f;
    static constexpr float pi2 = 9.67502593994140625e-4f;
    static constexpr float pi3 = 1.509957990978376432e-7f;
    static constexpr float inversePi = 0.318309886183790671538f;
    static constexpr float roundingShift = 12582912.0f;     // 1.5·2^23: adding it rounds to a whole number

    /** x = k·π + r, k the nearest whole number, |r| ≤ π/2; sin and cos change sign with each π, so `odd` tells
        whether to flip them. */
    static float reduceByPi (float x, bool& odd) noexcept
    {
        const float shifted = x * inversePi + roundingShift;
        std::int32_t bits;
        std::memcpy (&bits, &shifted, sizeof (bits));
        odd = (bits & 1) != 0;
        const float k = shifted - roundingShift;
        return ((x - k * pi1) - k * pi2) - k * pi3;
    }

    /** Minimax polynomials on |r| ≤ π/2: sin r = r + r³·S(r²) and cos r = 1 − r²/2 + r⁴·C(r²), within 1.2e-7. */
    static float sineOfReduced (float r) noexcept
    {
        const float z = r * r;
        return ((((2.5998695e-06f * z - 0.000198065318f) * z + 0.00833301619f) * z - 0.166666567f) * z) * r + r;
    }

    static float cosineOfReduced (float r) noexcept
    {
        const float z = r * r;
        return ((((-2.61921627e-07f * z + 2.4769226e-05f) * z - 0.00138885679f) * z + 0.0416666567f) * z) * z
               + (1.0f - 0.5f * z);
    }

    static SinCos sinCos (float x) noexcept
    {
        bool odd;
        const float r = reduceByPi (x, odd);
        const float s = sineOfReduced (r), c = cosineOfReduced (r);
        return odd ? SinCos { -s, -c } : SinCos { s, c };
    }

    static float sin (float x) noexcept
    {
        bool odd;
        const float s = sineOfReduced (reduceByPi (x, odd));
        return odd ? -s : s;
    }

    static float cos (float x) noexcept   { return sinCos (x).cos; }

    /** A minimax rational, tanh x ≈ x·P(x²) / Q(x²) for |x| ≤ 9.02, within 3e-7 of tanh; beyond that tanh rounds
        to ±1. The rational is odd by itself, and limiting it to ±1 makes it saturate exactly. */
    static float tanh (float x) noexcept
    {
        const float c = x < -9.02f ? -9.02f : (x > 9.02f ? 9.02f : x);
        const float z = c * c;
        const float p = (((1.33832811e-08f * z + 2.0635176e-05f) * z + 0.00349742267f) * z + 0.133826599f) * z + 1.0f;
        const float q = (((7.78985907e-07f * z + 0.000328845694f) * z + 0.0258842316f) * z + 0.467159808f) * z + 1.0f;
        const float t = c * p / q;
        return t < -1.0f ? -1.0f : (t > 1.0f ? 1.0f : t);
    }
};
