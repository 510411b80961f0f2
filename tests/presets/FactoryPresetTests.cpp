#include "FactoryPresets.h"
#include "FactoryReferenceTexts.h"
#include "PresetRecordTable.h"
#include "PresetXml.h"
#include "RecordComparison.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace
{
    double fieldAsNumber (const PresetRecord& record, const char* id)
    {
        double result = std::numeric_limits<double>::quiet_NaN();

        forEachPresetField (record, [&] (const char* name, const auto& field)
        {
            if constexpr (! std::is_same_v<std::decay_t<decltype (field)>, juce::String>)
                if (std::strcmp (id, name) == 0)
                    result = (double) field;
        });

        return result;
    }

    bool isFloatField (const char* id)
    {
        bool isFloat = false;
        PresetRecord record;

        forEachPresetField (record, [&] (const char* name, const auto& field)
        {
            if (std::strcmp (id, name) == 0)
                isFloat = std::is_same_v<std::decay_t<decltype (field)>, float>;
        });

        return isFloat;
    }

    juce::String elementText (const PresetRecord& record)
    {
        return presetToValueTree (record).createXml()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    }
}

TEST (FactoryPresets, FullyGivenPresetsBuildToTheirExactStoredText)
{
    for (const auto& reference : factoryReferenceTexts)
    {
        const auto built = buildFactoryPreset (getFactoryPresetDefinition (reference.factoryIndex));
        EXPECT_EQ (elementText (built), juce::String (reference.element)) << "factory index " << reference.factoryIndex;
    }
}

TEST (FactoryPresets, CategoryRulesAndFormulasOfPartlyGivenRows)
{
    // Stages 1 to 5, 7 and 8 only: variant 0 selects no adjustment list, which leaves the rules' own results.
    const int indices[] = { 2, 18, 24, 40, 48 };

    const struct { const char* field; double expected[5]; } cases[] = {
        { "seed", { 10735875, 10735907, 10735921, 10735953, 10735969 } },
        { "filterKeyTrack", { 0.2988, 0.4588, 0.3164, 0.2328, 0.3516 } },
        { "unisonSpread", { 25.2, 12.648, 8.832001, 22.8, 24.4 } },
        { "unisonPhaseWidth", { 0.7208, 0.5816, 0.5468, 0.6512, 0.6976 } },
        { "chorusRate", { 0.158, 0.1268, 0.1268, 0.158, 0.1788 } },
        { "chorusDepth", { 0.5864, 0.4616, 0.4232, 0.6248, 0.5192 } },
        { "chorusMix", { 0.3472, 0.2944, 0.2812, 0.3208, 0.3384 } },
        { "chorusAmount", { 0.448, 0.2632, 0.1969, 0.412, 0.436 } },
        { "reverbAmount", { 0.5752, 0.351936, 0.4012, 0.5752, 0.5896 } },
        { "pulseWidth", { 0.4768, 0.5024, 0.4888, 0.4304, 0.5348 } },
        { "filterSlope", { 0, 0, 0, 1, 0 } },
        { "auraAmount", { 0.288, 0.2796, 0.2628, 0.21, 0.3492 } },
        { "auraMorph", { 0.1632, 0.1248, 0.1248, 0.1776, 0.192 } },
        { "auraRate", { 0.0334, 0.0244, 0.0244, 0.0352, 0.0398 } },
        { "harmonicGlowAmount", { 0.22, 0.2492, 0.2216, 0.128, 0.3084 } },
        { "harmonicTilt", { 0.4784001, 0.5712, 0.5172001, 0.3196, 0.7004 } },
        { "airTextureAmount", { 0.1662, 0.1962, 0.1722, 0.1038, 0.2678 } },
        { "airTextureColor", { 0.5632, 0.6704, 0.6076, 0.3764, 0.8239999 } },
        { "env2Amount", { 0.2156, 0.25, 0.2348, 0.1408, 0.2908 } },
        { "env2Rate", { 0.254, 0.2084, 0.2084, 0.254, 0.2844 } },
        { "env3Amount", { 0.2682, 0.2526, 0.2426, 0.2142, 0.3122 } },
        { "env3Rate", { 0.18, 0.143, 0.143, 0.195, 0.208 } },
        { "internalMotion1", { 0.118, 0.08679999, 0.08679999, 0.118, 0.1388 } },
        { "internalMotion2", { 0.1316, 0.1126, 0.1086, 0.1298, 0.1602 } },
        { "internalMotion3", { 0.216, 0.1584, 0.1464, 0.192, 0.2144 } },
        { "slowDriftAmount", { 0.101, 0.075, 0.075, 0.113, 0.121 } },
        { "voiceVariation", { 0.2096, 0.1488, 0.1312, 0.2128, 0.184 } },
        { "unisonVoices", { 6, 2, 2, 8, 6 } },
        { "ensemble", { 1, 0, 0, 1, 1 } },
        { "ensembleAmount", { 0.3696, 0, 0, 0.3616, 0.3608 } },
        { "dimension", { 1, 0, 0, 1, 1 } },
        { "dimensionAmount", { 0.3624, 0, 0, 0.328, 0.4336 } },
        { "lfo1Target", { 12, 4, 4, 5, 12 } },
        { "lfo2Enabled", { 0, 0, 0, 0, 1 } },
        { "lfo2Rate", { 0.09, 0.09, 0.09, 0.09, 0.0288 } },
        { "lfo2Depth", { 0, 0, 0, 0, 0.03648 } },
        { "velocityToAmp", { 0, 0.34, 0.42, 0, 0 } },
        { "filterEnvAmount", { 0.06, 0.14, 0.3316, 0.1, 0.1 } },
        { "air", { 0.098, 0.114, 0.104, 0.072, 0.138 } },
        { "osc2Coarse", { 7, 7, 7, -12, 7 } },
        { "oscMix", { 0.43, 0.46, 0.42, 0.58, 0.4 } },
    };

    for (int column = 0; column < 5; ++column)
    {
        auto definition = getFactoryPresetDefinition (indices[column]);
        const auto seed = definition.seed;
        definition.seed &= ~(juce::uint64) 15;

        const auto built = buildFactoryPreset (definition);

        for (const auto& c : cases)
        {
            const auto expected = std::strcmp (c.field, "seed") == 0 ? (double) seed : c.expected[column];
            const auto actual = std::strcmp (c.field, "seed") == 0 ? (double) seed : fieldAsNumber (built, c.field);

            if (isFloatField (c.field))
                EXPECT_FLOAT_EQ ((float) actual, (float) expected) << indices[column] << " " << c.field;
            else
                EXPECT_EQ (actual, expected) << indices[column] << " " << c.field;
        }
    }

    // Cinematic Drones, from "Deep Observatory" (depth 0.82, space 0.88, LFO 1 at 0.016 Hz and depth 0.12).
    auto observatory = getFactoryPresetDefinition (8);
    observatory.seed &= ~(juce::uint64) 15;
    const auto drone = buildFactoryPreset (observatory);
    EXPECT_EQ (drone.unisonVoices, 8);
    EXPECT_EQ (drone.gain, 0.72f);
    EXPECT_TRUE (drone.ensemble && drone.dimension && drone.lfo2Enabled);
    EXPECT_FLOAT_EQ (drone.ensembleAmount, 0.4676f);
    EXPECT_FLOAT_EQ (drone.dimensionAmount, 0.4184f);
    EXPECT_EQ (drone.lfo1Target, 13);
    EXPECT_EQ (drone.lfo2Target, 4);
    EXPECT_FLOAT_EQ (drone.lfo2Rate, 0.00752f);
    EXPECT_FLOAT_EQ (drone.lfo2Depth, 0.0552f);
}

TEST (FactoryPresets, EveryBuiltPresetKeepsTheExpansionInvariants)
{
    for (int i = 0; i < numFactoryPresets; ++i)
    {
        const auto& definition = getFactoryPresetDefinition (i);
        const auto r = buildFactoryPreset (definition);
        SCOPED_TRACE (r.name);

        EXPECT_EQ (r.name, definition.name);
        EXPECT_EQ (r.category, factoryCategoryNames[i / 8]);
        EXPECT_EQ (r.seed, (juce::int64) factorySeed (i / 8, i % 8 + 1));

        EXPECT_GE (r.air, 0.05f);
        EXPECT_LE (r.air, 0.15f);
        EXPECT_EQ (r.osc1Fine, 0.0f);
        EXPECT_EQ (r.osc2Fine, 0.0f);
        EXPECT_TRUE (r.osc2Coarse == -12 || r.osc2Coarse == 0 || r.osc2Coarse == 7);
        EXPECT_GE (r.oscMix, 0.18f);
        EXPECT_LE (r.oscMix, r.osc2Coarse == -12 ? 0.72f : 0.68f);
        EXPECT_EQ (r.filterModel, 0);
        EXPECT_TRUE (r.chorus && r.reverb && r.softClipEnabled && r.unisonRandomPhaseEnabled);
        EXPECT_FALSE (r.infinite || r.breathe || r.filterBypass);
        EXPECT_EQ (r.filterMode, 0);
        EXPECT_EQ (r.glideTime, 0.0f);
        EXPECT_TRUE (r.delayEnabled || r.delayMix == 0.0f || i / 8 == 4);

        EXPECT_EQ (firstDifference (RecordTable::sanitised (r), r), "") << "a built preset is already sanitised";
    }

    // A definition value on a threshold fails the strict test.
    EXPECT_EQ (buildFactoryPreset (getFactoryPresetDefinition (38)).filterSlope, 0);   // "Tidal Chords", warmth 0.62
    EXPECT_FALSE (buildFactoryPreset (getFactoryPresetDefinition (4)).ensemble);      // "Glass Meadow", width 0.62
}

TEST (FactoryPresets, TableKeepsTheShapeOfTheFactorySet)
{
    juce::StringArray names;
    int plusTwelve = 0, assignments = 0, listsWithCutoff = 0, listsWithPwm = 0, pwmListsWithPulseWidth = 0;

    for (int i = 0; i < numFactoryPresets; ++i)
    {
        const auto& d = getFactoryPresetDefinition (i);
        names.add (d.name);
        EXPECT_EQ (d.categoryIndex, i / 8);
        EXPECT_EQ (d.seed & 15, (juce::uint64) (i % 8 + 1));
        plusTwelve += d.osc2Coarse == 12 ? 1 : 0;

        const auto* list = findFactoryAdjustments (d.categoryIndex, (int) (d.seed & 15));
        ASSERT_NE (list, nullptr);

        std::map<juce::String, float> fields;

        for (const auto& a : list->items)
        {
            if (a.field == nullptr)
                continue;

            PresetRecord probe;
            EXPECT_TRUE (applyFactoryAdjustment (probe, a)) << d.name << ": " << a.field;
            EXPECT_TRUE (fields.emplace (a.field, a.value).second) << d.name << " sets " << a.field << " twice";
        }

        const auto has = [&fields] (const char* f) { return fields.count (f) > 0; };
        const auto isOn = [&fields] (const char* f) { return fields.count (f) > 0 && fields.at (f) != 0.0f; };

        assignments += (int) fields.size();
        EXPECT_GE (fields.size(), 8u) << d.name;
        EXPECT_LE (fields.size(), 17u) << d.name;
        listsWithCutoff += has ("cutoff") ? 1 : 0;
        listsWithPwm += has ("pwmEnabled") ? 1 : 0;
        pwmListsWithPulseWidth += has ("pwmEnabled") && has ("pulseWidth") ? 1 : 0;

        if (has ("unisonVoices"))
        {
            EXPECT_TRUE (fields["unisonVoices"] >= 1 && fields["unisonVoices"] <= 10) << d.name;
        }

        // A switch a list turns on comes with its amount.
        EXPECT_TRUE (! isOn ("ensemble") || has ("ensembleAmount")) << d.name;
        EXPECT_TRUE (! isOn ("dimension") || has ("dimensionAmount")) << d.name;
        EXPECT_TRUE (! isOn ("delayEnabled") || has ("delayMix")) << d.name;
        EXPECT_TRUE (! isOn ("lfo2Enabled") || has ("lfo2Depth")) << d.name;
    }

    EXPECT_EQ (names.size(), 64);
    names.removeDuplicates (false);
    EXPECT_EQ (names.size(), 64);
    EXPECT_EQ (names[0], "First Light Pad");
    EXPECT_EQ (names[38], "Tidal Chords");
    EXPECT_EQ (names[63], "Pressure Halo");
    EXPECT_EQ (plusTwelve, 17);
    EXPECT_EQ (assignments, 850);
    EXPECT_EQ (listsWithCutoff, 59);
    EXPECT_EQ (listsWithPwm, 4);
    EXPECT_EQ (pwmListsWithPulseWidth, 3);

    EXPECT_EQ (findFactoryAdjustments (8, 1), nullptr);
    EXPECT_EQ (findFactoryAdjustments (0, 0), nullptr);
    EXPECT_EQ (findFactoryAdjustments (0, 9), nullptr);
}
