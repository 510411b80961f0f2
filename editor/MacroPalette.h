#pragma once

#include <juce_graphics/juce_graphics.h>

/*  The accent colour of each macro control. The centre visual blends the same colours, each weighted by the value
    of its control, so the sphere takes on the colours of the controls that are turned up. */
namespace MacroPalette
{
    inline const juce::Colour veylith { 0xff55beff };
    inline const juce::Colour drift   { 0xffff5adc };

    inline const juce::Colour tone    { 0xff9664ff };
    inline const juce::Colour motion  { 0xff468cff };
    inline const juce::Colour depth   { 0xff28d2ff };
    inline const juce::Colour width   { 0xff1ee6dc };
    inline const juce::Colour space   { 0xffffaa46 };
    inline const juce::Colour air     { 0xffff7d5f };
    inline const juce::Colour warmth  { 0xffff50af };

    inline const juce::Colour attack  { 0xff737cff };
    inline const juce::Colour decay   { 0xffac70ff };
    inline const juce::Colour sustain { 0xff46d6ff };
    inline const juce::Colour release { 0xffff6cbe };
    inline const juce::Colour sparkle { 0xffffd460 };
    inline const juce::Colour reverb  { 0xffff6cbe };
}
