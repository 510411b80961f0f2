#pragma once

#include "RenderLanes.h"

struct BlockValues;
struct RenderUnits;

/*  The vector render: the same steps as the plain render, with the voices gathered into lanes for the block
    (RenderLanes::VoiceLanes) and advanced all together, eight to a vector, a stretch of samples at a time.
    For each stretch: the global modulators sample by sample; the envelopes, gate, amplitude and free test of
    all voices, which decide which voices render each sample; then the one engine-wide noise stream, which the
    rendering voices take in turn, sample by sample in voice order; then the kernel runs every rendering voice
    through the stretch and sums them in voice order, and the sums go through the sparkle and the master stage
    sample by sample. */
namespace StretchRender
{
    /** Working memory, kept by the engine so that the render never allocates. */
    struct Scratch
    {
        RenderLanes::BlockConstants constants {};
        RenderLanes::VoiceLanes lanes;
        RenderLanes::StretchInputs stretch;
    };

    /** Renders a block through the given kernels, adding into the channels. Returns false, having changed
        nothing, for a block the kernels do not take (a voice gliding), which the plain render then renders. */
    bool render (const RenderUnits&, Scratch&, const RenderLanes::KernelFunctions&, const BlockValues&,
                 float* const* channels, int numChannels, int numSamples) noexcept;
}
