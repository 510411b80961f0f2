#pragma once

#include <juce_core/juce_core.h>

/*  The favourite marks and their file.

    A mark is a text key: "F:" + name for a factory preset, "U:" + name for a user preset, compared exactly.
    The file "Favourites.txt" holds one key per line, CR LF between keys and none after the last. Several
    plug-in instances share the file, so every write merges with what the file holds at that moment instead
    of replacing it with one instance's list. */
struct Favourites
{
    static constexpr const char* fileName = "Favourites.txt";
    static constexpr size_t maxFileBytes = 4 * 1024 * 1024;

    static juce::String keyFor (const juce::String& presetName, bool factory);

    /** Lines split at LF, CR LF or CR; blank lines dropped, the rest trimmed. */
    static juce::StringArray parse (const juce::String& text);

    /** The keys joined by CR LF. A key holding a line break would come back as other keys, so it is left out. */
    static juce::String format (const juce::StringArray& keys);

    /** The keys in the file; none when it is missing, not a regular file or unreasonably large. */
    static juce::StringArray read (const juce::File& file);

    /** Appends the key, or removes every copy of it. Returns true when it was added. */
    static bool toggle (juce::StringArray& keys, const juce::String& key);

    /** Writes our keys followed by the keys that only the file holds (another instance's marks), leaving out
        changedKey, which this instance has just added or removed and whose state ours decides.
        Returns false, with the old file in place, when there is no file to write or the write fails. */
    static bool save (const juce::File& file, const juce::StringArray& ours, const juce::String& changedKey = {});
};
