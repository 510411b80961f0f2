#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  Whether a component's window can be seen now. Hosts hide a closed plug-in window rather than destroy it, and
    the framework still calls such a component showing, so only the window system can tell.

    One implementation file per platform, chosen by the build (native/WindowVisibility_<platform>.cpp). */
namespace WindowVisibility
{
    /** False when the component is not showing, has no window of its own (its view was taken from the host's
        window), or its window cannot be seen: unmapped, or inside a hidden or minimised window. True when the
        window system cannot tell, so that an uncertain window keeps drawing. Message thread. */
    bool canBeSeen (const juce::Component& component);
}
