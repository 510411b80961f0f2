#pragma once

#include <juce_graphics/juce_graphics.h>

#include <utility>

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
    juce::Rectangle<int> innermostWindowBounds (juce::uint64 window)   { return findInnermost (window).second; }

    /** That innermost window itself (0 when `window` has no children that show). */
    juce::uint64 innermostWindow (juce::uint64 window)   { return findInnermost (window).first; }

    /** Moves the pointer to `at` (relative to `window`) and clicks the left button as the system's input does (the
        XTest extension, SendInput), so the press reaches whichever window is under the pointer, as a person's would. */
    bool click (juce::uint64 window, juce::Point<int> at);

    /** Shows or hides the window as its host would, and waits until the display has done it. */
    void setMapped (juce::uint64 window, bool mapped);

    /** Waits until the display has handled every drawing or window request sent so far. */
    void sync();

private:
    /** Walks down from `window` along the largest children that show; the last one and its bounds. */
    std::pair<juce::uint64, juce::Rectangle<int>> findInnermost (juce::uint64 window);

    void* display = nullptr;

    JUCE_DECLARE_NON_COPYABLE (DisplayProbe)
};

/*  Counts the requests that put pixels into one window, whichever client sends them: how a test sees whether a
    plug-in paints a window that cannot be seen, where a picture shows nothing. On X11 through the server's RECORD
    extension (the core PutImage and MIT-SHM's ShmPutImage, the two ways JUCE draws there); Windows has no way to
    watch another window's drawing from outside, so there it never records. */
class PaintCounter
{
public:
    explicit PaintCounter (juce::uint64 window);
    ~PaintCounter();

    bool isRecording() const noexcept   { return context != 0; }

    /** The paints recorded so far, after taking in every recorded request the display has sent. */
    int count();

private:
    static void onRecorded (char* closure, void* recorded);

    juce::uint64 window;
    void* control = nullptr;
    void* data = nullptr;
    unsigned long context = 0;
    int shmOpcode = -1;
    int paints = 0;

    JUCE_DECLARE_NON_COPYABLE (PaintCounter)
};
