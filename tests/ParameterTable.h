#pragma once

#include <cmath>

/*  The 27 host parameters in the order the host lists them, with their IDs, display names and defaults as the
    parameter layout defines them. Plain data, so that both the unit tests, which link the plug-in's code, and
    the host tests, which load the bundle and link nothing of it, check against the same table. */
namespace ParameterTable
{
    struct Row { const char* id; const char* name; float defaultValue; bool isSwitch; };

    // The envelope defaults are the fresh record's times through the inverse curves; output is -8 dB.
    inline constexpr Row rows[] = {
        { "veylith", "Veylith", 0.35f, false },            { "drift", "Drift", 0.25f, false },
        { "tone", "Tone", 0.5f, false },                   { "motion", "Motion", 0.5f, false },
        { "depth", "Depth", 0.5f, false },                 { "width", "Width", 0.5f, false },
        { "space", "Space", 0.5f, false },                 { "air", "Air", 0.5f, false },
        { "warmth", "Warmth", 0.5f, false },
        { "attack", "Attack", 0.4947403f, false },         { "decay", "Decay", 0.4567508f, false },
        { "sustain", "Sustain", 0.85714287f, false },      { "release", "Release", 0.5914184f, false },
        { "output", "Output", 28.0f / 39.0f, false },
        { "chorusAmount", "Chorus Amount", 0.36f, false }, { "ensembleAmount", "Ensemble Amount", 0.3f, false },
        { "dimensionAmount", "Dimension Amount", 0.26f, false },
        { "reverbAmount", "Reverb Amount", 0.46f, false }, { "sparkleAmount", "Sparkle Amount", 0.22f, false },
        { "glowAmount", "Glow Amount", 0.28f, false },
        { "infinite", "Infinite", 0.0f, true },            { "breathe", "Breathe", 0.0f, true },
        { "chorus", "Chorus", 1.0f, true },                { "ensemble", "Ensemble", 0.0f, true },
        { "dimension", "Dimension", 0.0f, true },          { "reverb", "Reverb", 1.0f, true },
        { "quenraMode", "Quenra Mode", 0.0f, true },
    };

    inline constexpr int size = (int) (sizeof (rows) / sizeof (rows[0]));

    /** A default as the host sees it: float parameters hold multiples of 0.001, so JUCE snaps their defaults. */
    inline float defaultAsHeld (const Row& row)
    {
        return row.isSwitch ? row.defaultValue : std::round (row.defaultValue * 1000.0f) / 1000.0f;
    }
}
