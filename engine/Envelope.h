#pragma once

#include "VoiceLayout.h"

/*  A voice's envelope and gates: its ADSR envelope, which shapes the amplitude and opens the filter, the two gate
    followers that rise while the key is held, the gate that fades a note in and out, the smoothed amplitude, and
    the free test.

    The envelopes are JUCE's ADSR (juce::ADSR) with their state in per-voice lanes: every operation is JUCE's
    arithmetic in JUCE's order and precision, so each voice's values are JUCE's bit for bit (tested), and the
    per-sample step is written once over any `Maths` policy: a stage's step for each lane, chosen by the lane's
    state. Includes nothing: the kernels of every instruction set share it. */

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
    double sampleRate[numVoices];

    EnvelopeLanes() noexcept
    {
        for (int voice = 0; voice < numVoices; ++voice)
        {
            sampleRate[voice] = 44100.0;
            setParameters (voice, {});
        }
    }

    void setSampleRate (int voice, double newSampleRate) noexcept        { sampleRate[voice] = newSampleRate; }
    const EnvelopeTimes& getParameters (int voice) const noexcept        { return parameters[voice]; }
    bool isActive (int voice) const noexcept                             { return state[voice] != idle; }

    void setParameters (int voice, const EnvelopeTimes& times) noexcept
    {
        parameters[voice] = times;
        sustainLevel[voice] = times.sustain;
        recalculateRates (voice);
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
            releaseRate[voice] = (float) (value[voice] / (parameters[voice].release * sampleRate[voice]));
            state[voice] = release;
        }
        else
        {
            reset (voice);
        }
    }

private:
    void recalculateRates (int voice) noexcept
    {
        auto getRate = [] (float distance, float timeInSeconds, double sr)
        {
            return timeInSeconds > 0.0f ? (float) (distance / (timeInSeconds * sr)) : -1.0f;
        };

        const auto& p = parameters[voice];
        attackRate[voice]  = getRate (1.0f, p.attack, sampleRate[voice]);
        decayRate[voice]   = getRate (1.0f - p.sustain, p.decay, sampleRate[voice]);
        releaseRate[voice] = getRate (p.sustain, p.release, sampleRate[voice]);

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

//==============================================================================
/** The gate followers, the gate and the smoothed amplitude of each voice. */
struct GateLanes
{
    alignas (64) float env2Level[numVoices] {}, env3Level[numVoices] {};   // rise while the key is held
    alignas (64) float gateLevel[numVoices] {}, gateTarget[numVoices] {};  // fades the note in and out
    alignas (64) float ampLevel[numVoices] {};

    // for the block
    alignas (64) float velocityGain[numVoices] {};       // velocityToAmp·velocity + 1 − velocityToAmp
};

struct GateConstants
{
    float env2Rise, env3Rise;
};

/** The two gate followers: toward 1 while the key is held, toward 0 at 0.22 and 0.16 of that pace after. */
template <typename Maths>
VEYLITH_INLINE void followGates (GateLanes& g, const int* keyHeld, int first, const GateConstants& k) noexcept
{
    const auto held = Maths::loadMask (keyHeld, first);
    const auto e2 = Maths::load (g.env2Level, first), e3 = Maths::load (g.env3Level, first);
    Maths::store (g.env2Level, first, Maths::select (held, e2 + (1.0f - e2) * k.env2Rise, e2 + (0.0f - e2) * 0.22f * k.env2Rise));
    Maths::store (g.env3Level, first, Maths::select (held, e3 + (1.0f - e3) * k.env3Rise, e3 + (0.0f - e3) * 0.16f * k.env3Rise));
}

/** What one sample of a voice's amplitude gives. */
template <typename Maths>
struct AmplitudeStep
{
    typename Maths::Value envelope, ampLevel;
    typename Maths::Mask audible;        // the amplitude is above 0.0008 or the envelope runs (for the sparkle)
    typename Maths::Mask faded;          // the envelope is idle and the amplitude below 0.0005: free the voice
};

/** The envelope's next value, the gate and the amplitude, and the free test: once the envelope is idle the gate
    closes, and a voice whose amplitude has then faded is freed after this sample. */
template <typename Maths>
VEYLITH_INLINE AmplitudeStep<Maths> followAmplitude (EnvelopeLanes& envelope, GateLanes& g, int first) noexcept
{
    AmplitudeStep<Maths> step;
    step.envelope = stepEnvelope<Maths> (envelope, first);

    const auto target = Maths::load (g.gateTarget, first);
    const auto gate = Maths::limit (0.0f, 1.0f, Maths::load (g.gateLevel, first) + (target - Maths::load (g.gateLevel, first)) * 0.0008f);
    const auto amp = Maths::limit (0.0f, 1.0f, Maths::load (g.ampLevel, first)
                                                   + (Maths::load (g.velocityGain, first) * step.envelope * gate - Maths::load (g.ampLevel, first)) * 0.002f);
    Maths::store (g.gateLevel, first, gate);
    Maths::store (g.ampLevel, first, amp);
    step.ampLevel = amp;

    const auto state = Maths::loadInts (envelope.state, first);
    const typename Maths::Mask idle = state == (int) EnvelopeLanes::idle, running = state != (int) EnvelopeLanes::idle;
    Maths::store (g.gateTarget, first, Maths::select (idle, Maths::splat (0.0f), target));
    step.audible = (amp > 0.0008f) | running;
    step.faded = idle & (Maths::abs (amp) < 0.0005f);
    return step;
}
