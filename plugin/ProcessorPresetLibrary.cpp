#include "VeylithAudioProcessor.h"
#include "FactoryPresets.h"
#include "Favourites.h"
#include "PresetLibrary.h"
#include "PresetXml.h"
#include "UserPresetFolder.h"

// The processor's preset library, user preset files and favourites: thin bookkeeping around the classes
// that do the work, so the members the rest of the plug-in reads stay in one place.

//==============================================================================
// Library and selection

void VeylithAudioProcessor::ensureFactoryPresets()
{
    const juce::ScopedLock lock (presetLock);
    if (factoryPresets.isEmpty())
        factoryPresets = makeFactoryPresets();
}

juce::StringArray VeylithAudioProcessor::getCategoryNames()
{
    const juce::ScopedLock lock (presetLock);
    ensureFactoryPresets();
    return PresetLibrary (factoryPresets, userPresets, favourites).getCategoryNames();
}

juce::StringArray VeylithAudioProcessor::getPresetNamesForCategory (const juce::String& filter)
{
    const juce::ScopedLock lock (presetLock);
    ensureFactoryPresets();
    return PresetLibrary (factoryPresets, userPresets, favourites).getPresetNamesForCategory (filter);
}

int VeylithAudioProcessor::findPresetIndex (const juce::String& filter, const juce::String& name)
{
    const juce::ScopedLock lock (presetLock);
    ensureFactoryPresets();
    return PresetLibrary (factoryPresets, userPresets, favourites).findPresetIndex (filter, name);
}

void VeylithAudioProcessor::selectPresetByIndex (int index)
{
    const juce::ScopedLock lock (presetLock);
    ensureFactoryPresets();
    const PresetLibrary library (factoryPresets, userPresets, favourites);

    const auto* preset = library.getPreset (index);

    if (preset == nullptr)
        return;

    applyPreset (*preset);

    currentPresetIndex = index;
    currentPresetIsFactory = library.isFactoryIndex (index);
    currentPresetName = currentPreset.name;
    currentPresetCategory = currentPreset.category;
}

int VeylithAudioProcessor::getNumFactoryPresets()
{
    const juce::ScopedLock lock (presetLock);
    ensureFactoryPresets();
    return factoryPresets.size();
}

int VeylithAudioProcessor::getNumPresets()
{
    const juce::ScopedLock lock (presetLock);
    ensureFactoryPresets();
    return factoryPresets.size() + userPresets.size();
}

//==============================================================================
// User preset files and folder

juce::File VeylithAudioProcessor::getPresetFolder() const
{
    return UserPresetFolder::locate();
}

void VeylithAudioProcessor::scanUserPresets()
{
    userPresets = UserPresetFolder::scan (getPresetFolder());
}

bool VeylithAudioProcessor::loadUserPresetFile (const juce::File& file)
{
    const juce::ScopedLock lock (presetLock);
    const auto record = UserPresetFolder::readPresetFile (file);

    if (! record.has_value())
        return false;

    makeUserPresetCurrent (*record);
    return true;
}

bool VeylithAudioProcessor::saveUserPresetFile (const juce::File& file, const juce::String& name,
                                                const juce::String& category)
{
    const juce::ScopedLock lock (presetLock);
    // Without a user preset folder nothing is saved anywhere: a path built on the missing folder would
    // land at the file-system root.
    if (file.getFullPathName().isEmpty() || getPresetFolder() == juce::File())
        return false;

    // Cleaned as a reader would clean them, so the file reads back as the preset now current.
    auto record = captureCurrentPreset();
    record.name = cleanPresetText (name.isNotEmpty() ? name : juce::String ("User Drift"));
    record.category = cleanPresetText (category.isNotEmpty() ? category : juce::String (PresetCategories::user));

    // Nothing changes in the lists or the sound unless the file was written whole.
    if (! UserPresetFolder::writePresetFile (record, UserPresetFolder::withPresetExtension (file)))
        return false;

    makeUserPresetCurrent (record);
    return true;
}

void VeylithAudioProcessor::makeUserPresetCurrent (const PresetRecord& record)
{
    const auto position = PresetLibrary::addOrReplace (userPresets, record);
    applyPreset (record);

    currentPresetIndex = getNumFactoryPresets() + position;
    currentPresetIsFactory = false;
    currentPresetName = currentPreset.name;
    currentPresetCategory = currentPreset.category;
}

//==============================================================================
// Favourites

juce::File VeylithAudioProcessor::getFavouritesFile() const
{
    const auto folder = getPresetFolder();
    return folder == juce::File() ? juce::File() : folder.getChildFile (Favourites::fileName);
}

void VeylithAudioProcessor::loadFavourites()
{
    favourites = Favourites::read (getFavouritesFile());
}

void VeylithAudioProcessor::saveFavourites()
{
    // A failed write is not reported: the marks in memory stand and the old file stays whole.
    Favourites::save (getFavouritesFile(), favourites);
}

bool VeylithAudioProcessor::isFavourite (const juce::String& name, bool factory) const
{
    const juce::ScopedLock lock (presetLock);
    return favourites.contains (Favourites::keyFor (name, factory));
}

bool VeylithAudioProcessor::isCurrentPresetFavourite() const
{
    const juce::ScopedLock lock (presetLock);
    return isFavourite (currentPresetName, currentPresetIsFactory);
}

bool VeylithAudioProcessor::toggleCurrentPresetFavourite()
{
    const juce::ScopedLock lock (presetLock);
    const auto key = Favourites::keyFor (currentPresetName, currentPresetIsFactory);
    const auto added = Favourites::toggle (favourites, key);

    // Only this key changes in the file, so marks other instances set or removed since we read it stay as
    // they are. A failed write is not reported: the mark in memory stands and the file stays whole.
    Favourites::writeToggle (getFavouritesFile(), key, added);
    return added;
}
