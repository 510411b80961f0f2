#pragma once

#include "BlockValues.h"
#include "MasterStage.h"
#include "Modulators.h"
#include "PresetRecord.h"
#include "SharedNoise.h"
#include "Sparkle.h"
#include "VoiceUnits.h"

/** The engine's units, lent to a render of the voices (the plain render or the vector render) for one block. */
struct RenderUnits
{
    const PresetRecord& preset;
    VoiceUnits& voices;
    Modulators& modulators;
    SharedNoise& noise;
    Sparkle& sparkle;
    MasterStage& master;
};
