#pragma once

#include "MacroControl.h"

/*  The small ring knob: a caption above a full-turn ring whose coloured arc shows the value (0..1), with a
    pointer on a dark face. Dragging is relative to the press: up raises the value, right raises it at 0.3 of
    that rate, Shift is finer. */
class SmallMacroKnob : public MacroControl
{
public:
    SmallMacroKnob (const juce::String& caption, juce::Colour accent);
    ~SmallMacroKnob() override;

    /** Colour of the value arc at position t (0..1): warm at the start, the brightened accent midway, cool at the end. */
    juce::Colour knobArcColourAt (float t) const;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::Label nameLabel;
    juce::Point<float> dragStartPosition;
    float dragStartValue = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SmallMacroKnob)
};
