#pragma once

#include "BlockValues.h"
#include "MasterStage.h"
#include "Modulators.h"
#include "PresetRecord.h"
#include "SharedNoise.h"
#include "Sparkle.h"
#include "VoiceUnits.h"

/*  What a render of the voices works on. */

/** The engine's units, lent to a render for one block. */
struct RenderUnits
{
    const PresetRecord& preset;
    VoiceUnits& voices;
    Modulators& modulators;
    SharedNoise& noise;
    Sparkle& sparkle;
    MasterStage& master;
};

/*  The plain render: every voice through every step in turn, sample by sample, each formula evaluated as written
    through the C library (PlainMaths). The vector render is tested against it. */
namespace PlainRender
{
    void render (const RenderUnits&, const BlockValues&, float* const* channels, int numChannels, int numSamples) noexcept;
}
