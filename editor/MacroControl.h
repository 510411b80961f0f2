#pragma once

#include "SliderGesture.h"

#include <juce_gui_basics/juce_gui_basics.h>

/*  What the editor's two kinds of macro control share: a caption and an accent colour, and the value (0..1) in a
    hidden rotary slider that the editor binds to a parameter. The control draws the value itself and takes every
    press; a press opens the host's change gesture and the release closes it. */
class MacroControl : public juce::Component
{
public:
    MacroControl (const juce::String& caption, juce::Colour accent, double initialValue);
    ~MacroControl() override;

    juce::Slider& getSlider() noexcept                   { return slider; }
    const juce::String& getCaption() const noexcept      { return labelText; }

    /** Closes a change gesture left open by a press that never saw its release. */
    void endGesture()                                    { gesture.end(); }

    void mouseUp (const juce::MouseEvent&) override;

protected:
    const juce::String labelText;
    const juce::Colour accentColour;
    juce::Slider slider;

    SliderGesture gesture { slider };

    JUCE_DECLARE_NON_COPYABLE (MacroControl)
};
