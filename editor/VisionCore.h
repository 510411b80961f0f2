#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>

class VeylithAudioProcessor;
enum class Param;

/*  The animated centrepiece: a glowing sphere with a moving inner light, a swirl of thin arcs, two slow arcs,
    an inner sphere and fine rings. Its colours are blended from palettes weighted by nineteen parameter
    values read at every paint; a 33 ms timer advances the one phase every motion derives from and repaints the
    box around the halo's disc, outside which nothing is ever drawn. */
class VisionCore : public juce::Component,
                   public juce::Timer
{
public:
    explicit VisionCore (VeylithAudioProcessor&);
    ~VisionCore() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    struct PaletteEntry
    {
        juce::Colour colour;
        float weight;
    };

    /** Weighted mean of the entries' colours (negative weights count as 0); 0xff806ed2 when nothing weighs. */
    static juce::Colour blendPalette (std::initializer_list<PaletteEntry> entries);

    float getPhase() const noexcept        { return phase; }
    void timerCallback() override;

    /** Stops or restarts the animation; it goes on from the phase where it stopped. */
    void setAnimating (bool shouldAnimate);

private:
    static constexpr int frameMilliseconds = 33;

    /** The parameter's raw value, unchecked, or its default when the parameter is missing. */
    float readParameterValue (Param) const;

    VeylithAudioProcessor& audioProcessor;
    float phase = 0.0f;
    juce::Rectangle<int> paintedArea;   // what a frame can change: the box around the halo's disc

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VisionCore)
};
