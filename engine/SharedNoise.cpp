#include "SharedNoise.h"

#include <algorithm>

namespace
{
    /** The coloured noise term of a voice, from the colour filter's output. */
    float colouredTerm (float filtered) noexcept   { return 0.09f * std::min (1.0f, std::max (-1.0f, filtered)); }

    /** The breath, from one pink and one white value; it bypasses the colour filter. */
    float breathTerm (float pinkValue, float white, float level) noexcept   { return (0.44f * pinkValue + 0.56f * white) * level; }
}

void SharedNoise::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    colour.prepare ({ sampleRate, 1, 1 });
}

void SharedNoise::reset (juce::uint32 newSeed) noexcept
{
    seed = newSeed;
    std::fill (std::begin (pink), std::end (pink), 0.0f);
    colour.reset();
}

void SharedNoise::setColourCutoff (float cutoffHz) noexcept
{
    colour.setType (juce::dsp::StateVariableTPTFilterType::lowpass);
    colour.setCutoffFrequency (juce::jmin (juce::jlimit (20.0f, 20000.0f, cutoffHz), 0.49f * (float) sampleRate));
    colour.setResonance (0.7f);
}

SharedNoise::Plan SharedNoise::planFor (const PresetRecord& r, const BlockValues& b) noexcept
{
    const bool noise = b.noiseOn && (r.whiteNoiseMix > 0.00001f || r.pinkNoiseMix > 0.00001f);
    return { noise && r.whiteNoiseMix > 0.00001f, noise && r.pinkNoiseMix > 0.00001f, b.breathOn,
             r.whiteNoiseMix, r.pinkNoiseMix, 1.5f * r.noiseColor + 0.25f, b.breathLevel };
}

float SharedNoise::next (const Plan& plan) noexcept
{
    auto nextWhite = [this] { return NoiseSource::nextWhiteNoise (seed); };
    float noise = 0.0f;

    if (plan.white || plan.pink)
    {
        float n = 0.0f;

        if (plan.white)
            n = plan.whiteMix * nextWhite();

        if (plan.pink)
            n += plan.pinkMix * NoiseSource::pinkFromWhite (nextWhite(), pink);

        noise = colouredTerm (colour.processLowpass (plan.colourGain * n));
    }

    if (! plan.breath)
        return noise;

    const auto w = nextWhite();
    const auto p = NoiseSource::pinkFromWhite (nextWhite(), pink);
    return noise + breathTerm (p, w, plan.breathLevel);
}

void SharedNoise::fillStretch (const Plan& plan, const unsigned* rendering, int count,
                               float (*out)[numVoices]) noexcept
{
    const auto perSample = plan.whiteDrawsPerSample();
    int voiceSamples = 0;

    for (int n = 0; n < count; ++n)
        voiceSamples += __builtin_popcount (rendering[n]);

    if (perSample == 0)
    {
        for (int n = 0; n < count; ++n)
            std::fill (std::begin (out[n]), std::end (out[n]), 0.0f);

        return;
    }

    NoiseSource::fillWhiteNoise (seed, whiteNoise, links, perSample * voiceSamples);

    // A voice's sample draws, in this order: the noise's white, the white its pink filters, the breath's
    // white, the white the breath's pink filters (each where the plan has that part).
    const int pinkDraw = plan.white ? 1 : 0;
    const int breathDraw = pinkDraw + (plan.pink ? 1 : 0);
    const int pinksPerSample = (plan.pink ? 1 : 0) + (plan.breath ? 1 : 0);
    int pinkCount = 0;

    for (int i = 0; i < voiceSamples; ++i)
    {
        const float* draws = whiteNoise + i * perSample;
        if (plan.pink)   pinkWhite[pinkCount++] = draws[pinkDraw];
        if (plan.breath) pinkWhite[pinkCount++] = draws[breathDraw + 1];
    }

    NoiseSource::pinkStretch (pink, pinkWhite, pinkNoise, pinkCount);

    const bool coloured = plan.white || plan.pink;

    if (coloured)
    {
        for (int i = 0; i < voiceSamples; ++i)
        {
            float x = 0.0f;
            if (plan.white) x = plan.whiteMix * whiteNoise[i * perSample];
            if (plan.pink)  x += plan.pinkMix * pinkNoise[i * pinksPerSample];
            colourInput[i] = plan.colourGain * x;
        }

        LowpassSteps steps (colour);
        steps.processLowpass (colourInput, colourOutput, voiceSamples);
        steps.putBack (colour);
    }

    int i = 0;

    for (int n = 0; n < count; ++n)
    {
        for (unsigned bits = rendering[n]; bits != 0; bits &= bits - 1, ++i)
        {
            float value = coloured ? colouredTerm (colourOutput[i]) : 0.0f;

            if (plan.breath)
                value += breathTerm (pinkNoise[i * pinksPerSample + pinksPerSample - 1], whiteNoise[i * perSample + breathDraw],
                                     plan.breathLevel);

            out[n][__builtin_ctz (bits)] = value;
        }
    }
}
