/*
 * Tests the editor's preset actions: INSPIRE and EVOLVE, saving and loading preset files, the
 * proposed save file, and dialog results that arrive after the editor is gone. Buttons are fired
 * through onClick, and dialogs through the editor's chosen-file handlers or its completions, so no
 * real dialog opens. Each check reads the processor's current preset and what the two boxes and
 * the star button show.
 */
#include "EditorTestSupport.h"

using namespace PresetBarLists;

TEST (PresetActions, InspireAndEvolveShowTheNewNameOutsideTheLists)
{
    EditorFixture f;

    f.button ("INSPIRE").onClick();
    const auto inspired = f.processor.getCurrentPresetName();
    EXPECT_TRUE (inspired.endsWith (" 1")) << inspired;
    EXPECT_EQ (f.processor.getCurrentPresetCategory(), "Ambient Pads");
    EXPECT_EQ (f.presetBox().getText(), inspired);
    // A generated sound belongs to no list, so the box shows its name as plain text with no
    // selected item (id 0), and the star is disabled.
    EXPECT_EQ (f.presetBox().getSelectedId(), 0);
    EXPECT_FALSE (f.favouriteButton().isEnabled());
    EXPECT_EQ (f.categoryBox().getText(), "Ambient Pads");

    f.button ("EVOLVE").onClick();
    const auto evolved = f.processor.getCurrentPresetName();
    EXPECT_TRUE (evolved.endsWith (" 2")) << evolved;
    EXPECT_EQ (f.presetBox().getText(), evolved);
    EXPECT_EQ (f.presetBox().getSelectedId(), 0);

    // From a sound outside the list, ">" loads the first item and "<" the last.
    f.button (">").onClick();
    EXPECT_EQ (f.processor.getCurrentPresetName(), "First Light Pad");
    f.button ("EVOLVE").onClick();
    f.button ("<").onClick();
    EXPECT_EQ (f.processor.getCurrentPresetName(), "Silver Bloom");
}

TEST (PresetActions, SavingAndLoadingFilesShowTheUserCategory)
{
    EditorFixture f;
    const auto folder = f.home.getFolder().getChildFile ("elsewhere");
    folder.createDirectory();

    // A chosen name with another extension is saved as .vypreset. The new user preset takes index
    // 64, the first after the 64 factory presets.
    f.editor->onSaveFileChosen (folder.getChildFile ("Night Pad.txt"));
    const auto saved = folder.getChildFile ("Night Pad.vypreset");
    EXPECT_TRUE (saved.existsAsFile());
    EXPECT_EQ (f.processor.getCurrentPresetName(), "Night Pad");
    EXPECT_EQ (f.processor.getCurrentPresetIndex(), 64);
    EXPECT_EQ (f.categoryBox().getText(), "User");
    EXPECT_EQ (items (f.presetBox()), juce::StringArray (star (false, "Night Pad")));
    EXPECT_EQ (f.presetBox().getSelectedId(), 1);
    EXPECT_TRUE (f.favouriteButton().isEnabled());

    // Saving again under the same name replaces that preset in place.
    f.knob ("AIR").getSlider().setValue (0.9, juce::sendNotificationSync);
    f.editor->onSaveFileChosen (saved);
    EXPECT_EQ (f.processor.getCurrentPresetIndex(), 64);
    EXPECT_EQ (f.presetBox().getNumItems(), 1);

    // Failures and cancels change nothing at all.
    for (const auto& file : { juce::File ("/nonexistent/dir/x.vypreset"), juce::File() })
    {
        // A file in a directory that does not exist cannot be written, and an empty File is a
        // cancelled dialog; neither may touch the current preset or the category shown.
        f.editor->onSaveFileChosen (file);
        EXPECT_EQ (f.categoryBox().getText(), "User");
        EXPECT_EQ (f.processor.getCurrentPresetName(), "Night Pad");
    }

    const auto notAPreset = folder.getChildFile ("notes.vypreset");
    // The root tag differs only in letter case from the one in external.vypreset below, so loading
    // this file is expected to fail.
    notAPreset.replaceWithText ("<veylith_preset name=\"lower case\"/>");

    // A mistagged file, a directory, a missing file and an empty File are each refused, leaving
    // the current preset and the one-item User list unchanged.
    for (const auto& file : { notAPreset, folder, folder.getChildFile ("missing.vypreset"), juce::File() })
    {
        f.editor->onLoadFileChosen (file);
        EXPECT_EQ (f.processor.getCurrentPresetName(), "Night Pad");
        EXPECT_EQ (f.presetBox().getNumItems(), 1);
    }

    // A preset file from outside the folder joins the user presets and is shown under "User", whatever its
    // own category.
    pick (f.categoryBox(), 4);
    ASSERT_EQ (f.processor.getCurrentPresetName(), "First Light Pad");
    const auto external = folder.getChildFile ("external.vypreset");
    external.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VEYLITH_PRESET name=\"Ext\" category=\"Dark Space\"/>\n");
    f.editor->onLoadFileChosen (external);
    EXPECT_EQ (f.processor.getCurrentPresetName(), "Ext");
    EXPECT_EQ (f.categoryBox().getText(), "User");
    EXPECT_EQ (f.presetBox().getText(), star (false, "Ext"));
    EXPECT_EQ (f.presetBox().getNumItems(), 2);
}

TEST (PresetActions, SaveDialogProposesAFileInsideThePresetFolder)
{
    EditorFixture f;
    const auto folder = f.home.getApplicationDataFolder().getChildFile ("Talvik Vurezar/Veylith/Presets");
    EXPECT_EQ (f.editor->getProposedSaveFile(), folder.getChildFile ("First Light Pad.vypreset"));

    // Names that hold path parts, a bare .. or nothing at all must still give a file directly
    // inside the folder, carrying the preset extension.
    for (const auto* hostile : { "../../x", "/etc/passwd", "~/evil", "..", "" })
    {
        PresetRecord sound;
        sound.name = hostile;
        f.processor.applyPreset (sound);
        const auto proposed = f.editor->getProposedSaveFile();
        EXPECT_EQ (proposed.getParentDirectory(), folder) << hostile;
        EXPECT_TRUE (proposed.hasFileExtension (".vypreset")) << hostile;
    }
}

// The host may close the window while a dialog is open: its result is then dropped, nothing crashes.
TEST (PresetActions, DialogResultAfterTheEditorClosedIsDropped)
{
    EditorFixture f;
    // Both completions are taken while the editor exists and are called only after it has been
    // destroyed.
    const auto save = f.editor->makeSaveCompletion();
    const auto load = f.editor->makeLoadCompletion();
    f.editor.reset();

    const auto chosen = f.home.getFolder().getChildFile ("After.vypreset");
    save (chosen);
    EXPECT_FALSE (chosen.exists());

    // The file is written through the processor itself and index 0 is selected, so a load that
    // still acted would replace the current preset with After.
    f.processor.saveUserPresetFile (chosen, "After", "User");
    f.processor.selectPresetByIndex (0);
    load (chosen);

    EXPECT_EQ (f.processor.getCurrentPresetName(), "First Light Pad");
    EXPECT_EQ (f.processor.getCurrentPresetIndex(), 0);
}
