#pragma once

#include "BlockValues.h"
#include "NoiseSource.h"
#include "NoiseStretch.h"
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

    using Plan = NoisePlan;

    static Plan planFor (const PresetRecord&, const BlockValues&) noexcept;

    /** One voice's sample of the coloured noise and the breath. */
    float next (const Plan&) noexcept;

    /** The noise of every rendering voice over a stretch, into out[n][voice], by a vector kernel's `fill`: the
        same values as `next` for each rendering voice of each sample in voice order, up to rounding. */
    void fillStretch (const Plan&, const VoiceBits* rendering, int count, float (*out)[numVoices], NoiseStretch::Fill fill) noexcept;

    juce::uint32 getSeed() const noexcept   { return stream.seed; }

private:
    NoiseStream stream { seedStart };
    StateVariableFilter colour;
    double sampleRate = 44100.0;
};
