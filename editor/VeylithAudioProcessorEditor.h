#pragma once

#include "EditorUnderlay.h"
#include "MacroOrb.h"
#include "MacroPalette.h"
#include "SmallMacroKnob.h"
#include "VisibilityWatch.h"
#include "VisionCore.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>

class VeylithAudioProcessor;

/*  The plug-in window. Every child is laid out and painted in a fixed 1180 x 720 design space that one
    uniform scale and a centring translation map onto the real window; only the About overlay works in real
    pixels. The orbs, knobs, switches and output knob act only through their parameter bindings; the preset
    bar and the four preset actions call the processor's preset operations. */
class VeylithAudioProcessorEditor : public juce::AudioProcessorEditor,
                                    public juce::Timer
{
public:
    static constexpr int designWidth = 1180;
    static constexpr int designHeight = 720;

    explicit VeylithAudioProcessorEditor (VeylithAudioProcessor&);
    ~VeylithAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

    /** min (height / 720, width / 1180) in single precision. */
    float getDesignScale() const;

    /** Scale by getDesignScale, centring the scaled design space in the window. */
    juce::AffineTransform getDesignTransform() const;

    /** The OUTPUT readout for a slider value: 39 v - 36 dB with one decimal ("-0.0 dB" keeps its sign). */
    static juce::String formatOutputLevel (float value);

    /** The parts of the window that the OUTPUT ring's painting changes with the value, in design units: the ring,
        the value box with its level bar, and the readout. */
    std::array<juce::Rectangle<float>, 3> getOutputRingAreas() const;

    //==============================================================================
    // About overlay
    class AboutOverlay;
    void showAboutOverlay();
    void hideAboutOverlay();

    // Preset bar
    void refreshPresetLists();
    juce::String makePresetItemText (const juce::String& name, int presetIndex);
    void updateFavouriteButton();
    void loadSelectedPreset();
    void stepPreset (int step);
    void rememberPresetState();

    // Preset actions and file dialogs
    void inspire();
    void evolve();
    void openSaveDialog();
    void openLoadDialog();
    void onSaveFileChosen (const juce::File& chosen);
    void onLoadFileChosen (const juce::File& chosen);

    /** The file the save dialog proposes for the current preset. */
    juce::File getProposedSaveFile() const;

    /** What the two dialogs do with the chosen file; nothing once the editor is gone. */
    std::function<void (const juce::File&)> makeSaveCompletion();
    std::function<void (const juce::File&)> makeLoadCompletion();

private:
    /** The window's background, loop, divider and preset panel: everything of the editor's own painting but the
        OUTPUT ring, which changes with the output value. */
    void paintBackground (juce::Graphics&) const;

    void repaintOutputRing();

    /** The animation and the preset poll rest while the window cannot be seen; shown again, the preset bar
        catches up at once with whatever changed meanwhile. */
    void windowSeenChanged (bool seen);

    static constexpr int presetPollMilliseconds = 100;

    /** The category whose presets the list shows: the category box's text, or "All Presets". */
    juce::String getShownCategory() const;

    /** The library index behind each item of the preset list of the shown category, in list order. */
    juce::Array<int> getShownPresetIndices (const juce::StringArray& names);

    /** The 0-based list position of the current preset, or -1. */
    int findCurrentPresetItem (const juce::StringArray& names, const juce::Array<int>& indices) const;

    void launchChooser (std::shared_ptr<juce::FileChooser> chooser, int launchFlags,
                        std::function<void (const juce::File&)> completion);

    //==============================================================================
    VeylithAudioProcessor& audioProcessor;

    MacroOrb veylithOrb { "VEYLITH", MacroPalette::veylith };
    MacroOrb driftOrb { "DRIFT", MacroPalette::drift };
    VisionCore visionCore;
    SmallMacroKnob toneKnob { "TONE", MacroPalette::tone };
    SmallMacroKnob motionKnob { "MOTION", MacroPalette::motion };
    SmallMacroKnob depthKnob { "DEPTH", MacroPalette::depth };
    SmallMacroKnob widthKnob { "WIDTH", MacroPalette::width };
    SmallMacroKnob spaceKnob { "SPACE", MacroPalette::space };
    SmallMacroKnob airKnob { "AIR", MacroPalette::air };
    SmallMacroKnob warmthKnob { "WARMTH", MacroPalette::warmth };
    SmallMacroKnob attackKnob { "ATTACK", MacroPalette::attack };
    SmallMacroKnob decayKnob { "DECAY", MacroPalette::decay };
    SmallMacroKnob sustainKnob { "SUSTAIN", MacroPalette::sustain };
    SmallMacroKnob releaseKnob { "RELEASE", MacroPalette::release };
    SmallMacroKnob sparkleKnob { "SPARKLE", MacroPalette::sparkle };
    SmallMacroKnob reverbKnob { "REVERB", MacroPalette::reverb };
    juce::Label titleLabel;
    juce::Label subtitleLabel;
    juce::Slider outputSlider;
    juce::TextButton aboutButton;
    juce::TextButton prevPresetButton;
    juce::TextButton nextPresetButton;
    juce::TextButton favouriteButton;
    juce::TextButton saveButton;
    juce::TextButton loadButton;
    juce::ComboBox categoryBox;
    juce::ComboBox presetBox;
    juce::TextButton inspireButton;
    juce::TextButton modeButton;
    juce::TextButton evolveButton;
    juce::TextButton chorusButton;
    juce::TextButton ensembleButton;
    juce::TextButton dimensionButton;
    juce::TextButton reverbButton;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> veylithAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> driftAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> outputAttachment;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> knobAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> buttonAttachments;
    std::unique_ptr<AboutOverlay> aboutOverlay;
    std::shared_ptr<juce::FileChooser> fileChooser;
    juce::String lastSeenPresetName;
    juce::String lastSeenCategory;
    VisibilityWatch visibilityWatch { *this, [this] (bool seen) { windowSeenChanged (seen); } };

    // Last, so that it is built after the orbs it paints and gone before them.
    EditorUnderlay underlay { *this, [this] (juce::Graphics& g) { paintBackground (g); }, veylithOrb, driftOrb };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VeylithAudioProcessorEditor)
};
