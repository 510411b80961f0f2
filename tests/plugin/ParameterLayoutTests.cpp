#include "ParameterLayout.h"

#include <gtest/gtest.h>

namespace
{
    /** The name of the record field that lies at `address` within `record`, or empty when none does. */
    juce::String nameOfFieldAt (PresetRecord& record, const void* address)
    {
        juce::String name;

        forEachPresetField (record, [&] (const char* id, auto& field)
        {
            if ((const void*) &field == address)
                name = id;
        });

        return name;
    }

    bool hasFieldNamed (PresetRecord& record, const juce::String& name)
    {
        bool found = false;
        forEachPresetField (record, [&] (const char* id, auto&) { found = found || name == id; });
        return found;
    }
}

// Preset application writes, and capture reads, each parameter from the record field of its own name (the
// envelope through its curves); output and quenraMode belong to no preset, and infinite and breathe are the
// switches that every preset holds off.
TEST (Parameters, EachPresetParameterMirrorsTheRecordFieldOfItsName)
{
    PresetRecord probe;
    int mirrored = 0;

    for (const auto& parameter : hostParameters())
    {
        SCOPED_TRACE (parameter.id);

        const void* field = parameter.value != nullptr ? (const void*) &(probe.*parameter.value)
                          : parameter.flag != nullptr  ? (const void*) &(probe.*parameter.flag)
                                                       : nullptr;

        if (parameter.link == RecordLink::none)
        {
            EXPECT_EQ (field, nullptr);
            EXPECT_FALSE (hasFieldNamed (probe, parameter.id));
            continue;
        }

        ++mirrored;
        ASSERT_NE (field, nullptr);
        EXPECT_EQ (nameOfFieldAt (probe, field), juce::String (parameter.id));
        EXPECT_EQ (parameter.isSwitch, parameter.flag != nullptr);
        EXPECT_EQ (parameter.link == RecordLink::envelope, parameter.toParameter != nullptr);
        EXPECT_EQ (parameter.link == RecordLink::envelope, parameter.envelopeTime != nullptr);

        if (parameter.isSwitch)
        {
            PresetRecord switchedOn;
            switchedOn.*parameter.flag = true;
            sanitise (switchedOn);
            EXPECT_EQ (parameter.link == RecordLink::alwaysOff, ! (switchedOn.*parameter.flag));
        }
    }

    EXPECT_EQ (mirrored, 25);
}
