#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  The look of every text button of the editor, chosen by the button's component ID ("mode-switch",
    "primary-action", "secondary-action", "effect-toggle", anything else plain). One stateless instance
    serves every editor in the process and outlives them all. */
juce::LookAndFeel& buttonLookAndFeel();
