#include "PlainMaths.h"
#include "VoiceRender.h"

void PlainRender::render (const RenderUnits& units, const BlockValues& b, const VoiceConstants& k, float* const* channels,
                          int numChannels, int numSamples) noexcept
{
    using Maths = PlainMaths;
    auto& voices = units.voices;
    const auto& r = units.preset;
    const auto noisePlan = SharedNoise::planFor (r, b);
    VoiceFilter::prepareLadder<Maths> (voices.filter, k.filter);

    for (int sample = 0; sample < numSamples; ++sample)
    {
        const bool controlStep = isControlStep (sample);
        const auto mod = units.modulators.advance (b, r, controlStep);
        const auto resonanceTarget = controlStep ? VoiceFilter::resonanceTarget (k.filter, mod) : 0.0f;
        float left = 0.0f, right = 0.0f;
        bool audible = false;

        for (int voice = 0; voice < numVoices; ++voice)
        {
            if (! voices.isActive (voice))
                continue;

            walkDrift<Maths> (voices.drift, voices.seed, voice, k.drift);
            followGates<Maths> (voices.gates, voices.keyHeld, voice, k.gates);
            const auto amplitude = followAmplitude<Maths> (voices.envelope, voices.gates, voice);

            if (controlStep)
            {
                UnisonOscillator::stepIncrements<Maths> (voices.oscillators, voice, voices.frequency[voice], voices.pitchOffsetCents[voice],
                                                         k.oscillators, mod.lfo.pitch);
                VoiceFilter::controlStep<Maths> (voices.filter, voices.gates, voices.drift, voice, 1u << voice, k.filter, mod, resonanceTarget,
                                                 amplitude.envelope);
            }

            const auto oscillators = UnisonOscillator::mix<Maths> (k.oscillators, voices.oscillators, true, mod.lfo.pulseWidth, voice);
            const auto filtered = VoiceFilter::filteredSignal<Maths> (voices.filter, voice, k.filter, units.noise.next (noisePlan), oscillators);

            ToneLayers::advanceWalks<Maths> (voices.layers, voices.seed, voice, k.layers);
            ToneLayers::advancePhases<Maths> (voices.layers, voice, k.layers, mod.slowB);
            const auto layers = ToneLayers::evaluate<Maths> (voices.layers, voice, k.layers, voices.drift.value[voice], voices.gates.env2Level[voice],
                                                             voices.gates.env3Level[voice], voices.randomOffset[voice], mod.slowB);

            float voiceLeft, voiceRight;
            VoiceOutput::shares<Maths> (voices.output, voice, k.output, filtered, layers, amplitude.envelope, amplitude.ampLevel,
                                        voices.randomOffset[voice], voices.layers.texturePhase[voice], voices.drift.value[voice], mod.slowPhaseB,
                                        mod.slowB, voiceLeft, voiceRight);
            left += voiceLeft;
            right += voiceRight;
            audible = amplitude.audible || audible;

            // The free test's verdict; the age counts this sample too.
            if (amplitude.faded)
                voices.reset (voice);

            voices.age[voice] += k.inverseSampleRate;
        }

        units.sparkle.process<Maths> (b, audible, mod.slowB, left, right);
        units.master.process<Maths> (left, right, b.masterDrive, r.softClipEnabled, r.gain, channels, numChannels, sample);
    }
}
