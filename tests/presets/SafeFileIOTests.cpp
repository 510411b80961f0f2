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
