#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/*  The change gesture of a macro control's slider: a press opens it on the bound parameter and the release
    closes it, so hosts record the edit as one. A wheel step inside a press joins that gesture; outside one it
    is a complete edit of its own. */
class SliderGesture
{
public:
    explicit SliderGesture (juce::Slider& s) noexcept : slider (s) {}

    void begin()       { active.emplace (slider); }
    void end()         { active.reset(); }

    /** Sets the slider's value as one wheel step. */
    void setWheelValue (float value)
    {
        if (active.has_value())
        {
            slider.setValue (value, juce::sendNotificationSync);
            return;
        }

        const juce::Slider::ScopedDragNotification stepGesture (slider);
        slider.setValue (value, juce::sendNotificationSync);
    }

private:
    juce::Slider& slider;
    std::optional<juce::Slider::ScopedDragNotification> active;
};
