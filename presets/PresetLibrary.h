#pragma once

#include "PresetCategories.h"
#include "PresetRecord.h"

#include <juce_core/juce_core.h>

/*  The factory presets followed by the user presets as one numbered list (user preset i has the combined
    index numFactory + i), and the lists the preset bar shows. A view over the processor's lists: it owns
    nothing and every comparison of names, categories and filters is exact. */
class PresetLibrary
{
public:
    PresetLibrary (const juce::Array<PresetRecord>& factoryPresets,
                   const juce::Array<PresetRecord>& userPresets,
                   const juce::StringArray& favourites) noexcept;

    int size() const noexcept                      { return factory.size() + user.size(); }
    bool isFactoryIndex (int index) const noexcept { return index >= 0 && index < factory.size(); }

    /** The preset at a combined index, or nullptr outside the library. */
    const PresetRecord* getPreset (int index) const noexcept;

    /** The three filters, then each category in library order, once. */
    juce::StringArray getCategoryNames() const;

    /** The names that pass the filter, favourites first, each group in library order. */
    juce::StringArray getPresetNamesForCategory (const juce::String& filter) const;

    /** The first preset of that name that the filter passes ("Favourites" passes every preset), or -1. */
    int findPresetIndex (const juce::String& filter, const juce::String& name) const;

    bool isFavourite (const juce::String& name, bool factoryPreset) const;

    /** Puts the record in place of the first preset with its name, or appends it. Returns its position. */
    static int addOrReplace (juce::Array<PresetRecord>& presets, const PresetRecord& record);

private:
    bool passes (const PresetRecord& preset, bool factoryPreset, const juce::String& filter) const;

    const juce::Array<PresetRecord>& factory;
    const juce::Array<PresetRecord>& user;
    const juce::StringArray& favourites;
};
