#include "Favourites.h"
#include "ScratchFiles.h"

#include <gtest/gtest.h>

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

TEST (Favourites, SavingKeepsMarksAnotherInstanceWroteButNotTheOneJustRemoved)
{
    ScratchFolder scratch;
    const auto file = scratch.get().getChildFile (Favourites::fileName);

    // Both instances read "F:Shared"; the other one then added "U:Theirs" and wrote the file.
    file.replaceWithText ("F:Shared\r\nU:Theirs", false, false, "\n");

    juce::StringArray ours { "F:Shared" };
    Favourites::toggle (ours, "F:Mine");
    ASSERT_TRUE (Favourites::save (file, ours, "F:Mine"));
    EXPECT_EQ (Favourites::read (file), (juce::StringArray { "F:Shared", "F:Mine", "U:Theirs" }));

    Favourites::toggle (ours, "F:Shared");
    ASSERT_TRUE (Favourites::save (file, ours, "F:Shared"));
    EXPECT_EQ (Favourites::read (file), (juce::StringArray { "F:Mine", "U:Theirs" }));
    EXPECT_EQ (ours, juce::StringArray { "F:Mine" });   // memory holds only this instance's marks
}

TEST (Favourites, AFailedWriteKeepsTheOldFile)
{
    ScratchFolder scratch;
    const auto file = scratch.get().getChildFile (Favourites::fileName);
    file.replaceWithText ("F:Old", false, false, "\n");

    juce::StringArray many;

    for (int i = 0; i < 200; ++i)
        many.add ("U:Preset " + juce::String (i));

    {
        const FileSizeLimit diskFullAfter (64);
        EXPECT_FALSE (Favourites::save (file, many));
    }

    EXPECT_EQ (file.loadFileAsString(), "F:Old");
    EXPECT_FALSE (Favourites::save (juce::File(), many));
}
