/*
 * Checks that factory preset definitions expand into the expected records. The fully given presets
 * must serialise to exactly their stored reference text, and hand-written rows must build the same
 * record as the table's rows. Every built preset must keep the expansion invariants, and the whole
 * table must keep its expected counts and adjustment lists. Definitions are fetched by index with
 * getFactoryPresetDefinition and built with buildFactoryPreset. Results are compared as
 * single-line XML text, or with firstDifference, which returns an empty string when two records
 * match.
 */
#include "FactoryPresets.h"
#include "FactoryReferenceTexts.h"
#include "PresetRecordTable.h"
#include "PresetXml.h"
#include "RecordComparison.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
    juce::String elementText (const PresetRecord& record)
    {
        // Single-line output without the XML header, so the text can be compared byte for byte
        // with a stored element string.
        return presetToXml (record)->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    }

    // Rows of the factory table written out here by hand, each with its factory index.
    struct GivenRow { int factoryIndex; FactoryPresetDefinition definition; };

    // The first value of each definition is the seed, and its low four bits equal factoryIndex % 8
    // + 1: for example 0xA3D103 at index 2 ends in 3, and 0xA3D151 at index 40 ends in 1.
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
}

TEST (FactoryPresets, FullyGivenPresetsBuildToTheirExactStoredText)
{
    for (const auto& reference : factoryReferenceTexts)
    {
        // Built from the table's own definition, so any change to the table or to the expansion
        // shows up as a text difference.
        const auto built = buildFactoryPreset (getFactoryPresetDefinition (reference.factoryIndex));
        EXPECT_EQ (elementText (built), juce::String (reference.element)) << "factory index " << reference.factoryIndex;
    }
}

TEST (FactoryPresets, PartlyGivenRowsStandInTheTableAsWrittenDown)
{
    // Built with variant 0, which selects no adjustment list, so that no adjustment hides a setting of the row.
    for (const auto& given : givenRows)
    {
        auto inTable = getFactoryPresetDefinition (given.factoryIndex);
        auto written = given.definition;
        // The seeds must match in full before the variant bits are cleared below, so a wrong
        // variant in the table is still caught.
        EXPECT_EQ (inTable.seed, written.seed) << written.name;

        // Clearing the low four bits turns the variant into 0, e.g. 0xA3D103 becomes 0xA3D100;
        // both copies get the same seed, so only the remaining fields can differ.
        inTable.seed &= ~(juce::uint64) 15;
        written.seed &= ~(juce::uint64) 15;
        // An empty result means no field differs between the record built from the table and the
        // one built from the row written here.
        EXPECT_EQ (firstDifference (buildFactoryPreset (inTable), buildFactoryPreset (written)), "") << written.name;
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
        // Eight presets per category: index 38 gives category 4, index 63 gives category 7.
        EXPECT_EQ (r.category, PresetCategories::factory[(size_t) i / 8]);
        // The built seed is recomputed from category and variant; index 38 expects factorySeed (4,
        // 7).
        EXPECT_EQ (r.seed, (juce::int64) factorySeed (i / 8, i % 8 + 1));

        EXPECT_GE (r.air, 0.05f);
        EXPECT_LE (r.air, 0.15f);
        EXPECT_EQ (r.osc1Fine, 0.0f);
        EXPECT_EQ (r.osc2Fine, 0.0f);
        EXPECT_TRUE (r.osc2Coarse == -12 || r.osc2Coarse == 0 || r.osc2Coarse == 7);
        EXPECT_GE (r.oscMix, 0.18f);
        // The upper limit of oscMix depends on osc2Coarse: 0.72 when it is -12, otherwise 0.68.
        EXPECT_LE (r.oscMix, r.osc2Coarse == -12 ? 0.72f : 0.68f);
        EXPECT_EQ (r.filterModel, 0);
        EXPECT_TRUE (r.chorus && r.reverb && r.softClipEnabled && r.unisonRandomPhaseEnabled);
        EXPECT_FALSE (r.infinite || r.breathe || r.filterBypass);
        EXPECT_EQ (r.filterMode, 0);
        EXPECT_EQ (r.glideTime, 0.0f);
        // A nonzero delay mix with the delay switched off is allowed only in category 4, which is
        // indices 32 to 39.
        EXPECT_TRUE (r.delayEnabled || r.delayMix == 0.0f || i / 8 == 4);

        // Sanitising a built record must change no field at all.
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
        // Variants therefore run from 1 to 8 and are never 0.
        EXPECT_EQ (d.seed & 15, (juce::uint64) (i % 8 + 1));
        plusTwelve += d.osc2Coarse == 12 ? 1 : 0;

        // ASSERT ends this test at the first preset whose category and variant have no adjustment
        // list.
        const auto* list = findFactoryAdjustments (d.categoryIndex, (int) (d.seed & 15));
        ASSERT_NE (list, nullptr);

        std::map<juce::String, float> fields;

        for (const auto& a : list->items)
        {
            // Entries with no field name are skipped and are left out of every count below.
            if (a.field == nullptr)
                continue;

            // A fresh default record for each entry, so whether one entry applies does not depend
            // on the entries before it.
            PresetRecord probe;
            EXPECT_TRUE (applyFactoryAdjustment (probe, a)) << d.name << ": " << a.field;
            // emplace returns false in second when the field is already in the map, which is how a
            // field set twice is detected.
            EXPECT_TRUE (fields.emplace (a.field, a.value).second) << d.name << " sets " << a.field << " twice";
        }

        const auto has = [&fields] (const char* f) { return fields.count (f) > 0; };
        // isOn holds only when the field is present and its value is nonzero; a switch set to 0
        // needs no amount.
        const auto isOn = [&fields] (const char* f) { return fields.count (f) > 0 && fields.at (f) != 0.0f; };

        assignments += (int) fields.size();
        // Each list must assign between 8 and 17 distinct fields.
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
    // Passing false makes the comparison case-sensitive, so the size stays at 64 only if no two
    // names are exactly equal.
    names.removeDuplicates (false);
    EXPECT_EQ (names.size(), 64);
    EXPECT_EQ (names[0], "First Light Pad");
    EXPECT_EQ (names[38], "Tidal Chords");
    EXPECT_EQ (names[63], "Pressure Halo");
    EXPECT_EQ (plusTwelve, 17);
    // 850 assignments over 64 lists is about 13.3 per list on average.
    EXPECT_EQ (assignments, 850);
    EXPECT_EQ (listsWithCutoff, 59);
    EXPECT_EQ (listsWithPwm, 4);
    EXPECT_EQ (pwmListsWithPulseWidth, 3);

    // Category 8 lies beyond the last category, and variants 0 and 9 lie outside 1 to 8, so no
    // list may be found for any of them.
    EXPECT_EQ (findFactoryAdjustments (8, 1), nullptr);
    EXPECT_EQ (findFactoryAdjustments (0, 0), nullptr);
    EXPECT_EQ (findFactoryAdjustments (0, 9), nullptr);
}
