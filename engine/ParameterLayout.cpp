/*
 * Keeps one table of the host parameters, ordered as Param, and serves it three ways: ID and
 * default lookups by Param, the JUCE parameter layout built from it, and the raw-value pointers
 * ParameterValues caches. The table is a function-local static built on first use, so every caller
 * sees the same entries, and each lookup indexes it by the enum's value, so its order must match
 * Param's.
 */
#include "ParameterLayout.h"
#include "EnvelopeCurves.h"

namespace
{
    struct ParameterInfo
    {
        const char* id;
        const char* name;
        bool isSwitch;
        // createParameterLayout turns a switch on when this is 0.5 or above.
        float defaultValue;   // for switches: 0 off, 1 on
    };

    // Defaults equal a fresh record's values; the envelope ones are its times run through the inverse curves.
    const std::array<ParameterInfo, numParams>& parameterTable()
    {
        using namespace EnvelopeCurves;

        // Entries must follow Param's order, since every lookup indexes this array by the enum's
        // value; a surplus entry fails to compile.
        static const std::array<ParameterInfo, numParams> table {{
            { "veylith",         "Veylith",          false, 0.35f },
            { "drift",           "Drift",            false, 0.25f },
            { "tone",            "Tone",             false, 0.5f },
            { "motion",          "Motion",           false, 0.5f },
            { "depth",           "Depth",            false, 0.5f },
            { "width",           "Width",            false, 0.5f },
            { "space",           "Space",            false, 0.5f },
            { "air",             "Air",              false, 0.5f },
            { "warmth",          "Warmth",           false, 0.5f },
            { "attack",          "Attack",           false, attackToNormalised (1.35f) },
            { "decay",           "Decay",            false, decayToNormalised (1.2f) },
            { "sustain",         "Sustain",          false, sustainToNormalised (0.86f) },
            { "release",         "Release",          false, releaseToNormalised (3.2f) },
            { "output",          "Output",           false, 28.0f / 39.0f },
            { "chorusAmount",    "Chorus Amount",    false, 0.36f },
            { "ensembleAmount",  "Ensemble Amount",  false, 0.3f },
            { "dimensionAmount", "Dimension Amount", false, 0.26f },
            { "reverbAmount",    "Reverb Amount",    false, 0.46f },
            { "sparkleAmount",   "Sparkle Amount",   false, 0.22f },
            { "glowAmount",      "Glow Amount",      false, 0.28f },
            { "infinite",        "Infinite",         true,  0.0f },
            { "breathe",         "Breathe",          true,  0.0f },
            { "chorus",          "Chorus",           true,  1.0f },
            { "ensemble",        "Ensemble",         true,  0.0f },
            { "dimension",       "Dimension",        true,  0.0f },
            { "reverb",          "Reverb",           true,  1.0f },
            { "quenraMode",      "Quenra Mode",      true,  0.0f },
        }};

        return table;
    }
}

const char* parameterId (Param p) noexcept
{
    // There is no bounds check, so p must be a valid Param below numParams.
    return parameterTable()[(size_t) p].id;
}

float parameterDefault (Param p) noexcept
{
    return parameterTable()[(size_t) p].defaultValue;
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (const auto& info : parameterTable())
    {
        // The version hint is 0 for every parameter.
        const juce::ParameterID id { info.id, 0 };

        // Floats span 0..1 in steps of 0.001; a switch's default becomes on or off by the 0.5
        // threshold.
        if (info.isSwitch)
            layout.add (std::make_unique<juce::AudioParameterBool> (id, info.name, info.defaultValue >= 0.5f));
        else
            layout.add (std::make_unique<juce::AudioParameterFloat> (id, info.name,
                                                                     juce::NormalisableRange<float> (0.0f, 1.0f, 0.001f),
                                                                     info.defaultValue));
    }

    return layout;
}

ParameterValues::ParameterValues (juce::AudioProcessorValueTreeState& state)
{
    // Each ID is looked up once here, so the audio thread reads through cached pointers;
    // getRawParameterValue gives null for an ID the state lacks, and ParameterValues then answers
    // with the caller's fallback.
    for (int i = 0; i < numParams; ++i)
        raw[(size_t) i] = state.getRawParameterValue (parameterId ((Param) i));
}
