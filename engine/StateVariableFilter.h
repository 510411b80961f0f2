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
