#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

/*  Sine, cosine and tanh for the render, in two interchangeable flavours.

    ExactMaths calls the C library: it is the plain evaluation of every formula and the reference the fast
    flavour is checked against. FastMaths uses polynomials (Cody-Waite reduction, minimax kernels) that agree
    with the library to a few 1e-7 and cost a fraction of it; the same polynomials run in the SIMD unison
    kernel. Neither flavour ever produces NaN from a finite input, and tanh saturates to exactly ±1. */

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

    // pi/4 split into three parts so that x − k·pi/4 keeps its sign right next to every zero of the sine.
    static constexpr float quarterPi1 = 0.78515625f;
    static constexpr float quarterPi2 = 2.4187564849853515625e-4f;
    static constexpr float quarterPi3 = 3.77489497744594108e-8f;
    static constexpr float fourOverPi = 1.27323954473516f;

    static SinCos sinCos (float x) noexcept
    {
        const float ax = std::fabs (x);
        auto j = (std::int32_t) (ax * fourOverPi);
        j = (j + 1) & ~1;
        const float y = (float) j;
        const float r = ((ax - y * quarterPi1) - y * quarterPi2) - y * quarterPi3;
        const float z = r * r;

        const float polySin = ((-1.9515295891e-4f * z + 8.3321608736e-3f) * z - 1.6666654611e-1f) * z * r + r;
        const float polyCos = ((2.443315711809948e-5f * z - 1.388731625493765e-3f) * z + 4.166664568298827e-2f) * z * z
                              - 0.5f * z + 1.0f;

        const bool swap = (j & 2) != 0;
        float s = swap ? polyCos : polySin;
        float c = swap ? polySin : polyCos;

        if ((j & 4) != 0) s = -s;
        if (x < 0.0f) s = -s;
        if (((j + 2) & 4) != 0) c = -c;

        return { s, c };
    }

    static float sin (float x) noexcept   { return sinCos (x).sin; }
    static float cos (float x) noexcept   { return sinCos (x).cos; }

    static float tanh (float x) noexcept
    {
        const float ax = std::fabs (x);

        if (ax < 0.625f)
        {
            const float z = x * x;
            return ((((-5.70498872745e-3f * z + 2.06390887954e-2f) * z - 5.37397155531e-2f) * z
                       + 1.33314422036e-1f) * z - 3.33332819422e-1f) * z * x + x;
        }

        if (ax >= 9.0f)
            return x > 0.0f ? 1.0f : -1.0f;

        const float t = 1.0f - 2.0f / (exp (2.0f * ax) + 1.0f);
        return x > 0.0f ? t : -t;
    }

    /** e^x for 0 <= x <= 18, about 1 ulp. */
    static float exp (float x) noexcept
    {
        const auto n = (std::int32_t) (x * 1.44269504088896341f + 0.5f);
        const float fn = (float) n;
        const float r = (x - fn * 0.693359375f) + fn * 2.12194440e-4f;
        const float z = r * r;
        const float p = ((((1.9875691500e-4f * r + 1.3981999507e-3f) * r + 8.3334519073e-3f) * r
                            + 4.1665795894e-2f) * r + 1.6666665459e-1f) * r + 5.0000001201e-1f;
        const float e = p * z + r + 1.0f;

        std::int32_t bits;
        std::memcpy (&bits, &e, sizeof (bits));
        bits += n << 23;
        float result;
        std::memcpy (&result, &bits, sizeof (result));
        return result;
    }
};
