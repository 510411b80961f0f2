/*
 * Builds the one table of host parameters and derives from it the parameter IDs, defaults, the
 * value-tree layout and the engine's raw-value pointers. Small helpers fill each HostParameter
 * with its kind, its default and the PresetRecord member it mirrors, taking record-linked defaults
 * from one default-constructed record. The table is a function-local static built on first use,
 * and every function here walks it in order, so table position and Param index must agree. The
 * link kind and member pointers are what preset application and capture switch on.
 */
#include "ParameterLayout.h"
#include "EnvelopeCurves.h"

namespace
{
    // The defaults of the parameters that mirror the record are the fresh record's values, the envelope ones
    // its times and level through the inverse curves.
    const PresetRecord& freshRecord()
    {
        // Static so every helper reads the same default-constructed record, built once on first
        // use; its field values become the parameter defaults.
        static const PresetRecord fresh;
        return fresh;
    }

    HostParameter recordValue (const char* id, const char* name, float PresetRecord::* field)
    {
        // Fields follow HostParameter's member order: the record's value is used as it is as the
        // 0..1 parameter default, and the flag pointer stays null.
        return { id, name, false, freshRecord().*field, RecordLink::value, field };
    }

    HostParameter recordEnvelope (const char* id, const char* name, float PresetRecord::* field,
                                  float (*toParameter) (float), float juce::ADSR::Parameters::* time)
    {
        // The default goes through the curve, so a record time becomes the normalised value the
        // parameter holds; the ADSR member tells capture which time to read back.
        return { id, name, false, toParameter (freshRecord().*field), RecordLink::envelope, field, nullptr, toParameter, time };
    }

    HostParameter recordSwitch (const char* id, const char* name, bool PresetRecord::* field)
    {
        // A switch default is 1 or 0 here, and createParameterLayout turns it back into a bool at
        // 0.5.
        return { id, name, true, freshRecord().*field ? 1.0f : 0.0f, RecordLink::flag, nullptr, field };
    }

    HostParameter offSwitch (const char* id, const char* name, bool PresetRecord::* field)
    {
        // Keeps the record's default and flag pointer; only the link changes, so application
        // writes it off and capture stores false whatever the parameter holds.
        auto parameter = recordSwitch (id, name, field);
        parameter.link = RecordLink::alwaysOff;
        return parameter;
    }

    HostParameter hostValue (const char* id, const char* name, float defaultValue)
    {
        // Link stays none, so preset application and capture never touch it.
        return { id, name, false, defaultValue };
    }

    HostParameter hostSwitch (const char* id, const char* name, bool on)
    {
        return { id, name, true, on ? 1.0f : 0.0f };
    }
}

const std::array<HostParameter, numParams>& hostParameters()
{
    using namespace EnvelopeCurves;
    using R = PresetRecord;
    using Envelope = juce::ADSR::Parameters;

    // Entries are positional: entry n is the parameter for Param value n. The output default maps
    // through outputLevelDecibels as 39 × 28/39 − 36 = −8 dB.
    static const std::array<HostParameter, numParams> table {{
        recordValue    ("veylith",         "Veylith",          &R::veylith),
        recordValue    ("drift",           "Drift",            &R::drift),
        recordValue    ("tone",            "Tone",             &R::tone),
        recordValue    ("motion",          "Motion",           &R::motion),
        recordValue    ("depth",           "Depth",            &R::depth),
        recordValue    ("width",           "Width",            &R::width),
        recordValue    ("space",           "Space",            &R::space),
        recordValue    ("air",             "Air",              &R::air),
        recordValue    ("warmth",          "Warmth",           &R::warmth),
        recordEnvelope ("attack",          "Attack",           &R::attack,  attackToNormalised,  &Envelope::attack),
        recordEnvelope ("decay",           "Decay",            &R::decay,   decayToNormalised,   &Envelope::decay),
        recordEnvelope ("sustain",         "Sustain",          &R::sustain, sustainToNormalised, &Envelope::sustain),
        recordEnvelope ("release",         "Release",          &R::release, releaseToNormalised, &Envelope::release),
        hostValue      ("output",          "Output",           28.0f / 39.0f),   // -8 dB
        recordValue    ("chorusAmount",    "Chorus Amount",    &R::chorusAmount),
        recordValue    ("ensembleAmount",  "Ensemble Amount",  &R::ensembleAmount),
        recordValue    ("dimensionAmount", "Dimension Amount", &R::dimensionAmount),
        recordValue    ("reverbAmount",    "Reverb Amount",    &R::reverbAmount),
        recordValue    ("sparkleAmount",   "Sparkle Amount",   &R::sparkleAmount),
        recordValue    ("glowAmount",      "Glow Amount",      &R::glowAmount),
        offSwitch      ("infinite",        "Infinite",         &R::infinite),
        offSwitch      ("breathe",         "Breathe",          &R::breathe),
        recordSwitch   ("chorus",          "Chorus",           &R::chorus),
        recordSwitch   ("ensemble",        "Ensemble",         &R::ensemble),
        recordSwitch   ("dimension",       "Dimension",        &R::dimension),
        recordSwitch   ("reverb",          "Reverb",           &R::reverb),
        hostSwitch     ("quenraMode",      "Quenra Mode",      false),
    }};

    return table;
}

const char* parameterId (Param p) noexcept
{
    // hostParameter indexes the table by the Param's integer value.
    return hostParameter (p).id;
}

float parameterDefault (Param p) noexcept
{
    return hostParameter (p).defaultValue;
}

juce::StringArray parameterIds()
{
    juce::StringArray ids;

    // Same order as the table, so index i holds Param i's ID.
    for (const auto& parameter : hostParameters())
        ids.add (parameter.id);

    return ids;
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (const auto& parameter : hostParameters())
    {
        // Version hint 0 for every parameter.
        const juce::ParameterID id { parameter.id, 0 };

        // Switches become bool parameters, on when the stored default is at least 0.5.
        if (parameter.isSwitch)
            layout.add (std::make_unique<juce::AudioParameterBool> (id, parameter.name, parameter.defaultValue >= 0.5f));
        else
            layout.add (std::make_unique<juce::AudioParameterFloat> (id, parameter.name,
                                                                     juce::NormalisableRange<float> (0.0f, 1.0f, 0.001f),
                                                                     parameter.defaultValue));
    }

    return layout;
}

ParameterValues findParameterValues (juce::AudioProcessorValueTreeState& state)
{
    ParameterValues::RawValues raw {};

    // Pointers are looked up by ID once here, so the engine's reads need no string lookups.
    for (int i = 0; i < numParams; ++i)
        raw[(size_t) i] = state.getRawParameterValue (parameterId ((Param) i));

    return ParameterValues (raw);
}
