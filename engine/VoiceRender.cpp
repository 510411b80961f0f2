#include "SynthEngine.h"
#include "BlockValues.h"
#include "FastMaths.h"
#include "MasterStage.h"
#include "NoiseSource.h"
#include "RenderKernels.h"
#include "ToneLayers.h"
#include "UnisonOscillator.h"

namespace
{
    constexpr double twoPi = juce::MathConstants<double>::twoPi;

    void wrapPhase (double& phase) noexcept
    {
        while (phase >= twoPi)
            phase -= twoPi;
    }

    /** What the two LFOs contribute this sample, by target bit; the same for every voice. */
    struct LfoContributions
    {
        float pitch = 0.0f, pulseWidth = 0.0f, cutoff = 0.0f, resonance = 0.0f;
    };

    LfoContributions lfoContributions (const PresetRecord& r, float lfo1Value, float lfo2Value) noexcept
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

    /** The values of one sample that every voice shares. */
    struct SampleModulation
    {
        float lfo1Value = 0.0f, lfo2Value = 0.0f, slowA = 0.0f, slowB = 0.0f;
        LfoContributions lfo;
    };

    /** Everything a block's voices share that does not change during the block. */
    struct BlockContext
    {
        const BlockValues& block;
        const PresetRecord& record;
        double sampleRate;
        double radiansPerHz;
        float keyTrackPerNote;       // filterKeyTrack / 12
        UnisonOscillator::Settings osc1, osc2;
        bool classic;
    };

    /** Every fourth sample: the unison increments and the smoothed filter cutoff and resonance. */
    void runControlStep (Voice& voice, const BlockContext& ctx, const SampleModulation& mod, float filterEnvelopeValue) noexcept
    {
        const auto& b = ctx.block;
        const auto& r = ctx.record;

        const auto pitch = juce::jlimit (-0.07f, 0.07f, mod.lfo.pitch);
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

        auto c = r.cutoff * b.cutoffScale * std::exp2 ((float) (voice.note - 60) * ctx.keyTrackPerNote)
               * (1.0f + 4.0f * r.filterEnvAmount * filterEnvelopeValue) * (1.0f + voice.cutoffOffset)
               * (1.0f + voice.env2Level * r.env2Amount * b.env2CutoffWeight);

        if (r.velocityToFilter > 0.0f)
            c *= 1.0f + 3.0f * r.velocityToFilter * voice.velocity;

        auto m = mod.lfo.cutoff;

        if (! ctx.classic)
            m += 0.12f * voice.driftValue * r.slowDriftAmount * b.motionDepth
               + 0.18f * mod.slowA * r.internalMotion1 * b.motionDepth;

        c = juce::jlimit (20.0f, 20000.0f, c * (1.0f + m + mod.slowB * b.motionCutoffWeight));

        const auto ceiling = b.resonanceCeiling;
        const auto x = juce::jlimit (0.0f, 1.0f, ((b.motionResonance + 0.34f * mod.slowB + mod.lfo.resonance + 1.0f) * r.resonance - 0.01f) / 1.99f);
        const auto target = juce::jlimit (0.01f, ceiling, std::pow (x, 0.78f) * (1.0f - 0.14f * b.driveNorm) * (ceiling - 0.01f) + 0.01f);

        voice.currentCutoff = juce::jlimit (20.0f, 20000.0f, voice.currentCutoff + (c - voice.currentCutoff) * 0.01f);
        voice.currentResonance = juce::jlimit (0.01f, ceiling, voice.currentResonance + (target - voice.currentResonance) * 0.01f);

        if (std::abs (voice.currentCutoff - voice.appliedCutoff) > 0.5f)
        {
            // Below about 41 kHz a 20 kHz cutoff would pass Nyquist and blow the filter up.
            const auto safeCutoff = juce::jmin (voice.currentCutoff, 0.49f * (float) ctx.sampleRate);
            voice.filter1.setCutoffFrequency (safeCutoff);
            voice.filter2.setCutoffFrequency (safeCutoff);
            voice.appliedCutoff = voice.currentCutoff;
        }

        if (std::abs (voice.currentResonance - voice.appliedResonance) > 0.0025f)
        {
            voice.filter1.setResonance (voice.currentResonance);
            voice.filter2.setResonance (voice.currentResonance);
            voice.appliedResonance = voice.currentResonance;
        }
    }

    /** Steps the pulse-width follower once per lane (so more lanes, and two pulse oscillators, make it move
        faster) and leaves each lane's width in `widths`. */
    void stepPulseWidth (Voice& voice, int lanes, float target, float* widths) noexcept
    {
        const auto limited = juce::jlimit (0.05f, 0.95f, target);

        for (int i = 0; i < lanes; ++i)
        {
            voice.currentPulseWidth += (limited - voice.currentPulseWidth) * 0.0025f;
            widths[i] = voice.currentPulseWidth;
        }
    }

    /** LFOs (old phase) and slow motions (new phase), once per sample before the voices. */
    SampleModulation advanceModulators (SynthEngine& engine, const BlockValues& b) noexcept
    {
        const auto sr = engine.currentSampleRate;
        SampleModulation mod;
        const auto l1 = engine.advanceLfo1();
        const auto l2 = engine.advanceLfo2();

        engine.slowMotionPhaseB += (double) b.slowRateB * twoPi / sr;
        wrapPhase (engine.slowMotionPhaseB);

        if (b.motionDepth > 0.0005f)
        {
            const auto phi = engine.slowMotionPhaseB;
            mod.slowB = (float) (b.slowAmountB * (0.32 * std::sin (0.37 * phi + 1.4) + 0.68 * std::sin (phi)));
        }

        engine.slowMotionPhaseA += (double) b.slowRateA * twoPi / sr;
        wrapPhase (engine.slowMotionPhaseA);
        mod.slowA = (float) (0.28 * std::sin (0.41 * engine.slowMotionPhaseA + 1.2) + 0.72 * std::sin (engine.slowMotionPhaseA));

        mod.lfo1Value = l1 * b.motionDepth;
        mod.lfo2Value = l2 * b.motionDepth;
        mod.lfo = lfoContributions (engine.preset, mod.lfo1Value, mod.lfo2Value);
        return mod;
    }

    struct EnvelopeValues
    {
        float amp, filter;
    };

    /** Glide, drift walk, gate followers, both envelopes and, every fourth sample, the control step. */
    EnvelopeValues modulateVoice (SynthEngine& engine, Voice& voice, const BlockContext& ctx, const SampleModulation& mod,
                                  int sample) noexcept
    {
        const auto& b = ctx.block;

        // Glide: nothing writes targetFrequency after the note starts, so this stays dormant.
        if (voice.frequency != voice.targetFrequency)
        {
            voice.frequency += (voice.targetFrequency - voice.frequency) * b.glideCoefficient;
            engine.updateUnisonIncrements (voice);
        }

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

        EnvelopeValues e;
        e.amp = voice.ampEnvelope.getNextSample();
        e.filter = voice.filterEnvelope.getNextSample();

        if (sample % 4 == 0)
            runControlStep (voice, ctx, mod, e.filter);

        return e;
    }

    /** The engine-wide noise (one stream and colour filter, taken by the voices in turn) and the breath. */
    float noiseAndBreath (SynthEngine& engine, const BlockValues& b) noexcept
    {
        const auto& r = engine.preset;
        float noise = 0.0f;

        if (b.noiseOn && (r.whiteNoiseMix > 0.00001f || r.pinkNoiseMix > 0.00001f))
        {
            float n = 0.0f;

            if (r.whiteNoiseMix > 0.00001f)
                n = r.whiteNoiseMix * NoiseSource::nextWhiteNoise (engine.noiseSeed);

            if (r.pinkNoiseMix > 0.00001f)
                n += r.pinkNoiseMix * NoiseSource::nextPinkNoise (engine.noiseSeed, engine.pinkNoiseState);

            const auto y = engine.noiseColourFilter.processSample (0, (1.5f * r.noiseColor + 0.25f) * n);
            noise = 0.09f * juce::jlimit (-1.0f, 1.0f, y);
        }

        if (! b.breathOn)
            return noise;

        const auto w = NoiseSource::nextWhiteNoise (engine.noiseSeed);
        const auto p = NoiseSource::nextPinkNoise (engine.noiseSeed, engine.pinkNoiseState);
        return noise + (0.44f * p + 0.56f * w) * b.breathLevel;
    }

    /** The voice filter without the shaping after it; bypass passes x on. */
    template <typename Maths>
    float filterVoice (Voice& voice, float x, const PresetRecord& r, double sampleRate, LadderFilter::Cache& ladderCache) noexcept
    {
        if (r.filterBypass)
            return x;

        if (r.filterModel != 0)
            return LadderFilter::process<Maths> (x, voice.currentCutoff, voice.currentResonance, sampleRate, voice.ladderStages, ladderCache);

        const auto y = voice.filter1.processSample (0, x);
        return r.filterSlope == 1 ? voice.filter2.processSample (0, y) : y;
    }

    /** Gate and amplitude followers; true when the voice counts as audible for the sparkle. */
    bool followGateAndAmp (Voice& voice, float a, const PresetRecord& r) noexcept
    {
        voice.gateLevel = juce::jlimit (0.0f, 1.0f, voice.gateLevel + (voice.gateTarget - voice.gateLevel) * 0.0008f);
        const auto velocityGain = r.velocityToAmp * voice.velocity + (1.0f - r.velocityToAmp);
        voice.ampLevel = juce::jlimit (0.0f, 1.0f, voice.ampLevel + (velocityGain * a * voice.gateLevel - voice.ampLevel) * 0.002f);
        return voice.ampLevel > 0.0008f || voice.ampEnvelope.isActive();
    }

    /** DC blocker and equal-power pan into the sums, then the free test and the age. */
    void finishVoice (Voice& voice, float sum, float pan, float side, float unisonGain, double inverseSampleRate,
                      float& left, float& right) noexcept
    {
        const auto y = sum - voice.dcInput + 0.995f * voice.dcOutput;
        voice.dcInput = sum;
        voice.dcOutput = y;

        left += (std::sqrt ((1.0f - pan) / 2.0f) * y + side) * unisonGain;
        right += (std::sqrt ((1.0f + pan) / 2.0f) * y - side) * unisonGain;

        // Once both envelopes are idle the gate closes, and a voice that has faded out is freed.
        if (! voice.ampEnvelope.isActive() && ! voice.filterEnvelope.isActive())
        {
            voice.gateTarget = 0.0f;

            if (std::abs (voice.ampLevel) < 0.0005f)
                SynthEngine::resetVoice (voice);
        }

        voice.age += inverseSampleRate;
    }

    float panBase (const Voice& voice, const BlockValues& b, const PresetRecord& r) noexcept
    {
        return (voice.randomOffset + voice.panOffset) * b.panSpread + 0.08f * voice.driftValue * r.slowDriftAmount;
    }

    BlockContext makeContext (SynthEngine& engine, const BlockValues& b) noexcept
    {
        const auto& r = engine.preset;
        return { b, r, engine.currentSampleRate, twoPi / engine.currentSampleRate, r.filterKeyTrack / 12.0f,
                 UnisonOscillator::makeSettings (b.raw.quenraMode, r.waveType, b.brightness, b.darkness, b.bite),
                 UnisonOscillator::makeSettings (b.raw.quenraMode, r.osc2WaveType, b.brightness, b.darkness, b.bite),
                 b.raw.quenraMode };
    }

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

    //==============================================================================
    /** The plain render: every voice through every stage in turn, each formula evaluated as written through the
        C library. The yardstick for the vector path below, which must match it to rounding. */
    void renderReferenceBlock (SynthEngine& engine, const BlockValues& b, float* const* channels, int numChannels, int numSamples) noexcept
    {
        using Maths = ExactMaths;
        const auto& r = engine.preset;
        const auto sr = engine.currentSampleRate;
        const auto ctx = makeContext (engine, b);
        const ToneLayers::Context layerContext { b, r, sr, ctx.radiansPerHz };
        const auto n = b.unisonCount;

        for (int sample = 0; sample < numSamples; ++sample)
        {
            const auto mod = advanceModulators (engine, b);
            const auto constants = ToneLayers::makeConstants (b, r, mod.slowB);
            float left = 0.0f, right = 0.0f;
            bool audible = false;

            for (size_t index = 0; index < engine.voices.size(); ++index)
            {
                auto& voice = engine.voices[index];

                if (! voice.active)
                    continue;

                const auto env = modulateVoice (engine, voice, ctx, mod, sample);

                float widths[UnisonOscillator::maxLanes] {};
                const bool pulse1 = ctx.osc1.form.usesPulseWidth(), pulse2 = ctx.osc2.form.usesPulseWidth();

                if (pulse1) stepPulseWidth (voice, n, mod.lfo.pulseWidth, widths);
                const auto o1 = UnisonOscillator::renderReference (ctx.osc1, voice.osc1Phases.data(), voice.osc1Increments.data(), n, pulse1 ? widths : nullptr);
                if (pulse2) stepPulseWidth (voice, n, mod.lfo.pulseWidth, widths);
                const auto o2 = UnisonOscillator::renderReference (ctx.osc2, voice.osc2Phases.data(), voice.osc2Increments.data(), n, pulse2 ? widths : nullptr);
                const auto oscillators = 0.85f * (o2 * b.oscBlend + o1 * (1.0f - b.oscBlend));

                auto x = 0.75f * (noiseAndBreath (engine, b) + oscillators);
                x += (Maths::tanh (b.driveGain * x) * b.driveNormaliser - x) * 0.65f * b.driveNorm;

                auto f = filterVoice<Maths> (voice, x, r, sr, engine.ladderCaches[index]);

                if (constants.filterShaping)
                    f += (Maths::tanh (constants.shapingDrive * f) - f) * constants.shapingMix;

                audible = followGateAndAmp (voice, env.amp, r) || audible;

                const auto layers = ToneLayers::evaluate<Maths> (ToneLayers::advance (voice, layerContext, mod.slowB), constants);
                const auto a = env.amp;

                const auto tremolo = (float) (1.0 + std::sin ((double) voice.randomOffset + voice.texturePhase) * b.motionDepth * b.tremoloDepth);
                const auto sum = (tremolo * f + a * layers.sub + 0.82f * a * layers.fifth + 0.68f * a * layers.haze
                                  + layers.aura + layers.glow + layers.air) * voice.ampLevel;

                const auto pan = juce::jlimit (-0.86f, 0.86f,
                    constants.panDrift * Maths::sin ((float) (0.61 * engine.slowMotionPhaseB + 2.3f * voice.randomOffset)) + panBase (voice, b, r));

                const auto side = (0.58f * layers.fifth + 0.72f * layers.haze + 0.86f * layers.aura + 0.55f * layers.air
                                   + 0.52f * layers.glow + 0.18f * mod.slowB * f) * voice.ampLevel * constants.sideWidth;

                finishVoice (voice, sum, pan, side, b.unisonGain, 1.0 / sr, left, right);
            }

            finishSample<Maths> (engine, b, audible, mod.slowB, left, right, channels, numChannels, sample);
        }
    }

    //==============================================================================
    /** Gathers one bank's lanes of a voice into the pool (single precision) and advances its phases. */
    void gatherBank (double* phases, const double* increments, int lanes, float* poolPhases) noexcept
    {
        bool beyondCycle = false;

        for (int i = 0; i < lanes; ++i)
        {
            poolPhases[i] = (float) phases[i];
            const auto p = phases[i] + increments[i];
            const auto wrapped = p >= twoPi ? p - twoPi : p;
            beyondCycle |= wrapped >= twoPi;
            phases[i] = wrapped;
        }

        // An increment of a whole cycle or more (a note near the sample rate) needs more than one step.
        if (beyondCycle)
            for (int i = 0; i < lanes; ++i)
                while (phases[i] >= twoPi)
                    phases[i] -= twoPi;
    }

    /** The mean of a voice's lanes, summed in four interleaved partial sums (a rounding-level reordering of the
        plain lane-by-lane sum that keeps the adds independent). */
    float meanOfLanes (const float* values, int lanes) noexcept
    {
        float partial[4] {};

        for (int i = 0; i < lanes; ++i)
            partial[i & 3] += values[i];

        return ((partial[0] + partial[1]) + (partial[2] + partial[3])) / (float) lanes;
    }

    /** The same render, staged so that the transcendental work of all active voices runs together in vector
        registers: per-voice state (envelopes, walks, random streams, filters) still advances voice by voice in
        index order, exactly as in the plain render. */
    void renderBatchedBlock (SynthEngine& engine, const RenderLanes::KernelFunctions& kernels, const BlockValues& b,
                             float* const* channels, int numChannels, int numSamples) noexcept
    {
        using Maths = FastMaths;
        const auto& r = engine.preset;
        const auto sr = engine.currentSampleRate;
        const auto ctx = makeContext (engine, b);
        const ToneLayers::Context layerContext { b, r, sr, ctx.radiansPerHz };
        const auto n = b.unisonCount;
        const bool pulse1 = ctx.osc1.form.usesPulseWidth(), pulse2 = ctx.osc2.form.usesPulseWidth();
        auto& s = engine.renderScratch;
        auto& lanes = s.voices;

        for (int sample = 0; sample < numSamples; ++sample)
        {
            const auto mod = advanceModulators (engine, b);
            const auto constants = ToneLayers::makeConstants (b, r, mod.slowB);
            bool audible = false;
            int count = 0;

            // Voice by voice: modulation, oscillator phases, noise, amplitude and layer state.
            for (size_t index = 0; index < engine.voices.size(); ++index)
            {
                auto& voice = engine.voices[index];

                if (! voice.active)
                    continue;

                const int k = count++;
                s.voiceIndex[k] = (int) index;

                const auto env = modulateVoice (engine, voice, ctx, mod, sample);
                const auto first = k * n;

                if (pulse1) stepPulseWidth (voice, n, mod.lfo.pulseWidth, s.osc1.pulseWidths + first);
                gatherBank (voice.osc1Phases.data(), voice.osc1Increments.data(), n, s.osc1.phases + first);
                if (pulse2) stepPulseWidth (voice, n, mod.lfo.pulseWidth, s.osc2.pulseWidths + first);
                gatherBank (voice.osc2Phases.data(), voice.osc2Increments.data(), n, s.osc2.phases + first);

                s.preFilter[k] = noiseAndBreath (engine, b);
                audible = followGateAndAmp (voice, env.amp, r) || audible;

                const auto in = ToneLayers::advance (voice, layerContext, mod.slowB);
                lanes.ampEnvelope[k] = env.amp;
                lanes.ampLevel[k] = voice.ampLevel;
                lanes.subPhase[k] = in.subPhase;
                lanes.fifthPhase[k] = in.fifthPhase;
                lanes.fifthTriangleArgument[k] = in.fifthTriangleArgument;
                lanes.fifthSawArgument[k] = in.fifthSawArgument;
                lanes.hazeArgument[k] = in.hazeArgument;
                lanes.hazeBody[k] = in.hazeBody;
                lanes.auraScale[k] = in.auraScale;
                lanes.auraSwayArgument[k] = in.auraSwayArgument;
                lanes.auraPhaseN[k] = in.auraPhaseN;
                lanes.auraPhaseM[k] = in.auraPhaseM;
                lanes.glowScale[k] = in.glowScale;
                lanes.glowTheta[k] = in.glowTheta;
                lanes.glowWobbleArgument[k] = in.glowWobbleArgument;
                lanes.glowD[k] = in.glowD;
                lanes.glowTilt[k] = in.glowTilt;
                lanes.airArgument[k] = in.airArgument;
                lanes.airBody[k] = in.airBody;
                lanes.tremoloArgument[k] = (float) ((double) voice.randomOffset + voice.texturePhase);
                lanes.panArgument[k] = (float) (0.61 * engine.slowMotionPhaseB + 2.3f * voice.randomOffset);
                lanes.panBase[k] = panBase (voice, b, r);
            }

            float left = 0.0f, right = 0.0f;

            if (count > 0)
            {
                kernels.evaluateUnison (ctx.osc1.form, s.osc1, count * n);
                kernels.evaluateUnison (ctx.osc2.form, s.osc2, count * n);

                for (int k = 0; k < count; ++k)
                {
                    const auto o1 = meanOfLanes (s.osc1.values + k * n, n);
                    const auto o2 = meanOfLanes (s.osc2.values + k * n, n);
                    s.preFilter[k] = 0.75f * (s.preFilter[k] + 0.85f * (o2 * b.oscBlend + o1 * (1.0f - b.oscBlend)));
                }

                if (b.driveNorm > 0.0f)
                    kernels.applyDrive (s.preFilter, count, b.driveGain, b.driveNormaliser, 0.65f * b.driveNorm);

                for (int k = 0; k < count; ++k)
                {
                    const auto index = (size_t) s.voiceIndex[k];
                    lanes.filtered[k] = filterVoice<Maths> (engine.voices[index], s.preFilter[k], r, sr, engine.ladderCaches[index]);
                }

                kernels.renderVoiceOutputs (constants, lanes, count);

                for (int k = 0; k < count; ++k)
                    finishVoice (engine.voices[(size_t) s.voiceIndex[k]], lanes.voiceSum[k], lanes.pan[k], lanes.side[k],
                                 b.unisonGain, 1.0 / sr, left, right);
            }

            finishSample<Maths> (engine, b, audible, mod.slowB, left, right, channels, numChannels, sample);
        }
    }
}

//==============================================================================
void SynthEngine::renderVoices (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = buffer.getNumChannels();

    if (numSamples < 1 || numChannels < 1)
        return;

    // Nothing sounds and nothing is left to ring: leave every phase and level exactly where it is.
    const bool anyActive = std::any_of (voices.begin(), voices.end(), [] (const Voice& v) { return v.active; });

    if (! anyActive && sparkleLevel <= 0.00001f)
        return;

    auto* const* channels = buffer.getArrayOfWritePointers();
    const auto block = computeBlockValues (params, preset, currentSampleRate);

    if (const auto* kernels = RenderKernels::functionsFor (renderKernel))
        renderBatchedBlock (*this, *kernels, block, channels, numChannels, numSamples);
    else
        renderReferenceBlock (*this, block, channels, numChannels, numSamples);
}

float SynthEngine::advanceLfo1() noexcept
{
    const auto value = (float) std::sin (lfo1Phase);
    lfo1Phase += (double) preset.lfo1Rate * twoPi / currentSampleRate;
    wrapPhase (lfo1Phase);
    return value;
}

float SynthEngine::advanceLfo2() noexcept
{
    const auto value = (float) std::sin (lfo2Phase);
    lfo2Phase += (double) preset.lfo2Rate * twoPi / currentSampleRate;
    wrapPhase (lfo2Phase);
    return value;
}

void SynthEngine::processEffects (juce::AudioBuffer<float>& buffer) noexcept
{
    effects.process (buffer, preset, params);
}

void SynthEngine::updateUnisonIncrements (Voice& voice) noexcept
{
    const auto n = juce::jlimit (1, Voice::maxUnison, preset.unisonVoices);
    const auto osc2Ratio = semitonesToRatio ((double) snapCoarseTune ((float) preset.osc2Coarse + preset.osc2Fine / 100.0f));
    const auto fine = std::round (preset.osc1Fine / 100.0f) + voice.pitchOffsetCents / 100.0f;

    for (int i = 0; i < Voice::maxUnison; ++i)
    {
        if (i >= n)
        {
            voice.osc1Increments[(size_t) i] = 0.0;
            voice.osc2Increments[(size_t) i] = 0.0;
            continue;
        }

        const auto position = n >= 2 ? (double) i / (n - 1) : 0.5;
        const auto semitones = (double) fine + (2.0 * position - 1.0) * preset.unisonSpread / 100.0;
        const auto increment = semitonesToRatio (semitones) * voice.frequency * twoPi / currentSampleRate;
        voice.osc1Increments[(size_t) i] = increment;
        voice.osc2Increments[(size_t) i] = osc2Ratio * increment;
    }
}

void SynthEngine::setNoiseFilterCutoff (float cutoffHz) noexcept
{
    noiseColourFilter.setType (juce::dsp::StateVariableTPTFilterType::lowpass);
    noiseColourFilter.setCutoffFrequency (juce::jmin (juce::jlimit (20.0f, 20000.0f, cutoffHz),
                                                      0.49f * (float) currentSampleRate));
    noiseColourFilter.setResonance (0.7f);
}
