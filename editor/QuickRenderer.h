#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

/*  JUCE's software renderer with quicker fills: the same clipping, transforms, edge tables, gradient tables and pixel
    arithmetic, so it paints the same pixels, but solid colours, radial gradients and plain image copies fill ARGB
    pixels four at a time, and the edge tables of shapes filled again and again are kept. */
std::unique_ptr<juce::LowLevelGraphicsContext> createQuickRenderer (const juce::Image& target, juce::Point<int> origin,
                                                                    const juce::RectangleList<int>& clip);

/** Makes the quick renderer paint this module's windows: JUCE asks the default look-and-feel of a window's top
    component (in a plug-in, the wrapper's) for the context it paints with. The look is LookAndFeel_V4's, unchanged. */
void paintWindowsWithQuickRenderer();
