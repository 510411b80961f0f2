#pragma once

#include <juce_graphics/juce_graphics.h>

/*  A connection of its own to the X server, as a screen grabber or an input tool has: it sees the host's window
    and the plug-in's window embedded in it alike, although each was made by a different copy of JUCE. Window
    handles are X window ids, as ComponentPeer::getNativeHandle returns them on Linux. */
class XDisplayProbe
{
public:
    XDisplayProbe();
    ~XDisplayProbe();

    bool isOpen() const noexcept   { return display != nullptr; }

    /** The window's pixels as the screen shows them, its child windows included (the window must be on screen). */
    juce::Image grab (juce::uint64 window);

    /** The bounds, relative to `window`, of the window nested deepest inside it along its largest children. */
    juce::Rectangle<int> innermostWindowBounds (juce::uint64 window);

    /** Moves the pointer to `at` (relative to `window`) and clicks the left button through the XTest extension,
        so the press reaches whichever window is under the pointer, as a person's would. */
    bool click (juce::uint64 window, juce::Point<int> at);

    /** Waits until the X server has handled every request sent so far on this connection. */
    void sync();

private:
    void* display = nullptr;

    JUCE_DECLARE_NON_COPYABLE (XDisplayProbe)
};
