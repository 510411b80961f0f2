#pragma once

#include <cmath>
#include <cstdint>

/*  Sine, cosine and tanh for the render, in two interchangeable flavours.

    ExactMaths calls the C library: it is the plain evaluation of every formula and the reference the fast
    flavour is checked against. FastMaths uses polynomials (Cody-Waite reduction, minimax kernels, a minimax
    rational for tanh) that agree with the library to a few 1e-7 and cost a fraction of it; the same formulas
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
