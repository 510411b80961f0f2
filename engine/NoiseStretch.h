#pragma once

#include "FilterSteps.h"
#include "LaneMaths.h"
#include "NoiseSource.h"
#include "VoiceLayout.h"

#include <cstdint>

/*  The engine-wide noise (SharedNoise) over a stretch of samples, for the vector render: the values that one
    voice's sample at a time would give, for every rendering voice of every sample in voice order, up to the
    rounding of the pink and colour filters' stretch forms. Nothing in the stream depends on the voices but how
    many render, so each stage runs over the whole stretch in turn (white values, pink values, colour filter) in
    forms with short chains of dependent steps. Includes nothing with code: each vector kernel compiles it for its
    own instruction set and the render reaches it through the kernel's function table. */

/** Which parts of the noise and the breath a block draws, and their gains. */
struct NoisePlan
{
    bool white, pink, breath;
    float whiteMix, pinkMix, colourGain, breathLevel;
};

/** The noise's running stream: the white-noise state and the pink filters' states, with the working memory of
    a stretch, kept here so that the render never allocates. */
struct NoiseStream
{
    std::uint32_t seed = 0;
    float pink[3] {};

    static constexpr int maxWhite = 4 * numVoices * stretchLength;
    float whiteNoise[maxWhite] {};
    std::uint32_t links[NoiseSource::whiteLinks (maxWhite)] {};
    float pinkWhite[maxWhite / 2] {}, pinkNoise[maxWhite / 2] {};
    float colourInput[numVoices * stretchLength] {};
    alignas (64) float colourOutput[numVoices * stretchLength] {};
    alignas (64) float values[numVoices * stretchLength] {};
};

namespace NoiseStretch
{
    /** The coloured noise term of a voice, or of each lane, from the colour filter's output limited to −1..1. */
    template <typename Maths>
    VEYLITH_INLINE typename Maths::Value colouredTermOf (typename Maths::Value filtered) noexcept
    {
        return 0.09f * Maths::limit (-1.0f, 1.0f, filtered);
    }

    VEYLITH_INLINE float colouredTerm (float filtered) noexcept   { return colouredTermOf<FastMaths> (filtered); }

    /** The breath, from one pink and one white value; it bypasses the colour filter. */
    VEYLITH_INLINE float breathTerm (float pinkValue, float white, float level) noexcept
    {
        return (0.44f * pinkValue + 0.56f * white) * level;
    }

    /** fill for one plan's parts, known at compile time, so that each stage walks its values in fixed strides. */
    template <typename Maths, bool white, bool pink, bool breath>
    VEYLITH_INLINE void fillParts (NoiseStream& s, LowpassSteps& colour, const NoisePlan& plan, const VoiceBits* rendering, int count,
                                   int voiceSamples, float (*out)[numVoices]) noexcept
    {
        // A voice's sample draws, in this order: the noise's white, the white its pink filters, the breath's
        // white, the white the breath's pink filters (each where the plan has that part).
        constexpr int perSample = (white ? 1 : 0) + (pink ? 1 : 0) + (breath ? 2 : 0);
        constexpr int pinkDraw = white ? 1 : 0;
        constexpr int breathDraw = pinkDraw + (pink ? 1 : 0);
        constexpr int pinksPerSample = (pink ? 1 : 0) + (breath ? 1 : 0);
        constexpr bool coloured = white || pink;
        constexpr int lanes = Maths::width < 4 ? 4 : Maths::width;   // the white and pink stages' register width

        NoiseSource::fillWhiteNoise<lanes> (s.seed, s.whiteNoise, s.links, perSample * voiceSamples);

        if constexpr (pinksPerSample > 0)
        {
            for (int i = 0; i < voiceSamples; ++i)
            {
                const float* draws = s.whiteNoise + i * perSample;
                if constexpr (pink)   s.pinkWhite[i * pinksPerSample] = draws[pinkDraw];
                if constexpr (breath) s.pinkWhite[i * pinksPerSample + pinksPerSample - 1] = draws[breathDraw + 1];
            }

            NoiseSource::pinkStretch<lanes> (s.pink, s.pinkWhite, s.pinkNoise, pinksPerSample * voiceSamples);
        }

        if constexpr (coloured)
        {
            for (int i = 0; i < voiceSamples; ++i)
            {
                float x = 0.0f;
                if constexpr (white) x = plan.whiteMix * s.whiteNoise[i * perSample];
                if constexpr (pink)  x += plan.pinkMix * s.pinkNoise[i * pinksPerSample];
                s.colourInput[i] = plan.colourGain * x;
            }

            colour.processLowpass (s.colourInput, s.colourOutput, voiceSamples);
        }

        // The values of the rendering voices' samples in order: the breath first (a loop without branches, which
        // the compiler takes a register at a time), then the coloured noise, limited and added to it a register at
        // a time.
        if constexpr (breath)
            for (int i = 0; i < voiceSamples; ++i)
                s.values[i] = breathTerm (s.pinkNoise[i * pinksPerSample + pinksPerSample - 1], s.whiteNoise[i * perSample + breathDraw],
                                          plan.breathLevel);

        if constexpr (coloured)
        {
            auto addColoured = [&s] (auto maths, int i) noexcept
            {
                using Lanes = decltype (maths);
                const auto term = colouredTermOf<Lanes> (Lanes::load (s.colourOutput, i));
                Lanes::store (s.values, i, breath ? term + Lanes::load (s.values, i) : term);
            };

            int i = 0;

            if constexpr (Maths::width > 1)
                for (; i + Maths::width <= voiceSamples; i += Maths::width)
                    addColoured (Maths {}, i);

            for (; i < voiceSamples; ++i)
                addColoured (FastMaths {}, i);
        }

        int i = 0;

        for (int n = 0; n < count; ++n)
        {
            // Every voice rendering: the voices' values lie side by side.
            if (rendering[n] == (1u << numVoices) - 1u)
            {
                __builtin_memcpy (out[n], s.values + i, sizeof (out[n]));
                i += numVoices;
                continue;
            }

            for (unsigned bits = rendering[n]; bits != 0; bits &= bits - 1, ++i)
                out[n][__builtin_ctz (bits)] = s.values[i];
        }
    }

    /** The noise of every rendering voice over a stretch, into out[n][voice], the colour filter stepping through
        `colour`. */
    template <typename Maths>
    VEYLITH_INLINE void fill (NoiseStream& s, LowpassSteps& colour, const NoisePlan& plan, const VoiceBits* rendering, int count,
                              float (*out)[numVoices]) noexcept
    {
        int voiceSamples = 0;

        for (int n = 0; n < count; ++n)
            voiceSamples += __builtin_popcount (rendering[n]);

        switch ((plan.white ? 4 : 0) | (plan.pink ? 2 : 0) | (plan.breath ? 1 : 0))
        {
            case 1:  fillParts<Maths, false, false, true> (s, colour, plan, rendering, count, voiceSamples, out); return;
            case 2:  fillParts<Maths, false, true, false> (s, colour, plan, rendering, count, voiceSamples, out); return;
            case 3:  fillParts<Maths, false, true, true> (s, colour, plan, rendering, count, voiceSamples, out); return;
            case 4:  fillParts<Maths, true, false, false> (s, colour, plan, rendering, count, voiceSamples, out); return;
            case 5:  fillParts<Maths, true, false, true> (s, colour, plan, rendering, count, voiceSamples, out); return;
            case 6:  fillParts<Maths, true, true, false> (s, colour, plan, rendering, count, voiceSamples, out); return;
            case 7:  fillParts<Maths, true, true, true> (s, colour, plan, rendering, count, voiceSamples, out); return;
            default: break;
        }

        for (int n = 0; n < count; ++n)
            for (int voice = 0; voice < numVoices; ++voice)
                out[n][voice] = 0.0f;
    }

    /** A kernel's instance of fill. */
    using Fill = void (*) (NoiseStream&, LowpassSteps&, const NoisePlan&, const VoiceBits* rendering, int count,
                           float (*out)[numVoices]) noexcept;
}
