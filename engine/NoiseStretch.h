#pragma once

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

/*  The noise's colour filter, a low-pass state-variable filter (StateVariableFilter.h), as a state-space update:
    the same two integrator states, each step one product with a fixed 2×2 matrix in double precision in place of
    JUCE's chain of seven dependent operations. The same filter up to rounding; the vector render steps the colour
    filter through it, once per voice and sample, where that chain would set the pace. */
class ColourFilterSteps
{
public:
    template <typename Filter>
    VEYLITH_INLINE explicit ColourFilterSteps (const Filter& filter) noexcept
    {
        const auto c = filter.getCoefficients();
        const double g = c.g, h = c.h, R2 = c.R2;
        const auto state = filter.getState();
        s1 = state.s1;
        s2 = state.s2;

        // yHP = h·(x − (g + R2)·s1 − s2), yBP = g·yHP + s1, yLP = g·yBP + s2; s1' = 2·yBP − s1, s2' = 2·yLP − s2.
        const auto gh = g * h, k = 1.0 - gh * (g + R2);
        outX = g * gh;        outS1 = g * k;                       outS2 = 1.0 - g * gh;
        s1X = 2.0 * gh;       s1S1 = 1.0 - 2.0 * gh * (g + R2);    s1S2 = -2.0 * gh;
        s2X = 2.0 * g * gh;   s2S1 = 2.0 * g * k;                  s2S2 = 1.0 - 2.0 * g * gh;
    }

    /** The low-pass output for the input. */
    VEYLITH_INLINE float processLowpass (float input) noexcept
    {
        const double x = input;
        const double y = outX * x + outS1 * s1 + outS2 * s2;
        const double next1 = s1X * x + s1S1 * s1 + s1S2 * s2;
        s2 = s2X * x + s2S1 * s1 + s2S2 * s2;
        s1 = next1;
        return (float) y;
    }

    /** processLowpass over `count` inputs in a row, four at a time: the state jumps four steps through the
        fourth power of the update, and the four outputs follow from the state before them and the inputs, so
        the chain of dependent steps is a quarter as long. One step at a time up to rounding. The four outputs
        are the lanes of one vector, each summed in the same order as it would be alone (a lane adds a product
        with 0 for each input after its own, which changes no value). */
    VEYLITH_INLINE void processLowpass (const float* input, float* output, int count) noexcept
    {
        typedef double Four __attribute__ ((vector_size (32)));
        typedef double Two __attribute__ ((vector_size (16)));
        typedef float FourFloats __attribute__ ((vector_size (16)));

        struct Pair { double a, b; };
        auto dot = [] (Pair p, Pair q)           { return p.a * q.a + p.b * q.b; };
        auto update = [this] (Pair p) -> Pair    { return { s1S1 * p.a + s1S2 * p.b, s2S1 * p.a + s2S2 * p.b }; };   // A·p
        auto rowTimesUpdate = [this] (Pair r) -> Pair  { return { r.a * s1S1 + r.b * s2S1, r.a * s1S2 + r.b * s2S2 }; };   // r·A

        // Columns A^i·B (the state's response to an input i steps back), rows C·A^i (an output's view of a state
        // i steps back) and the impulse response h[i] = C·A^(i − 1)·B.
        const Pair b0 { s1X, s2X }, b1 = update (b0), b2 = update (b1), b3 = update (b2);
        const Pair c0 { outS1, outS2 }, c1 = rowTimesUpdate (c0), c2 = rowTimesUpdate (c1), c3 = rowTimesUpdate (c2);
        const double h1 = dot (c0, b0), h2 = dot (c1, b0), h3 = dot (c2, b0), d = outX;

        // A⁴ = A²·A², by columns.
        const Pair first = update (update ({ 1.0, 0.0 })), second = update (update ({ 0.0, 1.0 }));
        const Pair jumpFirst = update (update (first)), jumpSecond = update (update (second));

        // The four outputs' rows and the inputs' columns, and the state's jump and drive, as vectors.
        const Four rowS1 { c0.a, c1.a, c2.a, c3.a }, rowS2 { c0.b, c1.b, c2.b, c3.b };
        const Four byX0 { d, h1, h2, h3 }, byX1 { 0.0, d, h1, h2 }, byX2 { 0.0, 0.0, d, h1 }, byX3 { 0.0, 0.0, 0.0, d };
        const Two jumpS1 { jumpFirst.a, jumpFirst.b }, jumpS2 { jumpSecond.a, jumpSecond.b };
        const Two driveX0 { b3.a, b3.b }, driveX1 { b2.a, b2.b }, driveX2 { b1.a, b1.b }, driveX3 { b0.a, b0.b };

        int i = 0;

        for (; i + 4 <= count; i += 4)
        {
            const double x0 = input[i], x1 = input[i + 1], x2 = input[i + 2], x3 = input[i + 3];
            const Four y = rowS1 * s1 + rowS2 * s2 + byX0 * x0 + byX1 * x1 + byX2 * x2 + byX3 * x3;
            const auto narrowed = __builtin_convertvector (y, FourFloats);
            __builtin_memcpy (output + i, &narrowed, sizeof (narrowed));

            const Two driven = driveX0 * x0 + driveX1 * x1 + driveX2 * x2 + driveX3 * x3;
            const Two state = jumpS1 * s1 + jumpS2 * s2 + driven;
            s1 = state[0];
            s2 = state[1];
        }

        for (; i < count; ++i)
            output[i] = processLowpass (input[i]);
    }

    /** Hands the state back to the filter it came from. */
    template <typename Filter>
    VEYLITH_INLINE void putBack (Filter& filter) const noexcept                { filter.setState ({ (float) s1, (float) s2 }); }

private:
    double s1, s2;
    double outX, outS1, outS2, s1X, s1S1, s1S2, s2X, s2S1, s2S2;
};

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
    VEYLITH_INLINE void fillParts (NoiseStream& s, ColourFilterSteps& colour, const NoisePlan& plan, const VoiceBits* rendering, int count,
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
    VEYLITH_INLINE void fill (NoiseStream& s, ColourFilterSteps& colour, const NoisePlan& plan, const VoiceBits* rendering, int count,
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
    using Fill = void (*) (NoiseStream&, ColourFilterSteps&, const NoisePlan&, const VoiceBits* rendering, int count,
                           float (*out)[numVoices]) noexcept;
}
