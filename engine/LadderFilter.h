#pragma once

#include "FastMaths.h"

#include <juce_core/juce_core.h>

#include <array>

/*  The voice's saturating four-stage ladder: always a low-pass, its stages held in the voice's `ladderStages`.

    The plain algorithm takes nine tanh per sample. Three of them, tanh (1.04·s) of stages 1 to 3, were already
    computed at the end of the previous sample for the same stage values, so LadderCache keeps them next to the
    values they belong to and reuses them only while the stage still holds exactly that value. The result is
    bit-identical to the plain algorithm; a cleared stage simply misses the cache once. */
namespace LadderFilter
{
    struct Coefficients
    {
        float g = 0.0f;       // per-stage integration step
        float feedback = 0.0f;
    };

    inline Coefficients makeCoefficients (float cutoff, float resonance, double sampleRate) noexcept
    {
        const auto fc = juce::jlimit (20.0f, 19500.0f, cutoff);
        const auto rc = juce::jlimit (0.01f, 2.0f, resonance);
        return { 1.0f - std::exp (-juce::MathConstants<float>::twoPi * 1.08f * fc / (float) sampleRate),
                 3.2f * std::pow ((rc - 0.01f) / 1.99f, 1.15f) };
    }

    /** The coefficients for the last cutoff and resonance seen, and tanh (1.04·s) of the last stage values. */
    struct Cache
    {
        float cutoff = -1.0f, resonance = -1.0f;
        Coefficients coefficients;
        std::array<float, 3> stage { 0.0f, 0.0f, 0.0f };
        std::array<float, 3> stageTanh { 0.0f, 0.0f, 0.0f };
    };

    template <typename Maths>
    float process (float x, float cutoff, float resonance, double sampleRate,
                   std::array<float, 4>& s, Cache& cache) noexcept
    {
        if constexpr (Maths::isReference)
        {
            const auto c = makeCoefficients (cutoff, resonance, sampleRate);
            const auto u = Maths::tanh (1.18f * (x - c.feedback * s[3]));
            s[0] += (u - Maths::tanh (1.04f * s[0])) * c.g;
            s[1] += (Maths::tanh (1.04f * s[0]) - Maths::tanh (1.04f * s[1])) * c.g;
            s[2] += (Maths::tanh (1.04f * s[1]) - Maths::tanh (1.04f * s[2])) * c.g;
            s[3] += (Maths::tanh (1.04f * s[2]) - Maths::tanh (1.04f * s[3])) * c.g;
            return Maths::tanh (0.96f * s[3]);
        }
        else
        {
            if (cutoff != cache.cutoff || resonance != cache.resonance)
            {
                cache.coefficients = makeCoefficients (cutoff, resonance, sampleRate);
                cache.cutoff = cutoff;
                cache.resonance = resonance;
            }

            const auto g = cache.coefficients.g;
            auto previousTanh = [&] (size_t k) { return s[k] == cache.stage[k] ? cache.stageTanh[k] : Maths::tanh (1.04f * s[k]); };

            const auto t1 = previousTanh (0);
            const auto t2 = previousTanh (1);
            const auto t3 = previousTanh (2);
            const auto t4 = Maths::tanh (1.04f * s[3]);

            const auto u = Maths::tanh (1.18f * (x - cache.coefficients.feedback * s[3]));
            s[0] += (u - t1) * g;
            const auto n1 = Maths::tanh (1.04f * s[0]);
            s[1] += (n1 - t2) * g;
            const auto n2 = Maths::tanh (1.04f * s[1]);
            s[2] += (n2 - t3) * g;
            const auto n3 = Maths::tanh (1.04f * s[2]);
            s[3] += (n3 - t4) * g;

            cache.stage = { s[0], s[1], s[2] };
            cache.stageTanh = { n1, n2, n3 };
            return Maths::tanh (0.96f * s[3]);
        }
    }
}
