#pragma once

#include "BlockValues.h"
#include "RenderUnits.h"

/*  The plain render: every voice through every step in turn, sample by sample, each formula evaluated as written
    through the C library (PlainMaths). The vector render is tested against it. */
namespace PlainRender
{
    void render (const RenderUnits&, const BlockValues&, float* const* channels, int numChannels, int numSamples) noexcept;
}
