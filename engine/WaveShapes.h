#pragma once

#include "FastMaths.h"
#include "PresetRecord.h"

#include <juce_core/juce_core.h>

/*  The waveform shapes the oscillators, the aura, the fifth stack and the sparkle share, one sample at a time.
    Phases are radians in double precision; each sine is taken in single precision of the converted phase.
    With ExactMaths every formula is evaluated as written; FastMaths takes the harmonics of the soft saw from
    one sincos (sin 2φ = 2sc, sin 3φ = s(3 − 4s²), sin 4φ = 2·sin 2φ·(1 − 2s²)), which differs only by rounding. */
namespace WaveShapes
{
    constexpr float pi = juce::MathConstants<float>::pi;
    constexpr float inverseTwoPi = 0.159154943091895335768883763372514362f;

    inline float fraction (float x) noexcept   { return x - std::floor (x); }

    /** −1 at phase 0, +1 at half a cycle. */
    inline float triangleWave (double phase) noexcept
    {
        return 1.0f - 4.0f * std::abs (fraction ((float) phase * inverseTwoPi) - 0.5f);
    }

    template <typename Maths = ExactMaths>
    float softSawWave (double phase) noexcept
    {
        const auto phi = (float) phase;

        if constexpr (Maths::isReference)
        {
            return 0.12f * Maths::sin (2.0f * phi) + 0.58f * Maths::sin (phi)
                 + (0.16f / 3.0f) * Maths::sin (3.0f * phi) + 0.025f * Maths::sin (4.0f * phi);
        }
        else
        {
            const auto sc = Maths::sinCos (phi);
            const auto s = sc.sin;
            const auto ss = s * s;
            const auto s2 = 2.0f * s * sc.cos;
            const auto s3 = s * (3.0f - 4.0f * ss);
            const auto s4 = 2.0f * s2 * (1.0f - 2.0f * ss);
            return 0.12f * s2 + 0.58f * s + (0.16f / 3.0f) * s3 + 0.025f * s4;
        }
    }

    template <typename Maths = ExactMaths>
    float shapedSineWave (double phase, float k) noexcept
    {
        const auto phi = (float) phase;
        return Maths::tanh (1.7f * (Maths::sin (phi) - 0.42f * Maths::sin (phi + k * pi)));
    }

    template <typename Maths = ExactMaths>
    float blendWave (double phase, float a, float b, float c) noexcept
    {
        const auto l = clamp01 (0.74f * a);
        const auto sum = (0.62f - 0.2f * l) * Maths::sin ((float) phase)
                       + (0.2f * clamp01 (0.72f * b) + 0.28f) * triangleWave (phase)
                       + (0.36f * l + 0.18f) * softSawWave<Maths> (phase)
                       + 0.18f * clamp01 (0.58f * c) * shapedSineWave<Maths> (phase, 0.16f * b + 0.28f);
        return Maths::tanh (0.86f * sum);
    }

    template <typename Maths = ExactMaths>
    float organWave (double phase) noexcept
    {
        return Maths::tanh (0.16f * triangleWave (2.0 * phase) + 0.42f * softSawWave<Maths> (phase / 2.0)
                            + 0.52f * Maths::sin ((float) phase));
    }

    /** Shapes 0 blend, 1 soft saw, 2 triangle, 3 shaped sine, 4 organ; out-of-range shapes take the nearest. */
    template <typename Maths = ExactMaths>
    float characterWave (int shape, double phase, float a, float b, float c) noexcept
    {
        switch (juce::jlimit (0, 4, shape))
        {
            case 1:  return softSawWave<Maths> (phase) * (0.36f * a + 0.74f);
            case 2:  return triangleWave (phase) * (0.22f * b + 0.82f);
            case 3:  return shapedSineWave<Maths> (phase, 0.15f * b + 0.31f) * (0.3f * c + 0.58f);
            case 4:  return organWave<Maths> (phase);
            default: return blendWave<Maths> (phase, a, b, c);
        }
    }

    /** The classic family: 0 sine, 1 square, 2 triangle, 3 rising saw, 4 pulse; any other type is silent.
        u is the fraction of the cycle, so a start phase below zero still gives a value within ±1. */
    template <typename Maths = ExactMaths>
    float classicWave (int type, double phase, float pulseWidth) noexcept
    {
        const auto phi = (float) phase;
        const auto u = fraction (phi * inverseTwoPi);

        switch (type)
        {
            case 0:  return Maths::sin (phi);
            case 1:  return Maths::sin (phi) >= 0.0f ? 1.0f : -1.0f;
            case 2:  return 1.0f - 2.0f * std::abs (2.0f * u - 1.0f);
            case 3:  return 2.0f * u - 1.0f;
            case 4:  return u < juce::jlimit (0.05f, 0.95f, pulseWidth) ? 1.0f : -1.0f;
            default: return 0.0f;
        }
    }
}
