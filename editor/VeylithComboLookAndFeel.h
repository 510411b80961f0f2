#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  The look of the preset bar's pop-up lists: a dark menu with rounded highlight bars, and items that begin
    with a filled star drawn in gold. The boxes themselves keep JUCE's look, except that a name too long for its box
    is drawn smaller rather than cut. One stateless instance serves every editor in the process. */
juce::LookAndFeel& comboLookAndFeel();
