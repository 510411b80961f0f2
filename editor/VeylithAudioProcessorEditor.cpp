/*
 * Builds the plug-in window: it sets up the labels, buttons, preset boxes and macro controls,
 * binds the knobs, orbs, output slider and five toggle buttons to processor parameters through
 * attachments, and wires the other controls to editor actions through callbacks. Layout is a table
 * of rectangles in a fixed design space, and every child gets the same scale-and-centre transform,
 * so one table serves every window size. A timer polls preset state while the window is seen, and
 * windowSeenChanged starts and stops it. The controls must exist before their attachments, and the
 * destructor ends open gestures before the attachments go.
 */
#include "VeylithAudioProcessorEditor.h"
#include "AboutOverlay.h"
#include "EditorDrawing.h"
#include "VeylithAudioProcessor.h"
#include "VeylithButtonLookAndFeel.h"
#include "VeylithComboLookAndFeel.h"

VeylithAudioProcessorEditor::VeylithAudioProcessorEditor (VeylithAudioProcessor& owner)
    : juce::AudioProcessorEditor (owner),
      audioProcessor (owner),
      visionCore (owner)
{
    // The window paints every pixel of itself opaquely, so what lies beneath (a host wrapper's black fill) is not
    // painted first.
    setOpaque (true);

    setSize (designWidth, designHeight);
    setResizable (true, true);
    setResizeLimits (885, 540, 2360, 1440);

    // When a constrainer exists, it holds the window to the design's ratio; getConstrainer can
    // return null, hence the check.
    if (auto* sizeConstrainer = getConstrainer())
        sizeConstrainer->setFixedAspectRatio ((double) designWidth / (double) designHeight);

    // The labels only show text: the knobs of the second row reach under the title and must stay draggable there.
    titleLabel.setText ("V E Y L I T H", juce::dontSendNotification);
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setColour (juce::Label::textColourId, juce::Colour (0xebffffff));
    titleLabel.setFont (editorFont (24.0f));
    titleLabel.setInterceptsMouseClicks (false, false);

    subtitleLabel.setText ("C I N E M A T I C   P A D   S Y N T H", juce::dontSendNotification);
    subtitleLabel.setJustificationType (juce::Justification::centred);
    subtitleLabel.setColour (juce::Label::textColourId, juce::Colour (0x85ffffff));
    subtitleLabel.setFont (editorFont (11.0f));
    subtitleLabel.setInterceptsMouseClicks (false, false);

    inspireButton.setButtonText ("INSPIRE");
    modeButton.setButtonText ("SOFT");
    evolveButton.setButtonText ("EVOLVE");
    chorusButton.setButtonText ("CHORUS");
    ensembleButton.setButtonText ("ENSEMBLE");
    dimensionButton.setButtonText ("DIMENSION");
    reverbButton.setButtonText ("REVERB");
    aboutButton.setButtonText ("ABOUT");
    prevPresetButton.setButtonText ("<");
    nextPresetButton.setButtonText (">");
    favouriteButton.setButtonText (juce::String::charToString ((juce::juce_wchar) 0x2606));
    saveButton.setButtonText ("SAVE");
    loadButton.setButtonText ("LOAD");

    // Every button shares the one look-and-feel from buttonLookAndFeel(), and the destructor sets
    // each of them back to nullptr.
    for (auto* button : { &inspireButton, &modeButton, &evolveButton, &chorusButton, &ensembleButton, &dimensionButton,
                          &reverbButton, &aboutButton, &prevPresetButton, &nextPresetButton, &favouriteButton,
                          &saveButton, &loadButton })
    {
        // The look-and-feel draws from the component ID alone; the colours are kept for any other look.
        button->setColour (juce::TextButton::buttonColourId, juce::Colour (0x33000000));
        button->setColour (juce::TextButton::textColourOffId, juce::Colour (0xc7ffffff));
        button->setLookAndFeel (&buttonLookAndFeel());
    }

    // The IDs choose the look-and-feel's drawing style. The mode button and the four effect
    // buttons toggle on click, and their ButtonAttachments below carry that state to the
    // parameters.
    modeButton.setComponentID ("mode-switch");
    modeButton.setClickingTogglesState (true);
    inspireButton.setComponentID ("primary-action");
    evolveButton.setComponentID ("secondary-action");

    for (auto* button : { &chorusButton, &ensembleButton, &dimensionButton, &reverbButton })
    {
        button->setComponentID ("effect-toggle");
        button->setClickingTogglesState (true);
    }

    // The output slider serves only as an input: its range is 0..1 in steps of 0.001, it has no
    // text box and every colour is transparent. It is given a cached image that paints nothing,
    // and the component owns that object from then on.
    outputSlider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    outputSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    outputSlider.setRange (0.0, 1.0, 0.001);
    // No notification: the attachment's own first update brings the parameter's value. A queued notification would
    // arrive after that update when a host builds the editor off the message thread, and write this value back.
    outputSlider.setValue (parameterDefault (Param::output), juce::dontSendNotification);
    outputSlider.setColour (juce::Slider::rotarySliderFillColourId, juce::Colours::transparentBlack);
    outputSlider.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colours::transparentBlack);
    outputSlider.setColour (juce::Slider::thumbColourId, juce::Colours::transparentBlack);
    outputSlider.setCachedComponentImage (new PaintsNothing());

    // The ring, level bar and readout are the editor's own painting: they follow the value, and nothing else repaints.
    outputSlider.onValueChange = [this] { repaintOutputRing(); };
    aboutButton.onClick = [this] { showAboutOverlay(); };
    prevPresetButton.onClick = [this] { stepPreset (-1); };
    nextPresetButton.onClick = [this] { stepPreset (1); };

    // Changing the category rebuilds the preset list. If no preset is then selected, the first
    // item is picked without notification so that presetBox.onChange does not load a second time,
    // and loadSelectedPreset runs exactly once. An empty list leaves nothing selected.
    categoryBox.onChange = [this]
    {
        refreshPresetLists();

        if (presetBox.getSelectedId() <= 0 && presetBox.getNumItems() > 0)
            presetBox.setSelectedId (1, juce::dontSendNotification);

        loadSelectedPreset();
    };

    presetBox.onChange = [this] { loadSelectedPreset(); };

    // The favourite is toggled in the processor first, then the star and the lists are refreshed
    // from the new state.
    favouriteButton.onClick = [this]
    {
        audioProcessor.toggleCurrentPresetFavourite();
        updateFavouriteButton();
        refreshPresetLists();
    };

    saveButton.onClick = [this] { openSaveDialog(); };
    loadButton.onClick = [this] { openLoadDialog(); };

    for (auto* box : { &categoryBox, &presetBox })
    {
        box->setColour (juce::ComboBox::backgroundColourId, juce::Colours::transparentBlack);
        box->setColour (juce::ComboBox::outlineColourId, juce::Colour (0x1affffff));
        box->setColour (juce::ComboBox::textColourId, juce::Colour (0xc7ffffff));
        box->setColour (juce::ComboBox::arrowColourId, juce::Colour (0x9effffff));
        box->setJustificationType (juce::Justification::centred);
        box->setLookAndFeel (&comboLookAndFeel());
    }

    inspireButton.onClick = [this] { inspire(); };
    evolveButton.onClick = [this] { evolve(); };

    // The order of adding is the stacking order, bottom to top.
    for (auto* child : std::initializer_list<juce::Component*> {
             &veylithOrb, &driftOrb, &visionCore,
             &toneKnob, &motionKnob, &depthKnob, &widthKnob, &spaceKnob, &airKnob, &warmthKnob,
             &attackKnob, &decayKnob, &sustainKnob, &releaseKnob, &sparkleKnob, &reverbKnob,
             &titleLabel, &subtitleLabel, &outputSlider, &aboutButton, &prevPresetButton, &nextPresetButton,
             &favouriteButton, &saveButton, &loadButton, &categoryBox, &presetBox, &inspireButton, &modeButton,
             &evolveButton, &chorusButton, &ensembleButton, &dimensionButton, &reverbButton })
        addAndMakeVisible (child);

    // The overlay is created after every other child and added hidden, so it stacks above all of
    // them; showing and hiding it only switches its visibility.
    aboutOverlay = std::make_unique<AboutOverlay> (*this);
    addChildComponent (*aboutOverlay);

    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    // Attachments come after every control exists and after the output slider's default is set,
    // and each SliderAttachment sets its slider from the parameter when it is built. The two orbs
    // and the output slider are bound one by one, and the thirteen knobs from the table below.
    auto& state = audioProcessor.getParameterState();

    veylithAttachment = std::make_unique<SliderAttachment> (state, parameterId (Param::veylith), veylithOrb.getSlider());
    driftAttachment = std::make_unique<SliderAttachment> (state, parameterId (Param::drift), driftOrb.getSlider());
    outputAttachment = std::make_unique<SliderAttachment> (state, parameterId (Param::output), outputSlider);

    const std::pair<SmallMacroKnob*, Param> knobBindings[] {
        { &toneKnob, Param::tone }, { &motionKnob, Param::motion }, { &depthKnob, Param::depth },
        { &widthKnob, Param::width }, { &spaceKnob, Param::space }, { &airKnob, Param::air },
        { &warmthKnob, Param::warmth }, { &attackKnob, Param::attack }, { &decayKnob, Param::decay },
        { &sustainKnob, Param::sustain }, { &releaseKnob, Param::release },
        { &sparkleKnob, Param::sparkleAmount }, { &reverbKnob, Param::reverbAmount }
    };

    for (const auto& [knob, p] : knobBindings)
        knobAttachments.push_back (std::make_unique<SliderAttachment> (state, parameterId (p), knob->getSlider()));

    // The four effect buttons and the mode switch are bound; inspire, evolve, about and the preset
    // buttons act only through onClick.
    const std::pair<juce::Button*, Param> buttonBindings[] {
        { &chorusButton, Param::chorus }, { &ensembleButton, Param::ensemble }, { &dimensionButton, Param::dimension },
        { &reverbButton, Param::reverb }, { &modeButton, Param::quenraMode }
    };

    for (const auto& [button, p] : buttonBindings)
        buttonAttachments.push_back (std::make_unique<ButtonAttachment> (state, parameterId (p), *button));

    // The stored category is written before refreshPresetLists runs and without notification, so
    // categoryBox.onChange does not load a preset while the editor is being built. An empty
    // category leaves the box as it is.
    const auto category = audioProcessor.getCurrentPresetCategory();

    if (category.isNotEmpty())
        categoryBox.setText (category, juce::dontSendNotification);

    refreshPresetLists();
    rememberPresetState();
    startTimer (presetPollMilliseconds);
}

VeylithAudioProcessorEditor::~VeylithAudioProcessorEditor()
{
    // The timer stops first so that no timerCallback runs while the editor is torn down.
    stopTimer();

    // A press whose release never came must not leave the host inside an edit: close it while the bindings live.
    for (auto* control : std::initializer_list<MacroControl*> {
             &veylithOrb, &driftOrb,
             &toneKnob, &motionKnob, &depthKnob, &widthKnob, &spaceKnob, &airKnob, &warmthKnob,
             &attackKnob, &decayKnob, &sustainKnob, &releaseKnob, &sparkleKnob, &reverbKnob })
        control->endGesture();

    // Each button and each box drops its look-and-feel pointer before it is destroyed.
    for (auto* button : { &inspireButton, &modeButton, &evolveButton, &chorusButton, &ensembleButton, &dimensionButton,
                          &reverbButton, &aboutButton, &prevPresetButton, &nextPresetButton, &favouriteButton,
                          &saveButton, &loadButton })
        button->setLookAndFeel (nullptr);

    categoryBox.setLookAndFeel (nullptr);
    presetBox.setLookAndFeel (nullptr);
}

void VeylithAudioProcessorEditor::windowSeenChanged (bool seen)
{
    // Animation and the preset poll follow visibility, and a hidden window stops both.
    visionCore.setAnimating (seen);

    if (! seen)
    {
        stopTimer();
        return;
    }

    // On becoming seen, one immediate timerCallback catches up on changes made while the poll was
    // stopped, before the timer resumes.
    timerCallback();
    startTimer (presetPollMilliseconds);
}

//==============================================================================
float VeylithAudioProcessorEditor::getDesignScale() const
{
    // The smaller ratio keeps the whole design inside the window: a window twice the design width
    // and 1.5 times its height gets a scale of 1.5.
    return juce::jmin ((float) getHeight() / (float) designHeight, (float) getWidth() / (float) designWidth);
}

juce::AffineTransform VeylithAudioProcessorEditor::getDesignTransform() const
{
    const auto scale = getDesignScale();
    // This is the scale plus a centring offset on each axis. In that case x shifts by (2 - 1.5) *
    // designWidth / 2 = 0.25 * designWidth and y by 0, so the spare width splits equally on both
    // sides.
    return { scale, 0.0f, ((float) getWidth() - (float) designWidth * scale) / 2.0f,
             0.0f, scale, ((float) getHeight() - (float) designHeight * scale) / 2.0f };
}

void VeylithAudioProcessorEditor::resized()
{
    // The bounds are in design coordinates and the transform maps them to the window, so this
    // table never changes with size. Children may overlap: the second-row knobs reach under the
    // title label.
    const std::pair<juce::Component*, juce::Rectangle<int>> layout[] {
        { &aboutButton,      { 1074,  50,  76,  25 } },
        { &visionCore,       {  450,  30, 280, 320 } },
        { &veylithOrb,       {   18,  55, 450, 390 } },
        { &driftOrb,         {  712,  55, 450, 390 } },
        { &toneKnob,         {  256, 430,  80, 100 } },
        { &motionKnob,       {  354, 420,  80, 100 } },
        { &depthKnob,        {  452, 410,  80, 100 } },
        { &widthKnob,        {  550, 402,  80, 100 } },
        { &spaceKnob,        {  648, 410,  80, 100 } },
        { &airKnob,          {  746, 420,  80, 100 } },
        { &warmthKnob,       {  844, 430,  80, 100 } },
        { &attackKnob,       {  329, 514,  72,  82 } },
        { &decayKnob,        {  419, 508,  72,  82 } },
        { &sustainKnob,      {  509, 504,  72,  82 } },
        { &releaseKnob,      {  599, 508,  72,  82 } },
        { &sparkleKnob,      {  689, 514,  72,  82 } },
        { &reverbKnob,       {  779, 518,  72,  82 } },
        { &modeButton,       {   42, 534, 184,  25 } },
        { &inspireButton,    {   42, 567, 184,  25 } },
        { &evolveButton,     {   42, 600, 184,  25 } },
        { &chorusButton,     {  954, 568, 184,  25 } },
        { &ensembleButton,   {  954, 601, 184,  25 } },
        { &dimensionButton,  {  954, 634, 184,  25 } },
        { &reverbButton,     {  954, 667, 184,  25 } },
        { &titleLabel,       {  244, 572, 692,  44 } },
        { &subtitleLabel,    {  244, 616, 692,  18 } },
        { &prevPresetButton, {  185, 653,  30,  30 } },
        { &nextPresetButton, {  225, 653,  30,  30 } },
        { &categoryBox,      {  268, 663, 108,  20 } },
        { &presetBox,        {  386, 663, 200,  20 } },
        { &favouriteButton,  {  595, 653,  26,  30 } },
        { &saveButton,       {  629, 653,  48,  30 } },
        { &loadButton,       {  685, 653,  48,  30 } },
        { &outputSlider,     {  784, 642,  52,  52 } },
    };

    // Transforms go on the children: the editor's own transform belongs to the host's scale factor.
    const auto transform = getDesignTransform();

    for (const auto& [child, bounds] : layout)
    {
        child->setBounds (bounds);
        child->setTransform (transform);
    }

    // aboutOverlay is still null when setSize in the constructor triggers resized before the
    // overlay is made. The overlay gets plain window bounds with no transform, so it covers the
    // whole window.
    if (aboutOverlay != nullptr)
        aboutOverlay->setBounds (getLocalBounds());
}

//==============================================================================
void VeylithAudioProcessorEditor::showAboutOverlay()
{
    if (aboutOverlay == nullptr)
        return;

    // The bounds are reset before showing, and toFront(true) raises the overlay above every
    // sibling and gives it keyboard focus.
    aboutOverlay->setBounds (getLocalBounds());
    aboutOverlay->setVisible (true);
    aboutOverlay->toFront (true);
}

void VeylithAudioProcessorEditor::hideAboutOverlay()
{
    if (aboutOverlay != nullptr)
        aboutOverlay->setVisible (false);

    // On close the about button is raised and given focus, which also lifts it above every other
    // child in the stacking order.
    aboutButton.toFront (true);
}
