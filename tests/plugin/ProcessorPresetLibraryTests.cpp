/*
 * Tests the processor's preset library. Factory presets fill indices 0 to 63, and user preset
 * files on disk follow from 64. Category names, favourites and per-category name lists are built
 * from both. Each test creates a TemporaryHome first, writes any user files with
 * prepareUserFolder, and only then constructs the processor, because the expected library reflects
 * what is on disk when the processor is built. The selection tests also check that the engine
 * receives a chosen preset only once takePendingPreset runs.
 */
#include "RecordComparison.h"
#include "TestSupport.h"
#include "UserPresetFolder.h"
#include "VeylithAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
    /** Puts preset files and a favourites file where a new processor will find them. */
    void prepareUserFolder (const juce::Array<PresetRecord>& userPresets, const juce::String& favourites = {})
    {
        // Files are numbered in the order given and padded to three digits, so the fourth record
        // is written as p003.vypreset. That writing order is the order the user presets take in
        // the library, as index 67 for the fourth record in the next test shows.
        const auto folder = UserPresetFolder::locate();
        int n = 0;

        // On failure, ASSERT_TRUE inside this helper returns only from the helper and the calling
        // test carries on, so a failed write also shows up as later count mismatches.
        for (const auto& p : userPresets)
            ASSERT_TRUE (UserPresetFolder::writePresetFile (p, folder.getChildFile ("p" + juce::String (n++).paddedLeft ('0', 3) + ".vypreset")));

        // Empty favourites text writes no file at all. Each favourites line names a factory preset
        // with F: or a user preset with U:, separated by CRLF.
        if (favourites.isNotEmpty())
            folder.getChildFile ("Favourites.txt").replaceWithText (favourites, false, false, "\r\n");
    }
}

// The processor's library: the factory set, then the user folder.

TEST (PresetLibrary, ProcessorStartsOnTheFirstFactoryPreset)
{
    // Declared before the processor, so the home object outlives it.
    const TemporaryHome home;
    VeylithAudioProcessor processor;

    EXPECT_EQ (processor.getCurrentPresetIndex(), 0);
    EXPECT_TRUE (processor.isCurrentPresetFactory());
    EXPECT_EQ (processor.getCurrentPresetName(), "First Light Pad");
    EXPECT_EQ (processor.getCurrentPresetCategory(), "Ambient Pads");
    // An empty home gives no user presets, so the library holds only the 64 factory presets.
    EXPECT_EQ (processor.getNumFactoryPresets(), 64);
    EXPECT_EQ (processor.getNumPresets(), 64);
    // Three fixed entries lead, followed by the eight factory categories in their fixed order.
    EXPECT_EQ (processor.getCategoryNames(),
               (juce::StringArray { "All Presets", "Favourites", "User", "Ambient Pads", "Cinematic Drones", "Soft Keys",
                                    "Dream Plucks", "Wide Motion", "Dark Space", "Shimmer Textures", "Bass Atmospheres" }));
    // With no favourites file, Favourites is still a category, but its list is empty.
    EXPECT_TRUE (processor.getPresetNamesForCategory ("Favourites").isEmpty());
    EXPECT_EQ (processor.getPresetNamesForCategory ("Bass Atmospheres"),
               (juce::StringArray { "Deep Drift Bass", "Submerged Root", "Warm Gravity", "Analog Fog Bass",
                                    "Cavern Bass Pad", "Night Transit Bass", "Moon Below", "Pressure Halo" }));
}

TEST (PresetLibrary, ProcessorListsAndFindsFactoryAndUserPresets)
{
    const TemporaryHome home;
    prepareUserFolder ({ named ("First Light Pad", "User"), named ("Night Air", "Night"), named ("Low Room", "Soft Keys"),
                         named ("Second Night", "Night") },
                       "F:Cloud Memory\r\nU:Low Room");
    VeylithAudioProcessor processor;

    // 64 factory presets plus the four user files.
    EXPECT_EQ (processor.getNumPresets(), 68);
    EXPECT_EQ (processor.getCategoryNames().size(), 12);
    // Categories used only by user presets are appended after the factory ones. Night is added
    // once although two presets use it, and User adds nothing because it is already a fixed entry.
    EXPECT_EQ (processor.getCategoryNames()[11], "Night");

    // All Presets lists the favourites first, in the favourites file's order, and then the library
    // in index order, so First Light Pad comes third.
    const auto all = processor.getPresetNamesForCategory ("All Presets");
    ASSERT_EQ (all.size(), 68);
    EXPECT_EQ (all[0], "Cloud Memory");
    EXPECT_EQ (all[1], "Low Room");
    EXPECT_EQ (all[2], "First Light Pad");
    EXPECT_EQ (all[3], "Warm Horizon");
    EXPECT_EQ (all[4], "Soft Cathedral");
    // The favourite Low Room leads here too, followed by the other user presets in file order.
    // Soft Keys likewise puts Low Room ahead of its factory presets.
    EXPECT_EQ (processor.getPresetNamesForCategory ("User"),
               (juce::StringArray { "Low Room", "First Light Pad", "Night Air", "Second Night" }));
    EXPECT_EQ (processor.getPresetNamesForCategory ("Soft Keys").size(), 9);
    EXPECT_EQ (processor.getPresetNamesForCategory ("Soft Keys")[0], "Low Room");

    // index is the position in the whole library, not in the filtered list. Matching is exact and
    // case-sensitive. When a factory preset and a user preset share a name, the filter decides
    // which is found: All Presets gives factory 0, User gives 64.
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
    auto user = named ("Night Air", "Night");
    // A distinctive cutoff lets the test tell this user record's own values from defaults once
    // they reach the engine.
    user.cutoff = 777.0f;
    prepareUserFolder ({ user });
    VeylithAudioProcessor processor;

    // Selecting an index updates the recorded current preset at once. The engine changes only when
    // takePendingPreset is called further down.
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
        // -1, 65 (one past the single user preset) and 1000 all lie outside the library. The
        // engine still holds Night Air after each take, so no bad selection was queued.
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
    // The startup preset is taken into the engine first, so any later change would show in the
    // engine snapshot.
    processor.takePendingPreset();
    const auto before = processor.getCurrentPreset();
    const auto engineBefore = processor.getEngine().getPreset();

    // With only the 64 factory presets, index 64 is one past the end.
    processor.selectPresetByIndex (64);
    processor.selectPresetByIndex (-1);
    processor.takePendingPreset();

    EXPECT_EQ (processor.getCurrentPresetIndex(), 0);
    EXPECT_TRUE (processor.isCurrentPresetFactory());
    // An empty string from firstDifference means no field differs between the two records.
    EXPECT_EQ (firstDifference (processor.getCurrentPreset(), before), juce::String());
    EXPECT_EQ (firstDifference (processor.getEngine().getPreset(), engineBefore), juce::String());
}
