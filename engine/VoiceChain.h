#pragma once

#include "Modulators.h"
#include "VoiceUnits.h"

/*  The steps of a voice's sample, in their order, written once for both renders: the plain render runs them voice
    by voice and sample by sample; the vector render runs each pass for a register's width of voices at a time, over
    a whole stretch of samples before the next pass.

        1. amplitude     the envelope, gate and amplitude, and the free test: whether the voice renders this sample
        2. oscillators   both unison banks, after the control step's increments (which each render sets its own way)
        3. the noise     the voice's sample of the engine-wide noise, every rendering voice in turn in voice order
        4. voice         drift, key followers, filter (its control step, then the signal), layers and output

    A pass reads nothing that a later pass writes, so the vector render may run a pass over a stretch ahead of the
    next: its order of steps within each voice is this one. The voice's own stream is drawn by the drift, then by the
    layers, within pass 4. */
template <typename Maths>
struct VoiceChain
{
    using Value = typename Maths::Value;

    /** What every voice shares at a sample. */
    struct Shared
    {
        const SampleModulation& modulation;
        bool controlStep;
        float resonanceTarget;          // at a control step
        VoiceBits rendering;            // the voices that render the sample
    };

    /** What the first three passes give the last. */
    struct Earlier
    {
        Value envelope, ampLevel, oscillators, noise;
    };

    static VEYLITH_INLINE AmplitudeStep<Maths> amplitude (VoiceUnits& u, int first) noexcept
    {
        return u.amplitude.template process<Maths> (first);
    }

    static VEYLITH_INLINE Value oscillators (VoiceUnits& u, const SampleModulation& mod, bool incrementsBelowCycle, int first) noexcept
    {
        return u.oscillators.template process<Maths> (incrementsBelowCycle, mod.lfo.pulseWidth, first);
    }

    /** The voices' shares of the two sums. */
    static VEYLITH_INLINE void voice (VoiceUnits& u, const Shared& shared, const Earlier& earlier, int first, Value& left, Value& right) noexcept
    {
        const auto& mod = shared.modulation;
        auto seeds = u.core.template loadSeeds<Maths> (first);
        const auto drift = u.drift.template process<Maths> (seeds, first);
        const auto followers = u.amplitude.template followKey<Maths> (first);

        if (shared.controlStep)
            u.filter.template controlStep<Maths> (first, shared.rendering, mod, shared.resonanceTarget, earlier.envelope, followers.follower2, drift);

        const auto filtered = u.filter.template process<Maths> (first, earlier.noise, earlier.oscillators);
        const auto randomOffset = u.core.template loadRandomOffsets<Maths> (first);
        const auto layers = u.layers.template process<Maths> (first, seeds, drift, followers.follower2, followers.follower3, randomOffset, mod.slowB);
        u.core.template storeSeeds<Maths> (first, seeds);

        u.output.template process<Maths> (first, filtered, layers, earlier.envelope, earlier.ampLevel, randomOffset,
                                          u.layers.template motionPhase<Maths> (first), drift, mod.slowPhaseB, mod.slowB, left, right);
    }
};
