#pragma once

#include "DoubleSine.h"
#include "Modulators.h"
#include "NoiseStretch.h"
#include "VoiceUnits.h"

struct BlockValues;
struct RenderUnits;

/*  The vector render: the voice chain (VoiceChain.h) for all voices at once, a register's width of voices at a
    time, each pass over a stretch of samples. For each stretch: the shared modulators sample by sample; the
    amplitude pass of every voice, which decides which voices render each sample; the one engine-wide noise stream,
    which the rendering voices take in turn, sample by sample in voice order; then the kernel runs the oscillator
    and voice passes of every rendering voice through the stretch and sums them in voice order, and the sums go
    through the sparkle and the master stage sample by sample. The kernels are in VectorKernel.h. */
namespace VectorRender
{
    /** One stretch: what the passes across the voices prepared sample by sample, and the sums the kernel leaves. */
    struct Stretch
    {
        static constexpr int length = stretchLength;

        int count = 0;                                   // samples in this stretch
        int firstSample = 0;                             // the block's index of its first sample
        VoiceBits rendering[length] {};                  // the voices that render each sample (one that frees itself renders that sample)
        VoiceBits freed = 0;                             // the voices that freed themselves in this stretch
        bool audible[length] {};                         // some voice is audible (for the sparkle)

        alignas (64) float envelope[length][numVoices] {};
        alignas (64) float ampLevel[length][numVoices] {};
        alignas (64) float noise[length][numVoices] {};  // noise and breath

        SampleModulation modulation[length] {};          // what every voice shares
        float resonanceTarget[length] {};                // at the control steps

        float left[length] {}, right[length] {};         // the voices' sums

        // The unison increments of the block so far: current for `incrementsPitch`, and all below a cycle.
        bool incrementsCurrent = false, incrementsBelowCycle = false;
        float incrementsPitch = 0.0f;

        // Bank 1's increments without the pitch modulation, once the block has met it: for the voices in
        // `incrementsVoices`, 0 for every other voice, all below a cycle under any modulation.
        bool unmodulatedCurrent = false, unmodulatedBelowCycle = false;
        VoiceBits incrementsVoices = 0;
        alignas (64) double unmodulatedIncrements[maxUnisonLanes][numVoices] {};
    };

    /** The kernels of one instruction set. */
    struct KernelFunctions
    {
        /** Whatever the kernel derives of the voices' state at the start of a block, by its own maths. */
        void (*beginBlock) (VoiceUnits&) noexcept;

        /** Sample by sample: the envelope, gate, amplitude, free test and age of every sounding voice, which
            voices render each sample and whether any is audible. */
        void (*followAmplitudes) (VoiceUnits&, Stretch&) noexcept;

        /** The engine-wide noise of every rendering voice over the stretch (NoiseStretch.h). */
        NoiseStretch::Fill fillNoise;

        /** Runs every rendering voice through the stretch and leaves the sums in `left` and `right`. */
        void (*renderStretch) (VoiceUnits&, Stretch&) noexcept;

        /** The slow motions' sines of the stretch (DoubleSine.h), the same bits as the plain render's. */
        DoubleSine::Fill fillSines;
    };

    /** Renders a block through the kernels, adding into the channels. `stretch` is working memory. */
    void render (const RenderUnits&, const KernelFunctions&, Stretch& stretch, const BlockValues&, float* const* channels,
                 int numChannels, int numSamples) noexcept;
}
