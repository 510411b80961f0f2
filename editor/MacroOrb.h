#pragma once

#include "SliderGesture.h"

#include <juce_gui_basics/juce_gui_basics.h>


/*  The large circular control: a ring of 70 tick marks around a dark glossy body with a pointer and a
    letter-spaced caption. The value (0..1) lives in a hidden rotary slider that the editor binds to a
    parameter; pressing or dragging on the ring sets the value from the pointer's angle, absolutely. */
class MacroOrb : public juce::Component
{
public:
    MacroOrb (const juce::String& caption, juce::Colour accent);
    ~MacroOrb() override;

    juce::Slider& getSlider() noexcept    { return slider; }

    /** Sets the value from a point in orb coordinates: its angle around the centre, with a gap at the bottom. */
    void setValueFromAngle (juce::Point<float> position);

    /** Colour of the tick mark at position t (0..1) along the arc. */
    juce::Colour orbArcColourAt (float t) const;

    /** Closes a change gesture left open by a press that never saw its release. */
    void endGesture()                      { gesture.end(); }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::String labelText;
    juce::Colour accentColour;
    juce::Slider slider;

    SliderGesture gesture { slider };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MacroOrb)
};
