#pragma once

#include <juce_graphics/juce_graphics.h>

/*  The screen as a screen grabber or an input tool sees it: the host's window and the plug-in's window embedded in
    it alike, although each was made by a different copy of JUCE. Window handles are what
    ComponentPeer::getNativeHandle returns: X window ids on Linux (through a connection of its own to the X
    server), HWNDs on Windows. One implementation file per platform in native/. */
class DisplayProbe
{
public:
    DisplayProbe();
    ~DisplayProbe();

    bool isOpen() const noexcept   { return display != nullptr; }

    /** The window's pixels as the screen shows them, its child windows included (the window must be on screen). */
    juce::Image grab (juce::uint64 window);

    /** The bounds, relative to `window`'s client area, of the window nested deepest inside it along its largest
        children. */
    juce::Rectangle<int> innermostWindowBounds (juce::uint64 window);

    /** Moves the pointer to `at` (relative to `window`) and clicks the left button as the system's input does (the
        XTest extension, SendInput), so the press reaches whichever window is under the pointer, as a person's would. */
    bool click (juce::uint64 window, juce::Point<int> at);

    /** Waits until the display has handled every drawing or window request sent so far. */
    void sync();

private:
    void* display = nullptr;

    JUCE_DECLARE_NON_COPYABLE (DisplayProbe)
};
