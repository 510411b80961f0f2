#pragma once

#include "VoiceLayout.h"

/*  The filters' formulas, in one place for every filter and every render: JUCE's topology-preserving
    state-variable filter (juce::dsp::StateVariableTPTFilter, its coefficient update and its step, in JUCE's
    order and precision) and the voice's saturating four-stage ladder. The steps are written over any `Maths`
    policy; the coefficients are scalar and call the C library through GCC's builtins. Evaluated without
    contracted multiply-adds, everything here gives the same bits in every render. Includes nothing: the
    kernels of every instruction set share it. */
namespace FilterSteps
{
    /** g = tan (π·cutoff / sample rate), R2 = 1 / resonance and h = 1 / (1 + R2·g + g²), in JUCE's precisions. */
    struct StateVariableCoefficients
    {
        float g, R2, h;
    };

    VEYLITH_INLINE StateVariableCoefficients stateVariable (float cutoff, float resonance, double sampleRate) noexcept
    {
        StateVariableCoefficients c;
        c.g  = (float) __builtin_tan (3.141592653589793238462643383279502884 * cutoff / sampleRate);
        c.R2 = (float) (1.0 / resonance);
        c.h  = (float) (1.0 / (1.0 + c.R2 * c.g + c.g * c.g));
        return c;
    }

    template <typename Value>
    struct StateVariableOutputs
    {
        Value lowpass, bandpass, highpass;
    };

    /** One sample of the state-variable filter with states s1 and s2. */
    template <typename Maths>
    VEYLITH_INLINE StateVariableOutputs<typename Maths::Value> stateVariableStep (typename Maths::Value x, typename Maths::Value g,
                                                                                typename Maths::Value R2, typename Maths::Value h,
                                                                                typename Maths::Value& s1, typename Maths::Value& s2) noexcept
    {
        const auto yHP = h * (x - s1 * (g + R2) - s2);

        const auto yBP = yHP * g + s1;
        s1 = yHP * g + yBP;

        const auto yLP = yBP * g + s2;
        s2 = yBP * g + yLP;
        return { yLP, yBP, yHP };
    }

    /** The ladder's per-stage step g = 1 − e^(−2π·1.08·fc / sr), fc the cutoff limited to 20..19500 Hz, and its
        feedback 3.2·((rc − 0.01) / 1.99)^1.15, rc the resonance limited to 0.01..2. */
    struct LadderCoefficients
    {
        float g = 0.0f, feedback = 0.0f;
    };

    VEYLITH_INLINE LadderCoefficients ladder (float cutoff, float resonance, double sampleRate) noexcept
    {
        const auto fc = cutoff < 20.0f ? 20.0f : (19500.0f < cutoff ? 19500.0f : cutoff);
        const auto rc = resonance < 0.01f ? 0.01f : (2.0f < resonance ? 2.0f : resonance);
        constexpr float twoPi = (float) 6.283185307179586476925286766559;
        return { 1.0f - __builtin_expf (-twoPi * 1.08f * fc / (float) sampleRate),
                 3.2f * __builtin_powf ((rc - 0.01f) / 1.99f, 1.15f) };
    }

    /** One sample of the ladder, always a low-pass: u = tanh (1.18·(x − feedback·s4)); each stage then moves by
        g·(tanh (1.04·its input stage) − tanh (1.04·itself)), the first taking u, each using the stage before it
        as just updated; the output is tanh (0.96·s4). `stageTanh` carries tanh (1.04·s) of stages 1 to 3 from one
        sample to the next, so a sample takes six tanh instead of nine. */
    template <typename Maths>
    VEYLITH_INLINE typename Maths::Value ladderStep (typename Maths::Value x, typename Maths::Value g, typename Maths::Value feedback,
                                                     typename Maths::Value (&stage)[4], typename Maths::Value (&stageTanh)[3]) noexcept
    {
        const auto fourth = Maths::tanh (1.04f * stage[3]);
        const auto u = Maths::tanh (1.18f * (x - feedback * stage[3]));
        stage[0] += (u - stageTanh[0]) * g;
        const auto first = Maths::tanh (1.04f * stage[0]);
        stage[1] += (first - stageTanh[1]) * g;
        const auto second = Maths::tanh (1.04f * stage[1]);
        stage[2] += (second - stageTanh[2]) * g;
        const auto third = Maths::tanh (1.04f * stage[2]);
        stage[3] += (third - fourth) * g;

        stageTanh[0] = first;
        stageTanh[1] = second;
        stageTanh[2] = third;
        return Maths::tanh (0.96f * stage[3]);
    }
}

/*  A low-pass state-variable filter (StateVariableFilter.h) as a state-space update: the same two integrator states, each step one product
    with a fixed 2×2 matrix in double precision in place of JUCE's chain of seven dependent operations. The
    same filter up to rounding; the vector render steps the engine's noise colour filter through it, once per
    voice and sample, where that chain would set the pace. */
class LowpassSteps
{
public:
    template <typename Filter>
    VEYLITH_INLINE explicit LowpassSteps (const Filter& filter) noexcept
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
