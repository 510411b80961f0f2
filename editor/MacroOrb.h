#pragma once

#include "MacroControl.h"

/*  The large circular control: a ring of 70 tick marks around a dark glossy body with a pointer and a
    letter-spaced caption. Pressing or dragging on the ring sets the value from the pointer's angle, absolutely. */
class MacroOrb : public MacroControl
{
public:
    MacroOrb (const juce::String& caption, juce::Colour accent);
    ~MacroOrb() override;

    /** Sets the value from a point in orb coordinates: its angle around the centre, with a gap at the bottom. */
    void setValueFromAngle (juce::Point<float> position);

    /** Colour of the tick mark at position t (0..1) along the arc. */
    juce::Colour orbArcColourAt (float t) const;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MacroOrb)
};
