#include "StretchRender.h"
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
            SynthEngine::resetVoice (voice);

        voice.age += inverseSampleRate;
    }

    /** The plain render: every voice through every stage in turn, each formula evaluated as written through the
        C library. The yardstick for the vector render, which must match it to rounding. */
    void renderReferenceBlock (SynthEngine& engine, const BlockValues& b, float* const* channels, int numChannels, int numSamples) noexcept
    {
        using Maths = ExactMaths;
        const auto& r = engine.preset;
        const auto sr = engine.currentSampleRate;
        const auto ctx = makeContext (engine, b);
        const auto layerConstants = ToneLayers::makeConstants (b, r);
        const auto n = b.unisonCount;
        auto noise = SharedNoise::takeFrom (engine);
        const auto noisePlan = makeNoisePlan (r, b);

        for (int sample = 0; sample < numSamples; ++sample)
        {
            const auto mod = advanceModulators (engine, b, sample % 4 == 0);
            float left = 0.0f, right = 0.0f;
            bool audible = false;

            for (auto& voice : engine.voices)
            {
                if (! voice.active)
                    continue;

                glide (engine, voice, b);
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

                auto x = 0.75f * (noiseAndBreath (noise, noisePlan) + oscillators);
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
                    k.panDrift * Maths::sin ((float) (0.61 * engine.slowMotionPhaseB + 2.3f * voice.randomOffset)) + panBase (voice, b, r));

                const auto side = (0.58f * layers.fifth + 0.72f * layers.haze + 0.86f * layers.aura + 0.55f * layers.air
                                   + 0.52f * layers.glow + 0.18f * mod.slowB * f) * voice.ampLevel * k.sideWidth;

                finishVoice (voice, sum, pan, side, b.unisonGain, 1.0 / sr, left, right);
            }

            finishSample<Maths> (engine, b, audible, mod.slowB, left, right, channels, numChannels, sample);
        }

        noise.putBack (engine);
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
        StretchRender::render (*this, *kernels, block, channels, numChannels, numSamples);
    else
        renderReferenceBlock (*this, block, channels, numChannels, numSamples);
}

float SynthEngine::advanceLfo1() noexcept
{
    const auto value = std::sin ((float) lfo1Phase);   // single precision, of the phase before the step
    lfo1Phase += (double) preset.lfo1Rate * VoiceSteps::twoPi / currentSampleRate;
    VoiceSteps::wrapPhase (lfo1Phase);
    return value;
}

float SynthEngine::advanceLfo2() noexcept
{
    const auto value = std::sin ((float) lfo2Phase);
    lfo2Phase += (double) preset.lfo2Rate * VoiceSteps::twoPi / currentSampleRate;
    VoiceSteps::wrapPhase (lfo2Phase);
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
        const auto increment = semitonesToRatio (semitones) * voice.frequency * VoiceSteps::twoPi / currentSampleRate;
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
