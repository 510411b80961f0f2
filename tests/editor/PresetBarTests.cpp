#include "EditorTestSupport.h"

using namespace PresetBarLists;

TEST (PresetBar, OpensOnTheCurrentCategoryAndPreset)
{
    EditorFixture f;

    EXPECT_EQ (items (f.categoryBox()),
               juce::StringArray ({ "All Presets", "Favourites", "User", "Ambient Pads", "Cinematic Drones", "Soft Keys",
                                    "Dream Plucks", "Wide Motion", "Dark Space", "Shimmer Textures", "Bass Atmospheres" }));
    EXPECT_EQ (f.categoryBox().getText(), "Ambient Pads");
    EXPECT_EQ (f.categoryBox().getSelectedId(), 4);

    const juce::StringArray ambientPads { "First Light Pad", "Warm Horizon", "Cloud Memory", "Soft Cathedral",
                                          "Glass Meadow", "Pastel Orbit", "Ivory Distance", "Silver Bloom" };
    juce::StringArray expected;

    for (const auto& name : ambientPads)
        expected.add (star (false, name));

    EXPECT_EQ (items (f.presetBox()), expected);
    EXPECT_EQ (f.presetBox().getSelectedId(), 1);
    EXPECT_EQ (f.favouriteButton().getButtonText(), star (false, {}).trim());
    EXPECT_TRUE (f.favouriteButton().isEnabled());
}

// "<" and ">" select with a synchronous notification, so the neighbour loads at once; the list wraps.
TEST (PresetBar, ArrowsStepThroughTheShownListAndWrap)
{
    EditorFixture f;

    f.button (">").onClick();
    EXPECT_EQ (f.presetBox().getSelectedId(), 2);
    EXPECT_EQ (f.processor.getCurrentPresetIndex(), 1);
    EXPECT_EQ (f.processor.getCurrentPresetName(), "Warm Horizon");
    EXPECT_TRUE (f.processor.isCurrentPresetFactory());

    f.button ("<").onClick();
    f.button ("<").onClick();
    EXPECT_EQ (f.presetBox().getSelectedId(), 8);
    EXPECT_EQ (f.processor.getCurrentPresetName(), "Silver Bloom");

    f.button (">").onClick();
    EXPECT_EQ (f.presetBox().getSelectedId(), 1);
    EXPECT_EQ (f.processor.getCurrentPresetName(), "First Light Pad");

    // The editor's own changes are remembered: the poll finds nothing to rebuild.
    f.presetBox().setSelectedId (5, juce::dontSendNotification);
    f.editor->timerCallback();
    EXPECT_EQ (f.presetBox().getSelectedId(), 5);
}

TEST (PresetBar, StarMarksTheCurrentPresetAndFavouritesMoveToTheTop)
{
    EditorFixture f;
    f.button (">").onClick();
    f.favouriteButton().onClick();

    EXPECT_TRUE (f.processor.isFavourite ("Warm Horizon", true));
    EXPECT_TRUE (f.processor.getFavouritesFile().loadFileAsString().contains ("F:Warm Horizon"));
    EXPECT_EQ (f.presetBox().getItemText (0), star (true, "Warm Horizon"));
    EXPECT_EQ (f.presetBox().getItemText (1), star (false, "First Light Pad"));
    EXPECT_EQ (f.presetBox().getSelectedId(), 1);
    EXPECT_EQ (f.favouriteButton().getButtonText(), star (true, {}).trim());

    f.favouriteButton().onClick();
    EXPECT_FALSE (f.processor.isFavourite ("Warm Horizon", true));
    EXPECT_EQ (f.presetBox().getItemText (1), star (false, "Warm Horizon"));
    EXPECT_EQ (f.favouriteButton().getButtonText(), star (false, {}).trim());
}

TEST (PresetBar, PickingACategoryLoadsItsSelectedPreset)
{
    EditorFixture f;

    pick (f.categoryBox(), 9);   // "Dark Space"
    EXPECT_EQ (f.categoryBox().getText(), "Dark Space");
    EXPECT_EQ (f.processor.getCurrentPresetIndex(), 40);
    EXPECT_EQ (f.processor.getCurrentPresetName(), "Obsidian Pad");
    EXPECT_EQ (f.presetBox().getSelectedId(), 1);

    // An empty list loads nothing and the arrows do nothing.
    pick (f.categoryBox(), 2);   // "Favourites", none yet
    EXPECT_EQ (f.presetBox().getNumItems(), 0);
    EXPECT_EQ (f.presetBox().getText(), "Obsidian Pad");
    EXPECT_EQ (f.presetBox().getSelectedId(), 0);
    f.button (">").onClick();
    f.button ("<").onClick();
    EXPECT_EQ (f.processor.getCurrentPresetIndex(), 40);

    // "All Presets" lists everything and re-applies the current preset, undoing unsaved knob moves.
    const auto stored = f.raw ("tone");
    f.knob ("TONE").getSlider().setValue (stored > 0.5f ? 0.1 : 0.9, juce::sendNotificationSync);
    pick (f.categoryBox(), 1);
    EXPECT_EQ (f.presetBox().getNumItems(), 64);
    EXPECT_EQ (f.presetBox().getText(), star (false, "Obsidian Pad"));
    EXPECT_FLOAT_EQ (f.raw ("tone"), stored);
}

// Changes made elsewhere (a host restoring its project) show within one 100 ms poll.
TEST (PresetBar, PollFollowsPresetChangesFromElsewhere)
{
    EditorFixture f;

    f.processor.selectPresetByIndex (56);
    f.editor->timerCallback();
    EXPECT_EQ (f.categoryBox().getText(), "Bass Atmospheres");
    EXPECT_EQ (f.presetBox().getSelectedId(), 1);
    EXPECT_EQ (f.presetBox().getText(), star (false, "Deep Drift Bass"));

    f.presetBox().setSelectedId (3, juce::dontSendNotification);
    f.editor->timerCallback();
    EXPECT_EQ (f.presetBox().getSelectedId(), 3);   // nothing new: no rebuild

    // A sound that is in no list: its bare name, no item, the star off and disabled.
    PresetRecord stranger;
    stranger.name = "Borrowed Sound";
    stranger.category = "Nowhere";
    f.processor.applyPreset (stranger);
    f.editor->timerCallback();
    EXPECT_EQ (f.categoryBox().getText(), "All Presets");
    EXPECT_EQ (f.presetBox().getText(), "Borrowed Sound");
    EXPECT_EQ (f.presetBox().getSelectedId(), 0);
    EXPECT_EQ (f.favouriteButton().getButtonText(), star (false, {}).trim());
    EXPECT_FALSE (f.favouriteButton().isEnabled());
}

// A user preset may carry a factory preset's name; each list item must still load its own preset.
TEST (PresetBar, UserPresetSharingAFactoryNameLoadsItself)
{
    EditorFixture f;
    f.knob ("WARMTH").getSlider().setValue (0.123, juce::sendNotificationSync);
    f.editor->onSaveFileChosen (f.home.getFolder().getChildFile ("Warm Horizon.vypreset"));
    ASSERT_EQ (f.processor.getCurrentPresetIndex(), 64);

    pick (f.categoryBox(), 1);   // "All Presets": re-applies the user preset, which is current
    EXPECT_EQ (f.processor.getCurrentPresetIndex(), 64);
    EXPECT_EQ (f.presetBox().getSelectedId(), 65);
    EXPECT_EQ (f.presetBox().getItemText (1), star (false, "Warm Horizon"));
    EXPECT_EQ (f.presetBox().getItemText (64), star (false, "Warm Horizon"));

    pick (f.presetBox(), 2);
    EXPECT_EQ (f.processor.getCurrentPresetIndex(), 1);
    EXPECT_TRUE (f.processor.isCurrentPresetFactory());

    pick (f.presetBox(), 65);
    EXPECT_EQ (f.processor.getCurrentPresetIndex(), 64);
    EXPECT_FALSE (f.processor.isCurrentPresetFactory());
    EXPECT_NEAR (f.raw ("warmth"), 0.123f, 1e-6f);

    // Starring the user preset marks that item only, and it moves to the top.
    f.favouriteButton().onClick();
    EXPECT_EQ (f.presetBox().getItemText (0), star (true, "Warm Horizon"));
    EXPECT_EQ (f.presetBox().getSelectedId(), 1);
    EXPECT_EQ (f.presetBox().getItemText (2), star (false, "Warm Horizon"));

    pick (f.presetBox(), 3);
    EXPECT_EQ (f.processor.getCurrentPresetIndex(), 1);
    pick (f.presetBox(), 1);
    EXPECT_EQ (f.processor.getCurrentPresetIndex(), 64);
}

// The whole road: edit, step, star, save, close, reopen.
TEST (PresetBar, EditStepStarSaveAndReopen)
{
    EditorFixture f;
    auto& orb = f.orb (0);

    orb.mouseDown (mouseEventAt (orb, { 325.0f, 195.0f }));   // 3 o'clock
    orb.mouseUp (mouseEventAt (orb, { 325.0f, 195.0f }));
    EXPECT_NEAR (f.raw ("veylith"), 0.808f, 1e-6f);

    f.button (">").onClick();
    EXPECT_EQ (f.processor.getCurrentPresetName(), "Warm Horizon");
    const auto warmHorizon = f.processor.getCurrentPreset().veylith;
    EXPECT_NEAR (orb.getSlider().getValue(), warmHorizon, 0.0006);

    f.favouriteButton().onClick();
    orb.getSlider().setValue (0.3, juce::sendNotificationSync);
    f.editor->onSaveFileChosen (f.processor.getPresetFolder().getChildFile ("Evening"));
    f.editor.reset();

    f.editor.reset (dynamic_cast<VeylithAudioProcessorEditor*> (f.processor.createEditor()));
    EXPECT_EQ (f.categoryBox().getText(), "User");
    EXPECT_EQ (f.presetBox().getText(), star (false, "Evening"));
    EXPECT_NEAR (f.orb (0).getSlider().getValue(), 0.3, 1e-6);
}

namespace
{
    /** JUCE's software renderer, noting each glyph it is asked to draw and the font it draws it in. */
    struct GlyphRecorder : juce::LowLevelGraphicsSoftwareRenderer
    {
        using juce::LowLevelGraphicsSoftwareRenderer::LowLevelGraphicsSoftwareRenderer;

        void drawGlyph (int glyphNumber, const juce::AffineTransform& transform) override
        {
            glyphs.push_back (glyphNumber);
            smallestHeight = juce::jmin (smallestHeight, getFont().getHeight());
            juce::LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, transform);
        }

        std::vector<int> glyphs;
        float smallestHeight = 1000.0f;
    };

    /** The glyphs a whole line of the text is drawn with (spaces draw nothing). */
    std::vector<int> glyphsOf (const juce::String& text)
    {
        const auto trimmed = text.trim();
        juce::Array<int> numbers;
        juce::Array<float> offsets;
        juce::Font (16.0f).getGlyphPositions (trimmed, numbers, offsets);
        std::vector<int> glyphs;

        for (int i = 0; i < numbers.size() && i < trimmed.length(); ++i)
            if (! juce::CharacterFunctions::isWhitespace (trimmed[i]))
                glyphs.push_back (numbers[i]);

        return glyphs;
    }

    /** Draws the box showing `text` and reports whether all of it was drawn, in a font of at least 9 pixels. */
    ::testing::AssertionResult drawnWhole (juce::ComboBox& box, const juce::String& text)
    {
        box.setText (text, juce::dontSendNotification);
        juce::Image image (juce::Image::ARGB, box.getWidth(), box.getHeight(), true);
        GlyphRecorder recorder (image);

        {
            juce::Graphics g (recorder);
            box.paintEntireComponent (g, false);
        }

        if (recorder.glyphs != glyphsOf (text))
            return ::testing::AssertionFailure() << "drawn with " << recorder.glyphs.size() << " glyphs of " << glyphsOf (text).size();

        if (recorder.smallestHeight < 9.0f)
            return ::testing::AssertionFailure() << "drawn at a height of " << recorder.smallestHeight;

        return ::testing::AssertionSuccess();
    }
}

// At the design size every category and every factory preset can be read in its box: no name is cut, the long ones
// are drawn smaller instead.
TEST (PresetBar, EveryCategoryAndFactoryPresetNameIsDrawnWhole)
{
    EditorFixture f;
    ASSERT_EQ (f.editor->getBounds(), juce::Rectangle<int> (0, 0, 1180, 720));

    for (const auto& category : f.processor.getCategoryNames())
        EXPECT_TRUE (drawnWhole (f.categoryBox(), category)) << category;

    const auto names = f.processor.getPresetNamesForCategory ("All Presets");
    ASSERT_EQ (names.size(), f.processor.getNumFactoryPresets());

    for (const auto& name : names)
        for (const auto favourite : { false, true })
            EXPECT_TRUE (drawnWhole (f.presetBox(), star (favourite, name))) << name;
}
