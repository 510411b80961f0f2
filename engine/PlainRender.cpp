/*
 * Renders a block sample by sample: each sample advances the shared modulators, runs every active
 * voice through the voice chain and sums its stereo output, then passes the sum through sparkle
 * and the master stage into the output channels. Control-rate work, the resonance target and the
 * oscillator increments, happens only on control steps.
 */
#include "PlainRender.h"
#include "PlainMaths.h"
#include "VoiceChain.h"

void PlainRender::render (const RenderUnits& units, const BlockValues& b, float* const* channels, int numChannels, int numSamples) noexcept
{
    using Maths = PlainMaths;
    using Chain = VoiceChain<Maths>;
    auto& voices = units.voices;
    const auto& r = units.preset;
    const auto noisePlan = SharedNoise::planFor (r, b);
    voices.filter.beginRender<Maths>();

    for (int sample = 0; sample < numSamples; ++sample)
    {
        const bool controlStep = isControlStep (sample);
        const auto mod = units.modulators.advance (b, r, controlStep);
        const auto resonanceTarget = controlStep ? voices.filter.resonanceTarget (mod) : 0.0f;
        float left = 0.0f, right = 0.0f;
        bool audible = false;

        for (int voice = 0; voice < numVoices; ++voice)
        {
            if (! voices.core.isActive (voice))
                continue;

            const auto amplitude = Chain::amplitude (voices, voice);

            if (controlStep)
                voices.oscillators.stepIncrements<Maths> (voice, voices.core.getFrequency (voice), mod.lfo.pitch);

            const auto oscillators = Chain::oscillators (voices, mod, true, voice);
            // Called once per active voice, in voice order.
            const auto noise = units.noise.next (noisePlan);

            float voiceLeft, voiceRight;
            // 1u << voice gives each voice its own bit, so voice 3 passes binary 1000.
            Chain::voice (voices, { mod, controlStep, resonanceTarget, 1u << voice }, { amplitude.envelope, amplitude.ampLevel, oscillators, noise },
                          voice, voiceLeft, voiceRight);
            left += voiceLeft;
            right += voiceRight;
            // Becomes true when any voice reports audible this sample, and sparkle receives it.
            audible = amplitude.audible || audible;

            // The free test's verdict; the age counts this sample too.
            if (amplitude.faded)
                voices.reset (voice);

            voices.core.ageVoice (voice);
        }

        units.sparkle.process<Maths> (b, audible, mod.slowB, left, right);
        units.master.process<Maths> (left, right, b.masterDrive, r.softClipEnabled, r.gain, channels, numChannels, sample);
    }
}
