#include "VoiceRender.h"
#include "ToneLayers.h"
#include "VoiceSteps.h"

namespace
{
    using namespace VoiceSteps;

    float panBase (const Voice& voice, const BlockValues& b, const PresetRecord& r) noexcept
    {
        return (voice.randomOffset + voice.panOffset) * b.panSpread + 0.08f * voice.driftValue * r.slowDriftAmount;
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

        if (closeGateAndTestFaded (voice))
            voice.reset();

        voice.age += inverseSampleRate;
    }
}

void PlainRender::render (const RenderUnits& units, const BlockValues& b, float* const* channels, int numChannels, int numSamples) noexcept
{
    using Maths = ExactMaths;
    const auto& r = units.preset;
    const auto sr = units.sampleRate;
    const auto ctx = makeContext (units, b);
    const auto layerConstants = ToneLayers::makeConstants (b, r);
    const auto n = b.unisonCount;
    const auto noisePlan = SharedNoise::planFor (r, b);

    for (int sample = 0; sample < numSamples; ++sample)
    {
        const auto mod = units.modulators.advance (b, r, sample % 4 == 0);
        float left = 0.0f, right = 0.0f;
        bool audible = false;

        for (auto& voice : units.voices)
        {
            if (! voice.active)
                continue;

            glide (units, voice, b);
            walkDriftAndFollowGates (voice, ctx);
            const auto env = nextEnvelopeValues (voice);

            if (sample % 4 == 0)
            {
                stepUnisonIncrements (voice, ctx, mod.lfo.pitch);
                const auto cutoff = cutoffTarget (voice, ctx, mod, env.filter, keyTrackFactor (voice, ctx),
                                                  voice.env2Level, voice.driftValue);
                smoothFilterControls (voice, ctx, cutoff, resonanceTarget (ctx, mod));
            }

            float widths[UnisonOscillator::maxLanes] {};
            const bool pulse1 = ctx.osc1.form.usesPulseWidth(), pulse2 = ctx.osc2.form.usesPulseWidth();

            if (pulse1) stepPulseWidth (voice, n, mod.lfo.pulseWidth, widths);
            const auto o1 = UnisonOscillator::renderReference (ctx.osc1, voice.osc1Phases.data(), voice.osc1Increments.data(), n, pulse1 ? widths : nullptr);
            if (pulse2) stepPulseWidth (voice, n, mod.lfo.pulseWidth, widths);
            const auto o2 = UnisonOscillator::renderReference (ctx.osc2, voice.osc2Phases.data(), voice.osc2Increments.data(), n, pulse2 ? widths : nullptr);
            const auto oscillators = 0.85f * (o2 * b.oscBlend + o1 * (1.0f - b.oscBlend));

            auto x = 0.75f * (units.noise.next (noisePlan) + oscillators);
            x += (Maths::tanh (b.driveGain * x) * b.driveNormaliser - x) * 0.65f * b.driveNorm;

            auto f = filterVoice (voice, x, r, sr);

            auto k = layerConstants;
            ToneLayers::setVoiceConstants (k, voice, b, r);

            if (k.filterShaping)
                f += (Maths::tanh (k.shapingDrive * f) - f) * k.shapingMix;

            audible = followGateAndAmp (voice, env.amp, r) || audible;

            ToneLayers::advanceWalks (voice, k);
            ToneLayers::advancePhases (voice, k, b.layersOn, ToneLayers::makeIncrements (voice, voice.frequency, b, r, sr, ctx.radiansPerHz), mod.slowB);
            const auto layers = ToneLayers::evaluate<Maths> (ToneLayers::inputsOf (voice, r, mod.slowB), k);
            const auto a = env.amp;

            const auto tremolo = (float) (1.0 + std::sin ((double) voice.randomOffset + voice.texturePhase) * b.motionDepth * b.tremoloDepth);
            const auto sum = (tremolo * f + a * layers.sub + 0.82f * a * layers.fifth + 0.68f * a * layers.haze
                              + layers.aura + layers.glow + layers.air) * voice.ampLevel;

            const auto pan = juce::jlimit (-0.86f, 0.86f,
                k.panDrift * Maths::sin ((float) (0.61 * mod.slowPhaseB + 2.3f * voice.randomOffset)) + panBase (voice, b, r));

            const auto side = (0.58f * layers.fifth + 0.72f * layers.haze + 0.86f * layers.aura + 0.55f * layers.air
                               + 0.52f * layers.glow + 0.18f * mod.slowB * f) * voice.ampLevel * k.sideWidth;

            finishVoice (voice, sum, pan, side, b.unisonGain, 1.0 / sr, left, right);
        }

        units.sparkle.process<Maths> (b, audible, mod.slowB, left, right);
        units.master.process<Maths> (left, right, b.masterDrive, r.softClipEnabled, r.gain, channels, numChannels, sample);
    }
}

