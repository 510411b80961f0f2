/*
 * Keeps favourite marks as text keys in a shared file. parse and format convert between the file's
 * lines and a key list. Both writes go through update, which takes the folder lock, rereads the
 * file, applies one change and replaces the content, so changes other instances made since an
 * earlier read survive.
 */
#include "Favourites.h"
#include "SafeFileIO.h"

juce::String Favourites::keyFor (const juce::String& presetName, bool factory)
{
    // A factory preset "Pad" gives "F:Pad" and a user preset of the same name gives "U:Pad", so
    // the two never collide.
    return (factory ? "F:" : "U:") + presetName;
}

juce::StringArray Favourites::parse (const juce::String& text)
{
    juce::StringArray keys;
    keys.addLines (text);
    // Whitespace-only lines are dropped too; duplicate keys are kept.
    keys.removeEmptyStrings (true);
    keys.trim();
    return keys;
}

juce::String Favourites::format (const juce::StringArray& keys)
{
    juce::StringArray writable;

    for (const auto& key : keys)
        if (! key.containsAnyOf ("\r\n"))
            writable.add (key);

    return writable.joinIntoString ("\r\n");
}

juce::StringArray Favourites::read (const juce::File& file)
{
    if (const auto text = SafeFileIO::readTextFile (file, maxFileBytes))
        return parse (*text);

    return {};
}

bool Favourites::toggle (juce::StringArray& keys, const juce::String& key)
{
    if (keys.contains (key))
    {
        keys.removeString (key);
        return false;
    }

    keys.add (key);
    return true;
}

bool Favourites::update (const juce::File& file, const std::function<void (juce::StringArray&)>& change)
{
    // A file with an empty path has no folder to lock and nowhere to write.
    if (file.getFullPathName().isEmpty())
        return false;

    const SafeFileIO::FolderLock lock (file.getParentDirectory(), lockTimeoutMilliseconds);

    if (! lock.isLocked())
        return false;

    juce::StringArray keys;

    // A file that is there but cannot be read whole is not ours to replace: its marks would be lost.
    if (file.exists())
    {
        const auto text = SafeFileIO::readTextFile (file, maxFileBytes);

        if (! text.has_value())
            return false;

        keys = parse (*text);
    }

    // A missing file starts from no keys, so the first write creates it.
    change (keys);
    const auto text = format (keys);
    return SafeFileIO::replaceFileContent (file, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

bool Favourites::writeToggle (const juce::File& file, const juce::String& key, bool added)
{
    return update (file, [&] (juce::StringArray& keys)
    {
        if (! added)
            keys.removeString (key);
        else if (! keys.contains (key))
            keys.add (key);
    });
}

bool Favourites::save (const juce::File& file, const juce::StringArray& ours)
{
    return update (file, [&] (juce::StringArray& keys)
    {
        auto merged = ours;

        for (const auto& key : keys)
            if (! merged.contains (key))
                merged.add (key);

        keys = merged;
    });
}
