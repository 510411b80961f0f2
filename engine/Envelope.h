#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/*  JUCE's ADSR (juce::ADSR), written out with its running state in view so that the vector render can step the
    voices' envelopes side by side. Every step is JUCE's arithmetic in JUCE's order and precision, so the values
    are JUCE's bit for bit (tested). */
class Envelope
{
public:
    using Parameters = juce::ADSR::Parameters;
    enum class State { idle, attack, decay, sustain, release };

    Envelope() noexcept                                    { recalculateRates(); }

    void setParameters (const Parameters& newParameters) noexcept
    {
        parameters = newParameters;
        recalculateRates();
    }

    const Parameters& getParameters() const noexcept      { return parameters; }
    bool isActive() const noexcept                         { return state != State::idle; }
    void setSampleRate (double newSampleRate) noexcept     { sampleRate = newSampleRate; }

    void reset() noexcept
    {
        value = 0.0f;
        state = State::idle;
    }

    void noteOn() noexcept
    {
        if (attackRate > 0.0f)
        {
            state = State::attack;
        }
        else if (decayRate > 0.0f)
        {
            value = 1.0f;
            state = State::decay;
        }
        else
        {
            value = parameters.sustain;
            state = State::sustain;
        }
    }

    void noteOff() noexcept
    {
        if (state == State::idle)
            return;

        if (parameters.release > 0.0f)
        {
            releaseRate = (float) (value / (parameters.release * sampleRate));
            state = State::release;
        }
        else
        {
            reset();
        }
    }

    float getNextSample() noexcept
    {
        switch (state)
        {
            case State::idle:
                return 0.0f;

            case State::attack:
                value += attackRate;

                if (value >= 1.0f)
                {
                    value = 1.0f;
                    goToNextState();
                }

                break;

            case State::decay:
                value -= decayRate;

                if (value <= parameters.sustain)
                {
                    value = parameters.sustain;
                    goToNextState();
                }

                break;

            case State::sustain:
                value = parameters.sustain;
                break;

            case State::release:
                value -= releaseRate;

                if (value <= 0.0f)
                    goToNextState();

                break;
        }

        return value;
    }

    /** The running state, for the vector render. */
    struct Running
    {
        State state;
        float value, attackRate, decayRate, releaseRate, sustain;
    };

    Running getRunning() const noexcept    { return { state, value, attackRate, decayRate, releaseRate, parameters.sustain }; }

    /** Takes back a state and value that getNextSample steps would have reached (the rates stay as they are). */
    void setRunning (State newState, float newValue) noexcept
    {
        state = newState;
        value = newValue;
    }

private:
    void recalculateRates() noexcept
    {
        auto getRate = [] (float distance, float timeInSeconds, double sr)
        {
            return timeInSeconds > 0.0f ? (float) (distance / (timeInSeconds * sr)) : -1.0f;
        };

        attackRate  = getRate (1.0f, parameters.attack, sampleRate);
        decayRate   = getRate (1.0f - parameters.sustain, parameters.decay, sampleRate);
        releaseRate = getRate (parameters.sustain, parameters.release, sampleRate);

        if ((state == State::attack && attackRate <= 0.0f)
            || (state == State::decay && (decayRate <= 0.0f || value <= parameters.sustain))
            || (state == State::release && releaseRate <= 0.0f))
        {
            goToNextState();
        }
    }

    void goToNextState() noexcept
    {
        if (state == State::attack)
        {
            state = decayRate > 0.0f ? State::decay : State::sustain;
            return;
        }

        if (state == State::decay)
        {
            state = State::sustain;
            return;
        }

        if (state == State::release)
            reset();
    }

    State state = State::idle;
    Parameters parameters;
    double sampleRate = 44100.0;
    float value = 0.0f, attackRate = 0.0f, decayRate = 0.0f, releaseRate = 0.0f;
};
