#include "PlainMaths.h"
#include "VoiceRender.h"

void PlainRender::render (const RenderUnits& units, const BlockValues& b, float* const* channels, int numChannels, int numSamples) noexcept
{
    using Maths = PlainMaths;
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

            auto seeds = voices.core.loadSeeds<Maths> (voice);
            const auto drift = voices.drift.process<Maths> (seeds, voice);
            const auto followers = voices.amplitude.followKey<Maths> (voice);
            const auto amplitude = voices.amplitude.process<Maths> (voice);

            if (controlStep)
            {
                voices.oscillators.stepIncrements<Maths> (voice, voices.core.getFrequency (voice), mod.lfo.pitch);
                voices.filter.controlStep<Maths> (voice, 1u << voice, mod, resonanceTarget, amplitude.envelope, followers.follower2, drift);
            }

            const auto oscillators = voices.oscillators.process<Maths> (true, mod.lfo.pulseWidth, voice);
            const auto filtered = voices.filter.process<Maths> (voice, units.noise.next (noisePlan), oscillators);
            const auto randomOffset = voices.core.loadRandomOffsets<Maths> (voice);
            const auto layers = voices.layers.process<Maths> (voice, seeds, drift, followers.follower2, followers.follower3, randomOffset, mod.slowB);
            voices.core.storeSeeds<Maths> (voice, seeds);

            float voiceLeft, voiceRight;
            voices.output.process<Maths> (voice, filtered, layers, amplitude.envelope, amplitude.ampLevel, randomOffset,
                                          voices.layers.motionPhase<Maths> (voice), drift, mod.slowPhaseB, mod.slowB, voiceLeft, voiceRight);
            left += voiceLeft;
            right += voiceRight;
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
