// The preset bar: category and preset lists, stepping, the favourite star, and the poll that follows preset
// changes made outside the editor (a host restoring its project, for instance).

#include "VeylithAudioProcessorEditor.h"
#include "PresetCategories.h"
#include "VeylithAudioProcessor.h"

namespace
{
    juce::String starred (bool favourite, const juce::String& name)
    {
        // One of two marker characters, chosen by favourite, then a space and the name.
        return juce::String::charToString ((juce::juce_wchar) (favourite ? 0x2605 : 0x2606)) + " " + name;
    }
}

juce::String VeylithAudioProcessorEditor::getShownCategory() const
{
    const auto text = categoryBox.getText();
    // An empty box, such as before the first fill, counts as the all-presets category.
    return text.isEmpty() ? PresetCategories::allPresets : text;
}

// Returns, for each list item, its library index, or -1 where none is found.
juce::Array<int> VeylithAudioProcessorEditor::getShownPresetIndices (const juce::StringArray& names)
{
    // Names are not unique: a user preset may share its name with a factory preset, and a lookup by name
    // alone would always find the factory one. The lists put favourites first and otherwise keep library
    // order (factory before user), which tells the two entries of a shared name apart.
    const auto filter = getShownCategory();
    const auto factoryCount = audioProcessor.getNumFactoryPresets();

    juce::Array<int> indices;
    // Starts every item at -1, which loadSelectedPreset refuses to load.
    indices.insertMultiple (0, -1, names.size());

    for (int j = 0; j < names.size(); ++j)
    {
        const auto& name = names[j];

        // indexOf finds the first occurrence, so each distinct name is handled once and then fills
        // all its positions.
        if (names.indexOf (name) != j)
            continue;   // settled with the name's first item

        juce::Array<int> positions;

        for (int i = j; i < names.size(); ++i)
            if (names[i] == name)
                positions.add (i);

        const auto byName = audioProcessor.findPresetIndex (filter, name);
        const auto factoryIndex = audioProcessor.findPresetIndex (PresetCategories::allPresets, name);
        const auto userIndex = audioProcessor.findPresetIndex (PresetCategories::user, name);
        // Shared means the name resolves to a factory entry under all presets and to a user entry
        // under the user category.
        const bool shared = factoryIndex >= 0 && factoryIndex < factoryCount && userIndex >= factoryCount;

        if (! shared)
        {
            for (auto position : positions)
                indices.set (position, byName);

            continue;
        }

        const bool factoryFavourite = audioProcessor.isFavourite (name, true);
        const bool userFavourite = audioProcessor.isFavourite (name, false);
        // Under the favourites filter, the factory entry is listed only if it is itself a
        // favourite. Under other filters it is listed when the filter's lookup finds the factory
        // entry.
        const bool factoryListed = filter == PresetCategories::favourites ? factoryFavourite : byName == factoryIndex;

        auto factoryPosition = -1;

        if (factoryListed)
            factoryPosition = userFavourite && ! factoryFavourite ? positions.getLast() : positions.getFirst();

        for (auto position : positions)
            indices.set (position, position == factoryPosition ? factoryIndex : userIndex);
    }

    return indices;
}

int VeylithAudioProcessorEditor::findCurrentPresetItem (const juce::StringArray& names, const juce::Array<int>& indices) const
{
    const auto name = audioProcessor.getCurrentPresetName();
    const auto index = audioProcessor.getCurrentPresetIndex();

    // Prefers an item matching both the current index and name. Otherwise it falls back to the
    // first item with the name, or -1 if there is none.
    if (index >= 0)
        for (int j = 0; j < names.size(); ++j)
            if (indices[j] == index && names[j] == name)
                return j;

    return names.indexOf (name);
}

//==============================================================================
void VeylithAudioProcessorEditor::refreshPresetLists()
{
    // Read before the box is cleared, because clearing empties its text.
    const auto remembered = getShownCategory();

    audioProcessor.ensureFactoryPresets();

    const auto categories = audioProcessor.getCategoryNames();
    categoryBox.clear (juce::dontSendNotification);

    // IDs are position + 1, since a ComboBox ID of 0 means no selection. Empty names are skipped
    // but still use up their ID.
    for (int i = 0; i < categories.size(); ++i)
        if (categories[i].isNotEmpty())
            categoryBox.addItem (categories[i], i + 1);

    // If the remembered category no longer exists, the box falls back to all presets.
    categoryBox.setText (categories.contains (remembered) ? remembered : PresetCategories::allPresets,
                         juce::dontSendNotification);

    presetBox.clear (juce::dontSendNotification);

    const auto names = audioProcessor.getPresetNamesForCategory (getShownCategory());
    const auto indices = getShownPresetIndices (names);

    // Item ID j + 1 maps back to names[j] and indices[j]; loadSelectedPreset and stepPreset rely
    // on this.
    for (int j = 0; j < names.size(); ++j)
        presetBox.addItem (makePresetItemText (names[j], indices[j]), j + 1);

    const auto current = findCurrentPresetItem (names, indices);

    if (current >= 0)
        presetBox.setSelectedId (current + 1, juce::dontSendNotification);
    else
        presetBox.setText (audioProcessor.getCurrentPresetName(), juce::dontSendNotification);

    updateFavouriteButton();
}

juce::String VeylithAudioProcessorEditor::makePresetItemText (const juce::String& name, int presetIndex)
{
    // The favourite lookup is told whether the entry is a factory one by whether its index falls
    // below the factory count.
    const auto favourite = presetIndex >= 0
                        && audioProcessor.isFavourite (name, presetIndex < audioProcessor.getNumFactoryPresets());

    return starred (favourite, name);
}

void VeylithAudioProcessorEditor::updateFavouriteButton()
{
    const auto current = audioProcessor.getCurrentPresetName();
    // A name outside the library, such as a generated sound, disables the button and shows it as
    // not a favourite.
    const bool inLibrary = audioProcessor.findPresetIndex (PresetCategories::allPresets, current) >= 0;
    const bool favourite = inLibrary && audioProcessor.isCurrentPresetFavourite();

    favouriteButton.setButtonText (juce::String::charToString ((juce::juce_wchar) (favourite ? 0x2605 : 0x2606)));
    favouriteButton.setColour (juce::TextButton::textColourOffId,
                               favourite ? juce::Colour (0xffffbe52) : juce::Colours::white.withAlpha ((juce::uint8) 178));
    favouriteButton.setEnabled (inLibrary);
    favouriteButton.repaint();
}

void VeylithAudioProcessorEditor::loadSelectedPreset()
{
    const auto names = audioProcessor.getPresetNamesForCategory (getShownCategory());
    const auto id = presetBox.getSelectedId();

    // ID 0 means the box shows plain text with no item selected.
    if (id < 1 || id > names.size())
        return;

    // Rebuilds the list for the shown category, assuming it still matches what refreshPresetLists
    // filled in.
    const auto index = getShownPresetIndices (names)[id - 1];

    if (index < 0)
        return;

    audioProcessor.selectPresetByIndex (index);
    refreshPresetLists();
    // Remembered so the timer does not treat this change as one made elsewhere.
    rememberPresetState();
}

void VeylithAudioProcessorEditor::stepPreset (int step)
{
    const auto names = audioProcessor.getPresetNamesForCategory (getShownCategory());
    const auto n = names.size();

    if (n == 0)
        return;

    // Any step size moves a single item.
    step = step < 0 ? -1 : 1;
    const auto selected = presetBox.getSelectedId();
    int target;

    if (selected >= 1 && selected <= n)
    {
        // Wraps around both ends. With n = 5, selected 5 and step +1 gives (4 + 1 + 5) % 5 + 1 =
        // 1; selected 1 and step -1 gives 5.
        target = (n - 1 + step + selected) % n + 1;
    }
    else
    {
        const auto k = findCurrentPresetItem (names, getShownPresetIndices (names));

        if (k >= 0)
            target = (n + step + k) % n + 1;
        else
            target = step < 0 ? n : 1;
    }

    // Loads at once through the list's change callback; the same item again sends nothing and loads nothing.
    presetBox.setSelectedId (target, juce::sendNotificationSync);
}

void VeylithAudioProcessorEditor::rememberPresetState()
{
    lastSeenPresetName = audioProcessor.getCurrentPresetName();
    lastSeenCategory = audioProcessor.getCurrentPresetCategory();
}

void VeylithAudioProcessorEditor::timerCallback()
{
    const auto name = audioProcessor.getCurrentPresetName();
    const auto category = audioProcessor.getCurrentPresetCategory();

    // Every change the editor makes itself is remembered, so only changes from elsewhere get here.
    if (name == lastSeenPresetName && category == lastSeenCategory)
        return;

    // Set before refreshing, because refreshPresetLists reads the shown category back from this
    // box.
    categoryBox.setText (audioProcessor.getCategoryNames().contains (category) ? category : PresetCategories::allPresets,
                         juce::dontSendNotification);
    refreshPresetLists();
    rememberPresetState();
}
