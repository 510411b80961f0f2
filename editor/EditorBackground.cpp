// The editor's own painting: background, the loop around the orbs and centre visual, the preset-bar panel and
// the OUTPUT knob's ring and readout (the output slider itself is transparent).

#include "VeylithAudioProcessorEditor.h"
#include "EditorDrawing.h"
#include "ParameterLayout.h"

namespace
{
    using juce::Colour;
    using juce::Point;

    // All three circles of the loop share this radius, in design-space units.
    constexpr float loopRadius = 180.0f;

    // Screen angles: y grows downward, so 90 degrees is straight below the centre and positive
    // angles turn clockwise.
    Point<float> pointOnCircle (Point<float> centre, float degrees)
    {
        const auto radians = degreesToRadians (degrees);
        return { centre.x + loopRadius * std::cos (radians), centre.y + loopRadius * std::sin (radians) };
    }

    /** Straight segments along the circle from angle a to b; the path must already stand at the start. */
    void appendArc (juce::Path& path, Point<float> centre, float a, float b, int segments)
    {
        // Starts at i = 1 because the path already stands at angle a. The 96 segments over the
        // left arc's 260 degrees are about 2.7 degrees each.
        for (int i = 1; i <= segments; ++i)
        {
            const auto t = (float) i / (float) segments;
            path.lineTo (pointOnCircle (centre, a + t * (b - a)));
        }
    }

    /** A cubic leaving one circle along its tangent and arriving on another, pulled toward each other by k. */
    void appendBridgeCurve (juce::Path& path, Point<float> centre1, float a1, Point<float> centre2, float a2, float h, float k)
    {
        const auto p1 = pointOnCircle (centre1, a1);
        const auto p2 = pointOnCircle (centre2, a2);
        const auto delta = p2 - p1;
        const auto r1 = degreesToRadians (a1);
        const auto r2 = degreesToRadians (a2);

        // (sin, -cos) is the tangent toward decreasing angle, and the end control is placed on the
        // increasing side. The curve therefore joins smoothly only to arcs that run toward
        // decreasing angles, as all four in makeLoopPath do. Each control point is also moved k
        // times the chord toward the other end.
        path.cubicTo (p1 + Point<float> (std::sin (r1), -std::cos (r1)) * h + delta * k,
                      p2 + Point<float> (-std::sin (r2), std::cos (r2)) * h - delta * k,
                      p2);
    }

    juce::Path makeLoopPath()
    {
        // The left and right centres mirror each other about x = 590, which is the middle centre's
        // x.
        const Point<float> left (243.0f, 250.0f), middle (590.0f, 190.0f), right (937.0f, 250.0f);

        juce::Path path;
        path.startNewSubPath (pointOnCircle (left, -42.0f));
        // The outline runs around most of the left circle, across the lower side of the middle
        // one, around the right circle and back over the middle one's upper side. The last bridge
        // ends at the left circle's -42 degrees, where the path began, so closeSubPath adds no
        // visible segment.
        appendArc (path, left, -42.0f, -302.0f, 96);
        appendBridgeCurve (path, left, -302.0f, middle, 130.0f, 24.0f, 0.08f);
        appendArc (path, middle, 130.0f, 50.0f, 56);
        appendBridgeCurve (path, middle, 50.0f, right, 122.0f, 24.0f, 0.08f);
        appendArc (path, right, 122.0f, -138.0f, 96);
        appendBridgeCurve (path, right, -138.0f, middle, -40.0f, 22.0f, 0.06f);
        appendArc (path, middle, -40.0f, -140.0f, 64);
        appendBridgeCurve (path, middle, -140.0f, left, -42.0f, 22.0f, 0.06f);
        path.closeSubPath();
        return path;
    }

    // Only the panel's vertical position is passed in; its x, width and socket positions are fixed
    // in design space.
    void drawPresetPanel (juce::Graphics& g, float y0)
    {
        const juce::Rectangle<float> panel (177.0f, y0, 570.0f, 46.0f);

        juce::ColourGradient fill (Colour (0x0effffff), panel.getTopLeft(), Colour (0x94000000), panel.getBottomRight(), false);
        fill.addColour (0.45, Colour (0xf00e121c));
        g.setGradientFill (fill);
        g.fillRoundedRectangle (panel, 12.0f);

        g.setColour (Colour (0x5c000000));
        g.drawRoundedRectangle ({ 179.0f, y0 + 2.0f, 566.0f, 42.0f }, 10.0f, 1.0f);
        g.setColour (Colour (0x26ffffff));
        g.drawRoundedRectangle (panel, 12.0f, 1.1f);

        // One socket behind each control of the preset row.
        g.setColour (Colour (0x1affffff));

        for (const auto& [x, w] : { std::pair { 185.0f, 70.0f }, { 268.0f, 108.0f }, { 386.0f, 200.0f },
                                   { 595.0f, 26.0f }, { 629.0f, 48.0f }, { 685.0f, 48.0f } })
            g.drawRoundedRectangle ({ x, y0 + 8.0f, w, 30.0f }, 7.0f, 1.0f);

        // Labels fill an 11-pixel band at the sockets' top edge, rounded to whole pixels for
        // drawFittedText.
        const auto top = juce::roundToInt (y0 + 8.0f);
        g.setFont (editorFont (10.0f));
        g.setColour (Colour (0x75ffffff));
        g.drawFittedText ("CATEGORY", { 268, top, 108, 11 }, juce::Justification::centredLeft, 1);
        g.drawFittedText ("PRESET", { 386, top, 200, 11 }, juce::Justification::centredLeft, 1);
    }

    // value is used as a 0..1 fraction for both the pointer angle and the level bar's width.
    void drawOutputRing (juce::Graphics& g, juce::Rectangle<int> bounds, float value)
    {
        const auto x = (float) bounds.getX();
        const auto y = (float) bounds.getY();
        const auto w = (float) bounds.getWidth();
        const auto h = (float) bounds.getHeight();
        const Point<float> c (x + w / 2.0f, y + h / 2.0f);
        const auto r = 0.42f * w;
        const auto ring = circleSquare (c, r);

        g.setColour (Colour (0x59000000));
        g.fillEllipse (ring.translated (0.0f, 3.0f));

        juce::ColourGradient body (Colour (0x38ffffff), ring.getTopLeft(), Colour (0xfa070a12), ring.getBottomRight(), false);
        body.addColour (0.48, Colour (0xeb1c202b));
        g.setGradientFill (body);
        g.fillEllipse (ring);

        g.setColour (Colour (0x21ffffff));
        g.drawEllipse (ring.reduced (3.0f), 1.0f);

        // 132 degrees (down-left) at 0, sweeping 276 degrees clockwise through the top to down-right at 1.
        const auto theta = degreesToRadians (132.0f + 276.0f * value);
        const Point<float> direction (std::cos (theta), std::sin (theta));
        g.setColour (Colour (0xe0ffffff));
        // The pointer runs from 18% to 78% of the ring's radius, leaving the centre empty.
        g.drawLine ({ c + direction * (0.18f * r), c + direction * (0.78f * r) }, 2.0f);

        // The offsets 10 and 11, the 88 x 22 box and the readout's 58 x 14 placement are repeated
        // in getOutputRingAreas; both must change together or repaints miss parts of the ring.
        const auto bx = x + w + 10.0f;
        const auto by = y + 11.0f;
        const juce::Rectangle<float> box (bx, by, 88.0f, 22.0f);

        g.setColour (Colour (0x57000000));
        g.fillRoundedRectangle (box, 6.0f);

        juce::ColourGradient level (Colour (0xff825cff), bx + 5.0f, by + 11.0f, Colour (0xffff68a8), bx + 88.0f, by + 11.0f, false);
        g.setGradientFill (level);
        // The bar grows from the box's left inset: 78 * value, so 0.5 gives 39 pixels.
        g.fillRoundedRectangle ({ bx + 5.0f, by + 7.0f, 78.0f * value, 8.0f }, 2.0f);

        g.setColour (Colour (0x1fffffff));
        g.drawRoundedRectangle (box, 6.0f, 1.0f);

        const auto textX = juce::roundToInt (bx);
        const auto textY = juce::roundToInt (by - 18.0f);
        g.setFont (editorFont (11.0f));
        g.setColour (Colour (0xc7ffffff));
        g.drawFittedText ("OUTPUT", { textX, textY, 70, 14 }, juce::Justification::centredLeft, 1);
        g.setColour (Colour (0x8affffff));
        // Right-aligned in the last 58 pixels of the box's 88-pixel span, on the same row as the
        // OUTPUT label.
        g.drawFittedText (VeylithAudioProcessorEditor::formatOutputLevel (value),
                          { textX + 88 - 58, textY, 58, 14 }, juce::Justification::centredRight, 1);
    }
}

juce::String VeylithAudioProcessorEditor::formatOutputLevel (float value)
{
    // Formatted with one decimal place.
    return juce::String ((double) outputLevelDecibels (value), 1) + " dB";
}

// Paints in two stages: window pixels for the backdrop, then design space for everything else.
void VeylithAudioProcessorEditor::paintBackground (juce::Graphics& g) const
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    // Real pixels: the whole window, bands outside the centred design space included.
    g.fillAll (Colour (0xff05080f));
    juce::ColourGradient background (Colour (0xff080d18), 0.0f, 0.0f, Colour (0xff140a1a), width, height, false);
    background.addColour (0.5, Colour (0xff080a11));
    g.setGradientFill (background);
    g.fillRect (getLocalBounds());

    // Restores the graphics state when the function returns, so the design transform does not leak
    // to the caller.
    const juce::Graphics::ScopedSaveState designSpace (g);
    g.addTransform (getDesignTransform());

    const auto loop = makeLoopPath();

    g.setColour (Colour (0x57000000));
    // Shadow first, shifted 7 units down, so the body drawn next covers all of it but the lower
    // edge.
    g.fillPath (loop, juce::AffineTransform::translation (0.0f, 7.0f));

    juce::ColourGradient body (Colour (0x21ffffff), 0.0f, 10.0f, Colour (0x4c000000), 0.0f, 430.0f, false);
    body.addColour (0.43, Colour (0x852a223a));
    g.setGradientFill (body);
    g.fillPath (loop);

    g.setColour (Colour (0x57000000));
    // Three strokes stacked wide to narrow: a dark 6-unit edge, then a thin light line, then a
    // tinted 2.8-unit line on top.
    g.strokePath (loop, juce::PathStrokeType (6.0f));
    g.setColour (Colour (0x2effffff));
    g.strokePath (loop, juce::PathStrokeType (1.3f));
    g.setColour (Colour (0x21a078ff));
    g.strokePath (loop, juce::PathStrokeType (2.8f));

    g.setColour (Colour (0x0fffffff));
    g.drawLine (24.0f, 608.0f, 1156.0f, 608.0f, 1.0f);

    // The panel follows the subtitle label: it starts 11 units below the label's bottom.
    drawPresetPanel (g, (float) subtitleLabel.getBounds().getBottom() + 11.0f);
}

std::array<juce::Rectangle<float>, 3> VeylithAudioProcessorEditor::getOutputRingAreas() const
{
    // As drawOutputRing places them: the ring (with its shadow) inside the slider's bounds, the value box with the
    // level bar to its right, and the readout above the box's right end. A pixel of margin for the strokes.
    const auto bounds = outputSlider.getBounds().toFloat();
    const auto bx = bounds.getRight() + 10.0f;
    const auto by = bounds.getY() + 11.0f;

    return { bounds.expanded (1.0f),
             juce::Rectangle<float> (bx, by, 88.0f, 22.0f).expanded (1.0f),
             juce::Rectangle<float> (bx + 88.0f - 58.0f, by - 18.0f, 58.0f, 14.0f).expanded (1.0f) };
}

void VeylithAudioProcessorEditor::repaintOutputRing()
{
    // Each area is repainted on its own, mapped to window pixels and rounded outward, so the gaps
    // between the areas are not redrawn.
    for (const auto& area : getOutputRingAreas())
        repaint (area.transformedBy (getDesignTransform()).getSmallestIntegerContainer());
}

void VeylithAudioProcessorEditor::paint (juce::Graphics& g)
{
    // Background, loop, panel and orbs, copied from what earlier paints kept.
    underlay.paint (g);

    const auto output = outputSlider.getBounds();

    // No ring before the slider has been given a size.
    if (output.getWidth() <= 0 || output.getHeight() <= 0)
        return;

    const juce::Graphics::ScopedSaveState designSpace (g);
    g.addTransform (getDesignTransform());

    for (const auto& area : getOutputRingAreas())
    {
        // The areas are tested in design space, since the transform is already added. The ring is
        // drawn once if any of them meets the clip, and the break stops it being drawn up to three
        // times.
        if (g.clipRegionIntersects (area.getSmallestIntegerContainer()))
        {
            drawOutputRing (g, output, (float) outputSlider.getValue());
            break;
        }
    }
}
