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
    juce::String elementText (const PresetRecord& record)
    {
        return presetToXml (record)->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    }

    // Rows of the factory table written out here by hand, each with its factory index. Their variants
    // are cleared before building, so that no adjustment list applies and the rules' own results show.
    struct GivenRow { int factoryIndex; FactoryPresetDefinition definition; };

    const GivenRow givenRows[] = {
        {  2, { 0xA3D103, "Cloud Memory", "Ambient Pads", 0,        0.6f, 0.28f, 0.54f, 0.3f, 0.68f, 0.76f, 0.82f, 0.48f, 0.52f,
                0, 4, 7, 0.43f,     1.95f, 2.4f, 0.82f, 4.9f,    4300.0f, 0.12f, 0.06f, 0.16f,    0.036f, 0.082f,   true, 2 } },
        {  8, { 0xA3D111, "Deep Observatory", "Cinematic Drones", 1, 0.36f, 0.44f, 0.32f, 0.4f, 0.82f, 0.78f, 0.88f, 0.28f, 0.78f,
                2, 0, -12, 0.56f,   3.2f, 3.8f, 0.94f, 7.8f,     1200.0f, 0.3f, 0.12f, 0.42f,     0.016f, 0.12f,    false, 1 } },
        { 18, { 0xA3D123, "Glass Reed Keys", "Soft Keys", 2,         0.66f, 0.18f, 0.66f, 0.18f, 0.42f, 0.52f, 0.58f, 0.64f, 0.36f,
                0, 4, 7, 0.46f,     0.008f, 0.55f, 0.58f, 1.5f,  7800.0f, 0.14f, 0.14f, 0.06f,    0.08f, 0.034f,    true, 2 } },
        { 24, { 0xA3D131, "Dream Lantern", "Dream Plucks", 3,        0.58f, 0.18f, 0.62f, 0.18f, 0.34f, 0.46f, 0.62f, 0.54f, 0.42f,
                0, 2, 12, 0.42f,    0.006f, 0.42f, 0.28f, 1.6f,  6800.0f, 0.16f, 0.32f, 0.08f,    0.08f, 0.036f,    true, 0 } },
        { 40, { 0xA3D151, "Obsidian Pad", "Dark Space", 5,           0.3f, 0.34f, 0.24f, 0.3f, 0.76f, 0.64f, 0.82f, 0.22f, 0.86f,
                2, 3, -12, 0.58f,   1.8f, 2.8f, 0.88f, 5.9f,     850.0f, 0.36f, 0.1f, 0.48f,      0.02f, 0.088f,    false, 1 } },
        { 48, { 0xA3D161, "Diamond Mist", "Shimmer Textures", 6,     0.82f, 0.36f, 0.78f, 0.38f, 0.54f, 0.72f, 0.86f, 0.88f, 0.22f,
                0, 4, 12, 0.4f,     1.2f, 1.6f, 0.72f, 4.2f,     11000.0f, 0.12f, 0.1f, 0.04f,    0.04f, 0.096f,    true, 2 } },
    };

    float clampTo (float x, float lo, float hi)   { return juce::jlimit (lo, hi, x); }

    /** The expansion of a definition whose variant selects no adjustment list, worked stage by stage from the
        expansion rules (copies, fixed values, macro formulas, the category rules of the categories above,
        final bounds, tuning). Every formula reads the definition's own values. */
    PresetRecord expandedByTheRules (const FactoryPresetDefinition& d)
    {
        PresetRecord r;
        r.name = d.name;
        r.category = d.category;
        r.seed = (juce::int64) d.seed;

        r.veylith = d.veylith; r.drift = d.drift; r.tone = d.tone; r.motion = d.motion; r.depth = d.depth;
        r.width = d.width; r.space = d.space; r.air = d.air; r.warmth = d.warmth;
        r.waveType = d.waveType; r.osc2WaveType = d.osc2WaveType; r.osc2Coarse = d.osc2Coarse; r.oscMix = d.oscMix;
        r.attack = d.attack; r.decay = d.decay; r.sustain = d.sustain; r.release = d.release;
        r.cutoff = d.cutoff; r.resonance = d.resonance; r.filterEnvAmount = d.filterEnvAmount; r.filterDrive = d.filterDrive;
        r.lfo1Rate = d.lfo1Rate; r.lfo1Depth = d.lfo1Depth; r.delayEnabled = d.delayEnabled; r.auraCharacter = d.auraCharacter;

        r.infinite = r.breathe = false;
        r.chorus = true; r.ensemble = false; r.dimension = false; r.reverb = true;
        r.gain = 0.78f; r.softClipEnabled = true; r.velocityToAmp = 0.0f; r.velocityToFilter = 0.0f;
        r.filterBypass = false; r.filterMode = 0; r.glideTime = 0.0f; r.unisonVoices = 4; r.unisonRandomPhaseEnabled = true;
        r.ensembleAmount = 0.0f; r.dimensionAmount = 0.0f; r.lfo1Target = 4;
        r.lfo2Enabled = false; r.lfo2Rate = 0.09f; r.lfo2Depth = 0.0f; r.lfo2Target = 0;

        r.pulseWidth = clampTo ((d.air - 0.5f) * 0.1f + 0.48f - (d.warmth - 0.5f) * 0.06f, 0.28f, 0.72f);
        r.pwmEnabled = (d.waveType == 4 || d.osc2WaveType == 4) && d.motion > 0.38f;
        r.filterKeyTrack = d.tone * 0.22f + 0.18f;
        r.filterModel = d.resonance > 0.42f ? 1 : 0;
        r.filterSlope = d.warmth > 0.62f ? 1 : 0;
        r.whiteNoiseMix = d.air * 0.018f + 0.003f + d.motion * 0.006f;
        r.pinkNoiseMix = d.warmth * 0.034f + 0.006f + d.space * 0.01f;
        r.noiseColor = clampTo (d.air * 0.72f + 0.18f - d.warmth * 0.14f, 0.0f, 1.0f);
        r.noiseFilterCutoff = d.air * 11700.0f + 3800.0f;
        r.unisonSpread = d.width * 20.0f + 10.0f;
        r.unisonPhaseWidth = d.width * 0.58f + 0.28f;
        r.chorusRate = d.motion * 0.26f + 0.08f;
        r.chorusDepth = d.depth * 0.48f + 0.26f;
        r.chorusMix = d.width * 0.22f + 0.18f;
        r.chorusAmount = d.width * 0.3f + 0.22f;
        r.reverbAmount = d.space * 0.36f + 0.28f;
        r.sparkleAmount = d.air * 0.44f + 0.08f + d.veylith * 0.12f;
        r.glowAmount = d.veylith * 0.36f + 0.1f + d.warmth * 0.1f;
        r.delayTime = d.motion * 0.34f + 0.34f;
        r.delayFeedback = d.drift * 0.28f + 0.18f;
        r.delayMix = d.delayEnabled ? d.space * 0.15f + 0.055f : 0.0f;
        r.reverbSize = d.space * 0.4f + 0.56f;
        r.reverbDamp = d.warmth * 0.5f + 0.22f;
        r.reverbMix = d.space * 0.34f + 0.22f;
        r.auraAmount = d.veylith * 0.26f + 0.05f + d.space * 0.1f;
        r.auraMorph = d.drift * 0.24f + 0.06f + d.motion * 0.12f;
        r.auraRate = d.motion * 0.05f + 0.01f + d.drift * 0.03f;
        r.harmonicGlowAmount = d.veylith * 0.22f + 0.04f + d.air * 0.1f;
        r.harmonicTilt = clampTo (d.air * 0.48f + 0.3f - d.warmth * 0.1f, 0.0f, 1.0f);
        r.airTextureAmount = d.air * 0.24f + 0.03f + d.motion * 0.07f;
        r.airTextureColor = clampTo (d.air * 0.58f + 0.22f + d.tone * 0.12f, 0.0f, 1.0f);
        r.env2Amount = d.tone * 0.18f + 0.08f + d.air * 0.08f;
        r.env2Rate = d.motion * 0.38f + 0.14f;
        r.env3Amount = d.veylith * 0.18f + 0.07f + d.space * 0.11f;
        r.env3Rate = d.drift * 0.25f + 0.08f + d.motion * 0.1f;
        r.internalMotion1 = d.motion * 0.26f + 0.04f;
        r.internalMotion2 = d.drift * 0.22f + 0.04f + d.veylith * 0.05f;
        r.internalMotion3 = d.width * 0.2f + 0.04f + d.motion * 0.08f;
        r.slowDriftAmount = d.drift * 0.2f + 0.03f + d.motion * 0.05f;
        r.voiceVariation = d.depth * 0.16f + 0.04f + d.width * 0.08f;

        switch (d.categoryIndex)
        {
            case 0:   // Ambient Pads
                r.unisonVoices = d.depth > 0.72f ? 8 : 6;
                r.ensemble = d.width > 0.62f;
                r.ensembleAmount = r.ensemble ? d.depth * 0.22f + 0.22f : 0.0f;
                r.dimension = d.space > 0.6f;
                r.dimensionAmount = r.dimension ? d.width * 0.24f + 0.18f : 0.0f;
                r.lfo1Target = 12;
                break;

            case 1:   // Cinematic Drones
                r.unisonVoices = 8;
                r.gain = 0.72f;
                r.ensemble = true;
                r.ensembleAmount = d.depth * 0.18f + 0.32f;
                r.dimension = true;
                r.dimensionAmount = d.space * 0.18f + 0.26f;
                r.lfo1Target = 13;
                r.lfo2Enabled = true;
                r.lfo2Target = 4;
                r.lfo2Rate = d.lfo1Rate * 0.47f;
                r.lfo2Depth = d.lfo1Depth * 0.46f;
                break;

            case 2:   // Soft Keys
                r.unisonVoices = d.width > 0.6f ? 4 : 2;
                r.unisonSpread *= 0.62f;
                r.chorusAmount *= 0.7f;
                r.reverbAmount *= 0.72f;
                r.reverbMix *= 0.72f;
                r.velocityToAmp = 0.34f;
                r.velocityToFilter = 0.18f;
                r.filterKeyTrack = d.tone * 0.18f + 0.34f;
                break;

            case 3:   // Dream Plucks
                r.unisonVoices = 2;
                r.unisonSpread *= 0.46f;
                r.chorusAmount *= 0.55f;
                r.reverbAmount = d.space * 0.26f + 0.24f;
                r.reverbMix = d.space * 0.24f + 0.18f;
                r.filterEnvAmount = std::max (d.tone * 0.18f + 0.22f, d.filterEnvAmount);
                r.velocityToAmp = 0.42f;
                r.velocityToFilter = 0.26f;
                r.lfo1Target = d.waveType == 4 ? 6 : 4;
                break;

            case 5:   // Dark Space
                r.unisonVoices = d.depth > 0.7f ? 8 : 6;
                r.gain = 0.74f;
                r.ensemble = true;
                r.ensembleAmount = d.depth * 0.16f + 0.24f;
                r.dimension = d.space > 0.66f;
                r.dimensionAmount = r.dimension ? d.width * 0.2f + 0.2f : 0.0f;
                r.sparkleAmount *= 0.42f;
                r.glowAmount = d.warmth * 0.32f + 0.16f;
                r.lfo1Target = 5;
                break;

            case 6:   // Shimmer Textures
                r.unisonVoices = 6;
                r.gain = 0.7f;
                r.whiteNoiseMix *= 1.55f;
                r.pinkNoiseMix *= 1.45f;
                r.ensemble = d.width > 0.5f;
                r.ensembleAmount = r.ensemble ? d.air * 0.16f + 0.22f : 0.0f;
                r.dimension = true;
                r.dimensionAmount = d.air * 0.22f + 0.24f;
                r.sparkleAmount = d.air * 0.42f + 0.3f;
                r.glowAmount = d.veylith * 0.32f + 0.24f;
                r.lfo1Target = 12;
                r.lfo2Enabled = true;
                r.lfo2Target = 5;
                r.lfo2Rate = d.lfo1Rate * 0.72f;
                r.lfo2Depth = d.lfo1Depth * 0.38f;
                break;

            default:
                ADD_FAILURE() << "no rules written here for category " << d.categoryIndex;
                break;
        }

        r.air = 0.05f + 0.1f * clampTo (r.air, 0.0f, 1.0f);

        for (auto* amount : { &r.chorusMix, &r.chorusAmount, &r.ensembleAmount, &r.dimensionAmount, &r.reverbAmount,
                              &r.sparkleAmount, &r.glowAmount })
            *amount = clampTo (*amount, 0.0f, 1.0f);

        r.whiteNoiseMix = clampTo (r.whiteNoiseMix, 0.0f, 0.09f);
        r.pinkNoiseMix = clampTo (r.pinkNoiseMix, 0.0f, 0.12f);
        r.reverbMix = clampTo (r.reverbMix, 0.0f, 0.72f);
        r.delayMix = clampTo (r.delayMix, 0.0f, 0.36f);
        r.cutoff = clampTo (r.cutoff, 80.0f, 16000.0f);
        r.resonance = clampTo (r.resonance, 0.01f, 0.82f);
        r.filterDrive = clampTo (r.filterDrive, 0.0f, 1.8f);
        r.attack = clampTo (r.attack, 0.005f, 5.5f);
        r.decay = clampTo (r.decay, 0.035f, 5.0f);
        r.sustain = clampTo (r.sustain, 0.02f, 1.0f);
        r.release = clampTo (r.release, 0.08f, 9.0f);
        r.lfo1Depth = clampTo (r.lfo1Depth, 0.0f, 0.34f);
        r.lfo2Depth = clampTo (r.lfo2Depth, 0.0f, 0.22f);
        r.auraAmount = clampTo (r.auraAmount, 0.0f, 0.88f);
        r.airTextureAmount = clampTo (r.airTextureAmount, 0.0f, 0.72f);
        r.voiceVariation = clampTo (r.voiceVariation, 0.0f, 0.48f);

        r.osc1Fine = r.osc2Fine = 0.0f;
        r.osc2Coarse = RecordTable::snappedCoarse (r.osc2Coarse);
        r.oscMix = RecordTable::narrowedOscMix (r.oscMix, r.osc2Coarse);
        return r;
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
    for (const auto& given : givenRows)
    {
        auto definition = getFactoryPresetDefinition (given.factoryIndex);
        EXPECT_EQ (definition.seed, given.definition.seed) << given.definition.name;
        definition.seed &= ~(juce::uint64) 15;

        auto row = given.definition;
        row.seed &= ~(juce::uint64) 15;

        // Built from the module's own table, so a row that differs from the one written down shows here too.
        const auto built = buildFactoryPreset (definition);
        const auto expected = expandedByTheRules (row);

        forEachPresetFieldPair (built, expected, [&] (const char* id, const auto& actual, const auto& wanted)
        {
            if constexpr (std::is_same_v<std::decay_t<decltype (actual)>, float>)
                EXPECT_FLOAT_EQ (actual, wanted) << given.definition.name << " " << id;
            else
                EXPECT_EQ (actual, wanted) << given.definition.name << " " << id;
        });
    }
}

TEST (FactoryPresets, EveryBuiltPresetKeepsTheExpansionInvariants)
{
    for (int i = 0; i < numFactoryPresets; ++i)
    {
        const auto& definition = getFactoryPresetDefinition (i);
        const auto r = buildFactoryPreset (definition);
        SCOPED_TRACE (r.name);

        EXPECT_EQ (r.name, definition.name);
        EXPECT_EQ (r.category, PresetCategories::factory[(size_t) i / 8]);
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
