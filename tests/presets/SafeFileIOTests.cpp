#include "SafeFileIO.h"
#include "ScratchFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

TEST (SafeFileIO, ReadsTextAndRefusesWhatIsNotARegularFileOfSaneSize)
{
    ScratchFolder scratch;
    const auto text = scratch.write ("a.txt", juce::String::fromUTF8 ("caf\xc3\xa9"));
    EXPECT_EQ (SafeFileIO::readTextFile (text, 100), juce::String::fromUTF8 ("caf\xc3\xa9"));
    EXPECT_FALSE (SafeFileIO::readTextFile (text, 4).has_value());

    const auto endless = scratch.get().getChildFile ("zero.txt");
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (endless, false));

    const auto pipe = scratch.get().getChildFile ("pipe.txt");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);

    // None of these may block or read without end.
    EXPECT_FALSE (SafeFileIO::readTextFile (endless, 1000).has_value());
    EXPECT_FALSE (SafeFileIO::readTextFile (pipe, 1000).has_value());
    EXPECT_FALSE (SafeFileIO::readTextFile (scratch.get(), 1000).has_value());
    EXPECT_FALSE (SafeFileIO::readTextFile (scratch.get().getChildFile ("missing"), 1000).has_value());
    EXPECT_FALSE (SafeFileIO::readTextFile (juce::File(), 1000).has_value());
}

TEST (SafeFileIO, DecodesATruncatedMultiByteSequenceWithoutReadingPastTheEnd)
{
    const char bytes[] = { 'a', 'b', '\xf0' };   // a four-byte sequence cut after its first byte
    EXPECT_TRUE (SafeFileIO::decodeText (bytes, sizeof (bytes)).startsWith ("ab"));
    EXPECT_EQ (SafeFileIO::decodeText ("\xef\xbb\xbfkey", 6), "key");
}

TEST (SafeFileIO, ReplacesContentAndLeavesNoTemporaryFile)
{
    ScratchFolder scratch;
    const auto target = scratch.write ("Target.vypreset", "old");

    ASSERT_TRUE (SafeFileIO::replaceFileContent (target, "new", 3));
    EXPECT_EQ (target.loadFileAsString(), "new");
    ASSERT_TRUE (SafeFileIO::replaceFileContent (target, nullptr, 0));
    EXPECT_TRUE (target.existsAsFile());
    EXPECT_EQ (target.getSize(), 0);
    EXPECT_EQ (scratch.listNames(), juce::StringArray { "Target.vypreset" });
}

TEST (SafeFileIO, AFailedWriteKeepsTheOldFileWhole)
{
    ScratchFolder scratch;
    const auto target = scratch.write ("Target.vypreset", "old content");
    const juce::String longText = juce::String::repeatedString ("x", 5000);

    {
        const FileSizeLimit diskFullAfter (100);
        EXPECT_FALSE (SafeFileIO::replaceFileContent (target, longText.toRawUTF8(), (size_t) longText.length()));
    }

    EXPECT_EQ (target.loadFileAsString(), "old content");
    EXPECT_EQ (scratch.listNames(), juce::StringArray { "Target.vypreset" });

    // No folder to write into, or a folder in the target's place.
    EXPECT_FALSE (SafeFileIO::replaceFileContent (scratch.get().getChildFile ("missing/x.txt"), "a", 1));
    EXPECT_FALSE (SafeFileIO::replaceFileContent (scratch.get(), "a", 1));
    EXPECT_FALSE (SafeFileIO::replaceFileContent (juce::File(), "a", 1));
}

TEST (SafeFileIO, ALinkStaysALinkAndAReplacedFileKeepsItsPermissions)
{
    ScratchFolder scratch;
    const auto elsewhere = scratch.get().getChildFile ("elsewhere");
    elsewhere.createDirectory();
    const auto target = elsewhere.getChildFile ("Favourites.txt");
    target.replaceWithText ("old", false, false, "\n");

    // An absolute link, and a relative one through a second link.
    const auto absolute = scratch.get().getChildFile ("Absolute.txt");
    const auto relative = scratch.get().getChildFile ("Relative.txt");
    ASSERT_EQ (::symlink (target.getFullPathName().toRawUTF8(), absolute.getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink ("Absolute.txt", relative.getFullPathName().toRawUTF8()), 0);

    for (const auto& link : { absolute, relative })
    {
        const auto content = "through " + link.getFileName();
        ASSERT_TRUE (SafeFileIO::replaceFileContent (link, content.toRawUTF8(), content.getNumBytesAsUTF8()));
        EXPECT_TRUE (link.isSymbolicLink());
        EXPECT_EQ (target.loadFileAsString(), content);
    }

    EXPECT_EQ (scratch.listNames(), (juce::StringArray { "Absolute.txt", "Relative.txt", "elsewhere" }));
    EXPECT_EQ (elsewhere.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    EXPECT_EQ (elsewhere.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);

    // A private file is replaced with the same permissions; one its owner may not write is not replaced at all,
    // even by root and through a folder that allows it.
    const struct { mode_t mode; bool replaced; } cases[] = {
        { 0600, true }, { 0640, true }, { 0200, true }, { 0444, false }, { 0464, false }, { 0400, false },
    };

    for (const auto& c : cases)
    {
        const auto file = scratch.write ("Preset.vypreset", "old");
        ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), c.mode), 0);
        EXPECT_EQ (SafeFileIO::replaceFileContent (file, "new", 3), c.replaced) << std::oct << c.mode;

        struct stat info {};
        ASSERT_EQ (::stat (file.getFullPathName().toRawUTF8(), &info), 0);
        EXPECT_EQ (info.st_mode & 07777, c.mode);
        ::chmod (file.getFullPathName().toRawUTF8(), 0600);
        EXPECT_EQ (file.loadFileAsString(), c.replaced ? "new" : "old") << std::oct << c.mode;
        file.deleteFile();
    }

    // Through a link, the protection of the file it leads to counts.
    target.setReadOnly (true);
    EXPECT_FALSE (SafeFileIO::replaceFileContent (absolute, "x", 1));
    target.setReadOnly (false);
    EXPECT_EQ (target.loadFileAsString(), "through Relative.txt");

    // A loop of links leads nowhere to write.
    const auto loop = scratch.get().getChildFile ("Loop.txt");
    ASSERT_EQ (::symlink ("Loop.txt", loop.getFullPathName().toRawUTF8()), 0);
    EXPECT_FALSE (SafeFileIO::replaceFileContent (loop, "x", 1));
}
