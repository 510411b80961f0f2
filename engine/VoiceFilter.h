#pragma once

#include "FilterSteps.h"
#include "Modulators.h"
#include "VoiceLayout.h"

struct BlockValues;
struct NoteStart;
struct PresetRecord;
struct VoiceBlock;

/*  A voice's filter stage: the pre-filter sum of noise and oscillators with its drive, the voice filter (a
    state-variable low-, band- or high-pass, two in series for 24 dB per octave, or the saturating ladder) with
    the shaping after it, and the control step that moves the filter's cutoff and resonance. Which filter runs is
    the block's to say, from the record. Per-sample formulas over any `Maths` policy; includes nothing with code
    outside the engine's own headers, so the kernels of every instruction set share it. */
class VoiceFilter
{
public:
    struct Lanes
    {
        // The control step's smoothed cutoff and resonance, and those the state-variable coefficients were last set for.
        alignas (64) float currentCutoff[numVoices] {}, currentResonance[numVoices] {};
        alignas (64) float appliedCutoff[numVoices] {}, appliedResonance[numVoices] {};

        // A voice's two state-variable filters always carry the same settings and coefficients; each has its own state.
        alignas (64) float cutoff[numVoices] {}, resonance[numVoices] {};
        alignas (64) float g[numVoices] {}, R2[numVoices] {}, h[numVoices] {};
        alignas (64) float s1[2][numVoices] {}, s2[2][numVoices] {};

        // The ladder: its stages, tanh (1.04·stage) of stages 1 to 3 after the last sample, and its coefficients with
        // the cutoff and resonance they are for.
        alignas (64) float ladderStage[4][numVoices] {};
        alignas (64) float ladderStageTanh[3][numVoices] {};
        alignas (64) float ladderG[numVoices] {}, ladderFeedback[numVoices] {};
        alignas (64) float ladderCutoff[numVoices] {}, ladderResonance[numVoices] {};

        alignas (64) float cutoffOffset[numVoices] {};   // the voice's own variation

        // For the block: cutoff·cutoffScale·2^((note − 60)·filterKeyTrack / 12), 1 + cutoffOffset, and
        // 1 + 3·velocityToFilter·velocity.
        alignas (64) float cutoffBase[numVoices] {}, cutoffOffsetFactor[numVoices] {}, velocityCutoffFactor[numVoices] {};

        /** The state-variable coefficients at JUCE's defaults: 1 kHz, resonance 1/√2, at 44.1 kHz. */
        Lanes() noexcept;

        /** Both state-variable filters' states and the ladder's stages back to 0. */
        void clearState (int voice) noexcept;
    };

    enum class Mode { stateVariable, ladder, bypass };

    /** The state-variable filters' output, numbered as the record's filterMode. */
    enum class Output { lowpass, bandpass, highpass };

    /** The block's constants of the filter stage and its control step. */
    struct Constants
    {
        bool drive;                                     // driveNorm above 0
        float driveGain, driveNormaliser, driveNorm;

        Mode mode;
        Output output;                                  // of the state-variable filters
        bool twoStages;                                 // the state-variable filters in series
        float shapingDrive, shapingMix;                 // the shaping after the filter

        float filterEnvAmount4;                         // 4·filterEnvAmount
        float env2Amount, env2CutoffWeight, motionCutoffWeight;
        bool velocityToFilter;
        bool driftInCutoff;                             // quenraMode off: the drift and slow motion A move the cutoff
        float slowDriftAmount, motionDepth, internalMotion1;
        float resonance, motionResonance, resonanceCeiling;
        double sampleRate;
    };

    void beginBlock (const VoiceBlock&) noexcept;

    /** The smoothing starts from the record's cutoff and resonance, the states from 0, and the first control step
        sets the coefficients. */
    void startVoice (int voice, const NoteStart&) noexcept;
    void reset (int voice) noexcept;

    /** What the render derives of the voices' state by its own maths before the block's first sample. */
    template <typename Maths>
    VEYLITH_INLINE void beginRender() noexcept                                   { prepareLadder<Maths> (lanes, k); }

    /** The resonance target of a control step, the same for every voice. */
    float resonanceTarget (const SampleModulation& mod) const noexcept          { return resonanceTarget (k, mod); }

    template <typename Maths>
    VEYLITH_INLINE void controlStep (int first, VoiceBits rendering, const SampleModulation& mod, float target,
                                     typename Maths::Value envelope, typename Maths::Value keyFollower, typename Maths::Value drift) noexcept
    {
        controlStep<Maths> (lanes, first, rendering, k, mod, target, envelope, keyFollower, drift);
    }

    /** The voices' filtered signal from their noise and oscillators. */
    template <typename Maths>
    VEYLITH_INLINE typename Maths::Value process (int first, typename Maths::Value noise, typename Maths::Value oscillators) noexcept
    {
        return filteredSignal<Maths> (lanes, first, k, noise, oscillators);
    }

    const Lanes& getLanes() const noexcept    { return lanes; }

    //==============================================================================
    // The formulas, over any lanes and constants.

    static Constants makeConstants (const BlockValues&, const PresetRecord&) noexcept;
    static float resonanceTarget (const Constants&, const SampleModulation&) noexcept;

    /** The ladder's coefficients and carried tanh for the block's first sample, by the render's own tanh. */
    template <typename Maths>
    static void prepareLadder (Lanes& f, const Constants& k) noexcept
    {
        for (int first = 0; first < numVoices; first += Maths::width)
            for (int stage = 0; stage < 3; ++stage)
                Maths::store (f.ladderStageTanh[stage], first, Maths::tanh (1.04f * Maths::load (f.ladderStage[stage], first)));

        if (k.mode != Mode::ladder)
            return;

        for (int v = 0; v < numVoices; ++v)
        {
            const auto c = FilterSteps::ladder (f.currentCutoff[v], f.currentResonance[v], k.sampleRate);
            f.ladderG[v] = c.g;
            f.ladderFeedback[v] = c.feedback;
            f.ladderCutoff[v] = f.currentCutoff[v];
            f.ladderResonance[v] = f.currentResonance[v];
        }
    }

    /** The control step's cutoff and resonance for the voices from `first` (those of them in `rendering`): the
        cutoff target from the envelope, key follower 2, key tracking, velocity and the modulation, both smoothed
        1 % toward their targets, and new coefficients where they have moved enough. */
    template <typename Maths>
    static VEYLITH_INLINE void controlStep (Lanes& f, int first, VoiceBits rendering, const Constants& k, const SampleModulation& mod,
                                            float resonanceTarget, typename Maths::Value envelope, typename Maths::Value keyFollower,
                                            typename Maths::Value drift) noexcept
    {
        auto c = Maths::load (f.cutoffBase, first) * (1.0f + k.filterEnvAmount4 * envelope) * Maths::load (f.cutoffOffsetFactor, first)
               * (1.0f + keyFollower * k.env2Amount * k.env2CutoffWeight);

        if (k.velocityToFilter)
            c *= Maths::load (f.velocityCutoffFactor, first);

        auto m = Maths::splat (mod.lfo.cutoff);

        if (k.driftInCutoff)
            m += 0.12f * drift * k.slowDriftAmount * k.motionDepth + 0.18f * mod.slowA * k.internalMotion1 * k.motionDepth;

        c = Maths::limit (20.0f, 20000.0f, c * (1.0f + m + mod.slowB * k.motionCutoffWeight));

        const auto currentCutoff = Maths::load (f.currentCutoff, first), currentResonance = Maths::load (f.currentResonance, first);
        const auto cutoff = Maths::limit (20.0f, 20000.0f, currentCutoff + (c - currentCutoff) * 0.01f);
        const auto resonance = Maths::limit (0.01f, k.resonanceCeiling, currentResonance + (resonanceTarget - currentResonance) * 0.01f);
        Maths::store (f.currentCutoff, first, cutoff);
        Maths::store (f.currentResonance, first, resonance);

        const auto cutoffMoved = Maths::abs (cutoff - Maths::load (f.appliedCutoff, first)) > 0.5f;
        const auto resonanceMoved = Maths::abs (resonance - Maths::load (f.appliedResonance, first)) > 0.0025f;
        const auto cutoffBits = Maths::bits (cutoffMoved), resonanceBits = Maths::bits (resonanceMoved);
        const auto ours = (rendering >> first) & ((1u << Maths::width) - 1u);

        // Both state-variable filters of a voice carry the same settings, so one set of coefficients serves them.
        for (auto moved = (cutoffBits | resonanceBits) & ours; moved != 0; moved &= moved - 1)
        {
            const int j = __builtin_ctz (moved), voice = first + j;

            if (((cutoffBits >> j) & 1u) != 0)
            {
                // Below about 41 kHz a 20 kHz cutoff would pass Nyquist and blow the filter up.
                const auto safe = 0.49f * (float) k.sampleRate;
                f.cutoff[voice] = safe < f.currentCutoff[voice] ? safe : f.currentCutoff[voice];
            }

            if (((resonanceBits >> j) & 1u) != 0)
                f.resonance[voice] = f.currentResonance[voice];

            const auto coefficients = FilterSteps::stateVariable (f.cutoff[voice], f.resonance[voice], k.sampleRate);
            f.g[voice] = coefficients.g;
            f.R2[voice] = coefficients.R2;
            f.h[voice] = coefficients.h;
        }

        Maths::store (f.appliedCutoff, first, Maths::select (cutoffMoved, cutoff, Maths::load (f.appliedCutoff, first)));
        Maths::store (f.appliedResonance, first, Maths::select (resonanceMoved, resonance, Maths::load (f.appliedResonance, first)));

        // The ladder reads the smoothed cutoff and resonance themselves; its coefficients follow where they changed.
        if (k.mode != Mode::ladder)
            return;

        for (auto bits = ours; bits != 0; bits &= bits - 1)
        {
            const int voice = first + __builtin_ctz (bits);

            if (f.ladderCutoff[voice] == f.currentCutoff[voice] && f.ladderResonance[voice] == f.currentResonance[voice])
                continue;

            const auto coefficients = FilterSteps::ladder (f.currentCutoff[voice], f.currentResonance[voice], k.sampleRate);
            f.ladderG[voice] = coefficients.g;
            f.ladderFeedback[voice] = coefficients.feedback;
            f.ladderCutoff[voice] = f.currentCutoff[voice];
            f.ladderResonance[voice] = f.currentResonance[voice];
        }
    }

    /** One of a voice's two state-variable filters, with the output the block asks for. */
    template <typename Maths>
    static VEYLITH_INLINE typename Maths::Value stateVariableStage (Lanes& f, int filterIndex, int first, Output output,
                                                                    typename Maths::Value g, typename Maths::Value R2,
                                                                    typename Maths::Value h, typename Maths::Value x) noexcept
    {
        auto s1 = Maths::load (f.s1[filterIndex], first), s2 = Maths::load (f.s2[filterIndex], first);
        const auto y = FilterSteps::stateVariableStep<Maths> (x, g, R2, h, s1, s2);
        Maths::store (f.s1[filterIndex], first, s1);
        Maths::store (f.s2[filterIndex], first, s2);
        switch (output)
        {
            case Output::bandpass:  return y.bandpass;
            case Output::highpass:  return y.highpass;
            case Output::lowpass:   break;
        }

        return y.lowpass;
    }

    /** The voice filter alone, the state-variable filters or the ladder (the caller passes a bypassed signal by). */
    template <typename Maths>
    static VEYLITH_INLINE typename Maths::Value filter (Lanes& f, int first, const Constants& k, typename Maths::Value x) noexcept
    {
        using Value = typename Maths::Value;

        if (k.mode == Mode::ladder)
        {
            Value stage[4], stageTanh[3];

            for (int i = 0; i < 4; ++i)
                stage[i] = Maths::load (f.ladderStage[i], first);

            for (int i = 0; i < 3; ++i)
                stageTanh[i] = Maths::load (f.ladderStageTanh[i], first);

            const auto y = FilterSteps::ladderStep<Maths> (x, Maths::load (f.ladderG, first), Maths::load (f.ladderFeedback, first),
                                                           stage, stageTanh);

            for (int i = 0; i < 4; ++i)
                Maths::store (f.ladderStage[i], first, stage[i]);

            for (int i = 0; i < 3; ++i)
                Maths::store (f.ladderStageTanh[i], first, stageTanh[i]);

            return y;
        }

        const auto g = Maths::load (f.g, first), R2 = Maths::load (f.R2, first), h = Maths::load (f.h, first);
        const auto y = stateVariableStage<Maths> (f, 0, first, k.output, g, R2, h, x);
        return k.twoStages ? stateVariableStage<Maths> (f, 1, first, k.output, g, R2, h, y) : y;
    }

    /** The pre-filter sum of the noise (with the breath) and the oscillators, its drive, the filter and the
        shaping after it: the voice's filtered signal. */
    template <typename Maths>
    static VEYLITH_INLINE typename Maths::Value filteredSignal (Lanes& f, int first, const Constants& k, typename Maths::Value noise,
                                                                typename Maths::Value oscillators) noexcept
    {
        auto x = 0.75f * (noise + oscillators);

        // At driveNorm 0 the drive is transparent.
        if (k.drive)
            x += (Maths::tanh (k.driveGain * x) * k.driveNormaliser - x) * 0.65f * k.driveNorm;

        if (k.mode == Mode::bypass)
            return x;

        const auto y = filter<Maths> (f, first, k, x);
        return y + (Maths::tanh (k.shapingDrive * y) - y) * k.shapingMix;
    }

private:
    Lanes lanes;
    Constants k {};
};
