#pragma once

#include "BlockValues.h"
#include "NoiseSource.h"
#include "PresetRecord.h"
#include "VoiceLayout.h"
#include "StateVariableFilter.h"

/*  The engine-wide noise: one white-noise stream, the pink filters over it and the low-pass colour filter,
    which every voice draws from in turn, sample by sample in voice order. With k voices sounding the colour
    filter so advances k times per output sample; that is the engine's sound, not a filter per voice. */
class SharedNoise
{
public:
    static constexpr juce::uint32 seedStart = 0x2468ACE1u;

    void prepare (double sampleRate) noexcept;

    /** The stream restarts from `seed`; the pink and colour filters forget their past. */
    void reset (juce::uint32 seed) noexcept;

    /** The colour filter: a low-pass at the cutoff (20 Hz to 20 kHz, and below Nyquist), resonance 0.7. */
    void setColourCutoff (float cutoffHz) noexcept;

    /** Which parts of the noise and the breath a block draws, and their gains. */
    struct Plan
    {
        bool white, pink, breath;
        float whiteMix, pinkMix, colourGain, breathLevel;

        /** How many white values one voice's sample draws. */
        int whiteDrawsPerSample() const noexcept   { return (white ? 1 : 0) + (pink ? 1 : 0) + (breath ? 2 : 0); }
    };

    static Plan planFor (const PresetRecord&, const BlockValues&) noexcept;

    /** One voice's sample of the coloured noise and the breath. */
    float next (const Plan&) noexcept;

    /** The noise of every rendering voice over a stretch, into out[n][voice]: the same values as `next` for
        each rendering voice of each sample in voice order, up to rounding. Nothing in the stream depends on the
        voices but how many render, so each stage runs over the whole stretch in turn (white values, pink
        values, colour filter) in forms with short chains of dependent steps. */
    void fillStretch (const Plan&, const unsigned* rendering, int count,
                      float (*out)[numVoices]) noexcept;

    juce::uint32 getSeed() const noexcept   { return seed; }

private:
    juce::uint32 seed = seedStart;
    float pink[3] {};
    StateVariableFilter colour;
    double sampleRate = 44100.0;

    // working memory of fillStretch, kept here so the render never allocates
    static constexpr int maxWhite = 4 * numVoices * stretchLength;
    float whiteNoise[maxWhite] {};
    juce::uint32 links[maxWhite / 4 + 4] {};
    float pinkWhite[maxWhite / 2] {}, pinkNoise[maxWhite / 2] {};
    float colourInput[numVoices * stretchLength] {};
    float colourOutput[numVoices * stretchLength] {};
};
