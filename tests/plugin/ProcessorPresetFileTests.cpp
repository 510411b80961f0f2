#include "Favourites.h"
#include "HostileXml.h"
#include "PresetXml.h"
#include "RecordComparison.h"
#include "ScratchFiles.h"
#include "TestSupport.h"
#include "UserPresetFolder.h"
#include "VeylithAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
    /** What a failed save or load must leave exactly as it was. */
    struct Snapshot
    {
        explicit Snapshot (VeylithAudioProcessor& p)
            : preset (p.getCurrentPreset()), index (p.getCurrentPresetIndex()), factory (p.isCurrentPresetFactory()),
              name (p.getCurrentPresetName()), category (p.getCurrentPresetCategory()),
              userNames (p.getPresetNamesForCategory ("User")), count (p.getNumPresets())
        {
        }

        /** For a check made where no test assertion reaches, such as a forked child. */
        bool matches (VeylithAudioProcessor& p) const
        {
            return firstDifference (p.getCurrentPreset(), preset).isEmpty() && p.getCurrentPresetIndex() == index
                && p.isCurrentPresetFactory() == factory && p.getCurrentPresetName() == name
                && p.getCurrentPresetCategory() == category && p.getPresetNamesForCategory ("User") == userNames
                && p.getNumPresets() == count;
        }

        void expectUnchanged (VeylithAudioProcessor& p) const
        {
            EXPECT_EQ (firstDifference (p.getCurrentPreset(), preset), juce::String());
            EXPECT_EQ (p.getCurrentPresetIndex(), index);
            EXPECT_EQ (p.isCurrentPresetFactory(), factory);
            EXPECT_EQ (p.getCurrentPresetName(), name);
            EXPECT_EQ (p.getCurrentPresetCategory(), category);
            EXPECT_EQ (p.getPresetNamesForCategory ("User"), userNames);
            EXPECT_EQ (p.getNumPresets(), count);
        }

        PresetRecord preset;
        int index;
        bool factory;
        juce::String name, category;
        juce::StringArray userNames;
        int count;
    };
}

TEST (ProcessorPresetFiles, SavingWritesTheCurrentSoundAndMakesItTheCurrentUserPreset)
{
    const TemporaryHome home;
    VeylithAudioProcessor processor;
    const auto folder = processor.getPresetFolder();
    processor.selectPresetByIndex (12);
    processor.setFloatParameter ("tone", 0.123f);

    ASSERT_TRUE (processor.saveUserPresetFile (folder.getChildFile ("Night.txt"), {}, {}));

    const auto file = folder.getChildFile ("Night.vypreset");
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_FALSE (folder.getChildFile ("Night.txt").exists());
    EXPECT_EQ (processor.getCurrentPresetName(), "User Drift");
    EXPECT_EQ (processor.getCurrentPresetCategory(), "User");
    EXPECT_EQ (processor.getCurrentPresetIndex(), 64);
    EXPECT_FALSE (processor.isCurrentPresetFactory());
    EXPECT_NEAR (processor.getCurrentPreset().tone, 0.123f, 1e-6f);

    const auto written = UserPresetFolder::readPresetFile (file);
    ASSERT_TRUE (written.has_value());
    EXPECT_EQ (written->name, "User Drift");
    EXPECT_EQ (firstDifference (*written, processor.getCurrentPreset()), juce::String());

    // The same name again replaces the entry in place.
    processor.setFloatParameter ("tone", 0.5f);
    ASSERT_TRUE (processor.saveUserPresetFile (folder.getChildFile ("Other.vypreset"), "User Drift", "Dark Space"));
    EXPECT_EQ (processor.getNumPresets(), 65);
    EXPECT_EQ (processor.getCurrentPresetIndex(), 64);
    EXPECT_EQ (processor.getCurrentPresetCategory(), "Dark Space");

    ASSERT_TRUE (processor.saveUserPresetFile (folder.getChildFile ("Loud.VYPRESET"), "Loud", {}));
    EXPECT_TRUE (folder.getChildFile ("Loud.VYPRESET").existsAsFile());
    EXPECT_EQ (processor.getCurrentPresetIndex(), 65);
}

TEST (ProcessorPresetFiles, ANameThatXmlCannotCarryIsSavedAsTheNameItReadsBackAs)
{
    const TemporaryHome home;
    VeylithAudioProcessor processor;
    const auto folder = processor.getPresetFolder();

    // A control character, a lone surrogate's bytes, and far more characters than a name keeps.
    const auto name = juce::String::fromUTF8 ("Bell\x01Pad \xed\xa0\x80") + juce::String::repeatedString ("x", 1000);
    ASSERT_TRUE (processor.saveUserPresetFile (folder.getChildFile ("Odd.vypreset"), name, "Cat\x02"));

    const auto written = UserPresetFolder::readPresetFile (folder.getChildFile ("Odd.vypreset"));
    ASSERT_TRUE (written.has_value());
    EXPECT_EQ (firstDifference (*written, processor.getCurrentPreset()), juce::String());
    EXPECT_EQ (processor.getCurrentPresetName(), written->name);
    EXPECT_EQ (written->name.length(), maxPresetTextLength);
    EXPECT_TRUE (written->name.startsWith (juce::String::fromUTF8 ("Bell\xef\xbf\xbdPad \xef\xbf\xbd")));
    EXPECT_EQ (written->category, juce::String::fromUTF8 ("Cat\xef\xbf\xbd"));

    // A file whose name attribute is empty is listed under its file name, cleaned the same way. Windows allows no
    // control characters in file names, so there is no such file to list.
    if (TestPlatform::isWindows)
        return;

    const auto unnamed = folder.getChildFile (juce::String::fromUTF8 ("Tab\x01Name.vypreset"));
    unnamed.replaceWithText ("<VEYLITH_PRESET name=\"\"/>");
    EXPECT_EQ (UserPresetFolder::readPresetFile (unnamed)->name, juce::String::fromUTF8 ("Tab\xef\xbf\xbdName"));
}

TEST (ProcessorPresetFiles, SavedPresetsAreFoundByTheNextInstance)
{
    const TemporaryHome home;
    PresetRecord saved;

    {
        VeylithAudioProcessor processor;
        processor.selectPresetByIndex (20);
        ASSERT_TRUE (processor.saveUserPresetFile (processor.getPresetFolder().getChildFile ("Bells"), "Bells", "Soft Keys"));
        saved = processor.getCurrentPreset();
    }

    VeylithAudioProcessor next;
    EXPECT_EQ (next.findPresetIndex ("User", "Bells"), 64);
    next.selectPresetByIndex (64);
    EXPECT_EQ (firstDifference (next.getCurrentPreset(), saved), juce::String());
}

TEST (ProcessorPresetFiles, HostileFilesInTheFolderDoNotStopTheProcessor)
{
    const TemporaryHome home;
    const auto folder = UserPresetFolder::locate();

    PresetRecord good;
    good.name = "Good";
    ASSERT_TRUE (UserPresetFolder::writePresetFile (good, folder.getChildFile ("good.vypreset")));
    folder.getChildFile ("bomb.vypreset").replaceWithText (HostileXml::entityBomb ("VEYLITH_PRESET", "name"));
    folder.getChildFile ("deep.vypreset").replaceWithText (HostileXml::deepNesting());
    folder.getChildFile ("..vypreset").replaceWithText ("<VEYLITH_PRESET name=\"../../escape\"/>");
    // Windows allows no line break in a file name; the one in the preset's name is what matters.
    folder.getChildFile (TestPlatform::isWindows ? "line break.vypreset" : "line\nbreak.vypreset")
        .replaceWithText ("<VEYLITH_PRESET name=\"X&#10;F:Cloud Memory\"/>");

   #if ! JUCE_WINDOWS
    juce::File ("/dev/zero").createSymbolicLink (folder.getChildFile ("zero.vypreset"), false);
   #endif

    VeylithAudioProcessor processor;
    EXPECT_EQ (processor.getCurrentPresetName(), "First Light Pad");
    EXPECT_EQ (processor.getPresetNamesForCategory ("User"),
               (juce::StringArray { "../../escape", "Good", "X\nF:Cloud Memory" }));

    // A name with a line break is kept in memory as a favourite but never written as two keys.
    processor.selectPresetByIndex (processor.findPresetIndex ("User", "X\nF:Cloud Memory"));
    EXPECT_TRUE (processor.toggleCurrentPresetFavourite());
    EXPECT_TRUE (processor.isCurrentPresetFavourite());
    EXPECT_EQ (processor.getFavouritesFile().loadFileAsString(), juce::String());
    EXPECT_FALSE (processor.isFavourite ("Cloud Memory", true));
}

TEST (ProcessorPresetFiles, LoadingAddsOrReplacesByNameAndAppliesTheFile)
{
    const TemporaryHome home;
    ScratchFolder outside;

    {
        const auto folder = UserPresetFolder::locate();

        for (const auto* name : { "A", "B", "C", "D" })
        {
            PresetRecord record;
            record.name = name;
            ASSERT_TRUE (UserPresetFolder::writePresetFile (record, folder.getChildFile (juce::String (name) + ".vypreset")));
        }
    }

    VeylithAudioProcessor processor;
    ASSERT_EQ (processor.getNumPresets(), 68);

    PresetRecord replacement;
    replacement.name = "D";
    replacement.category = "Dark Space";
    replacement.cutoff = 640.0f;
    const auto file = outside.get().getChildFile ("anything.vypreset");
    ASSERT_TRUE (UserPresetFolder::writePresetFile (replacement, file));

    ASSERT_TRUE (processor.loadUserPresetFile (file));
    EXPECT_EQ (processor.getCurrentPresetIndex(), 64 + 3);
    EXPECT_EQ (processor.getNumPresets(), 68);
    EXPECT_EQ (processor.getCurrentPresetName(), "D");
    EXPECT_EQ (processor.getCurrentPresetCategory(), "Dark Space");
    EXPECT_FALSE (processor.isCurrentPresetFactory());
    EXPECT_EQ (processor.getCurrentPreset().cutoff, 640.0f);

    // A nameless preset is named after its file and joins the list at its end.
    outside.write ("Nameless Pad.vypreset", "<VEYLITH_PRESET name=\"\"/>");
    ASSERT_TRUE (processor.loadUserPresetFile (outside.get().getChildFile ("Nameless Pad.vypreset")));
    EXPECT_EQ (processor.getCurrentPresetName(), "Nameless Pad");
    EXPECT_EQ (processor.getCurrentPresetCategory(), "User");
    EXPECT_EQ (processor.getCurrentPresetIndex(), 68);
}

TEST (ProcessorPresetFiles, AFailedLoadChangesNothing)
{
    const TemporaryHome home;
    ScratchFolder outside;
    VeylithAudioProcessor processor;
    processor.selectPresetByIndex (7);
    const Snapshot before (processor);

    const juce::File files[] = {
        {},
        outside.get().getChildFile ("missing.vypreset"),
        outside.get(),
        outside.write ("lower.vypreset", "<veylith_preset name=\"x\"/>"),
        outside.write ("text.vypreset", "name=x"),
        outside.write ("dtd.vypreset", "<!DOCTYPE VEYLITH_PRESET [<!ENTITY a \"b\">]><VEYLITH_PRESET name=\"&a;\"/>"),
    };

    for (const auto& file : files)
        EXPECT_FALSE (processor.loadUserPresetFile (file)) << file.getFullPathName();

    before.expectUnchanged (processor);
}

TEST (ProcessorPresetFiles, AFailedSaveLeavesListsSoundAndTheOldFileAlone)
{
    const TemporaryHome home;
    VeylithAudioProcessor processor;
    const auto target = processor.getPresetFolder().getChildFile ("Keep.vypreset");
    ASSERT_TRUE (processor.saveUserPresetFile (target, "Keep", "User"));
    const auto oldContent = target.loadFileAsString();

    processor.selectPresetByIndex (30);
    processor.setFloatParameter ("tone", 0.9f);
    const Snapshot before (processor);

   #if ! JUCE_WINDOWS   // a write that fails part-way needs a per-process file size limit, which Windows lacks
    {
        const FileSizeLimit diskFullAfter (200);
        EXPECT_FALSE (processor.saveUserPresetFile (target, "Keep", "User"));
        EXPECT_FALSE (processor.saveUserPresetFile (target, "Brand New", "User"));
    }
   #endif

    EXPECT_FALSE (processor.saveUserPresetFile ({}, "Nowhere", "User"));
    EXPECT_FALSE (processor.saveUserPresetFile (processor.getPresetFolder().getChildFile ("missing/x.vypreset"), "Nowhere", "User"));

    before.expectUnchanged (processor);
    EXPECT_EQ (target.loadFileAsString(), oldContent);
    EXPECT_EQ (processor.getPresetFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

   #if JUCE_WINDOWS
    GTEST_SKIP() << "a folder's read-only attribute stops no writes on Windows, and no other user can be had here";
   #else
    // A folder the user may not write into: neither replacing a file nor adding one gets through, and the
    // processor stays as it was.
    const auto folder = processor.getPresetFolder();
    folder.setReadOnly (true);
    const auto refused = asUserWhoCannotWrite (folder, [&]
    {
        return ! processor.saveUserPresetFile (target, "Keep", "User")
            && ! processor.saveUserPresetFile (folder.getChildFile ("New.vypreset"), "Brand New", "User")
            && before.matches (processor);
    });
    folder.setReadOnly (false);

    EXPECT_EQ (target.loadFileAsString(), oldContent);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    if (! refused.has_value())
        GTEST_SKIP() << "no user here who cannot write the preset folder, so the read-only case is not tried";

    EXPECT_TRUE (*refused) << "a save into a read-only folder got through or changed the processor";
   #endif
}

TEST (ProcessorPresetFiles, SavingOverAReadOnlyPresetFailsAndKeepsItsBytes)
{
    const TemporaryHome home;
    VeylithAudioProcessor processor;
    const auto target = processor.getPresetFolder().getChildFile ("Guarded.vypreset");
    ASSERT_TRUE (processor.saveUserPresetFile (target, "Guarded", "User"));

    juce::MemoryBlock oldBytes;
    target.loadFileAsData (oldBytes);
    ASSERT_TRUE (target.setReadOnly (true));

    // The user protected the file: Save under its name, or under another name into the same file, is a failed save.
    processor.selectPresetByIndex (30);
    processor.setFloatParameter ("tone", 0.9f);
    const Snapshot before (processor);

    EXPECT_FALSE (processor.saveUserPresetFile (target, "Guarded", "User"));
    EXPECT_FALSE (processor.saveUserPresetFile (target, "Another Name", "Dark Space"));
    before.expectUnchanged (processor);

    juce::MemoryBlock bytes;
    target.loadFileAsData (bytes);
    EXPECT_EQ (bytes, oldBytes);
    EXPECT_EQ (processor.getPresetFolder().getNumberOfChildFiles (juce::File::findFiles), 1);

    // Writable again, the same save goes through.
    ASSERT_TRUE (target.setReadOnly (false));
    EXPECT_TRUE (processor.saveUserPresetFile (target, "Guarded", "User"));
    EXPECT_EQ (processor.getCurrentPresetIndex(), 64);
}

TEST (ProcessorPresetFiles, FavouritesFollowTheCurrentPresetAndItsKind)
{
    const TemporaryHome home;
    UserPresetFolder::locate().getChildFile (Favourites::fileName)
        .replaceWithText ("F:Cloud Memory\r\n\r\n  U:Pad  \r\n   ", false, false, "\n");

    VeylithAudioProcessor processor;
    const auto file = processor.getFavouritesFile();
    EXPECT_EQ (file, processor.getPresetFolder().getChildFile ("Favourites.txt"));

    EXPECT_TRUE (processor.isFavourite ("Cloud Memory", true));
    EXPECT_FALSE (processor.isFavourite ("Cloud Memory", false));
    EXPECT_TRUE (processor.isFavourite ("Pad", false));
    EXPECT_FALSE (processor.isCurrentPresetFavourite());

    EXPECT_TRUE (processor.toggleCurrentPresetFavourite());
    EXPECT_TRUE (processor.isCurrentPresetFavourite());
    EXPECT_EQ (file.loadFileAsString(), "F:Cloud Memory\r\nU:Pad\r\nF:First Light Pad");

    EXPECT_FALSE (processor.toggleCurrentPresetFavourite());
    EXPECT_FALSE (processor.isCurrentPresetFavourite());
    EXPECT_EQ (file.loadFileAsString(), "F:Cloud Memory\r\nU:Pad");

    // A directly applied sound is not a factory preset: its key is a user key.
    PresetRecord generated;
    generated.name = "Dawn Veil 1";
    processor.applyPreset (generated);
    EXPECT_TRUE (processor.toggleCurrentPresetFavourite());
    EXPECT_EQ (file.loadFileAsString(), "F:Cloud Memory\r\nU:Pad\r\nU:Dawn Veil 1");
    EXPECT_FALSE (processor.isFavourite ("Dawn Veil 1", true));
}

TEST (ProcessorPresetFiles, TwoInstancesKeepEachOthersFavourites)
{
    const TemporaryHome home;
    VeylithAudioProcessor first, second;

    first.selectPresetByIndex (2);
    EXPECT_TRUE (first.toggleCurrentPresetFavourite());
    second.selectPresetByIndex (9);
    EXPECT_TRUE (second.toggleCurrentPresetFavourite());

    EXPECT_EQ (second.getFavouritesFile().loadFileAsString(), "F:Cloud Memory\r\nF:Black Nebula");

    VeylithAudioProcessor third;
    EXPECT_TRUE (third.isFavourite ("Cloud Memory", true));
    EXPECT_TRUE (third.isFavourite ("Black Nebula", true));

    // A mark the other instance removed does not come back with this instance's next toggle.
    second.selectPresetByIndex (2);
    EXPECT_FALSE (second.isCurrentPresetFavourite());   // this instance never saw it
    third.selectPresetByIndex (2);
    EXPECT_FALSE (third.toggleCurrentPresetFavourite());
    first.selectPresetByIndex (5);
    EXPECT_TRUE (first.toggleCurrentPresetFavourite());
    EXPECT_EQ (first.getFavouritesFile().loadFileAsString(), "F:Black Nebula\r\nF:Pastel Orbit");

    // A file that cannot be read whole keeps its marks; the toggle stands in memory.
    const auto file = first.getFavouritesFile();
    const auto huge = juce::String::repeatedString ("F:Cloud Memory\n", (int) Favourites::maxFileBytes / 15 + 1);
    file.replaceWithText (huge, false, false, "\n");
    first.selectPresetByIndex (7);
    EXPECT_TRUE (first.toggleCurrentPresetFavourite());
    EXPECT_TRUE (first.isCurrentPresetFavourite());
    EXPECT_EQ (file.getSize(), (juce::int64) huge.getNumBytesAsUTF8());
}

TEST (ProcessorPresetFiles, WithoutAnApplicationDataFolderEverythingStaysInMemory)
{
    const TemporaryHome home;
    const auto applicationDataIsAFile = home.getFolder().getChildFile ("file");
    applicationDataIsAFile.replaceWithText ("x");
    const ScopedApplicationDataFolder unusable (applicationDataIsAFile);

    VeylithAudioProcessor processor;
    EXPECT_EQ (processor.getPresetFolder(), juce::File());
    EXPECT_EQ (processor.getFavouritesFile(), juce::File());
    EXPECT_EQ (processor.getCurrentPresetName(), "First Light Pad");
    EXPECT_EQ (processor.getNumPresets(), 64);

    // A target inside this test's own folder: were the save not refused for want of a preset folder, it would
    // land there and show, rather than at the file-system root.
    const auto target = home.getFolder().getChildFile ("x.vypreset");
    EXPECT_FALSE (processor.saveUserPresetFile (target, "x", {}));
    EXPECT_FALSE (target.exists());

   #if JUCE_WINDOWS
    // A favourite is kept in memory only. No other user can be had here to keep a stray write from the root.
    EXPECT_TRUE (processor.toggleCurrentPresetFavourite());
    EXPECT_TRUE (processor.isCurrentPresetFavourite());
   #else
    // A favourite is kept in memory only. Were it written after all, its file would be built on the missing
    // folder, at the file-system root, so the toggle runs as a user who cannot write there.
    const auto keptInMemory = asUserWhoCannotWrite (juce::File ("/"), [&]
    {
        return processor.toggleCurrentPresetFavourite() && processor.isCurrentPresetFavourite();
    });

    if (! keptInMemory.has_value())
        GTEST_SKIP() << "no user here who cannot write the file-system root, so the favourite toggle is not tried";

    EXPECT_TRUE (*keptInMemory);
    EXPECT_FALSE (juce::File ("/Favourites.txt").exists());
    EXPECT_FALSE (juce::File ("/x.vypreset").exists());
   #endif
}
