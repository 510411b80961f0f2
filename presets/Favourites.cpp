#include "Favourites.h"
#include "SafeFileIO.h"

juce::String Favourites::keyFor (const juce::String& presetName, bool factory)
{
    return (factory ? "F:" : "U:") + presetName;
}

juce::StringArray Favourites::parse (const juce::String& text)
{
    juce::StringArray keys;
    keys.addLines (text);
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

bool Favourites::save (const juce::File& file, const juce::StringArray& ours, const juce::String& changedKey)
{
    if (file.getFullPathName().isEmpty())
        return false;

    auto merged = ours;

    for (const auto& key : read (file))
        if (key != changedKey && ! merged.contains (key))
            merged.add (key);

    const auto text = format (merged);
    return SafeFileIO::replaceFileContent (file, text.toRawUTF8(), text.getNumBytesAsUTF8());
}
