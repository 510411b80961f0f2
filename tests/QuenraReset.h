#pragma once

#include "PresetRecord.h"

#include <cstring>

/*  What the Quenra reset writes, field by field: the nine macros to 0.5, the six amounts to 0, the four switches
    infinite, breathe, ensemble and dimension off, and the character settings to their neutral values. chorus
    and reverb keep their state, and every field not listed keeps its value. */
namespace QuenraReset
{
    struct Real   { const char* name; float PresetRecord::* field; float value; };
    struct Switch { const char* name; bool PresetRecord::* field; };

    inline const Real reals[] = {
        { "veylith", &PresetRecord::veylith, 0.5f },   { "drift", &PresetRecord::drift, 0.5f },
        { "tone", &PresetRecord::tone, 0.5f },         { "motion", &PresetRecord::motion, 0.5f },
        { "depth", &PresetRecord::depth, 0.5f },       { "width", &PresetRecord::width, 0.5f },
        { "space", &PresetRecord::space, 0.5f },       { "air", &PresetRecord::air, 0.5f },
        { "warmth", &PresetRecord::warmth, 0.5f },
        { "chorusAmount", &PresetRecord::chorusAmount, 0.0f },         { "ensembleAmount", &PresetRecord::ensembleAmount, 0.0f },
        { "dimensionAmount", &PresetRecord::dimensionAmount, 0.0f },   { "reverbAmount", &PresetRecord::reverbAmount, 0.0f },
        { "sparkleAmount", &PresetRecord::sparkleAmount, 0.0f },       { "glowAmount", &PresetRecord::glowAmount, 0.0f },
        { "auraAmount", &PresetRecord::auraAmount, 0.0f },             { "auraMorph", &PresetRecord::auraMorph, 0.0f },
        { "auraRate", &PresetRecord::auraRate, 0.018f },               { "harmonicGlowAmount", &PresetRecord::harmonicGlowAmount, 0.0f },
        { "airTextureAmount", &PresetRecord::airTextureAmount, 0.0f }, { "env2Amount", &PresetRecord::env2Amount, 0.0f },
        { "env3Amount", &PresetRecord::env3Amount, 0.0f },             { "internalMotion1", &PresetRecord::internalMotion1, 0.0f },
        { "internalMotion2", &PresetRecord::internalMotion2, 0.0f },   { "internalMotion3", &PresetRecord::internalMotion3, 0.0f },
        { "slowDriftAmount", &PresetRecord::slowDriftAmount, 0.0f },   { "voiceVariation", &PresetRecord::voiceVariation, 0.0f },
    };

    inline const Switch switchedOff[] = {
        { "infinite", &PresetRecord::infinite }, { "breathe", &PresetRecord::breathe },
        { "ensemble", &PresetRecord::ensemble }, { "dimension", &PresetRecord::dimension },
    };

    /** Whether the reset writes the field of this name. */
    inline bool writes (const char* name)
    {
        for (const auto& row : reals)
            if (std::strcmp (row.name, name) == 0)
                return true;

        for (const auto& row : switchedOff)
            if (std::strcmp (row.name, name) == 0)
                return true;

        return false;
    }

    /** The first field that does not hold what the reset writes, with its value; empty when all do. */
    inline juce::String firstFieldNotReset (const PresetRecord& record)
    {
        for (const auto& row : reals)
            if (record.*row.field != row.value)
                return juce::String (row.name) + " = " + juce::String (record.*row.field);

        for (const auto& row : switchedOff)
            if (record.*row.field)
                return juce::String (row.name) + " is on";

        return {};
    }
}
