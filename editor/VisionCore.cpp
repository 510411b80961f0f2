/*
 * Draws the animated sphere. A 33 ms timer advances phase and repaints only paintedArea, which
 * resized derives from the same SphereGeometry that paint builds, so the two must agree on the
 * halo's extent. Each paint reads nineteen parameter values and blends them into three colours:
 * warm, cool, and a core that mixes both. Every shape then takes an animated mix of those three,
 * at angles and points driven by phase. setAnimating pauses and resumes the timer without
 * resetting phase.
 */
#include "VisionCore.h"
#include "EditorDrawing.h"
#include "MacroPalette.h"
#include "VeylithAudioProcessor.h"

namespace
{
    using juce::Colour;
    namespace Colours = juce::Colours;

    /** The three blends the animation moves between. */
    struct Blends
    {
        // warm and cool come from separate parameter groups; core is blended after them and takes
        // both in.
        Colour warm, cool, core;

        /** Warm toward cool, then toward the core colour, by two animated proportions; opaque. */
        Colour animated (float t1, float t2, float base) const
        {
            // The sine is mapped from −1..1 onto 0..1, so the mix swings all the way between warm
            // and cool; t1 = 0 gives an even half.
            const auto first = warm.interpolatedWith (cool, clamp01 (0.5f + 0.5f * std::sin (t1)));
            // base is the mean pull toward core and the sine adds ±0.25: with base 0.22 the share
            // runs from −0.03 to 0.47, and clamp01 holds the low end at 0.
            return first.interpolatedWith (core, clamp01 (0.25f * std::sin (t2) + base));
        }
    };

    juce::Path arcPath (juce::Point<float> centre, float radius, float fromDegrees, float toDegrees)
    {
        juce::Path path;
        // JUCE measures these angles clockwise from twelve o'clock; the final true starts a new
        // sub-path, so the arc stands alone as an open stroke.
        path.addCentredArc (centre.x, centre.y, radius, radius, 0.0f,
                            degreesToRadians (fromDegrees), degreesToRadians (toDegrees), true);
        return path;
    }

    juce::Point<float> orbitPoint (juce::Point<float> centre, float angle, float xRadius, float yRadius)
    {
        // Screen y grows downward, so as angle grows the point moves clockwise around the ellipse,
        // starting to the right of centre.
        return { centre.x + xRadius * std::cos (angle), centre.y + yRadius * std::sin (angle) };
    }

    /** The sphere's centre and radius in a component of the given size. */
    struct SphereGeometry
    {
        // Only width and height count, so the centre is in local coordinates: 300×200 gives centre
        // (150, 100), radius 88 and halo 104, reaching 4 px past top and bottom.
        explicit SphereGeometry (juce::Rectangle<int> bounds)
            : centre ((float) bounds.getWidth() / 2.0f, (float) bounds.getHeight() / 2.0f),
              diameter ((float) juce::jmin (bounds.getWidth(), bounds.getHeight()) - 24.0f),
              radius (diameter / 2.0f)
        {
        }

        /** Everything a frame draws lies inside the halo, the outermost disc. */
        float haloRadius() const noexcept    { return radius + 16.0f; }

        juce::Point<float> centre;
        float diameter, radius;
    };
}

VisionCore::VisionCore (VeylithAudioProcessor& processor)
    : audioProcessor (processor)
{
    // Purely a picture: presses pass through to whatever lies beneath.
    setInterceptsMouseClicks (false, false);
    startTimer (frameMilliseconds);
}

VisionCore::~VisionCore()
{
    stopTimer();
}

void VisionCore::timerCallback()
{
    // At 0.045 a frame, phase gains about 1.36 radians a second, so the reset below comes after
    // about 2234 frames, some 74 seconds.
    phase += 0.045f;

    // 32 pi; most terms do not repeat there, so the motion jumps once a cycle.
    if (phase > 100.53097f)
        phase = 0.0f;

    // Only the halo's disc changes from frame to frame: the strips above and below it are left as they are.
    repaint (paintedArea);
}

void VisionCore::setAnimating (bool shouldAnimate)
{
    // Checked against the timer's own state so that a repeated true leaves a running timer alone
    // instead of restarting its interval.
    if (shouldAnimate == isTimerRunning())
        return;

    if (shouldAnimate)
        startTimer (frameMilliseconds);
    else
        stopTimer();
}

void VisionCore::resized()
{
    // Must match the geometry paint builds; a shape drawn beyond paintedArea would not be cleared
    // by the timer's repaints.
    const SphereGeometry geometry (getLocalBounds());

    // A unit of margin for the halo's anti-aliased rim. The disc's box, not a closer fit: a clip of several
    // rectangles costs each fill of the paint more than the pixels it spares.
    paintedArea = circleSquare (geometry.centre, geometry.haloRadius() + 1.0f).getSmallestIntegerContainer()
                      .getIntersection (getLocalBounds());
}

float VisionCore::readParameterValue (Param p) const
{
    if (auto* value = audioProcessor.getParameterState().getRawParameterValue (parameterId (p)))
        return value->load();

    return parameterDefault (p);
}

// Averages the float channels, each scaled by its weight; the entries' alpha is ignored. Red at
// weight 1 with blue at weight 3 gives (0.25, 0, 0.75).
juce::Colour VisionCore::blendPalette (std::initializer_list<PaletteEntry> entries)
{
    auto sum = 0.0f, red = 0.0f, green = 0.0f, blue = 0.0f;

    for (const auto& entry : entries)
    {
        const auto weight = juce::jmax (entry.weight, 0.0f);
        sum += weight;
        red += entry.colour.getFloatRed() * weight;
        green += entry.colour.getFloatGreen() * weight;
        blue += entry.colour.getFloatBlue() * weight;
    }

    // An empty list, or weights that are all zero or negative, leave the total near 0, where
    // dividing would blow up, so the fixed colour is returned.
    if (entries.size() == 0 || sum <= 0.0001f)
        return Colour (0xff806ed2);

    return Colour::fromFloatRGBA (red / sum, green / sum, blue / sum, 1.0f);
}

//==============================================================================
void VisionCore::paint (juce::Graphics& g)
{
    const auto veylith  = readParameterValue (Param::veylith);
    const auto drift    = readParameterValue (Param::drift);
    const auto tone     = readParameterValue (Param::tone);
    const auto motion   = readParameterValue (Param::motion);
    const auto depth    = readParameterValue (Param::depth);
    const auto width    = readParameterValue (Param::width);
    const auto space    = readParameterValue (Param::space);
    const auto air      = readParameterValue (Param::air);
    const auto warmth   = readParameterValue (Param::warmth);
    const auto glow     = readParameterValue (Param::glowAmount);
    const auto sparkle  = readParameterValue (Param::sparkleAmount);
    const auto chorusOn = readParameterValue (Param::chorus) >= 0.5f;
    const auto chorusAmount = readParameterValue (Param::chorusAmount);
    const auto ensembleOn = readParameterValue (Param::ensemble) >= 0.5f;
    const auto ensembleAmount = readParameterValue (Param::ensembleAmount);
    const auto dimensionOn = readParameterValue (Param::dimension) >= 0.5f;
    const auto dimensionAmount = readParameterValue (Param::dimensionAmount);
    const auto reverbOn = readParameterValue (Param::reverb) >= 0.5f;
    const auto reverbAmount = readParameterValue (Param::reverbAmount);

    // An effect switched off adds nothing, whatever its amount; the switches count as on from 0.5
    // up.
    const auto chorusLevel = chorusOn ? chorusAmount : 0.0f;
    const auto ensembleLevel = ensembleOn ? ensembleAmount : 0.0f;
    const auto dimensionLevel = dimensionOn ? dimensionAmount : 0.0f;
    const auto reverbLevel = reverbOn ? reverbAmount : 0.0f;

    // Glow has no control in the editor and chorus, ensemble and dimension only buttons, so glow has a colour of
    // its own and the three take those of the attack, decay and sustain knobs.
    const Colour glowColour (0xffb4ebff);

    Blends blends;
    // Each weight has a floor, so no colour drops out when its parameter is 0: warmth weighs 0.9
    // at 0 and 2.7 at 1.
    blends.warm = blendPalette ({ { MacroPalette::warmth, warmth * 1.8f + 0.9f },
                                  { MacroPalette::space, space * 1.55f + 0.72f },
                                  { MacroPalette::sparkle, sparkle * 1.4f + 0.45f },
                                  { MacroPalette::drift, drift * 0.9f + 0.3f },
                                  { MacroPalette::reverb, reverbLevel * 0.85f + 0.2f } });
    blends.cool = blendPalette ({ { MacroPalette::motion, motion * 1.75f + 0.85f },
                                  { MacroPalette::depth, depth * 1.55f + 0.8f },
                                  { MacroPalette::width, width * 1.4f + 0.72f },
                                  { MacroPalette::air, air * 1.25f + 0.5f },
                                  { glowColour, glow * 1.55f + 0.42f },
                                  { MacroPalette::veylith, veylith * 1.05f + 0.3f },
                                  { MacroPalette::sustain, dimensionLevel * 0.9f + 0.16f } });
    // core needs warm and cool finished first; at 0.6 each they draw the core toward both blends.
    blends.core = blendPalette ({ { MacroPalette::tone, tone * 1.4f + 0.9f },
                                  { MacroPalette::attack, chorusLevel * 1.05f + 0.35f },
                                  { MacroPalette::decay, ensembleLevel * 0.95f + 0.22f },
                                  { glowColour, glow * 1.15f + 0.28f },
                                  { blends.warm, 0.6f },
                                  { blends.cool, 0.6f } });

    const auto p = phase;
    const SphereGeometry geometry (getLocalBounds());
    const auto c = geometry.centre;
    const auto diameter = geometry.diameter;
    const auto r = geometry.radius;

    // Gradient focal points: p1 and p2 orbit at about half the radius, p3 and p4 at about a fifth,
    // each at its own speed.
    const auto p1 = orbitPoint (c, 0.34f * p + 1.15f, 0.46f * r, 0.42f * r);
    const auto p2 = orbitPoint (c, 0.28f * p + 4.05f, 0.52f * r, 0.48f * r);
    const auto p3 = orbitPoint (c, 0.58f * p + 2.1f, 0.21f * r, 0.19f * r);
    const auto p4 = orbitPoint (c, 0.51f * p + 5.0f, 0.23f * r, 0.21f * r);

    const juce::PathStrokeType::JointStyle curved = juce::PathStrokeType::curved;
    const juce::PathStrokeType::EndCapStyle rounded = juce::PathStrokeType::rounded;

    // Halo
    g.setColour (blends.animated (0.63f * p, 0.47f * p, 0.22f).withAlpha ((juce::uint8) 46));
    g.fillEllipse (circleSquare (c, geometry.haloRadius()));

    // Sphere
    juce::ColourGradient sphere (blends.animated (0.52f * p + 0.6f, 0.41f * p + 1.8f, 0.34f).darker (0.8f).withAlpha ((juce::uint8) 240), p1,
                                 Colour (0xfb080c18), p2, true);
    // A radial gradient centred on p1, its radius the distance to p2; these stops add a faint
    // band, then a darker one, before the end colour.
    sphere.addColour (0.27, blends.animated (0.71f * p + 2.2f, 0.57f * p + 0.9f, 0.28f).withAlpha ((juce::uint8) 87));
    sphere.addColour (0.58, blends.animated (0.49f * p + 4.1f, 0.66f * p + 1.7f, 0.38f).darker (0.82f).withAlpha ((juce::uint8) 219));
    g.setGradientFill (sphere);
    g.fillEllipse (circleSquare (c, r));

    g.setColour (Colours::black.withAlpha ((juce::uint8) 92));
    g.drawEllipse (circleSquare (c, r), 3.2f);

    // Swirl: arcs spiralling outward while their start turns through 332 degrees
    for (int i = 0; i < 26; ++i)
    {
        // s runs 0 to 1 over the 26 arcs: start moves from about −144° to 188°, radius from 0.3r
        // to 0.8r, and sweep stays between 22° and 118°.
        const auto s = (float) i / 25.0f;
        const auto start = 18.0f * std::sin (7.0f * s + p) + 332.0f * s - 144.0f;
        const auto sweep = 48.0f * std::sin (0.7f * p + 8.7f * s) + 70.0f;
        const auto radius = (0.025f * std::sin (1.4f * p + 11.0f * s) + 0.5f * s + 0.3f) * r;
        const auto colour = blends.animated (0.82f * p + 10.0f * s, 0.57f * p + 6.6f * s,
                                             0.22f + 0.14f * std::sin (0.31f * p + 9.0f * s));

        // Inner arcs are bolder and thicker: alpha 0.35 and width 2.6 at s = 0, falling to 0.11
        // and 1.5 at s = 1.
        g.setColour (colour.withAlpha ((1.0f - s) * 0.24f + 0.11f));
        g.strokePath (arcPath (c, radius, start, start + sweep), juce::PathStrokeType (2.6f - 1.1f * s, curved, rounded));
    }

    g.setColour (blends.animated (1.14f * p + 0.2f, 0.63f * p + 1.6f, 0.16f).withAlpha ((juce::uint8) 138));
    // At 0.43r from −142° ± 16° to 28° ± 20°, roughly half a circle; the next arc, at 0.33r,
    // covers about the other side.
    g.strokePath (arcPath (c, 0.43f * r, 16.0f * std::sin (0.8f * p) - 142.0f, 20.0f * std::cos (0.6f * p) + 28.0f),
                  juce::PathStrokeType (5.8f, curved, rounded));

    g.setColour (blends.animated (0.93f * p + 2.7f, 0.74f * p + 0.5f, 0.18f).withAlpha ((juce::uint8) 143));
    g.strokePath (arcPath (c, 0.33f * r, 20.0f * std::cos (0.9f * p) + 22.0f, 14.0f * std::sin (0.7f * p) + 196.0f),
                  juce::PathStrokeType (5.2f, curved, rounded));

    // Inner sphere
    const auto innerSide = juce::jmax (diameter - 0.72f * r, 0.0f);
    // diameter − 0.72r is 1.28r, so, inset 0.36r from the sphere's box, the inner disc stays
    // centred on c with radius 0.64r; r = 88 gives a side of 112.64.
    const juce::Rectangle<float> inner (c.x - r + 0.36f * r, c.y - r + 0.36f * r, innerSide, innerSide);
    juce::ColourGradient innerFill (blends.animated (0.77f * p + 1.0f, 0.48f * p + 2.2f, 0.24f).brighter (0.12f).withAlpha ((juce::uint8) 122), p3,
                                    blends.animated (0.68f * p + 3.9f, 0.58f * p + 4.8f, 0.20f).brighter (0.06f).withAlpha ((juce::uint8) 117), p4, true);
    innerFill.addColour (0.35, blends.animated (0.59f * p + 5.4f, 0.43f * p + 1.4f, 0.30f).withAlpha ((juce::uint8) 66));
    innerFill.addColour (0.52, blends.animated (0.86f * p + 2.9f, 0.69f * p + 3.5f, 0.42f).darker (1.04f).withAlpha ((juce::uint8) 214));
    g.setGradientFill (innerFill);
    g.fillEllipse (inner);

    // Kernel, fine ring and rim
    g.setColour (blends.animated (1.02f * p + 0.9f, 0.88f * p + 2.6f, 0.26f).withAlpha ((juce::uint8) 51));
    g.fillEllipse (circleSquare (c, 0.16f * innerSide));

    g.setColour (Colours::white.withAlpha ((juce::uint8) 18));
    // Fixed pixel insets: the fine ring sits 16 px and the rim 2 px inside the sphere's edge, at
    // any size.
    g.drawEllipse (circleSquare (c, r - 16.0f), 1.0f);

    g.setColour (blends.animated (0.94f * p + 4.4f, 0.67f * p + 0.8f, 0.24f).withAlpha ((juce::uint8) 112));
    g.drawEllipse (circleSquare (c, r - 2.0f), 2.0f);
}
