/*
 * Sets up the hidden slider that holds a macro control's value: it has no text box, all its
 * colours are transparent and it takes no clicks. Every value change repaints the control, and a
 * release closes the host's change gesture.
 */
#include "MacroControl.h"
#include "EditorDrawing.h"

MacroControl::MacroControl (const juce::String& caption, juce::Colour accent, double initialValue)
    : labelText (caption), accentColour (accent)
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setRange (0.0, 1.0, 0.001);
    slider.setValue (initialValue, juce::dontSendNotification);   // the value until the attachment's first update
    slider.setColour (juce::Slider::rotarySliderFillColourId, juce::Colours::transparentBlack);
    slider.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colours::transparentBlack);
    slider.setColour (juce::Slider::thumbColourId, juce::Colours::transparentBlack);
    // The slider takes no clicks, so every press lands on the control's own mouse handlers, which
    // set the value themselves.
    slider.setInterceptsMouseClicks (false, false);
    // The control draws the value itself, so any change to it, including one from the parameter
    // attachment, has to repaint the control.
    slider.onValueChange = [this] { repaint(); };
    slider.setCachedComponentImage (new PaintsNothing());
    addAndMakeVisible (slider);

    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

MacroControl::~MacroControl() = default;

void MacroControl::mouseUp (const juce::MouseEvent&)
{
    gesture.end();
}
