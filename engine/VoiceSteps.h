#pragma once

#include "BlockValues.h"
#include "LadderFilter.h"
#include "NoiseSource.h"
#include "PhaseWrap.h"
#include "UnisonOscillator.h"
#include "VoiceRender.h"

/*  The steps of a sample by their plain formulas: the global modulators, a voice's modulation and control step,
    the voice filter, the gate and amplitude followers and the free test. The plain render runs them all, for
    every voice in turn at each sample; the vector render runs them in its kernels (RenderKernel.h). */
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

    inline BlockContext makeContext (const RenderUnits& units, const BlockValues& b) noexcept
    {
        const auto& r = units.preset;
        return { b, r, units.sampleRate, twoPi / units.sampleRate, r.filterKeyTrack / 12.0f,
                 UnisonOscillator::makeSettings (b.raw.quenraMode, r.waveType, b.brightness, b.darkness, b.bite),
                 UnisonOscillator::makeSettings (b.raw.quenraMode, r.osc2WaveType, b.brightness, b.darkness, b.bite),
                 b.raw.quenraMode };
    }

    //==============================================================================
    /** Glide (dormant: nothing moves targetFrequency after the note starts). */
    inline void glide (const RenderUnits& units, Voice& voice, const BlockValues& b) noexcept
    {
        if (voice.frequency == voice.targetFrequency)
            return;

        voice.frequency += (voice.targetFrequency - voice.frequency) * b.glideCoefficient;
        UnisonOscillator::updateUnisonIncrements (voice, units.preset, units.sampleRate);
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
}
