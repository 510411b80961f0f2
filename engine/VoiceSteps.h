#pragma once

#include "BlockValues.h"
#include "LadderFilter.h"
#include "MasterStage.h"
#include "NoiseSource.h"
#include "PhaseWrap.h"
#include "SampleModulation.h"
#include "SynthEngine.h"
#include "UnisonOscillator.h"

/*  The steps of a sample by their plain formulas: the global modulators, a voice's modulation and control step,
    the engine-wide noise, the voice filter, the gate and amplitude followers, the free test, and the sparkle
    and master stage. The plain render runs them all, for every voice in turn at each sample; the vector render
    takes from here what stays scalar there (the modulators, the shared noise, sparkle and master) and runs the
    rest in its kernels (RenderKernel.h). */
namespace VoiceSteps
{
    constexpr double twoPi = juce::MathConstants<double>::twoPi;
    static_assert (PhaseWrap::twoPi == twoPi);

    inline void wrapPhase (double& phase) noexcept
    {
        phase = PhaseWrap::wrap (phase);
    }

    /** Everything a block's voices share that does not change during the block. */
    struct BlockContext
    {
        const BlockValues& block;
        const PresetRecord& record;
        double sampleRate;
        double radiansPerHz;         // 2π / sample rate
        float keyTrackPerNote;       // filterKeyTrack / 12
        UnisonOscillator::Settings osc1, osc2;
        bool classic;
    };

    inline BlockContext makeContext (const SynthEngine& engine, const BlockValues& b) noexcept
    {
        const auto& r = engine.preset;
        return { b, r, engine.currentSampleRate, twoPi / engine.currentSampleRate, r.filterKeyTrack / 12.0f,
                 UnisonOscillator::makeSettings (b.raw.quenraMode, r.waveType, b.brightness, b.darkness, b.bite),
                 UnisonOscillator::makeSettings (b.raw.quenraMode, r.osc2WaveType, b.brightness, b.darkness, b.bite),
                 b.raw.quenraMode };
    }

    //==============================================================================
    inline LfoContributions lfoContributions (const PresetRecord& r, float lfo1Value, float lfo2Value) noexcept
    {
        const auto one = lfo1Value * r.lfo1Depth;
        const auto two = lfo2Value * r.lfo2Depth;
        const auto targets1 = r.lfo1Target;
        const auto targets2 = r.lfo2Enabled ? r.lfo2Target : 0;

        LfoContributions c;
        c.pulseWidth = r.pulseWidth;

        if ((targets1 & 1) != 0) c.pitch += one * 0.08f;
        if ((targets2 & 1) != 0) c.pitch += two * 0.06f;

        if (r.pwmEnabled)
        {
            if ((targets1 & 2) != 0) c.pulseWidth += 0.25f * one;
            if ((targets2 & 2) != 0) c.pulseWidth += 0.25f * two;
        }

        if ((targets1 & 4) != 0) c.cutoff += one * 0.8f;
        if ((targets2 & 4) != 0) c.cutoff += two * 0.8f;
        if ((targets1 & 8) != 0) c.resonance += one * 0.35f;
        if ((targets2 & 8) != 0) c.resonance += two * 0.35f;
        return c;
    }

    /** LFOs (old phase) and slow motions (new phase), once per sample before the voices. Slow motion A moves
        only the cutoff, which the control step reads, so its value is taken at control steps alone (its phase
        steps every sample). */
    inline SampleModulation advanceModulators (SynthEngine& engine, const BlockValues& b, bool controlStep) noexcept
    {
        const auto sr = engine.currentSampleRate;
        SampleModulation mod;
        const auto l1 = engine.advanceLfo1();
        const auto l2 = engine.advanceLfo2();

        engine.slowMotionPhaseB += (double) b.slowRateB * twoPi / sr;
        wrapPhase (engine.slowMotionPhaseB);
        mod.slowPhaseB = engine.slowMotionPhaseB;

        if (b.motionDepth > 0.0005f)
        {
            const auto phi = engine.slowMotionPhaseB;
            mod.slowB = (float) (b.slowAmountB * (0.32 * std::sin (0.37 * phi + 1.4) + 0.68 * std::sin (phi)));
        }

        engine.slowMotionPhaseA += (double) b.slowRateA * twoPi / sr;
        wrapPhase (engine.slowMotionPhaseA);

        if (controlStep)
            mod.slowA = (float) (0.28 * std::sin (0.41 * engine.slowMotionPhaseA + 1.2) + 0.72 * std::sin (engine.slowMotionPhaseA));

        mod.lfo1Value = l1 * b.motionDepth;
        mod.lfo2Value = l2 * b.motionDepth;
        mod.lfo = lfoContributions (engine.preset, mod.lfo1Value, mod.lfo2Value);
        return mod;
    }

    //==============================================================================
    /** Glide (dormant: nothing moves targetFrequency after the note starts). */
    inline void glide (SynthEngine& engine, Voice& voice, const BlockValues& b) noexcept
    {
        if (voice.frequency == voice.targetFrequency)
            return;

        voice.frequency += (voice.targetFrequency - voice.frequency) * b.glideCoefficient;
        engine.updateUnisonIncrements (voice);
    }

    /** The slow drift walk and the two gate followers. */
    inline void walkDriftAndFollowGates (Voice& voice, const BlockContext& ctx) noexcept
    {
        const auto& b = ctx.block;

        if (b.driftWalkOn)
        {
            if (std::abs (voice.driftTarget - voice.driftValue) < 0.015f)
                voice.driftTarget = NoiseSource::nextWhiteNoise (voice.voiceSeed);

            voice.driftValue += (0.00042f * ctx.record.slowDriftAmount + 0.00004f) * b.motionDepth
                              * (voice.driftTarget - voice.driftValue);
        }

        if (voice.keyHeld)
        {
            voice.env2Level += (1.0f - voice.env2Level) * b.env2Rise;
            voice.env3Level += (1.0f - voice.env3Level) * b.env3Rise;
        }
        else
        {
            voice.env2Level += (0.0f - voice.env2Level) * 0.22f * b.env2Rise;
            voice.env3Level += (0.0f - voice.env3Level) * 0.16f * b.env3Rise;
        }
    }

    struct EnvelopeValues
    {
        float amp, filter;
    };

    inline EnvelopeValues nextEnvelopeValues (Voice& voice) noexcept
    {
        EnvelopeValues e;
        e.amp = voice.ampEnvelope.getNextSample();
        e.filter = voice.filterEnvelope.getNextSample();
        return e;
    }

    //==============================================================================
    // The control step, every fourth sample: the unison increments, then the cutoff and resonance.

    inline void stepUnisonIncrements (Voice& voice, const BlockContext& ctx, float pitchModulation) noexcept
    {
        const auto& b = ctx.block;
        const auto pitch = juce::jlimit (-0.07f, 0.07f, pitchModulation);
        const auto n = b.unisonCount;

        for (int i = 0; i < n; ++i)
        {
            const auto position = n >= 2 ? 2.0 * i / (n - 1) - 1.0 : 0.0;
            // The spread enters in hundredths inside the twelfth: the outer lanes sit at ±detuneSpread/12 cents.
            const auto offset = (float) (position * b.detuneSpread / 1200.0) + voice.pitchOffsetCents / 100.0f
                              + b.fineSemitones + pitch;
            const auto ratio = std::exp2 (offset / 12.0f);
            voice.osc1Increments[(size_t) i] = (double) ratio * voice.frequency * twoPi / ctx.sampleRate;
            voice.osc2Increments[(size_t) i] = voice.osc1Increments[(size_t) i] * b.osc2Ratio;
        }
    }

    /** 2^((note − 60)·filterKeyTrack / 12): the same for the whole of a note. */
    inline float keyTrackFactor (const Voice& voice, const BlockContext& ctx) noexcept
    {
        return std::exp2 ((float) (voice.note - 60) * ctx.keyTrackPerNote);
    }

    /** The cutoff target, from the voice's gate follower env2 and drift as they stand at this sample. */
    inline float cutoffTarget (const Voice& voice, const BlockContext& ctx, const SampleModulation& mod,
                               float filterEnvelopeValue, float keyTrack, float env2Level, float driftValue) noexcept
    {
        const auto& b = ctx.block;
        const auto& r = ctx.record;

        auto c = r.cutoff * b.cutoffScale * keyTrack
               * (1.0f + 4.0f * r.filterEnvAmount * filterEnvelopeValue) * (1.0f + voice.cutoffOffset)
               * (1.0f + env2Level * r.env2Amount * b.env2CutoffWeight);

        if (r.velocityToFilter > 0.0f)
            c *= 1.0f + 3.0f * r.velocityToFilter * voice.velocity;

        auto m = mod.lfo.cutoff;

        if (! ctx.classic)
            m += 0.12f * driftValue * r.slowDriftAmount * b.motionDepth
               + 0.18f * mod.slowA * r.internalMotion1 * b.motionDepth;

        return juce::jlimit (20.0f, 20000.0f, c * (1.0f + m + mod.slowB * b.motionCutoffWeight));
    }

    /** The resonance target: the same for every voice of a sample. */
    inline float resonanceTarget (const BlockContext& ctx, const SampleModulation& mod) noexcept
    {
        const auto& b = ctx.block;
        const auto ceiling = b.resonanceCeiling;
        const auto x = juce::jlimit (0.0f, 1.0f, ((b.motionResonance + 0.34f * mod.slowB + mod.lfo.resonance + 1.0f) * ctx.record.resonance - 0.01f) / 1.99f);
        return juce::jlimit (0.01f, ceiling, std::pow (x, 0.78f) * (1.0f - 0.14f * b.driveNorm) * (ceiling - 0.01f) + 0.01f);
    }

    /** Smooths the cutoff and resonance toward their targets and gives the filters the values that moved
        enough. Both filters always carry the same settings, so the second takes the first one's coefficients. */
    inline void smoothFilterControls (Voice& voice, const BlockContext& ctx, float cutoff, float resonance) noexcept
    {
        const auto ceiling = ctx.block.resonanceCeiling;
        voice.currentCutoff = juce::jlimit (20.0f, 20000.0f, voice.currentCutoff + (cutoff - voice.currentCutoff) * 0.01f);
        voice.currentResonance = juce::jlimit (0.01f, ceiling, voice.currentResonance + (resonance - voice.currentResonance) * 0.01f);

        const bool cutoffMoved = std::abs (voice.currentCutoff - voice.appliedCutoff) > 0.5f;
        const bool resonanceMoved = std::abs (voice.currentResonance - voice.appliedResonance) > 0.0025f;

        if (! cutoffMoved && ! resonanceMoved)
            return;

        // Below about 41 kHz a 20 kHz cutoff would pass Nyquist and blow the filter up.
        const auto filterCutoff = cutoffMoved ? juce::jmin (voice.currentCutoff, 0.49f * (float) ctx.sampleRate)
                                              : voice.filter1.getCutoffFrequency();
        const auto filterResonance = resonanceMoved ? voice.currentResonance : voice.filter1.getResonance();

        voice.filter1.setCutoffAndResonance (filterCutoff, filterResonance);
        voice.filter2.copySettingsFrom (voice.filter1);

        if (cutoffMoved)
            voice.appliedCutoff = voice.currentCutoff;

        if (resonanceMoved)
            voice.appliedResonance = voice.currentResonance;
    }

    //==============================================================================
    /** Steps the pulse-width follower once per lane (so more lanes, and two pulse oscillators, make it move
        faster) and leaves each lane's width in `widths`. */
    inline void stepPulseWidth (Voice& voice, int lanes, float target, float* widths) noexcept
    {
        const auto limited = juce::jlimit (0.05f, 0.95f, target);

        for (int i = 0; i < lanes; ++i)
        {
            voice.currentPulseWidth += (limited - voice.currentPulseWidth) * 0.0025f;
            widths[i] = voice.currentPulseWidth;
        }
    }

    /** The engine-wide noise generators: the white-noise stream, the pink filter states and the colour
        filter. A render takes them out of the engine for a block, so that their state stays in registers
        while the voices take their samples in turn, and puts them back at the end. */
    struct SharedNoise
    {
        juce::uint32 seed;
        float pink[3];
        StateVariableFilter colour;

        static SharedNoise takeFrom (const SynthEngine& engine) noexcept
        {
            return { engine.noiseSeed, { engine.pinkNoiseState[0], engine.pinkNoiseState[1], engine.pinkNoiseState[2] },
                     engine.noiseColourFilter };
        }

        void putBack (SynthEngine& engine) const noexcept
        {
            engine.noiseSeed = seed;
            std::copy (std::begin (pink), std::end (pink), std::begin (engine.pinkNoiseState));
            engine.noiseColourFilter = colour;
        }
    };

    /** Which parts of the noise and breath a block draws, and their gains. */
    struct NoisePlan
    {
        bool white, pink, breath;
        float whiteMix, pinkMix, colourGain, breathLevel;
    };

    inline NoisePlan makeNoisePlan (const PresetRecord& r, const BlockValues& b) noexcept
    {
        const bool noise = b.noiseOn && (r.whiteNoiseMix > 0.00001f || r.pinkNoiseMix > 0.00001f);
        return { noise && r.whiteNoiseMix > 0.00001f, noise && r.pinkNoiseMix > 0.00001f, b.breathOn,
                 r.whiteNoiseMix, r.pinkNoiseMix, 1.5f * r.noiseColor + 0.25f, b.breathLevel };
    }

    /** How many white values one voice's sample of noise and breath draws. */
    inline int whiteDrawsPerSample (const NoisePlan& plan) noexcept
    {
        return (plan.white ? 1 : 0) + (plan.pink ? 1 : 0) + (plan.breath ? 2 : 0);
    }

    /** One voice's sample of the engine-wide noise (one stream and colour filter, taken by the voices in turn)
        and of the breath. */
    inline float noiseAndBreath (SharedNoise& shared, const NoisePlan& plan) noexcept
    {
        auto nextWhite = [&shared] { return NoiseSource::nextWhiteNoise (shared.seed); };
        float noise = 0.0f;

        if (plan.white || plan.pink)
        {
            float n = 0.0f;

            if (plan.white)
                n = plan.whiteMix * nextWhite();

            if (plan.pink)
                n += plan.pinkMix * NoiseSource::pinkFromWhite (nextWhite(), shared.pink);

            const auto y = shared.colour.processLowpass (plan.colourGain * n);   // always a low-pass (setNoiseFilterCutoff)
            noise = 0.09f * std::min (1.0f, std::max (-1.0f, y));
        }

        if (! plan.breath)
            return noise;

        const auto w = nextWhite();
        const auto p = NoiseSource::pinkFromWhite (nextWhite(), shared.pink);
        return noise + (0.44f * p + 0.56f * w) * plan.breathLevel;
    }

    /** The voice filter without the shaping after it; bypass passes x on. */
    inline float filterVoice (Voice& voice, float x, const PresetRecord& r, double sampleRate) noexcept
    {
        if (r.filterBypass)
            return x;

        if (r.filterModel != 0)
            return LadderFilter::process (x, voice.currentCutoff, voice.currentResonance, sampleRate, voice.ladderStages);

        const auto y = voice.filter1.processSample (x);
        return r.filterSlope == 1 ? voice.filter2.processSample (y) : y;
    }

    /** Gate and amplitude followers; true when the voice counts as audible for the sparkle. */
    inline bool followGateAndAmp (Voice& voice, float a, const PresetRecord& r) noexcept
    {
        voice.gateLevel = juce::jlimit (0.0f, 1.0f, voice.gateLevel + (voice.gateTarget - voice.gateLevel) * 0.0008f);
        const auto velocityGain = r.velocityToAmp * voice.velocity + (1.0f - r.velocityToAmp);
        voice.ampLevel = juce::jlimit (0.0f, 1.0f, voice.ampLevel + (velocityGain * a * voice.gateLevel - voice.ampLevel) * 0.002f);
        return voice.ampLevel > 0.0008f || voice.ampEnvelope.isActive();
    }

    /** The free test: once both envelopes are idle the gate closes; true when the voice has also faded out
        and is to be freed after this sample. */
    inline bool closeGateAndTestFaded (Voice& voice) noexcept
    {
        if (voice.ampEnvelope.isActive() || voice.filterEnvelope.isActive())
            return false;

        voice.gateTarget = 0.0f;
        return std::abs (voice.ampLevel) < 0.0005f;
    }

    //==============================================================================
    /** Sparkle, master stage and the write of one sample. */
    template <typename Maths>
    void finishSample (SynthEngine& engine, const BlockValues& b, bool audible, float slowB, float left, float right,
                       float* const* channels, int numChannels, int sample) noexcept
    {
        MasterStage::Sparkle sparkle { engine.sparklePhase, engine.sparkleIncrement, engine.sparkleLevel,
                                       engine.sparklePan, engine.sparkleCountdown, engine.sparkleSeed };
        MasterStage::renderSparkle<Maths> (sparkle, b, audible, slowB, engine.currentSampleRate, left, right);
        MasterStage::saturate<Maths> (left, right, b.masterDrive, engine.preset.softClipEnabled);

        engine.masterLevel += (engine.preset.gain - engine.masterLevel) * 0.0015f;
        MasterStage::write (channels, numChannels, sample, 1.18f * engine.masterLevel, left, right);
    }
}
