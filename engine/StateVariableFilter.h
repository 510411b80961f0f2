#pragma once

#include "FilterSteps.h"
#include "PlainMaths.h"

#include <juce_dsp/juce_dsp.h>

/*  JUCE's topology-preserving state-variable filter (juce::dsp::StateVariableTPTFilter<float>), one channel,
    written out in a header so that the render can inline it and keep its state in registers across a run of
    samples; JUCE's own processSample is an out-of-line call per sample that reloads the state from a vector.
    Its coefficients and step are those of FilterSteps.h, JUCE's arithmetic in JUCE's order and precision, so
    the output is bit-identical to JUCE's filter (tested). The engine's noise colour filter is one. */
class StateVariableFilter
{
public:
    using Type = juce::dsp::StateVariableTPTFilterType;

    StateVariableFilter() noexcept                        { update(); }

    void prepare (const juce::dsp::ProcessSpec& spec) noexcept
    {
        sampleRate = spec.sampleRate;
        reset();
        update();
    }

    void reset() noexcept                                 { s1 = s2 = 0.0f; }

    void setType (Type newType) noexcept                  { type = newType; }
    void setCutoffFrequency (float hz) noexcept           { cutoffFrequency = hz; update(); }
    void setResonance (float newResonance) noexcept       { resonance = newResonance; update(); }

    /** Both at once with one coefficient update: the same coefficients as setting one after the other. */
    void setCutoffAndResonance (float hz, float newResonance) noexcept
    {
        cutoffFrequency = hz;
        resonance = newResonance;
        update();
    }

    /** Takes another filter's type, settings and coefficients and keeps its own state: the same as giving it
        the other's settings, without computing the coefficients again. */
    void copySettingsFrom (const StateVariableFilter& other) noexcept
    {
        const auto ownS1 = s1, ownS2 = s2;
        *this = other;
        s1 = ownS1;
        s2 = ownS2;
    }

    Type getType() const noexcept                         { return type; }
    float getCutoffFrequency() const noexcept             { return cutoffFrequency; }
    float getResonance() const noexcept                   { return resonance; }

    /** The running state, for the vector render, which runs the voices' filters with their states side by side. */
    struct State
    {
        float s1, s2;
    };

    State getState() const noexcept                       { return { s1, s2 }; }
    void setState (State state) noexcept                  { s1 = state.s1; s2 = state.s2; }
    FilterSteps::StateVariableCoefficients getCoefficients() const noexcept  { return c; }

    /** processSample of a low-pass filter, without looking at the type (the noise colour filter is always one). */
    float processLowpass (float x) noexcept     { return step (x).lowpass; }

    float processSample (float x) noexcept
    {
        const auto y = step (x);

        switch (type)
        {
            case Type::bandpass:  return y.bandpass;
            case Type::highpass:  return y.highpass;
            case Type::lowpass:
            default:              return y.lowpass;
        }
    }

private:
    FilterSteps::StateVariableOutputs<float> step (float x) noexcept
    {
        return FilterSteps::stateVariableStep<PlainMaths> (x, c.g, c.R2, c.h, s1, s2);
    }

    void update() noexcept
    {
        c = FilterSteps::stateVariable (cutoffFrequency, resonance, sampleRate);
    }

    FilterSteps::StateVariableCoefficients c {};
    float s1 = 0.0f, s2 = 0.0f;

    double sampleRate = 44100.0;
    Type type = Type::lowpass;
    float cutoffFrequency = 1000.0f;
    float resonance = (float) (1.0 / std::sqrt (2.0));
};

/*  A low-pass StateVariableFilter as a state-space update: the same two integrator states, each step one product
    with a fixed 2×2 matrix in double precision in place of JUCE's chain of seven dependent operations. The
    same filter up to rounding; the vector render steps the engine's noise colour filter through it, once per
    voice and sample, where that chain would set the pace. */
class LowpassSteps
{
public:
    explicit LowpassSteps (const StateVariableFilter& filter) noexcept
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
    float processLowpass (float input) noexcept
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
        the chain of dependent steps is a quarter as long. One step at a time up to rounding. */
    void processLowpass (const float* input, float* output, int count) noexcept
    {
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

        int i = 0;

        for (; i + 4 <= count; i += 4)
        {
            const double x0 = input[i], x1 = input[i + 1], x2 = input[i + 2], x3 = input[i + 3];
            const Pair state { s1, s2 };
            output[i]     = (float) (dot (c0, state) + d * x0);
            output[i + 1] = (float) (dot (c1, state) + h1 * x0 + d * x1);
            output[i + 2] = (float) (dot (c2, state) + h2 * x0 + h1 * x1 + d * x2);
            output[i + 3] = (float) (dot (c3, state) + h3 * x0 + h2 * x1 + h1 * x2 + d * x3);

            const double driven1 = b3.a * x0 + b2.a * x1 + b1.a * x2 + b0.a * x3;
            const double driven2 = b3.b * x0 + b2.b * x1 + b1.b * x2 + b0.b * x3;
            s1 = jumpFirst.a * state.a + jumpSecond.a * state.b + driven1;
            s2 = jumpFirst.b * state.a + jumpSecond.b * state.b + driven2;
        }

        for (; i < count; ++i)
            output[i] = processLowpass (input[i]);
    }

    /** Hands the state back to the filter it came from. */
    void putBack (StateVariableFilter& filter) const noexcept    { filter.setState ({ (float) s1, (float) s2 }); }

private:
    double s1, s2;
    double outX, outS1, outS2, s1X, s1S1, s1S2, s2X, s2S1, s2S2;
};
