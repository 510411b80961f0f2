#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/*  The part of the editor's picture that changes only when a macro orb moves or the window changes size: the
    background, the loop, the preset panel with its sockets and captions, and the two orbs above them. It is painted
    once per size and scale into an image of the window, and a moving orb repaints only its own part of it; the
    editor's paint then copies pixels. Everything above it (the centre visual and the other controls) paints as
    before, each component itself.
    The orbs stay components with their mouse handling and sliders, but JUCE no longer paints them itself: their
    cached-image hooks paint nothing and report what of them became stale. */
class EditorUnderlay
{
public:
    /** `paintBackground` paints the editor's own background, in the editor's coordinates. */
    EditorUnderlay (juce::Component& editor, std::function<void (juce::Graphics&)> paintBackground,
                    juce::Component& firstOrb, juce::Component& secondOrb);
    ~EditorUnderlay();

    /** Draws the underlay as far as the context's clip reaches, first bringing stale parts up to date. */
    void paint (juce::Graphics& g);

private:
    class OrbHook;

    void orbChanged (juce::Component& orb, juce::Rectangle<int> area);
    void paintInto (const juce::RectangleList<int>& area);

    juce::Component& editor;
    std::function<void (juce::Graphics&)> paintBackground;
    juce::Component* orbs[2];

    float scale = 0.0f;                         // pixels of `image` per editor unit
    juce::Image image;                          // the whole window's underlay
    juce::RectangleList<float> stale;           // editor coordinates

    JUCE_DECLARE_NON_COPYABLE (EditorUnderlay)
};
