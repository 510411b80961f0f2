/*
 * Implements the combined-index view over factory and user presets. getPreset turns an index into
 * a record. getCategoryNames and getPresetNamesForCategory build the preset bar's lists, and
 * findPresetIndex turns a filter and a name back into an index. A preset is a favourite when
 * Favourites::keyFor of its name and origin is in the favourites list. The class holds only
 * references, so the three lists must outlive it, and it sees any later changes to them.
 */
#include "PresetLibrary.h"
#include "Favourites.h"

PresetLibrary::PresetLibrary (const juce::Array<PresetRecord>& factoryPresets,
                              const juce::Array<PresetRecord>& userPresets,
                              const juce::StringArray& favouriteKeys) noexcept
    : factory (factoryPresets), user (userPresets), favourites (favouriteKeys)
{
}

const PresetRecord* PresetLibrary::getPreset (int index) const noexcept
{
    if (isFactoryIndex (index))
        return &factory.getReference (index);

    // Indices from factory.size() up to size() - 1 are user presets: with 8 factory and 3 user
    // presets, index 9 gives user[1], while -1 or 11 gives nullptr.
    if (index >= factory.size() && index < size())
        return &user.getReference (index - factory.size());

    return nullptr;
}

juce::StringArray PresetLibrary::getCategoryNames() const
{
    juce::StringArray names { PresetCategories::allPresets, PresetCategories::favourites, PresetCategories::user };

    // addIfNotAlreadyThere keeps first-seen order and drops repeats, including a category that
    // equals one of the three filters.
    for (const auto& preset : factory)
        names.addIfNotAlreadyThere (preset.category);

    for (const auto& preset : user)
        names.addIfNotAlreadyThere (preset.category);

    return names;
}

bool PresetLibrary::isFavourite (const juce::String& name, bool factoryPreset) const
{
    return favourites.contains (Favourites::keyFor (name, factoryPreset));
}

bool PresetLibrary::passes (const PresetRecord& preset, bool factoryPreset, const juce::String& filter) const
{
    // A user preset passes "User" whatever its category; a factory preset needs "All Presets", its
    // own category, or "Favourites" while favourited.
    return filter == PresetCategories::allPresets
        || preset.category == filter
        || (! factoryPreset && filter == PresetCategories::user)
        || (filter == PresetCategories::favourites && isFavourite (preset.name, factoryPreset));
}

juce::StringArray PresetLibrary::getPresetNamesForCategory (const juce::String& filter) const
{
    juce::StringArray favouriteNames, otherNames;

    const auto collect = [&] (const juce::Array<PresetRecord>& presets, bool factoryPresets)
    {
        for (const auto& preset : presets)
            if (passes (preset, factoryPresets, filter))
                (isFavourite (preset.name, factoryPresets) ? favouriteNames : otherNames).add (preset.name);
    };

    collect (factory, true);
    collect (user, false);

    // A name shared by a factory and a user preset appears twice here.
    favouriteNames.addArray (otherNames);
    return favouriteNames;
}

int PresetLibrary::findPresetIndex (const juce::String& filter, const juce::String& name) const
{
    // Unlike the name lists, the "Favourites" filter finds any preset here, favourite or not.
    const auto matches = [&] (const PresetRecord& preset, bool factoryPreset)
    {
        return preset.name == name
            && (filter == PresetCategories::allPresets || filter == PresetCategories::favourites
                || preset.category == filter
                || (! factoryPreset && filter == PresetCategories::user));
    };

    // Factory presets are searched first, so a shared name resolves to the factory preset whenever
    // the filter passes it.
    for (int i = 0; i < factory.size(); ++i)
        if (matches (factory.getReference (i), true))
            return i;

    for (int i = 0; i < user.size(); ++i)
        if (matches (user.getReference (i), false))
            return factory.size() + i;

    return -1;
}

int PresetLibrary::addOrReplace (juce::Array<PresetRecord>& presets, const PresetRecord& record)
{
    for (int i = 0; i < presets.size(); ++i)
    {
        // Only the first preset with the name is replaced; later ones with the same name stay.
        if (presets.getReference (i).name == record.name)
        {
            presets.set (i, record);
            return i;
        }
    }

    presets.add (record);
    return presets.size() - 1;
}
