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
