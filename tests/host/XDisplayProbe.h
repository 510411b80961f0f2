#pragma once

#include <juce_graphics/juce_graphics.h>

#include <utility>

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

    /** That innermost window itself (0 when `window` has no children that show). */
    juce::uint64 innermostWindow (juce::uint64 window);

    /** Moves the pointer to `at` (relative to `window`) and clicks the left button through the XTest extension,
        so the press reaches whichever window is under the pointer, as a person's would. */
    bool click (juce::uint64 window, juce::Point<int> at);

    /** Maps or unmaps the window, and waits until the X server has done it. */
    void setMapped (juce::uint64 window, bool mapped);

    /** Waits until the X server has handled every request sent so far on this connection. */
    void sync();

private:
    /** Walks down from `window` along the largest children that show; the last one and its bounds. */
    std::pair<juce::uint64, juce::Rectangle<int>> findInnermost (juce::uint64 window);

    void* display = nullptr;

    JUCE_DECLARE_NON_COPYABLE (XDisplayProbe)
};

/*  Counts the requests that put pixels into one window (the core PutImage and MIT-SHM's ShmPutImage, the two ways
    JUCE draws on X11), whichever client sends them, through the X server's RECORD extension: how a test sees
    whether a plug-in paints a window that cannot be seen, where a picture shows nothing. */
class XPaintCounter
{
public:
    explicit XPaintCounter (juce::uint64 window);
    ~XPaintCounter();

    bool isRecording() const noexcept   { return context != 0; }

    /** The paints recorded so far, after taking in every recorded request the server has sent. */
    int count();

private:
    static void onRecorded (char* closure, void* recorded);

    juce::uint64 window;
    void* control = nullptr;
    void* data = nullptr;
    unsigned long context = 0;
    int shmOpcode = -1;
    int paints = 0;

    JUCE_DECLARE_NON_COPYABLE (XPaintCounter)
};
