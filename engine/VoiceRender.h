#pragma once

#include "BlockValues.h"
#include "MasterStage.h"
#include "Modulators.h"
#include "PresetRecord.h"
#include "SharedNoise.h"
#include "Sparkle.h"
#include "VoiceLanes.h"

/*  What a render of the voices works on, and what both renders derive once per block before their first sample. */

/** The engine's units, lent to a render for one block. */
struct RenderUnits
{
    const PresetRecord& preset;
    double sampleRate;
    VoiceLanes& voices;
    Modulators& modulators;
    SharedNoise& noise;
    Sparkle& sparkle;
    MasterStage& master;
};

namespace VoiceRender
{
    /** The constants of every per-sample formula for the block. */
    VoiceConstants makeConstants (const BlockValues&, const PresetRecord&, double sampleRate) noexcept;

    /** What each voice keeps of the block values for the block (cutoff factors, layer increments, pan and
        velocity gain), from its note and variations. */
    void prepareVoices (VoiceLanes&, const BlockValues&, const PresetRecord&, double sampleRate) noexcept;
}

/*  The plain render: every voice through every step in turn, sample by sample, each formula evaluated as written
    through the C library (PlainMaths). The vector render is tested against it. */
namespace PlainRender
{
    void render (const RenderUnits&, const BlockValues&, const VoiceConstants&, float* const* channels, int numChannels,
                 int numSamples) noexcept;
}
