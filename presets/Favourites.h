#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/*  The favourite marks and their file.

    A mark is a text key: "F:" + name for a factory preset, "U:" + name for a user preset, compared exactly.
    The file "Favourites.txt" holds one key per line, CR LF between keys and none after the last. Several
    plug-in instances share the file, in one host or in several processes at once, so every change is one
    read-change-write of the file as it is at that moment, under a lock on its folder that they all take. */
struct Favourites
{
    static constexpr const char* fileName = "Favourites.txt";
    static constexpr size_t maxFileBytes = 4 * 1024 * 1024;

    /** How long a change waits for another instance's change to the same file. */
    static constexpr int lockTimeoutMilliseconds = 2000;

    static juce::String keyFor (const juce::String& presetName, bool factory);

    /** Lines split at LF, CR LF or CR; blank lines dropped, the rest trimmed. */
    static juce::StringArray parse (const juce::String& text);

    /** The keys joined by CR LF. A key holding a line break would come back as other keys, so it is left out. */
    static juce::String format (const juce::StringArray& keys);

    /** The keys in the file; none when it is missing, not a regular file or unreasonably large. */
    static juce::StringArray read (const juce::File& file);

    /** Appends the key, or removes every copy of it. Returns true when it was added. */
    static bool toggle (juce::StringArray& keys, const juce::String& key);

    /** Writes one toggle into the file: the key is added to the keys the file holds now (unless it holds it) or
        every copy of it removed, and nothing else changes, so marks that other instances added or removed since
        this one read the file stay as they set them. Returns false, with the file as it was, when there is no
        file to write, the file exists but cannot be read whole (unreadable, not a regular file, over
        maxFileBytes), another instance holds the lock too long, or the write fails. */
    static bool writeToggle (const juce::File& file, const juce::String& key, bool added);

    /** Writes our keys followed by the keys that only the file holds, under the same lock and with the same
        refusals as writeToggle. */
    static bool save (const juce::File& file, const juce::StringArray& ours);

private:
    /** The locked read-change-write that both writes are. */
    static bool update (const juce::File& file, const std::function<void (juce::StringArray&)>& change);
};
