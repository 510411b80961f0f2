#include "Favourites.h"
#include "SafeFileIO.h"
#include "ScratchFiles.h"

#include <gtest/gtest.h>

#include <thread>

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
 #include <sys/wait.h>
 #include <unistd.h>
#endif

namespace
{
    // Each instance marks its own 32 presets one toggle at a time, both at once, as two plug-in instances in two
    // hosts (or in one) would when the user clicks through their lists.
    bool markAll (const juce::File& file, const juce::String& instance)
    {
        bool allWritten = true;

        for (int i = 0; i < 32; ++i)
            allWritten = Favourites::writeToggle (file, "U:" + instance + " " + juce::String (i), true) && allWritten;

        return allWritten;
    }

   #if JUCE_WINDOWS
    // Windows has no fork: the other process is this test program again, running only the test below.
    constexpr const char* otherProcessFileVariable = "VEYLITH_OTHER_PROCESS_FAVOURITES";

    bool markAllInAnotherProcess (const juce::File& file, const std::function<void()>& meanwhile)
    {
        TestPlatform::setEnvironmentVariable (otherProcessFileVariable, file.getFullPathName());
        const juce::StringArray command {
            juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
            "--gtest_also_run_disabled_tests", "--gtest_filter=Favourites.DISABLED_MarksAllAsTheOtherProcess" };

        // Under Wine on a busy machine a process now and then fails to start; that is not what this test is about.
        juce::ChildProcess other;
        bool started = false;

        for (int attempt = 0; attempt < 5 && ! started; ++attempt)
            if (! (started = other.start (command, 0)))
                juce::Thread::sleep (200);

        TestPlatform::setEnvironmentVariable (otherProcessFileVariable, {});

        if (! started)
        {
            ADD_FAILURE() << "the other process did not start";
            return false;
        }

        // Under way once its first mark is in the file, so the two processes overlap.
        for (int wait = 0; wait < 2000 && ! Favourites::read (file).joinIntoString ("|").contains ("Ivory Distance"); ++wait)
            juce::Thread::sleep (5);

        meanwhile();
        return other.waitForProcessToFinish (60000) && other.getExitCode() == 0;
    }
   #endif
}

TEST (Favourites, KeysCarryTheKindOfPresetAndCompareExactly)
{
    EXPECT_EQ (Favourites::keyFor ("Cloud Memory", true), "F:Cloud Memory");
    EXPECT_EQ (Favourites::keyFor ("Cloud Memory", false), "U:Cloud Memory");

    const auto keys = Favourites::parse ("f:Cloud Memory\nU:cloud memory");
    EXPECT_FALSE (keys.contains (Favourites::keyFor ("Cloud Memory", true)));
    EXPECT_FALSE (keys.contains (Favourites::keyFor ("Cloud Memory", false)));
}

TEST (Favourites, ReadingDropsBlankLinesAndTrimsAtAnyLineEnd)
{
    EXPECT_EQ (Favourites::parse ("F:Cloud Memory\r\n\r\n  U:Pad  \r\n   "), (juce::StringArray { "F:Cloud Memory", "U:Pad" }));
    EXPECT_EQ (Favourites::parse ("F:A\rF:B\nF:C\r\nF:D"), (juce::StringArray { "F:A", "F:B", "F:C", "F:D" }));
    EXPECT_TRUE (Favourites::parse ({}).isEmpty());
}

TEST (Favourites, FileHoldsKeysSeparatedByCrLfWithoutAFinalLineEnd)
{
    struct Case { juce::StringArray keys; const char* bytes; };

    const Case cases[] = {
        { {},                              "" },
        { { "F:A" },                       "F:A" },
        { { "F:A", "U:B" },                "F:A\r\nU:B" },
        { { "F:A", "U:X\nF:Cloud Memory" }, "F:A" },   // a key with a line break would turn into another key
        { { juce::String::fromUTF8 ("U:caf\xc3\xa9") }, "U:caf\xc3\xa9" },
    };

    for (const auto& c : cases)
    {
        ScratchFolder scratch;
        const auto file = scratch.get().getChildFile (Favourites::fileName);

        ASSERT_TRUE (Favourites::save (file, c.keys));
        juce::MemoryBlock written;
        file.loadFileAsData (written);
        EXPECT_EQ (written.toString(), juce::String::fromUTF8 (c.bytes)) << c.keys.joinIntoString ("|");
        EXPECT_TRUE (file.existsAsFile());
    }
}

TEST (Favourites, ToggleAddsOnceAndRemovesEveryCopy)
{
    juce::StringArray keys { "F:A", "U:B", "F:A" };

    EXPECT_FALSE (Favourites::toggle (keys, "F:A"));
    EXPECT_EQ (keys, juce::StringArray { "U:B" });
    EXPECT_TRUE (Favourites::toggle (keys, "F:A"));
    EXPECT_EQ (keys, (juce::StringArray { "U:B", "F:A" }));
}

TEST (Favourites, AToggleChangesOnlyItsOwnKeyInTheFileAsItIsNow)
{
    ScratchFolder scratch;
    const auto file = scratch.get().getChildFile (Favourites::fileName);

    // Both instances read "F:Shared"; the other one then added "U:Theirs" and removed "F:Shared".
    file.replaceWithText ("U:Theirs", false, false, "\n");

    juce::StringArray ours { "F:Shared" };
    ASSERT_TRUE (Favourites::toggle (ours, "F:Mine"));
    ASSERT_TRUE (Favourites::writeToggle (file, "F:Mine", true));
    EXPECT_EQ (Favourites::read (file), (juce::StringArray { "U:Theirs", "F:Mine" }));   // "F:Shared" stays removed

    ASSERT_TRUE (Favourites::writeToggle (file, "F:Mine", true));                        // added twice, kept once
    ASSERT_TRUE (Favourites::writeToggle (file, "U:Theirs", false));
    EXPECT_EQ (Favourites::read (file), juce::StringArray { "F:Mine" });
    EXPECT_EQ (ours, (juce::StringArray { "F:Shared", "F:Mine" }));                      // memory is this instance's own

    // Saving the whole list puts ours first and keeps what only the file holds.
    ASSERT_TRUE (Favourites::save (file, { "U:A", "F:Mine" }));
    EXPECT_EQ (Favourites::read (file), (juce::StringArray { "U:A", "F:Mine" }));
}

TEST (Favourites, InstancesTogglingAtOnceKeepEveryMarkExactlyOnce)
{
    juce::StringArray expected;

    for (const auto* instance : { "Cloud Memory", "Ivory Distance" })
        for (int i = 0; i < 32; ++i)
            expected.add ("U:" + juce::String (instance) + " " + juce::String (i));

    expected.sort (false);

    for (const bool inTwoProcesses : { true, false })
    {
        for (int trial = 0; trial < 10; ++trial)
        {
            SCOPED_TRACE ((inTwoProcesses ? "two processes, trial " : "two threads, trial ") + juce::String (trial));
            ScratchFolder scratch;
            const auto file = scratch.get().getChildFile (Favourites::fileName);
            bool otherWroteAll = false;

            if (inTwoProcesses)
            {
               #if JUCE_WINDOWS
                otherWroteAll = markAllInAnotherProcess (file, [&] { EXPECT_TRUE (markAll (file, "Cloud Memory")); });
               #else
                const auto child = ::fork();
                ASSERT_GE (child, 0);

                if (child == 0)
                    ::_exit (markAll (file, "Ivory Distance") ? 0 : 1);

                EXPECT_TRUE (markAll (file, "Cloud Memory"));
                int status = 0;
                ASSERT_EQ (::waitpid (child, &status, 0), child);
                otherWroteAll = WIFEXITED (status) && WEXITSTATUS (status) == 0;
               #endif
            }
            else
            {
                std::thread other ([&] { otherWroteAll = markAll (file, "Ivory Distance"); });
                EXPECT_TRUE (markAll (file, "Cloud Memory"));
                other.join();
            }

            EXPECT_TRUE (otherWroteAll);

            auto keys = Favourites::read (file);
            keys.sort (false);
            EXPECT_EQ (keys.size(), expected.size());
            EXPECT_EQ (keys.joinIntoString ("|"), expected.joinIntoString ("|"));
            EXPECT_EQ (scratch.listNames(), juce::StringArray { Favourites::fileName });
        }
    }
}

#if JUCE_WINDOWS
// The other process of the test above; it runs only when that test starts it.
TEST (Favourites, DISABLED_MarksAllAsTheOtherProcess)
{
    const auto path = juce::SystemStats::getEnvironmentVariable (otherProcessFileVariable, {});
    ASSERT_TRUE (path.isNotEmpty());
    EXPECT_TRUE (markAll (juce::File (path), "Ivory Distance"));
}
#endif

TEST (Favourites, AFileThatCannotBeReadWholeIsLeftAsItIs)
{
    ScratchFolder scratch;
    const auto file = scratch.get().getChildFile (Favourites::fileName);

    // Valid marks, but more of them than a favourites file may hold.
    const auto huge = juce::String::repeatedString ("F:Cloud Memory\n", (int) Favourites::maxFileBytes / 15 + 1);
    file.replaceWithText (huge, false, false, "\n");
    EXPECT_FALSE (Favourites::writeToggle (file, "F:New", true));
    EXPECT_FALSE (Favourites::save (file, { "F:New" }));
    EXPECT_EQ (file.getSize(), (juce::int64) huge.getNumBytesAsUTF8());

    // Not a file at all: a folder, and on Linux a pipe.
    file.deleteFile();
    ASSERT_TRUE (file.createDirectory());
    EXPECT_FALSE (Favourites::writeToggle (file, "F:New", true));
    EXPECT_TRUE (file.isDirectory());
    file.deleteRecursively();

   #if ! JUCE_WINDOWS
    ASSERT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_FALSE (Favourites::writeToggle (file, "F:New", true));
    EXPECT_FALSE (SafeFileIO::isRegularFile (file));
    EXPECT_TRUE (file.exists());
    file.deleteFile();

    // A file we may not read (only an ordinary user is kept out by its mode).
    if (::geteuid() != 0)
    {
        file.replaceWithText ("F:Cloud Memory", false, false, "\n");
        ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0), 0);
        EXPECT_FALSE (Favourites::writeToggle (file, "F:New", true));
        ::chmod (file.getFullPathName().toRawUTF8(), 0644);
        EXPECT_EQ (file.loadFileAsString(), "F:Cloud Memory");
        file.deleteFile();
    }
   #endif

    EXPECT_TRUE (scratch.listNames().isEmpty());   // and no temporary file left behind
}

TEST (Favourites, AFailedWriteKeepsTheOldFile)
{
    ScratchFolder scratch;
    const auto file = scratch.get().getChildFile (Favourites::fileName);
    file.replaceWithText ("F:Old", false, false, "\n");

    juce::StringArray many;

    for (int i = 0; i < 200; ++i)
        many.add ("U:Preset " + juce::String (i));

   #if ! JUCE_WINDOWS   // a write that fails part-way needs a per-process file size limit, which Windows lacks
    {
        const FileSizeLimit diskFullAfter (64);
        EXPECT_FALSE (Favourites::save (file, many));
    }
   #endif

    EXPECT_EQ (file.loadFileAsString(), "F:Old");
    EXPECT_FALSE (Favourites::save (juce::File(), many));

    // A favourites file the user made read-only is left as it is, like a read-only preset.
    ASSERT_TRUE (file.setReadOnly (true));
    EXPECT_FALSE (Favourites::writeToggle (file, "F:New", true));
    EXPECT_FALSE (Favourites::save (file, many));
    file.setReadOnly (false);
    EXPECT_EQ (file.loadFileAsString(), "F:Old");
}
