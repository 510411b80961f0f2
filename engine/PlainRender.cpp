#include "PlainMaths.h"
#include "VoiceRender.h"

namespace
{
    /** Glide: the pitch moves toward targetFrequency by glideCoefficient each sample. Inert: a note starts with
        frequency and targetFrequency alike and nothing else writes targetFrequency, so voices never glide (the
        vector render leaves this step out). */
    void glide (const RenderUnits& units, const BlockValues& b, int voice) noexcept
    {
        auto& v = units.voices;

        if (v.frequency[voice] == v.targetFrequency[voice])
            return;

        v.frequency[voice] += (v.targetFrequency[voice] - v.frequency[voice]) * b.glideCoefficient;
        UnisonOscillator::updateUnisonIncrements (v.oscillators, voice, v.frequency[voice], v.pitchOffsetCents[voice], units.preset,
                                                  units.sampleRate);
        ToneLayers::prepareVoice (v.layers, voice, v.frequency[voice], v.auraPhaseOffset[voice], v.auraRateOffset[voice], b,
                                  units.preset, units.sampleRate);
    }
}

void PlainRender::render (const RenderUnits& units, const BlockValues& b, const VoiceConstants& k, float* const* channels,
                          int numChannels, int numSamples) noexcept
{
    using Maths = PlainMaths;
    auto& v = units.voices;
    const auto& r = units.preset;
    const auto noisePlan = SharedNoise::planFor (r, b);
    VoiceFilter::prepareLadder<Maths> (v.filter, k.filter);

    for (int sample = 0; sample < numSamples; ++sample)
    {
        const bool controlStep = isControlStep (sample);
        const auto mod = units.modulators.advance (b, r, controlStep);
        const auto resonanceTarget = controlStep ? VoiceFilter::resonanceTarget (k.filter, mod) : 0.0f;
        float left = 0.0f, right = 0.0f;
        bool audible = false;

        for (int voice = 0; voice < numVoices; ++voice)
        {
            if (! v.isActive (voice))
                continue;

            glide (units, b, voice);
            walkDrift<Maths> (v.drift, v.seed, voice, k.drift);
            followGates<Maths> (v.gates, v.keyHeld, voice, k.gates);
            const auto amplitude = followAmplitude<Maths> (v.ampEnvelope, v.filterEnvelope, v.gates, voice);

            if (controlStep)
            {
                UnisonOscillator::stepIncrements<Maths> (v.oscillators, voice, v.frequency[voice], v.pitchOffsetCents[voice],
                                                         k.oscillators, mod.lfo.pitch);
                VoiceFilter::controlStep<Maths> (v.filter, v.gates, v.drift, voice, 1u << voice, k.filter, mod, resonanceTarget,
                                                 amplitude.filterEnvelope);
            }

            const auto oscillators = UnisonOscillator::mix<Maths> (k.oscillators, v.oscillators, true, mod.lfo.pulseWidth, voice);
            const auto filtered = VoiceFilter::filteredSignal<Maths> (v.filter, voice, k.filter, units.noise.next (noisePlan), oscillators);

            ToneLayers::advanceWalks<Maths> (v.layers, v.seed, voice, k.layers);
            ToneLayers::advancePhases<Maths> (v.layers, voice, k.layers, mod.slowB);
            const auto layers = ToneLayers::evaluate<Maths> (v.layers, voice, k.layers, v.drift.value[voice], v.gates.env2Level[voice],
                                                             v.gates.env3Level[voice], v.randomOffset[voice], mod.slowB);

            float voiceLeft, voiceRight;
            VoiceOutput::shares<Maths> (v.output, voice, k.output, filtered, layers, amplitude.ampEnvelope, amplitude.ampLevel,
                                        v.randomOffset[voice], v.layers.texturePhase[voice], v.drift.value[voice], mod.slowPhaseB,
                                        mod.slowB, voiceLeft, voiceRight);
            left += voiceLeft;
            right += voiceRight;
            audible = amplitude.audible || audible;

            // The free test's verdict; the age counts this sample too.
            if (amplitude.faded)
                v.reset (voice);

            v.age[voice] += k.inverseSampleRate;
        }

        units.sparkle.process<Maths> (b, audible, mod.slowB, left, right);
        units.master.process<Maths> (left, right, b.masterDrive, r.softClipEnabled, r.gain, channels, numChannels, sample);
    }
}
