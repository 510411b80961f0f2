#include "PresetLibrary.h"
#include "RecordComparison.h"
#include "TestSupport.h"
#include "UserPresetFolder.h"
#include "VeylithAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
    PresetRecord preset (const juce::String& name, const juce::String& category)
    {
        PresetRecord record;
        record.name = name;
        record.category = category;
        return record;
    }

    /** Puts preset files and a favourites file where a new processor will find them. */
    void prepareUserFolder (const juce::Array<PresetRecord>& userPresets, const juce::String& favourites = {})
    {
        const auto folder = UserPresetFolder::locate();
        int n = 0;

        for (const auto& p : userPresets)
            ASSERT_TRUE (UserPresetFolder::writePresetFile (p, folder.getChildFile ("p" + juce::String (n++).paddedLeft ('0', 3) + ".vypreset")));

        if (favourites.isNotEmpty())
            folder.getChildFile ("Favourites.txt").replaceWithText (favourites, false, false, "\r\n");
    }
}

//==============================================================================
// The rules on small lists of our own.

TEST (PresetLibrary, NamesOfACategoryPutFavouritesFirstInLibraryOrder)
{
    const juce::Array<PresetRecord> factory { preset ("Alpha", "Pads"), preset ("Beta", "Keys"), preset ("Gamma", "Pads") };
    const juce::Array<PresetRecord> user { preset ("Gamma", "Pads"), preset ("Delta", "User"), preset ("Echo", "Favourites"),
                                           preset ("alpha", "Keys") };
    const juce::StringArray favourites { "F:Gamma", "U:Delta", "U:Nowhere", "F:Gamma" };
    const PresetLibrary library (factory, user, favourites);

    struct Case { const char* filter; juce::StringArray names; };
    const Case cases[] = {
        { "All Presets", { "Gamma", "Delta", "Alpha", "Beta", "Gamma", "Echo", "alpha" } },
        { "Pads",        { "Gamma", "Alpha", "Gamma" } },
        { "Keys",        { "Beta", "alpha" } },
        { "User",        { "Delta", "Gamma", "Echo", "alpha" } },
        { "Favourites",  { "Gamma", "Delta", "Echo" } },   // a user category spelled "Favourites" passes as a category
        { "pads",        {} },
        { "Nowhere",     {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (library.getPresetNamesForCategory (c.filter), c.names) << c.filter;

    EXPECT_EQ (library.getCategoryNames(), (juce::StringArray { "All Presets", "Favourites", "User", "Pads", "Keys" }));
}

TEST (PresetLibrary, FindingANameSearchesFactoryThenUserPresets)
{
    const juce::Array<PresetRecord> factory { preset ("Alpha", "Pads"), preset ("Beta", "Keys") };
    const juce::Array<PresetRecord> user { preset ("Beta", "Dark"), preset ("Alpha", "Pads"), preset ("Zeta", "Keys") };
    const juce::StringArray noFavourites;
    const PresetLibrary library (factory, user, noFavourites);

    struct Case { const char* filter; const char* name; int index; };
    const Case cases[] = {
        { "All Presets", "Alpha", 0 },
        { "User",        "Alpha", 3 },
        { "Pads",        "Alpha", 0 },
        { "Dark",        "Beta",  2 },
        { "Keys",        "Zeta",  4 },
        { "Favourites",  "Zeta",  4 },   // favourite status is not tested here
        { "User",        "Beta",  2 },
        { "Keys",        "alpha", -1 },
        { "Pads",        "Beta",  -1 },
        { "User",        "Nowhere", -1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (library.findPresetIndex (c.filter, c.name), c.index) << c.filter << " / " << c.name;

    EXPECT_EQ (library.getPreset (-1), nullptr);
    EXPECT_EQ (library.getPreset (5), nullptr);
    EXPECT_EQ (library.getPreset (4)->name, "Zeta");
}

TEST (PresetLibrary, AddOrReplaceKeepsThePositionOfTheFirstPresetOfThatName)
{
    juce::Array<PresetRecord> presets { preset ("A", "x"), preset ("B", "x"), preset ("B", "y") };

    EXPECT_EQ (PresetLibrary::addOrReplace (presets, preset ("B", "z")), 1);
    EXPECT_EQ (presets[1].category, "z");
    EXPECT_EQ (presets[2].category, "y");
    EXPECT_EQ (PresetLibrary::addOrReplace (presets, preset ("b", "z")), 3);
    EXPECT_EQ (presets.size(), 4);
}

//==============================================================================
// The processor's library: the factory set, then the user folder.

TEST (PresetLibrary, ProcessorStartsOnTheFirstFactoryPreset)
{
    const TemporaryHome home;
    VeylithAudioProcessor processor;

    EXPECT_EQ (processor.getCurrentPresetIndex(), 0);
    EXPECT_TRUE (processor.isCurrentPresetFactory());
    EXPECT_EQ (processor.getCurrentPresetName(), "First Light Pad");
    EXPECT_EQ (processor.getCurrentPresetCategory(), "Ambient Pads");
    EXPECT_EQ (processor.getNumFactoryPresets(), 64);
    EXPECT_EQ (processor.getNumPresets(), 64);
    EXPECT_EQ (processor.getCategoryNames(),
               (juce::StringArray { "All Presets", "Favourites", "User", "Ambient Pads", "Cinematic Drones", "Soft Keys",
                                    "Dream Plucks", "Wide Motion", "Dark Space", "Shimmer Textures", "Bass Atmospheres" }));
    EXPECT_TRUE (processor.getPresetNamesForCategory ("Favourites").isEmpty());
    EXPECT_EQ (processor.getPresetNamesForCategory ("Bass Atmospheres"),
               (juce::StringArray { "Deep Drift Bass", "Submerged Root", "Warm Gravity", "Analog Fog Bass",
                                    "Cavern Bass Pad", "Night Transit Bass", "Moon Below", "Pressure Halo" }));
}

TEST (PresetLibrary, ProcessorListsAndFindsFactoryAndUserPresets)
{
    const TemporaryHome home;
    prepareUserFolder ({ preset ("First Light Pad", "User"), preset ("Night Air", "Night"), preset ("Low Room", "Soft Keys"),
                         preset ("Second Night", "Night") },
                       "F:Cloud Memory\r\nU:Low Room");
    VeylithAudioProcessor processor;

    EXPECT_EQ (processor.getNumPresets(), 68);
    EXPECT_EQ (processor.getCategoryNames().size(), 12);
    EXPECT_EQ (processor.getCategoryNames()[11], "Night");

    const auto all = processor.getPresetNamesForCategory ("All Presets");
    ASSERT_EQ (all.size(), 68);
    EXPECT_EQ (all[0], "Cloud Memory");
    EXPECT_EQ (all[1], "Low Room");
    EXPECT_EQ (all[2], "First Light Pad");
    EXPECT_EQ (all[3], "Warm Horizon");
    EXPECT_EQ (all[4], "Soft Cathedral");
    EXPECT_EQ (processor.getPresetNamesForCategory ("User"),
               (juce::StringArray { "Low Room", "First Light Pad", "Night Air", "Second Night" }));
    EXPECT_EQ (processor.getPresetNamesForCategory ("Soft Keys").size(), 9);
    EXPECT_EQ (processor.getPresetNamesForCategory ("Soft Keys")[0], "Low Room");

    struct Case { const char* filter; const char* name; int index; };
    const Case cases[] = {
        { "All Presets",      "Cloud Memory",   2 },
        { "Favourites",       "Cloud Memory",   2 },
        { "Favourites",       "Warm Horizon",   1 },
        { "Soft Keys",        "Cloud Memory",  -1 },
        { "User",             "Cloud Memory",  -1 },
        { "Bass Atmospheres", "Pressure Halo", 63 },
        { "Wide Motion",      "Kaleido Wash",  39 },
        { "Wide Motion",      "Tidal Chords",  38 },
        { "All Presets",      "cloud memory",  -1 },
        { "All Presets",      "First Light Pad", 0 },
        { "User",             "First Light Pad", 64 },
        { "Night",            "Second Night",  67 },
        { "Soft Keys",        "Low Room",      66 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (processor.findPresetIndex (c.filter, c.name), c.index) << c.filter << " / " << c.name;
}

TEST (PresetLibrary, SelectingByIndexAppliesThePresetAndRecordsIt)
{
    const TemporaryHome home;
    auto user = preset ("Night Air", "Night");
    user.cutoff = 777.0f;
    prepareUserFolder ({ user });
    VeylithAudioProcessor processor;

    processor.selectPresetByIndex (38);
    EXPECT_EQ (processor.getCurrentPresetIndex(), 38);
    EXPECT_TRUE (processor.isCurrentPresetFactory());
    EXPECT_EQ (processor.getCurrentPresetName(), "Tidal Chords");
    EXPECT_EQ (processor.getCurrentPresetCategory(), "Wide Motion");

    processor.selectPresetByIndex (64);
    EXPECT_EQ (processor.getCurrentPresetIndex(), 64);
    EXPECT_FALSE (processor.isCurrentPresetFactory());
    EXPECT_EQ (processor.getCurrentPresetName(), "Night Air");
    EXPECT_EQ (processor.getCurrentPreset().cutoff, 777.0f);

    processor.takePendingPreset();
    EXPECT_EQ (processor.getEngine().getPreset().name, "Night Air");
    EXPECT_EQ (processor.getEngine().getPreset().cutoff, 777.0f);

    // Outside the library: nothing changes, neither the sound nor the record of it.
    for (const int index : { -1, 65, 1000 })
    {
        processor.selectPresetByIndex (index);
        EXPECT_EQ (processor.getCurrentPresetIndex(), 64);
        EXPECT_EQ (processor.getCurrentPresetName(), "Night Air");
        processor.takePendingPreset();
        EXPECT_EQ (processor.getEngine().getPreset().name, "Night Air");
    }
}

TEST (PresetLibrary, SelectingPastTheFactorySetWithoutUserPresetsChangesNothing)
{
    const TemporaryHome home;
    VeylithAudioProcessor processor;
    processor.takePendingPreset();
    const auto before = processor.getCurrentPreset();
    const auto engineBefore = processor.getEngine().getPreset();

    processor.selectPresetByIndex (64);
    processor.selectPresetByIndex (-1);
    processor.takePendingPreset();

    EXPECT_EQ (processor.getCurrentPresetIndex(), 0);
    EXPECT_TRUE (processor.isCurrentPresetFactory());
    EXPECT_EQ (firstDifference (processor.getCurrentPreset(), before), juce::String());
    EXPECT_EQ (firstDifference (processor.getEngine().getPreset(), engineBefore), juce::String());
}
