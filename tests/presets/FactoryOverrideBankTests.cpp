/*
 * Checks the factory override bank: a stored XML text whose children replace chosen factory
 * presets after they are built from their definitions. The first test compares makeFactoryPresets
 * against the plain built records, slot by slot. The second inspects the stored text itself: its
 * header, encoding, attribute order and which values it retunes. The last two feed hand-written
 * banks to applyFactoryOverrideBank to pin down how a child finds its slot, which inputs are
 * refused and how tuning is normalised on load.
 */
#include "FactoryPresets.h"
#include "PresetXml.h"
#include "RecordComparison.h"
#include "UntrustedXml.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace
{
    // Baseline records with no bank applied, in definition order, so element i is slot i in every
    // comparison below.
    juce::Array<PresetRecord> builtPresets()
    {
        juce::Array<PresetRecord> presets;

        for (int i = 0; i < numFactoryPresets; ++i)
            presets.add (buildFactoryPreset (getFactoryPresetDefinition (i)));

        return presets;
    }

    // The 21 slots the bank replaces; being a sorted set, it also gives the ascending order the
    // children must appear in the text.
    const std::set<int> bankSlots { 0, 1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 20, 21, 22, 23, 25, 27 };
}

TEST (FactoryOverrideBank, ReplacesExactlyItsTwentyOneSlotsUnderTheTableNames)
{
    const auto built = builtPresets();
    const auto presets = makeFactoryPresets();
    ASSERT_EQ (presets.size(), numFactoryPresets);

    // Name, category and seed are kept for every slot, replaced or not, while tuning must lie
    // within the normalised bounds.
    for (int i = 0; i < numFactoryPresets; ++i)
    {
        const auto& r = presets.getReference (i);
        SCOPED_TRACE (built.getReference (i).name);

        EXPECT_EQ (r.name, built.getReference (i).name);
        EXPECT_EQ (r.category, built.getReference (i).category);
        EXPECT_EQ (r.seed, built.getReference (i).seed);
        EXPECT_EQ (r.osc1Fine, 0.0f);
        EXPECT_EQ (r.osc2Fine, 0.0f);
        EXPECT_TRUE (r.osc2Coarse == -12 || r.osc2Coarse == 0 || r.osc2Coarse == 7);
        // The mix cap depends on the second oscillator: 0.72 when it sits an octave down (-12),
        // otherwise 0.68.
        EXPECT_LE (r.oscMix, r.osc2Coarse == -12 ? 0.72f : 0.68f);

        // firstDifference yields an empty string only when two records match, so a non-empty
        // result means the bank changed that slot.
        if (bankSlots.count (i) > 0)
            EXPECT_NE (firstDifference (r, built.getReference (i)), "");
        else
            EXPECT_EQ (firstDifference (r, built.getReference (i)), "");
    }

    // Exact float equality means these bank values must read back bit for bit; only attack allows
    // a small tolerance.
    const auto& firstLight = presets.getReference (0);
    EXPECT_EQ (firstLight.tone, 0.119f);
    EXPECT_EQ (firstLight.motion, 0.07f);
    EXPECT_EQ (firstLight.depth, 0.34f);
    EXPECT_EQ (firstLight.width, 0.855f);
    EXPECT_EQ (firstLight.warmth, 0.0f);
    EXPECT_TRUE (firstLight.dimension);
    EXPECT_EQ (firstLight.reverbAmount, 0.546f);
    EXPECT_NEAR (firstLight.attack, 0.8494f, 0.00005f);
    // The built slot 0 has dimension off, so the true value above can only have come from the
    // bank.
    EXPECT_FALSE (built.getReference (0).dimension);

    EXPECT_NEAR (presets.getReference (6).attack, 2.31f, 0.005f);    // "Ivory Distance"
    EXPECT_NEAR (presets.getReference (6).release, 5.56f, 0.005f);
    EXPECT_FALSE (presets.getReference (8).ensemble);                 // "Deep Observatory"
    EXPECT_TRUE (presets.getReference (16).dimension);                // "Pearl Keys"
}

TEST (FactoryOverrideBank, TextHasTheStoredForm)
{
    const auto text = getFactoryOverrideBankText();

    // The text must begin with the declaration, a blank line and the bank root carrying plugin and
    // formatVersion, with the first child on the next line.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n"
                                  "<VEYLITH_FACTORY_OVERRIDE_BANK plugin=\"Veylith\" formatVersion=\"1\">\n  <VEYLITH_PRESET "));
    EXPECT_FALSE (text.containsChar ('\r'));
    // A UTF-8 byte count equal to the character count means every character is ASCII.
    EXPECT_TRUE (text.getNumBytesAsUTF8() == (size_t) text.length()) << "ASCII only";
    EXPECT_GT (text.length(), 60000);
    EXPECT_LT (text.length(), 80000);
    // A null reason means the same refusal checks the reader applies accept the shipped text.
    EXPECT_EQ (findReasonToRefuseXml (text), nullptr);

    auto xml = parseUntrustedXml (text);
    ASSERT_NE (xml, nullptr);

    // Expected attribute order: every preset field in visitor order, then the three factory keys;
    // each child must have exactly 95.
    juce::StringArray fieldOrder;
    PresetRecord fresh;
    forEachPresetField (fresh, [&fieldOrder] (const char* id, const auto&) { fieldOrder.add (id); });
    fieldOrder.addArray ({ "factoryIndex", "factoryName", "factoryCategory" });

    const auto built = builtPresets();
    std::map<juce::String, int> retuned;
    std::vector<int> slots;
    int coarseTwelve = 0;

    for (auto* child : xml->getChildIterator())
    {
        EXPECT_EQ (child->getTagName(), "VEYLITH_PRESET");
        ASSERT_EQ (child->getNumAttributes(), 95);

        for (int a = 0; a < 95; ++a)
            EXPECT_EQ (child->getAttributeName (a), fieldOrder[a]);

        const auto slot = child->getIntAttribute ("factoryIndex");
        slots.push_back (slot);
        EXPECT_EQ (child->getStringAttribute ("factoryName"), built.getReference (slot).name);
        EXPECT_EQ (child->getStringAttribute ("factoryCategory"), built.getReference (slot).category);
        EXPECT_EQ (child->getStringAttribute ("name"), built.getReference (slot).name);
        // Every stored osc1Fine is non-zero, yet the first test expects 0 after loading, so the
        // fine tuning is dropped on load.
        EXPECT_NE (child->getDoubleAttribute ("osc1Fine"), 0.0);
        // Four children store osc2Coarse 12, a value loading never keeps (see the last test, where
        // 12 becomes 7).
        coarseTwelve += child->getIntAttribute ("osc2Coarse") == 12 ? 1 : 0;

        for (auto* macro : { "veylith", "tone", "motion", "depth", "width", "space", "air", "warmth" })
        {
            // Both sides are compared as strings, the built value taken from its value-tree form,
            // counting for each macro how many children differ.
            const auto builtValue = presetToValueTree (built.getReference (slot)).getProperty (macro).toString();
            retuned[macro] += child->getStringAttribute (macro) != builtValue ? 1 : 0;
        }
    }

    EXPECT_EQ (slots, std::vector<int> (bankSlots.begin(), bankSlots.end()));
    EXPECT_EQ (coarseTwelve, 4);
    // operator[] inserts every macro visited, so a macro with no differences would appear with 0
    // and fail this comparison.
    EXPECT_EQ (retuned, (std::map<juce::String, int> { { "tone", 15 }, { "warmth", 10 }, { "air", 10 }, { "veylith", 9 },
                                                      { "motion", 7 }, { "width", 7 }, { "space", 5 }, { "depth", 3 } }));
}

TEST (FactoryOverrideBank, ChildrenFindTheirSlotByIndexOrElseByName)
{
    const auto bankWith = [] (const juce::String& children)
    {
        return "<?xml version=\"1.0\"?>\n<VEYLITH_FACTORY_OVERRIDE_BANK plugin=\"Veylith\" formatVersion=\"1\">\n"
               + children + "\n</VEYLITH_FACTORY_OVERRIDE_BANK>\n";
    };

    // A slot of -1 means the bank must leave every record untouched.
    const struct { const char* what; juce::String text; int slot; const char* name; } cases[] = {
        { "index names the slot, whatever the name", bankWith (R"(<VEYLITH_PRESET factoryIndex="3" name="Other" category="X" factoryName="Y" factoryCategory="Z" cutoff="1234"/>)"), 3, "Soft Cathedral" },
        { "index past the end: by name", bankWith (R"(<VEYLITH_PRESET factoryIndex="64" name="Cloud Memory" category="Elsewhere" cutoff="1234"/>)"), 2, "Cloud Memory" },
        { "negative index: by name", bankWith (R"(<VEYLITH_PRESET factoryIndex="-5" name="Tidal Chords" cutoff="1234"/>)"), 38, "Tidal Chords" },
        { "no index: by name", bankWith (R"(<VEYLITH_PRESET name="Neon Harp" cutoff="1234"/>)"), 29, "Neon Harp" },
        { "no index and no name: the reader's default name", bankWith (R"(<VEYLITH_PRESET cutoff="1234"/>)"), 0, "First Light Pad" },
        { "an index that is no number reads 0", bankWith (R"(<VEYLITH_PRESET factoryIndex="abc" name="Nobody" cutoff="1234"/>)"), 0, "First Light Pad" },
        { "any child tag is a record", bankWith (R"(<SOMETHING factoryIndex="4" cutoff="1234"/>)"), 4, "Glass Meadow" },
        { "a later child replaces again", bankWith (R"(<VEYLITH_PRESET factoryIndex="9" cutoff="50"/><VEYLITH_PRESET factoryIndex="9" cutoff="1234"/>)"), 9, "Black Nebula" },
        { "an overlong index saturates rather than wrapping to 3", bankWith (R"(<VEYLITH_PRESET factoryIndex="4294967299" name="Nobody" cutoff="1234"/>)"), -1, nullptr },
        { "unknown name", bankWith (R"(<VEYLITH_PRESET factoryIndex="99" name="Nobody" cutoff="1234"/>)"), -1, nullptr },
        { "another root", R"(<BANK><VEYLITH_PRESET factoryIndex="3" cutoff="1234"/></BANK>)", -1, nullptr },
        { "not XML", "VEYLITH_FACTORY_OVERRIDE_BANK", -1, nullptr },
        { "a DTD", "<!DOCTYPE x []>" + bankWith (R"(<VEYLITH_PRESET factoryIndex="3" cutoff="1234"/>)"), -1, nullptr },
    };

    const auto built = builtPresets();

    for (const auto& c : cases)
    {
        // A fresh copy for each case keeps one case's replacement from leaking into the next.
        auto presets = built;
        applyFactoryOverrideBank (presets, c.text);

        for (int i = 0; i < numFactoryPresets; ++i)
        {
            const auto& r = presets.getReference (i);

            if (i != c.slot)
            {
                EXPECT_EQ (firstDifference (r, built.getReference (i)), "") << c.what << ": slot " << i;
                continue;
            }

            // The replaced record takes the slot's own name and category, whatever name or
            // category the child carries.
            EXPECT_EQ (r.name, c.name) << c.what;
            EXPECT_EQ (r.category, built.getReference (i).category) << c.what;
            EXPECT_EQ (r.cutoff, 1234.0f) << c.what;
            EXPECT_EQ (r.seed, 1) << c.what << ": the record's own seed, here the default";
        }
    }
}

TEST (FactoryOverrideBank, ReplacedRecordsAreTuningNormalised)
{
    auto presets = builtPresets();
    // The root here has no plugin or formatVersion attribute, yet slot 12 is still replaced.
    applyFactoryOverrideBank (presets, R"(<VEYLITH_FACTORY_OVERRIDE_BANK>)"
                                       R"(<VEYLITH_PRESET factoryIndex="12" osc2Coarse="12" osc1Fine="-0.96" osc2Fine="40" oscMix="0.9"/>)"
                                       R"(</VEYLITH_FACTORY_OVERRIDE_BANK>)");
    const auto& r = presets.getReference (12);
    // Coarse 12 is pulled to 7, so the mix cap is 0.68, not 0.72, and the requested 0.9 is clamped
    // to it.
    EXPECT_EQ (r.osc2Coarse, 7);
    EXPECT_EQ (r.osc1Fine, 0.0f);
    EXPECT_EQ (r.osc2Fine, 0.0f);
    EXPECT_EQ (r.oscMix, 0.68f);
}
