/*
 * One noise stream that the voices draw from in turn. `prepare` gives the colour filter its sample
 * rate, and `reset` restarts the seed and clears the filter state. `planFor` turns the block's
 * settings into a `Plan`. `next` uses that plan for one voice's sample: the white and pink mix
 * goes through the colour low-pass, then the breath is added. Each call advances the shared seed,
 * so the order of the calls sets every voice's values.
 */
#include "SharedNoise.h"

#include <algorithm>

void SharedNoise::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    colour.prepare ({ sampleRate, 1, 1 });
}

void SharedNoise::reset (juce::uint32 newSeed) noexcept
{
    stream.seed = newSeed;
    std::fill (std::begin (stream.pink), std::end (stream.pink), 0.0f);
    colour.reset();
}

void SharedNoise::setColourCutoff (float cutoffHz) noexcept
{
    colour.setType (juce::dsp::StateVariableTPTFilterType::lowpass);
    // The cutoff is clamped to 20 Hz–20 kHz and to 0.49 of the rate. For example, at 32 kHz a 30
    // kHz request ends at 15680 Hz.
    colour.setCutoffFrequency (juce::jmin (juce::jlimit (20.0f, 20000.0f, cutoffHz), 0.49f * (float) sampleRate));
    colour.setResonance (0.7f);
}

SharedNoise::Plan SharedNoise::planFor (const PresetRecord& r, const BlockValues& b) noexcept
{
    const bool noise = b.noiseOn && (r.whiteNoiseMix > 0.00001f || r.pinkNoiseMix > 0.00001f);
    // With a noise colour of 0.5, the colour gain is 1.0.
    return { noise && r.whiteNoiseMix > 0.00001f, noise && r.pinkNoiseMix > 0.00001f, b.breathOn,
             r.whiteNoiseMix, r.pinkNoiseMix, 1.5f * r.noiseColor + 0.25f, b.breathLevel };
}

float SharedNoise::next (const Plan& plan) noexcept
{
    using namespace NoiseStretch;
    auto nextWhite = [this] { return NoiseSource::nextWhiteNoise (stream.seed); };
    float noise = 0.0f;

    if (plan.white || plan.pink)
    {
        float n = 0.0f;

        if (plan.white)
            n = plan.whiteMix * nextWhite();

        if (plan.pink)
            n += plan.pinkMix * NoiseSource::pinkFromWhite (nextWhite(), stream.pink);

        noise = colouredTerm (colour.processLowpass (plan.colourGain * n));
    }

    if (! plan.breath)
        return noise;

    // The breath takes two more draws even when the noise is off, and it shares the pink state
    // with the noise.
    const auto w = nextWhite();
    const auto p = NoiseSource::pinkFromWhite (nextWhite(), stream.pink);
    return noise + breathTerm (p, w, plan.breathLevel);
}

void SharedNoise::fillStretch (const Plan& plan, const VoiceBits* rendering, int count, float (*out)[numVoices],
                               NoiseStretch::Fill fill) noexcept
{
    ColourFilterSteps steps (colour);
    fill (stream, steps, plan, rendering, count, out);
    // The filter state is written back so that later `next` calls continue from where the stretch
    // left it.
    steps.putBack (colour);
}
