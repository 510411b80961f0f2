#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

/** The default sans-serif typeface, plain, at the given height: the one font of every editor text. */
inline juce::Font editorFont (float height)
{
   #if JUCE_MAJOR_VERSION >= 8
    return juce::Font (juce::FontOptions (height, juce::Font::plain));
   #else
    return juce::Font (height, juce::Font::plain);
   #endif
}

/** Nearest integer with halves away from zero; juce::roundToInt would send exact halves to even. */
inline int roundHalfAwayFromZero (float value) noexcept
{
    return (int) std::lround (value);
}

/** Screen degrees (0 = right, clockwise) to radians, with the single-precision pi the drawing uses. */
inline float degreesToRadians (float degrees) noexcept
{
    return degrees * 3.1415927f / 180.0f;
}

/** The point at a screen angle (degrees) and radius around a centre. */
inline juce::Point<float> pointAt (juce::Point<float> centre, float radius, float degrees) noexcept
{
    const auto radians = degreesToRadians (degrees);
    return { centre.x + radius * std::cos (radians), centre.y + radius * std::sin (radians) };
}

/** The square of side 2 * radius centred on a point, for circles drawn with fillEllipse / drawEllipse. */
inline juce::Rectangle<float> circleSquare (juce::Point<float> centre, float radius) noexcept
{
    return { centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius };
}

/** The cached-image hook of a component that shows nothing, such as the macro controls' hidden sliders, which draw
    only in transparent colours: JUCE skips painting it, and its repaints reach no window. */
struct PaintsNothing : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override                             { return false; }
    bool invalidate (const juce::Rectangle<int>&) override    { return false; }
    void releaseResources() override {}
};
