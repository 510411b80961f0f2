// INSPIRE, EVOLVE, SAVE and LOAD: the actions on the current sound as a whole, with the asynchronous file dialogs.

#include "VeylithAudioProcessorEditor.h"
#include "PresetCategories.h"
#include "UserPresetFolder.h"
#include "VeylithAudioProcessor.h"

namespace
{
    const juce::String presetFiles = juce::String ("*") + UserPresetFolder::fileExtension;
}

void VeylithAudioProcessorEditor::inspire()
{
    audioProcessor.applyPreset (audioProcessor.inspirePreset (getShownCategory()));

    // A generated sound belongs to no list: show its name as plain text, with no item selected.
    presetBox.setText (audioProcessor.getCurrentPresetName(), juce::dontSendNotification);
    updateFavouriteButton();
    rememberPresetState();
}

void VeylithAudioProcessorEditor::evolve()
{
    audioProcessor.applyPreset (audioProcessor.evolvePreset());

    presetBox.setText (audioProcessor.getCurrentPresetName(), juce::dontSendNotification);
    updateFavouriteButton();
    rememberPresetState();
}

//==============================================================================
juce::File VeylithAudioProcessorEditor::getProposedSaveFile() const
{
    // The folder's path is built without creating anything, and the name follows the library's own rule for
    // saved files, so a name read from a foreign file cannot propose a path outside the folder.
    return UserPresetFolder::proposedFileFor (UserPresetFolder::getPath(), audioProcessor.getCurrentPresetName());
}

void VeylithAudioProcessorEditor::openSaveDialog()
{
    // Replacing an existing file is confirmed in the dialog: a silent overwrite would lose the user's sound.
    launchChooser (std::make_shared<juce::FileChooser> ("Save Veylith preset", getProposedSaveFile(), presetFiles),
                   juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                       | juce::FileBrowserComponent::warnAboutOverwriting,
                   makeSaveCompletion());
}

void VeylithAudioProcessorEditor::openLoadDialog()
{
    launchChooser (std::make_shared<juce::FileChooser> ("Load Veylith preset", UserPresetFolder::getPath(), presetFiles),
                   juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                   makeLoadCompletion());
}

void VeylithAudioProcessorEditor::launchChooser (std::shared_ptr<juce::FileChooser> chooser, int launchFlags,
                                                 std::function<void (const juce::File&)> completion)
{
    fileChooser = chooser;

    // The callback holds its own chooser until it has run, so a newer dialog cannot pull it away.
    chooser->launchAsync (launchFlags, [chooser, completion] (const juce::FileChooser& finished)
    {
        completion (finished.getResult());
    });
}

std::function<void (const juce::File&)> VeylithAudioProcessorEditor::makeSaveCompletion()
{
    // The host may close the editor while the dialog is open; the result is then dropped.
    juce::Component::SafePointer<VeylithAudioProcessorEditor> editor (this);

    return [editor] (const juce::File& chosen)
    {
        if (auto* e = editor.getComponent())
            e->onSaveFileChosen (chosen);
    };
}

std::function<void (const juce::File&)> VeylithAudioProcessorEditor::makeLoadCompletion()
{
    juce::Component::SafePointer<VeylithAudioProcessorEditor> editor (this);

    return [editor] (const juce::File& chosen)
    {
        if (auto* e = editor.getComponent())
            e->onLoadFileChosen (chosen);
    };
}

//==============================================================================
void VeylithAudioProcessorEditor::onSaveFileChosen (const juce::File& chosen)
{
    if (chosen.getFullPathName().isEmpty())
        return;   // cancelled

    const auto file = UserPresetFolder::withPresetExtension (chosen);

    if (! audioProcessor.saveUserPresetFile (file, file.getFileNameWithoutExtension(), PresetCategories::user))
        return;

    categoryBox.setText (PresetCategories::user, juce::dontSendNotification);
    refreshPresetLists();
    rememberPresetState();
}

void VeylithAudioProcessorEditor::onLoadFileChosen (const juce::File& chosen)
{
    if (chosen.getFullPathName().isEmpty())
        return;   // cancelled

    if (! audioProcessor.loadUserPresetFile (chosen))
        return;

    // "User" lists every user preset, whatever category the loaded one carries.
    categoryBox.setText (PresetCategories::user, juce::dontSendNotification);
    refreshPresetLists();
    rememberPresetState();
}
