#pragma once

#include "VoiceLayout.h"

/*  JUCE's ADSR envelope (juce::ADSR) with its state in per-voice lanes: every operation is JUCE's arithmetic in
    JUCE's order and precision, so each voice's values are JUCE's bit for bit (tested), and the per-sample step is
    written once over any `Maths` policy: a stage's step for each lane, chosen by the lane's state. Includes
    nothing: the kernels of every instruction set share it. */

/** An envelope's times in seconds and its sustain level, as juce::ADSR::Parameters holds them. */
struct EnvelopeTimes
{
    float attack = 0.1f, decay = 0.1f, sustain = 1.0f, release = 0.1f;
};

/** One ADSR envelope per voice. */
struct EnvelopeLanes
{
    enum State { idle, attack, decay, sustain, release };

    alignas (64) int state[numVoices] {};
    alignas (64) float value[numVoices] {};
    alignas (64) float attackRate[numVoices] {}, decayRate[numVoices] {}, releaseRate[numVoices] {};
    alignas (64) float sustainLevel[numVoices] {};      // the parameters' sustain, which the step reads
    EnvelopeTimes parameters[numVoices];
    double releaseSamples[numVoices];                   // release time · sample rate, over which a note-off releases

    /** JUCE's defaults, at 44.1 kHz. */
    EnvelopeLanes() noexcept
    {
        for (int voice = 0; voice < numVoices; ++voice)
            setParameters (voice, {}, 44100.0);
    }

    const EnvelopeTimes& getParameters (int voice) const noexcept        { return parameters[voice]; }
    bool isActive (int voice) const noexcept                             { return state[voice] != idle; }

    /** juce::ADSR's setSampleRate and setParameters in one. */
    void setParameters (int voice, const EnvelopeTimes& times, double sampleRate) noexcept
    {
        parameters[voice] = times;
        sustainLevel[voice] = times.sustain;
        releaseSamples[voice] = times.release * sampleRate;
        recalculateRates (voice, sampleRate);
    }

    void reset (int voice) noexcept
    {
        value[voice] = 0.0f;
        state[voice] = idle;
    }

    void noteOn (int voice) noexcept
    {
        if (attackRate[voice] > 0.0f)
        {
            state[voice] = attack;
        }
        else if (decayRate[voice] > 0.0f)
        {
            value[voice] = 1.0f;
            state[voice] = decay;
        }
        else
        {
            value[voice] = parameters[voice].sustain;
            state[voice] = sustain;
        }
    }

    void noteOff (int voice) noexcept
    {
        if (state[voice] == idle)
            return;

        if (parameters[voice].release > 0.0f)
        {
            releaseRate[voice] = (float) (value[voice] / releaseSamples[voice]);
            state[voice] = release;
        }
        else
        {
            reset (voice);
        }
    }

private:
    void recalculateRates (int voice, double sampleRate) noexcept
    {
        auto getRate = [] (float distance, float timeInSeconds, double sr)
        {
            return timeInSeconds > 0.0f ? (float) (distance / (timeInSeconds * sr)) : -1.0f;
        };

        const auto& p = parameters[voice];
        attackRate[voice]  = getRate (1.0f, p.attack, sampleRate);
        decayRate[voice]   = getRate (1.0f - p.sustain, p.decay, sampleRate);
        releaseRate[voice] = getRate (p.sustain, p.release, sampleRate);

        if ((state[voice] == attack && attackRate[voice] <= 0.0f)
            || (state[voice] == decay && (decayRate[voice] <= 0.0f || value[voice] <= p.sustain))
            || (state[voice] == release && releaseRate[voice] <= 0.0f))
        {
            goToNextState (voice);
        }
    }

    void goToNextState (int voice) noexcept
    {
        if (state[voice] == attack)
            state[voice] = decayRate[voice] > 0.0f ? decay : sustain;
        else if (state[voice] == decay)
            state[voice] = sustain;
        else if (state[voice] == release)
            reset (voice);
    }
};

/** One getNextSample of the envelopes of the lanes from `first`: each stage's step, chosen by the lane's state. */
template <typename Maths>
VEYLITH_INLINE typename Maths::Value stepEnvelope (EnvelopeLanes& e, int first) noexcept
{
    using Lanes = EnvelopeLanes;
    const auto state = Maths::loadInts (e.state, first);
    const auto value = Maths::load (e.value, first), level = Maths::load (e.sustainLevel, first);
    const auto decayRate = Maths::load (e.decayRate, first);

    const auto rising = value + Maths::load (e.attackRate, first);
    const auto falling = value - decayRate;
    const auto releasing = value - Maths::load (e.releaseRate, first);
    const typename Maths::Mask isAttack = state == (int) Lanes::attack, isDecay = state == (int) Lanes::decay;
    const typename Maths::Mask isSustain = state == (int) Lanes::sustain, isRelease = state == (int) Lanes::release;
    const typename Maths::Mask attackDone = isAttack & (rising >= 1.0f);
    const typename Maths::Mask decayDone = isDecay & (falling <= level);
    const typename Maths::Mask releaseDone = isRelease & (releasing <= 0.0f);

    auto next = value;                                                       // idle: nothing moves
    next = Maths::select (isAttack, Maths::select (attackDone, Maths::splat (1.0f), rising), next);
    next = Maths::select (isDecay, Maths::select (decayDone, level, falling), next);
    next = Maths::select (isSustain, level, next);
    next = Maths::select (isRelease, Maths::select (releaseDone, Maths::splat (0.0f), releasing), next);

    auto nextState = state;
    nextState = Maths::selectInts (attackDone, Maths::selectInts (decayRate > 0.0f, Maths::splatInts (Lanes::decay),
                                                                  Maths::splatInts (Lanes::sustain)), nextState);
    nextState = Maths::selectInts (decayDone, Maths::splatInts (Lanes::sustain), nextState);
    nextState = Maths::selectInts (releaseDone, Maths::splatInts (Lanes::idle), nextState);

    Maths::store (e.value, first, next);
    Maths::storeInts (e.state, first, nextState);
    return Maths::select (state == (int) Lanes::idle, Maths::splat (0.0f), next);
}
