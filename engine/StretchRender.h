#pragma once

#include "RenderLanes.h"
#include "SampleModulation.h"

#include <array>

class SynthEngine;
struct BlockValues;

/*  The vector render: the same steps as the plain render, taken a stretch of samples at a time so that each
    voice runs through its stretch in one go and its waveforms, layers and pan are computed eight samples to a
    vector. What the voices share keeps its order: a first pass walks the stretch sample by sample across the
    voices in index order for everything that is engine-wide or decides which voices sound (envelopes, the one
    noise stream, gate and amplitude, the free test); then each voice renders its stretch, and the sums of all
    voices go through the sparkle and the master stage sample by sample. */
namespace StretchRender
{
    constexpr int maxVoices = 16;
    constexpr int length = RenderLanes::stretchLength;

    /** What the pass across the voices leaves for one voice: its envelopes, amplitude and noise sample by
        sample, and how many samples of the stretch it renders (when `freed`, it frees itself after the last). */
    struct VoiceEnvelopes
    {
        alignas (32) float ampEnvelope[length] {};
        alignas (32) float filterEnvelope[length] {};
        alignas (32) float ampLevel[length] {};
        alignas (32) float noise[length] {};
        int samples = 0;
        bool freed = false;
    };

    /** The pitch modulation and frequency a voice's unison increments were last computed for in this block. */
    struct IncrementsKey
    {
        bool valid = false;
        float pitch = 0.0f;
        double frequency = 0.0;
    };

    /** Working memory, kept by the engine so that the render never allocates; none of it is part of the
        sound beyond the block it serves. */
    struct Scratch
    {
        std::array<SampleModulation, length> modulation {};
        std::array<float, length> resonanceTargets {};
        std::array<VoiceEnvelopes, maxVoices> envelopes {};
        std::array<bool, length> audible {};
        std::array<float, length> left {}, right {};
        std::array<IncrementsKey, maxVoices> incrementsKeys {};

        // one voice at a time
        RenderLanes::UnisonPool osc1, osc2;
        RenderLanes::VoiceOutputLanes lanes;
        alignas (32) float preFilter[length] {};
        double frequency[length] {};
    };

    /** Renders a block through the given kernels, adding into the channels. */
    void render (SynthEngine&, const RenderLanes::KernelFunctions&, const BlockValues&,
                 float* const* channels, int numChannels, int numSamples) noexcept;
}
