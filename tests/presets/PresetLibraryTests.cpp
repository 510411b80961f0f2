/*
 * Checks PresetLibrary on small hand-made lists: how a category filter orders preset names, how a
 * filter and a name map to an index in the combined factory-then-user list, and how addOrReplace
 * chooses between replacing and appending. Each test builds the library from factory presets, user
 * presets and favourite keys, then queries it through its public calls.
 */
#include "PresetLibrary.h"
#include "RecordComparison.h"

#include <gtest/gtest.h>

// The rules on small lists of our own.

TEST (PresetLibrary, NamesOfACategoryPutFavouritesFirstInLibraryOrder)
{
    const juce::Array<PresetRecord> factory { named ("Alpha", "Pads"), named ("Beta", "Keys"), named ("Gamma", "Pads") };
    const juce::Array<PresetRecord> user { named ("Gamma", "Pads"), named ("Delta", "User"), named ("Echo", "Favourites"),
                                           named ("alpha", "Keys") };
    // Favourite keys carry an "F:" or "U:" prefix before a name, so the user Gamma is no favourite
    // because only "F:Gamma" is listed; the repeated key adds nothing and "U:Nowhere" matches no
    // preset.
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

    // The three fixed entries come first, then preset categories once each in first-seen order, so
    // Keys appears once though user presets use it too.
    EXPECT_EQ (library.getCategoryNames(), (juce::StringArray { "All Presets", "Favourites", "User", "Pads", "Keys" }));
}

TEST (PresetLibrary, FindingANameSearchesFactoryThenUserPresets)
{
    const juce::Array<PresetRecord> factory { named ("Alpha", "Pads"), named ("Beta", "Keys") };
    const juce::Array<PresetRecord> user { named ("Beta", "Dark"), named ("Alpha", "Pads"), named ("Zeta", "Keys") };
    const juce::StringArray noFavourites;
    const PresetLibrary library (factory, user, noFavourites);

    // Indices count factory presets first, here 0 to 1 for factory and 2 to 4 for user; "User"
    // searches user presets only, other filters take the first match across both, and names
    // compare case-sensitively.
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
    // Five presets exist, so 5 is one past the last valid index.
    EXPECT_EQ (library.getPreset (5), nullptr);
    EXPECT_EQ (library.getPreset (4)->name, "Zeta");
}

TEST (PresetLibrary, AddOrReplaceKeepsThePositionOfTheFirstPresetOfThatName)
{
    juce::Array<PresetRecord> presets { named ("A", "x"), named ("B", "x"), named ("B", "y") };

    // Replacing "B" returns index 1 and leaves the second "B" at 2 untouched; "b" differs in case,
    // so it is appended at index 3.
    EXPECT_EQ (PresetLibrary::addOrReplace (presets, named ("B", "z")), 1);
    EXPECT_EQ (presets[1].category, "z");
    EXPECT_EQ (presets[2].category, "y");
    EXPECT_EQ (PresetLibrary::addOrReplace (presets, named ("b", "z")), 3);
    EXPECT_EQ (presets.size(), 4);
}
