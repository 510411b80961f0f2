/*
 * Exercises the user preset folder through its static functions: where the folder lies and when it
 * is made, how a scan picks, orders and re-reads preset files, how a record is written and read
 * back, which texts count as presets, and how file names are formed from preset names. Each test
 * works in a scratch folder or a temporary home, and the application-data override is put back
 * after each use. Scans are compared as ordered name lists, so order is checked as well as
 * membership, and scans within the process build on what earlier scans read.
 */
#include "HostileXml.h"
#include "PresetXml.h"
#include "RecordComparison.h"
#include "ScratchFiles.h"
#include "TestSupport.h"
#include "UserPresetFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <functional>
#include <thread>
#include <vector>

namespace
{
    // Builds a one-element document with the given attributes; the root name can be swapped so
    // that tests can show only the expected root is accepted.
    juce::String presetText (const juce::String& attributes, const juce::String& root = "VEYLITH_PRESET")
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + " " + attributes + "/>\n";
    }

    // Keeps the order the scan returned, so comparing the arrays checks order as well as content.
    juce::StringArray namesOf (const juce::Array<PresetRecord>& presets)
    {
        juce::StringArray names;

        for (const auto& p : presets)
            names.add (p.name);

        return names;
    }
}

TEST (UserPresetFolder, IsCreatedUnderTheHomeFolderAndNowhereElse)
{
    // The temporary home redirects the application-data folder for this test, so the expected path
    // is rebuilt from it for each platform.
    const TemporaryHome home;

    // ~/.config on Linux, %APPDATA% (the user's AppData\Roaming) on Windows.
    const auto applicationData = TestPlatform::isWindows ? home.getFolder().getChildFile ("AppData/Roaming")
                                                         : home.getFolder().getChildFile (".config");
    const auto expected = applicationData.getChildFile ("Talvik Vurezar/Veylith/Presets");

    EXPECT_EQ (UserPresetFolder::getPath(), expected);
    // getPath only names the folder; nothing has been created yet.
    EXPECT_FALSE (expected.exists());

    // locate is what creates the folder, and it returns the same path getPath named.
    EXPECT_EQ (UserPresetFolder::locate(), expected);
    EXPECT_TRUE (expected.isDirectory());

    juce::StringArray inHome;

    // Lists only the top level of the home: one entry there shows that no other branch was made
    // beside the application-data one.
    for (const auto& f : home.getFolder().findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        inHome.add (f.getFileName());

    EXPECT_EQ (inHome, juce::StringArray { TestPlatform::isWindows ? "AppData" : ".config" });
}

// Without the tests' folder the plug-in's own: the system's application-data folder (nothing here creates it).
TEST (UserPresetFolder, WithoutTheTestsFolderIsTheSystemsApplicationDataFolder)
{
    const auto system = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    // std::nullopt drops the tests' override so getPath falls back to the system folder; the
    // previous override is restored at once, before the skip below can leave the test, so later
    // tests still see their temporary home.
    const auto previous = UserPresetFolder::overrideApplicationDataFolder (std::nullopt);
    const auto path = UserPresetFolder::getPath();
    UserPresetFolder::overrideApplicationDataFolder (previous);

    // The path is still compared when only the parent exists, since getPath names the folder
    // without needing it to exist.
    if (! system.isDirectory() && ! system.getParentDirectory().isDirectory())
        GTEST_SKIP() << "the system names no usable application-data folder here";

    EXPECT_EQ (path, system.getChildFile ("Talvik Vurezar/Veylith/Presets"));
}

TEST (UserPresetFolder, WithoutAUsableApplicationDataFolderNothingIsCreated)
{
    ScratchFolder scratch;
    // A regular file standing where the application-data folder should be.
    const auto notAFolder = scratch.write ("application-data-is-a-file", "x");

    // Every entry point must give an empty file or an empty list; proposedFileFor is fed getPath's
    // empty result to show it makes up no folder of its own.
    const auto nothingUsable = []
    {
        return UserPresetFolder::getPath() == juce::File()
            && UserPresetFolder::locate() == juce::File()
            && UserPresetFolder::scan (UserPresetFolder::locate()).isEmpty()
            && UserPresetFolder::proposedFileFor (UserPresetFolder::getPath(), "Pad") == juce::File();
    };

    // A file, a folder in a missing folder, and none at all (Windows names none without APPDATA).
    for (const auto& applicationData : { notAFolder, scratch.get().getChildFile ("missing/.config"), juce::File() })
    {
        // The override lasts for one pass of the loop and is restored when it ends.
        const ScopedApplicationDataFolder scoped (applicationData);
        EXPECT_TRUE (nothingUsable()) << applicationData.getFullPathName();
    }

    // Only the file written above remains, so none of the three cases left a folder in the scratch
    // area.
    EXPECT_EQ (scratch.listNames(), juce::StringArray { "application-data-is-a-file" });

   #if ! JUCE_WINDOWS
    // An empty HOME makes JUCE name /.config. Should the folder be made after all, it must not be there, so this
    // runs as a user who cannot write the root.
    if (juce::File ("/.config").exists())
        GTEST_SKIP() << "/.config exists here, so a folder at the root is usable";

    const ScopedApplicationDataFolder atTheRootFolder (juce::File ("/.config"));
    // Runs the check as a user without write access to the root; an empty optional means no such
    // user exists here.
    const auto atTheRoot = asUserWhoCannotWrite (juce::File ("/"), nothingUsable);

    if (! atTheRoot.has_value())
        GTEST_SKIP() << "no user here who cannot write the file-system root, so a folder at the root is not tried";

    EXPECT_TRUE (*atTheRoot) << "a folder at the root gave a preset folder";
    // Neither the folder under the root's .config nor one directly at the root may be left by the
    // attempt.
    EXPECT_FALSE (juce::File ("/.config/Talvik Vurezar").exists());
    EXPECT_FALSE (juce::File ("/Talvik Vurezar").exists());
   #endif
}

TEST (UserPresetFolder, ScanReadsPresetFilesInNameOrderAndSkipsEverythingElse)
{
    ScratchFolder scratch;
    scratch.write ("b.vypreset", presetText ("name=\"Bravo\" category=\"Dark Space\""));
    // An upper-case extension still counts as a preset file.
    scratch.write ("A.VYPRESET", presetText ("name=\"Alpha\""));
    // An empty name takes the file's name ("c"), and an empty category falls back to "User".
    scratch.write ("c.vypreset", presetText ("name=\"\" category=\"\""));
    // A missing name attribute gives the reader's default name instead of the file name, unlike
    // the empty name above.
    scratch.write ("d.vypreset", presetText ("category=\"Soft Keys\""));
    scratch.write ("e1.vypreset", presetText ("name=\"Twin\" tone=\"0.25\""));
    // Two files with the same preset name are both listed; their tones tell them apart.
    scratch.write ("e2.vypreset", presetText ("name=\"Twin\" tone=\"0.75\""));
    scratch.write ("f.vypreset", presetText ("name=\"Lower\"", "veylith_preset"));
    // A root differing only in letter case, or another root, is rejected.
    scratch.write ("g.vypreset", presetText ("name=\"Other\"", "PRESET"));
    scratch.write ("h.vypreset", "not xml at all");
    // Unparseable text, an entity-expansion document and very deep nesting are skipped rather than
    // failing the scan.
    scratch.write ("i.vypreset", HostileXml::entityBomb ("VEYLITH_PRESET", "name"));
    scratch.write ("j.vypreset", HostileXml::deepNesting());
    // An empty file, a wrong extension and a directory carrying the extension are all skipped.
    scratch.write ("k.vypreset", {});
    scratch.write ("l.txt", presetText ("name=\"Wrong Extension\""));
    scratch.get().getChildFile ("m.vypreset").createDirectory();

   #if ! JUCE_WINDOWS
    // A link to a device that yields zeros without end; the scan must skip it rather than read it
    // forever.
    juce::File ("/dev/zero").createSymbolicLink (scratch.get().getChildFile ("n.vypreset"), false);
   #endif

    const auto presets = UserPresetFolder::scan (scratch.get());

    // Six of the entries above survive; everything else was skipped.
    EXPECT_EQ (namesOf (presets), (juce::StringArray { "Alpha", "Bravo", "c", "First Light Pad", "Twin", "Twin" }));
    ASSERT_EQ (presets.size(), 6);
    EXPECT_EQ (presets[0].category, "User");          // no category attribute
    EXPECT_EQ (presets[1].category, "Dark Space");
    EXPECT_EQ (presets[2].category, "User");          // empty name and category
    EXPECT_EQ (presets[3].category, "Soft Keys");     // no name: the reader's default name
    EXPECT_FLOAT_EQ (presets[4].tone, 0.25f);
    EXPECT_FLOAT_EQ (presets[5].tone, 0.75f);
}

// The process's C locale, which the plug-in's host sets as it likes, put back when the test ends.
struct ScopedLocale
{
    // Puts back the locale saved at construction, even when an ASSERT has ended the test early.
    ~ScopedLocale()   { std::setlocale (LC_ALL, previous.toRawUTF8()); }

    // A null argument queries the locale without changing it; the result is copied into a
    // juce::String because the next setlocale call may overwrite the text the returned pointer
    // refers to.
    juce::String previous { std::setlocale (LC_ALL, nullptr) };
};

TEST (UserPresetFolder, ScanOrdersFilesTheSameOnEveryPlatformAndInEveryLocale)
{
    // Each a file of its own on every file system (Windows ignores letter case in file names). Fullwidth A and the
    // emoji beyond U+FFFF were once swapped on Windows; dotless i, sharp s and omega moved with the locale on Linux.
    const char* const ordered[] = {
        u8"Bravo", u8"Ia", u8"\u0131b", u8"ic", u8"Ma\u00eetre", u8"Ma\u00dfe", u8"zulu", u8"_under",
        u8"\u03c9\u03b4\u03ae", u8"\u03a9\u03ba\u03b5\u03b1\u03bd\u03cc\u03c2", u8"\uff21", u8"\U0001f30c",
    };

    ScratchFolder scratch;
    juce::StringArray expected;

    for (const auto* name : ordered)
    {
        expected.add (juce::String::fromUTF8 (name));
        // Every file has an empty name, so each listed name comes from its file name, and the
        // expected list is exactly the file names in the order given above.
        scratch.write (expected.strings.getLast() + ".vypreset", presetText ("name=\"\""));
    }

    // Linux's two C locales; Windows' C runtime knows no C.UTF-8, so the user's own locale stands beside "C".
    const ScopedLocale restore;

    // An empty locale name selects the user's environment locale, as setlocale defines.
    for (const auto* locale : { "C", TestPlatform::isWindows ? "" : "C.UTF-8" })
    {
        // A missing locale stops the test; ScopedLocale still restores the original.
        ASSERT_NE (std::setlocale (LC_ALL, locale), nullptr) << locale;
        const auto names = namesOf (UserPresetFolder::scan (scratch.get()));
        EXPECT_EQ (names, expected) << "locale \"" << locale << "\": " << names.joinIntoString (" | ");
    }
}

// A scan reads again only the files that changed since an earlier scan in the process read them, yet lists what
// reading every file would give after any change between the two.
TEST (UserPresetFolder, ScanShowsEveryChangeSinceAnEarlierScanAsReadingEveryFileWould)
{
    ScratchFolder scratch;
    // A fixed past date; the steps below reuse it so that a change must be found by more than the
    // date alone.
    const juce::Time longAgo (2020, 0, 1, 12, 0, 0, 0, false);
    const auto justNow = juce::Time::getCurrentTime();

    // The text has one length for every tone of one digit. Files dated long ago are kept from one scan to the next.
    const auto write = [&scratch] (const char* name, const char* tone, juce::Time modified)
    {
        scratch.write (juce::String (name) + ".vypreset", presetText ("name=\"" + juce::String (name) + "\" tone=\"0." + tone + "\""))
               .setLastModificationTime (modified);
    };

    struct Step
    {
        const char* change;
        std::function<void()> make;
        juce::StringArray expected;
    };

    // The steps run in order on one folder and each builds on the state the one before left. "one
    // changes now" and the step after write A twice with the same time and size, so the second
    // change can only be seen by reading the file again.
    const Step steps[] = {
        { "three presets written long ago", [&] { write ("A", "1", longAgo); write ("B", "2", longAgo); write ("C", "3", longAgo); },
          { "A 0.1", "B 0.2", "C 0.3" } },
        { "nothing", [] {},
          { "A 0.1", "B 0.2", "C 0.3" } },
        { "one grows", [&] { write ("B", "25", longAgo + juce::RelativeTime::days (1)); },
          { "A 0.1", "B 0.25", "C 0.3" } },
        { "one changes now", [&] { write ("A", "5", justNow); },
          { "A 0.5", "B 0.25", "C 0.3" } },
        { "it changes again within the same second and keeps its size", [&] { write ("A", "6", justNow); },
          { "A 0.6", "B 0.25", "C 0.3" } },
        { "one is added", [&] { write ("D", "7", longAgo); },
          { "A 0.6", "B 0.25", "C 0.3", "D 0.7" } },
        { "one is removed", [&] { scratch.get().getChildFile ("B.vypreset").deleteFile(); },
          { "A 0.6", "C 0.3", "D 0.7" } },
        { "one is no preset any more", [&] { scratch.write ("D.vypreset", "no preset").setLastModificationTime (longAgo); },
          { "A 0.6", "C 0.3" } },
        { "it is a preset again", [&] { write ("D", "8", longAgo); },
          { "A 0.6", "C 0.3", "D 0.8" } },
    };

    for (const auto& step : steps)
    {
        // Each scan follows exactly one change, so a failure names the change the scan missed.
        step.make();
        juce::StringArray listed;

        for (const auto& preset : UserPresetFolder::scan (scratch.get()))
            listed.add (preset.name + " " + juce::String (preset.tone));

        EXPECT_EQ (listed, step.expected) << "after " << step.change << ": " << listed.joinIntoString (" | ");
    }
}

TEST (UserPresetFolderStress, ScansOnSeveralThreadsAtOnceEachListEveryPreset)
{
    ScratchFolder scratch;
    juce::StringArray expected;

    // Zero padding makes name order match numeric order, so expected is already in the order the
    // scan lists.
    for (int i = 0; i < 100; ++i)
    {
        expected.add ("Preset " + juce::String (i).paddedLeft ('0', 3));
        // All files share one old date, so the four threads' scans can reuse what earlier scans
        // read.
        scratch.write (expected[i] + ".vypreset", presetText ("name=\"" + expected[i] + "\""))
               .setLastModificationTime (juce::Time (2020, 0, 1, 12, 0, 0, 0, false));
    }

    // Atomic because the four threads increment it without a lock.
    std::atomic<int> wrongLists { 0 };
    std::vector<std::thread> instances;

    // Four threads scan ten times each at once; any list that differs from the full list counts as
    // wrong.
    for (int t = 0; t < 4; ++t)
        instances.emplace_back ([&]
        {
            for (int i = 0; i < 10; ++i)
                if (namesOf (UserPresetFolder::scan (scratch.get())) != expected)
                    ++wrongLists;
        });

    for (auto& instance : instances)
        instance.join();

    EXPECT_EQ (wrongLists.load(), 0);
}

TEST (UserPresetFolder, WrittenFileHasThePresetDocumentFormAndReadsBackTheSameRecord)
{
    ScratchFolder scratch;
    PresetRecord record;
    // The name holds characters that need XML escaping (&, quotes, <, >), UTF-8 bytes beyond ASCII
    // and a newline, so the round trip tests escaping as well as the values.
    record.name = juce::String::fromUTF8 ("Salt & \"Pepper\" <3> caf\xc3\xa9\nline two");
    record.category = "Dark Space";
    // Non-default values, including negative integers, so that a field the writer drops would show
    // as a difference.
    record.cutoff = 1234.5f;
    record.seed = -42;
    record.osc2Coarse = -12;

    const auto file = scratch.get().getChildFile ("Salt.vypreset");
    ASSERT_TRUE (UserPresetFolder::writePresetFile (record, file));

    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    const auto text = bytes.toString();

    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<VEYLITH_PRESET name=\""));
    EXPECT_TRUE (text.endsWith ("\"/>\r\n"));
    // After every CR LF pair is removed, no lone CR or LF may remain: lines end only in CR LF, and
    // the newline in the name was written escaped.
    EXPECT_FALSE (text.replace ("\r\n", {}).containsAnyOf ("\r\n"));

    // Attributes wrap onto lines indented to the column of the first attribute.
    juce::StringArray lines;
    // Each character of "\r\n" is a separator of its own, so an empty token falls between each CR
    // and LF; removeEmptyStrings drops them.
    lines.addTokens (text, "\r\n", {});
    lines.removeEmptyStrings();
    ASSERT_GT (lines.size(), 3);

    // Index 0 is the declaration and index 1 the tag with its first attribute; each later line is
    // a continuation that must start with exactly 16 spaces, the width of the opening angle
    // bracket, the 14-letter root name and one space.
    for (int i = 2; i < lines.size(); ++i)
        EXPECT_TRUE (lines[i].startsWith ("                ") && lines[i][16] != ' ') << lines[i];

    const auto read = UserPresetFolder::readPresetFile (file);
    ASSERT_TRUE (read.has_value());
    // firstDifference gives an empty string when every field matches.
    EXPECT_EQ (firstDifference (*read, record), juce::String());
    // No temporary or backup file is left beside the written one.
    EXPECT_EQ (scratch.listNames(), juce::StringArray { "Salt.vypreset" });
}

TEST (UserPresetFolder, ReadingRefusesWhatIsNotAPresetFile)
{
    ScratchFolder scratch;

    EXPECT_FALSE (UserPresetFolder::readPresetFile (scratch.get().getChildFile ("missing.vypreset")).has_value());
    EXPECT_FALSE (UserPresetFolder::readPresetFile (scratch.get()).has_value());
    EXPECT_FALSE (UserPresetFolder::readPresetFile (juce::File()).has_value());
    // 2 << 20 is 2,097,152 characters, so this otherwise well-formed document passes 2 MiB and
    // must be refused.
    EXPECT_FALSE (UserPresetFolder::readPresetFile (scratch.write ("big.vypreset",
                      presetText ("name=\"" + juce::String::repeatedString ("x", 2 << 20) + "\""))).has_value());

    // The parser never opens another file, however the document asks.
    const auto secret = scratch.write ("secret.txt", "secret");
    const auto external = scratch.write ("external.vypreset",
        "<?xml version=\"1.0\"?><!DOCTYPE VEYLITH_PRESET SYSTEM \"" + secret.getFullPathName() + "\">"
        "<VEYLITH_PRESET name=\"x\"/>");
    // A DOCTYPE naming a file on disk makes the whole document refused, not only the external
    // part.
    EXPECT_FALSE (UserPresetFolder::readPresetFile (external).has_value());
}

TEST (UserPresetFolder, ATextIsAPresetByItsRootElementWhateverStandsAroundTheTag)
{
    // nullptr marks texts that are not presets: a tag inside a comment, an escaped tag in text, a
    // longer root name, and the right element only as a child.
    const struct { const char* text; const char* name; } cases[] = {
        { "<VEYLITH_PRESET/>",                                                             "First Light Pad" },
        { "<VEYLITH_PRESET\n\tname=\"Tab\"/>",                                             "Tab" },
        { "<VEYLITH_PRESET name=\"Closed\"></VEYLITH_PRESET >",                            "Closed" },
        { "<?xml version=\"1.0\"?><!-- x --><?pi y?>\r\n<VEYLITH_PRESET name=\"Late\"/>",  "Late" },
        { "<!-- <VEYLITH_PRESET name=\"Commented\"/> --><OTHER/>",                         nullptr },
        { "<OTHER>&lt;VEYLITH_PRESET name=\"Escaped\"/&gt;</OTHER>",                       nullptr },
        { "<VEYLITH_PRESETS name=\"Longer\"/>",                                            nullptr },
        { "<OTHER><VEYLITH_PRESET name=\"Child\"/></OTHER>",                               nullptr },
    };

    for (const auto& c : cases)
    {
        const auto record = UserPresetFolder::parsePresetText (c.text);
        ASSERT_EQ (record.has_value(), c.name != nullptr) << c.text;

        if (record.has_value())
            EXPECT_EQ (record->name, c.name) << c.text;
    }
}

TEST (UserPresetFolder, PresetExtensionIsForcedOnlyWhenMissing)
{
    // The folder need not exist; withPresetExtension only works on the name.
    const juce::File folder ("/presets");

    struct Case { const char* given; const char* written; };
    // Another extension is replaced and a missing one added; the preset extension is kept in any
    // letter case, and only the part after the last dot counts as the extension.
    const Case cases[] = {
        { "Night.txt",      "Night.vypreset" },
        { "Night",          "Night.vypreset" },
        { "x.VYPRESET",     "x.VYPRESET" },
        { "a.b.vypreset",   "a.b.vypreset" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (UserPresetFolder::withPresetExtension (folder.getChildFile (c.given)), folder.getChildFile (c.written)) << c.given;
}

TEST (UserPresetFolder, ProposedFileIsALegalNameDirectlyInsideTheFolder)
{
    ScratchFolder scratch;
    const auto& folder = scratch.get();

    struct Case { const char* presetName; const char* fileName; };
    // Path separators are dropped while dots are kept, so "../../x" becomes "....x" inside the
    // folder; a name that is empty, or empty or blank once separators are gone, takes the default
    // name.
    const Case cases[] = {
        { "First Light Pad",  "First Light Pad.vypreset" },
        { "Dawn Veil 12",     "Dawn Veil 12.vypreset" },
        { "../../x",          "....x.vypreset" },
        { "/etc/passwd",      "etcpasswd.vypreset" },
        { "~/x",              "~x.vypreset" },
        { "~",                "~.vypreset" },
        { "a\\b/c",           "abc.vypreset" },
        { "..",               "...vypreset" },
        { "",                 "Veylith Preset.vypreset" },
        { "///",              "Veylith Preset.vypreset" },
        { "  ",               "Veylith Preset.vypreset" },
    };

    for (const auto& c : cases)
    {
        const auto proposed = UserPresetFolder::proposedFileFor (folder, c.presetName);
        // Having the scratch folder as parent shows the file lies directly inside it, whatever the
        // name asked for.
        EXPECT_EQ (proposed.getParentDirectory(), folder) << c.presetName;
        EXPECT_EQ (proposed.getFileName(), c.fileName) << c.presetName;
    }
}
