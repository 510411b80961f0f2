#include "StretchRender.h"
#include "ToneLayers.h"
#include "VoiceSteps.h"

namespace StretchRender
{
namespace
{
    using namespace VoiceSteps;
    using Maths = FastMaths;

    bool isControlStep (int sampleInBlock) noexcept   { return sampleInBlock % 4 == 0; }

    /** The global modulators of every sample of the stretch, and the resonance target of each control step
        (the same for every voice). */
    void modulate (SynthEngine& engine, const BlockContext& ctx, Scratch& s, int start, int count) noexcept
    {
        for (int n = 0; n < count; ++n)
        {
            s.modulation[(size_t) n] = advanceModulators (engine, ctx.block);
            s.lanes.slowB[n] = s.modulation[(size_t) n].slowB;

            if (isControlStep (start + n))
                s.resonanceTargets[(size_t) n] = resonanceTarget (ctx, s.modulation[(size_t) n]);
        }
    }

    /** Sample by sample across the voices in index order: both envelopes, the engine-wide noise (one stream
        and colour filter that the voices take in turn), gate and amplitude, and the free test, which decides
        how many samples of the stretch each voice renders. */
    void followEnvelopesAndDrawNoise (SynthEngine& engine, const BlockValues& b, Scratch& s, int count) noexcept
    {
        size_t sounding[maxVoices];
        int numSounding = 0;

        for (size_t index = 0; index < engine.voices.size(); ++index)
        {
            s.envelopes[index].samples = 0;
            s.envelopes[index].freed = false;

            if (engine.voices[index].active)
                sounding[numSounding++] = index;
        }

        auto noise = SharedNoise::takeFrom (engine);

        for (int n = 0; n < count; ++n)
        {
            bool audible = false;
            int kept = 0;

            for (int i = 0; i < numSounding; ++i)
            {
                const auto index = sounding[i];
                auto& voice = engine.voices[index];
                auto& e = s.envelopes[index];

                const auto env = nextEnvelopeValues (voice);
                e.ampEnvelope[n] = env.amp;
                e.filterEnvelope[n] = env.filter;
                e.noise[n] = noiseAndBreath (noise, engine.preset, b);
                audible = followGateAndAmp (voice, env.amp, engine.preset) || audible;
                e.ampLevel[n] = voice.ampLevel;
                e.samples = n + 1;

                if (closeGateAndTestFaded (voice))
                    e.freed = true;     // renders this sample, then frees itself
                else
                    sounding[kept++] = index;
            }

            numSounding = kept;
            s.audible[(size_t) n] = audible;
        }

        noise.putBack (engine);
    }

    void gatherPulseWidths (Voice& voice, int lanes, float target, float* column) noexcept
    {
        float widths[RenderLanes::maxUnisonLanes];
        stepPulseWidth (voice, lanes, target, widths);

        for (int i = 0; i < lanes; ++i)
            column[i * length] = widths[i];
    }

    /** One voice through its stretch. */
    void renderVoice (SynthEngine& engine, const RenderLanes::KernelFunctions& kernels, const BlockContext& ctx,
                      RenderLanes::VoiceOutputConstants k, Scratch& s, size_t index, int start) noexcept
    {
        auto& voice = engine.voices[index];
        const auto& e = s.envelopes[index];
        const auto count = e.samples;
        const auto& b = ctx.block;
        const auto& r = ctx.record;
        const auto lanesCount = b.unisonCount;
        const bool pulse1 = ctx.osc1.form.usesPulseWidth(), pulse2 = ctx.osc2.form.usesPulseWidth();
        auto& key = s.incrementsKeys[index];
        auto& lanes = s.lanes;

        ToneLayers::setVoiceConstants (k, voice, b, r);

        // The unison phases run in spans over which the increments hold still.
        int spanStart = 0;

        auto advancePhasesTo = [&] (int end)
        {
            if (end <= spanStart)
                return;

            kernels.advanceUnisonPhases (voice.osc1Phases.data(), voice.osc1Increments.data(), lanesCount, s.osc1, spanStart, end);
            kernels.advanceUnisonPhases (voice.osc2Phases.data(), voice.osc2Increments.data(), lanesCount, s.osc2, spanStart, end);
            spanStart = end;
        };

        // Modulation, the pulse widths and the walks on the voice's own random stream, in the sample's order.
        for (int n = 0; n < count; ++n)
        {
            const auto& mod = s.modulation[(size_t) n];

            if (voice.frequency != voice.targetFrequency)
            {
                advancePhasesTo (n);
                glide (engine, voice, b);
                key.valid = false;
            }

            s.frequency[n] = voice.frequency;
            walkDriftAndFollowGates (voice, ctx);

            // Within a block only the pitch modulation and the frequency move the increments.
            if (isControlStep (start + n) && ! (key.valid && key.pitch == mod.lfo.pitch && key.frequency == voice.frequency))
            {
                advancePhasesTo (n);
                stepUnisonIncrements (voice, ctx, mod.lfo.pitch);
                key = { true, mod.lfo.pitch, voice.frequency };
            }

            if (pulse1) gatherPulseWidths (voice, lanesCount, mod.lfo.pulseWidth, s.osc1.pulseWidths + n);
            if (pulse2) gatherPulseWidths (voice, lanesCount, mod.lfo.pulseWidth, s.osc2.pulseWidths + n);

            ToneLayers::advanceWalks (voice, k);

            lanes.driftValue[n] = voice.driftValue;
            lanes.env2Level[n] = voice.env2Level;
            lanes.env3Level[n] = voice.env3Level;
            lanes.textureWalk[n] = voice.textureWalk;
            lanes.textureState2[n] = voice.textureState2;
        }

        advancePhasesTo (count);

        // The two banks, their mix with the noise, and the drive.
        const RenderLanes::PreFilterConstants preFilter { lanesCount, b.oscBlend, b.driveNorm > 0.0f,
                                                          b.driveGain, b.driveNormaliser, 0.65f * b.driveNorm };
        kernels.evaluateUnison (ctx.osc1.form, s.osc1, lanesCount, count);
        kernels.evaluateUnison (ctx.osc2.form, s.osc2, lanesCount, count);
        kernels.mixBeforeFilter (preFilter, s.osc1, s.osc2, e.noise, s.preFilter, count);

        // The cutoff and resonance of each control step, the filter, and the layer phases.
        const auto keyTrack = keyTrackFactor (voice, ctx);
        auto increments = ToneLayers::makeIncrements (voice, s.frequency[0], b, r, ctx.sampleRate, ctx.radiansPerHz);
        auto filter1 = voice.filter1, filter2 = voice.filter2;
        auto ladderStages = voice.ladderStages;
        auto ladderCache = engine.ladderCaches[index];
        const FilterState filters { filter1, filter2, ladderStages, ladderCache };

        for (int n = 0; n < count; ++n)
        {
            const auto& mod = s.modulation[(size_t) n];

            if (isControlStep (start + n))
                smoothFilterControls (voice, ctx, cutoffTarget (voice, ctx, mod, e.filterEnvelope[n], keyTrack,
                                                                lanes.env2Level[n], lanes.driftValue[n]),
                                      s.resonanceTargets[(size_t) n], filters);

            lanes.filtered[n] = filterVoice<Maths> (voice, filters, s.preFilter[n], r, ctx.sampleRate);

            if (s.frequency[n] != increments.frequency)
                increments = ToneLayers::makeIncrements (voice, s.frequency[n], b, r, ctx.sampleRate, ctx.radiansPerHz);

            ToneLayers::advancePhases (voice, k, b.layersOn, increments, mod.slowB);
            const auto a = ToneLayers::phaseArguments (voice, r, mod.slowB, lanes.driftValue[n]);
            lanes.subPhase[n] = a.subPhase;
            lanes.fifthPhase[n] = a.fifthPhase;
            lanes.fifthTriangleArgument[n] = a.fifthTriangleArgument;
            lanes.fifthSawArgument[n] = a.fifthSawArgument;
            lanes.hazeArgument[n] = a.hazeArgument;
            lanes.auraSwayArgument[n] = a.auraSwayArgument;
            lanes.auraPhaseN[n] = a.auraPhaseN;
            lanes.auraPhaseM[n] = a.auraPhaseM;
            lanes.glowTheta[n] = a.glowTheta;
            lanes.glowWobbleArgument[n] = a.glowWobbleArgument;
            lanes.airArgument[n] = a.airArgument;
            lanes.tremoloArgument[n] = (float) ((double) voice.randomOffset + voice.texturePhase);
            lanes.panArgument[n] = (float) (0.61 * mod.slowPhaseB + 2.3f * voice.randomOffset);
        }

        voice.filter1 = filter1;
        voice.filter2 = filter2;
        voice.ladderStages = ladderStages;
        engine.ladderCaches[index] = ladderCache;

        // Layers, tremolo, pan and side term.
        std::copy (e.ampEnvelope, e.ampEnvelope + count, lanes.ampEnvelope);
        std::copy (e.ampLevel, e.ampLevel + count, lanes.ampLevel);
        kernels.renderVoiceOutputs (k, lanes, count);

        // DC blocker and equal-power pan into the sums; the voice ages with every sample it renders.
        const auto inverseSampleRate = 1.0 / ctx.sampleRate;

        for (int n = 0; n < count; ++n)
        {
            const auto sum = lanes.voiceSum[n];
            const auto y = sum - voice.dcInput + 0.995f * voice.dcOutput;
            voice.dcInput = sum;
            voice.dcOutput = y;

            s.left[(size_t) n] += (lanes.gainLeft[n] * y + lanes.side[n]) * b.unisonGain;
            s.right[(size_t) n] += (lanes.gainRight[n] * y - lanes.side[n]) * b.unisonGain;
            voice.age += inverseSampleRate;
        }

        if (e.freed)
        {
            SynthEngine::resetVoice (voice);
            voice.age += inverseSampleRate;
        }
    }
}

void render (SynthEngine& engine, const RenderLanes::KernelFunctions& kernels, const BlockValues& b,
             float* const* channels, int numChannels, int numSamples) noexcept
{
    auto& s = engine.renderScratch;
    const auto ctx = makeContext (engine, b);
    const auto constants = ToneLayers::makeConstants (b, engine.preset);

    for (auto& key : s.incrementsKeys)
        key.valid = false;

    for (int start = 0; start < numSamples; start += length)
    {
        const auto count = juce::jmin (length, numSamples - start);

        modulate (engine, ctx, s, start, count);
        followEnvelopesAndDrawNoise (engine, b, s, count);

        std::fill (s.left.begin(), s.left.end(), 0.0f);
        std::fill (s.right.begin(), s.right.end(), 0.0f);

        for (size_t index = 0; index < engine.voices.size(); ++index)
            if (s.envelopes[index].samples > 0)
                renderVoice (engine, kernels, ctx, constants, s, index, start);

        for (int n = 0; n < count; ++n)
            finishSample<Maths> (engine, b, s.audible[(size_t) n], s.modulation[(size_t) n].slowB,
                                 s.left[(size_t) n], s.right[(size_t) n], channels, numChannels, start + n);
    }
}
}
