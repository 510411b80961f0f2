#pragma once

#include "VeylithAudioProcessorEditor.h"

/*  The about box: darkens the whole window and shows a centred card with the product's name, maker,
    version, description, rights and web address, and a Close button. Works in real pixels, never
    transformed; while shown it takes every click in the window. */
class VeylithAudioProcessorEditor::AboutOverlay : public juce::Component
{
public:
    explicit AboutOverlay (VeylithAudioProcessorEditor& ownerEditor);
    ~AboutOverlay() override;

    /** The card in the overlay's pixels: 430 x 250 scaled by the design scale held within 0.85..1.35. */
    juce::Rectangle<int> getCardBounds() const;

    juce::TextButton& getCloseButton() noexcept    { return closeButton; }

    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    float getCardScale() const;

    VeylithAudioProcessorEditor* owner;
    juce::TextButton closeButton { "Close" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutOverlay)
};
