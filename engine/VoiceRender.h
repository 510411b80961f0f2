#pragma once

#include "BlockValues.h"
#include "MasterStage.h"
#include "Modulators.h"
#include "PresetRecord.h"
#include "SharedNoise.h"
#include "Sparkle.h"
#include "Voice.h"

#include <array>

/*  What a render of the voices works on: the engine's units, lent to it for one block. */
struct RenderUnits
{
    const PresetRecord& preset;
    double sampleRate;
    std::array<Voice, RenderLanes::voices>& voices;
    Modulators& modulators;
    SharedNoise& noise;
    Sparkle& sparkle;
    MasterStage& master;
};

/*  The plain render: every voice through every stage in turn, sample by sample, each formula evaluated as
    written through the C library. The yardstick for the vector render, which must match it to rounding. */
namespace PlainRender
{
    void render (const RenderUnits&, const BlockValues&, float* const* channels, int numChannels, int numSamples) noexcept;
}
