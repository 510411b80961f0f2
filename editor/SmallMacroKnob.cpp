/*
 * Draws and drives the small ring knob: the slider, which shows nothing, holds the value, and
 * paint draws every visible part around the slider's square. A press opens the gesture and records
 * the origin that each drag measures from, and wheel steps go through the same gesture object.
 * resized sizes that square and paint takes the centre and every radius from it, so the two must
 * change together.
 */
#include "SmallMacroKnob.h"
#include "EditorDrawing.h"

namespace
{
    using juce::Colour;
    namespace Colours = juce::Colours;

    // Builds a polyline of segments + 1 points from angle from to angle to; the ring uses 90 to
    // 450 with 120 segments, so each segment covers 3 degrees. With zero segments the path is only
    // its start point.
    juce::Path makeArcPath (juce::Point<float> centre, float radius, float from, float to, int segments)
    {
        juce::Path path;
        path.startNewSubPath (pointAt (centre, radius, from));

        for (int i = 1; i <= segments; ++i)
            path.lineTo (pointAt (centre, radius, from + ((float) i / (float) segments) * (to - from)));

        return path;
    }
}

SmallMacroKnob::SmallMacroKnob (const juce::String& caption, juce::Colour accent)
    : MacroControl (caption, accent, 0.5)
{
    nameLabel.setText (labelText, juce::dontSendNotification);
    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setColour (juce::Label::textColourId, Colours::white.withAlpha ((juce::uint8) 199));
    nameLabel.setFont (editorFont (11.2f));

    // Every point of the knob, its caption included, belongs to the knob's own drag.
    nameLabel.setInterceptsMouseClicks (false, false);

    // Behind the slider, which shows nothing.
    addAndMakeVisible (nameLabel, 0);
}

SmallMacroKnob::~SmallMacroKnob() = default;

//==============================================================================
juce::Colour SmallMacroKnob::knobArcColourAt (float t) const
{
    const auto bright = accentColour.brighter (0.22f);
    const auto cool = accentColour.interpolatedWith (Colour (0xff34e0ff), 0.32f);
    const auto warm = accentColour.interpolatedWith (Colour (0xffffb048), 0.28f);

    // Each half is remapped to 0..1: t = 0.25 gives a weight of 0.5, halfway from warm to bright;
    // t = 0.5 takes the second branch with weight 0, so the halves meet exactly at bright, and t =
    // 1 is fully cool.
    if (t < 0.5f)
        return warm.interpolatedWith (bright, 2.0f * t);

    return bright.interpolatedWith (cool, 2.0f * (t - 0.5f));
}

//==============================================================================
void SmallMacroKnob::mouseDown (const juce::MouseEvent& event)
{
    // The gesture opens before any value is written, so every setValue of the drag falls inside
    // one host edit.
    gesture.begin();
    dragStartPosition = event.position;
    dragStartValue = (float) slider.getValue();
}

void SmallMacroKnob::mouseDrag (const juce::MouseEvent& event)
{
    // Recomputed from the press every time, so a drag past either end comes back without dead travel.
    const auto dx = event.position.x - dragStartPosition.x;
    const auto dy = event.position.y - dragStartPosition.y;
    // Example: 100 px up adds 0.68 at the normal rate or 0.22 with Shift; 100 px right adds 0.3 *
    // 100 * 0.0068 = 0.204. Up and right add together, while down and left subtract.
    const auto rate = event.mods.isShiftDown() ? 0.0022f : 0.0068f;

    slider.setValue (juce::jlimit (0.0f, 1.0f, dragStartValue + (0.3f * dx - dy) * rate), juce::sendNotificationSync);
}

void SmallMacroKnob::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // One unit of deltaY moves the value by 0.075, or 0.025 with Shift, so a delta of 0.2 moves it
    // 0.015; a reversed wheel flips the sign.
    auto step = event.mods.isShiftDown() ? 0.025f : 0.075f;

    if (wheel.isReversed)
        step = -step;

    const auto value = juce::jlimit (0.0f, 1.0f, (float) slider.getValue() + step * wheel.deltaY);

    // Going through the gesture means a step taken during a press joins that edit, while one taken
    // outside a press is an edit of its own.
    gesture.setWheelValue (value);
}

bool SmallMacroKnob::hitTest (int x, int y)
{
    return x >= 0 && y >= 0 && x < getWidth() && y < getHeight();
}

void SmallMacroKnob::resized()
{
    nameLabel.setBounds (0, 3, getWidth(), 16);

    // For an 80 x 100 knob: min(86, 76) = 76, times 0.88 = 66.88, rounded to 67, placed at x = 40
    // - 33 = 7 and y = 50 - 33 + 8 = 25. The + 8 drops the square below the caption.
    const auto side = roundHalfAwayFromZero ((float) juce::jmin (getHeight() - 14, getWidth() - 4) * 0.88f);
    slider.setBounds (getWidth() / 2 - side / 2, getHeight() / 2 - side / 2 + 8, side, side);
}

//==============================================================================
void SmallMacroKnob::paint (juce::Graphics& g)
{
    // Geometry is the slider square inset 4 px per side, clamped at zero: the 67 px square at (7,
    // 25) gives w = 59 and centre (40.5, 58.5).
    const auto bounds = slider.getBounds();
    const auto w = (float) juce::jmax (bounds.getWidth() - 8, 0);
    const juce::Point<float> c ((float) bounds.getX() + 4.0f + w / 2.0f,
                                (float) bounds.getY() + 4.0f + (float) juce::jmax (bounds.getHeight() - 8, 0) / 2.0f);
    const auto value = (float) slider.getValue();

    const auto bodyRadius = 0.56f * w;
    const auto ringRadius = 0.45f * w;
    const auto faceRadius = 0.3f * w;
    // The inner outlines shrink by fixed pixels, so this keeps their radius from going negative
    // when w is small.
    const auto atLeastZero = [] (float radius) { return juce::jmax (radius, 0.0f); };

    g.setColour (Colours::black.withAlpha ((juce::uint8) 87));
    g.fillEllipse (circleSquare (c, bodyRadius).translated (0.0f, 3.0f));

    const auto bodySquare = circleSquare (c, bodyRadius);
    juce::ColourGradient body (Colours::white.withAlpha ((juce::uint8) 31), bodySquare.getTopLeft(),
                               Colours::black.withAlpha ((juce::uint8) 168), bodySquare.getBottomRight(), false);
    body.addColour (0.42, Colour (0xc71c1e2a));
    g.setGradientFill (body);
    g.fillEllipse (bodySquare);

    g.setColour (Colours::white.withAlpha ((juce::uint8) 20));
    g.drawEllipse (circleSquare (c, atLeastZero (bodyRadius - 2.0f)), 1.1f);

    const auto ring = makeArcPath (c, ringRadius, 90.0f, 450.0f, 120);
    g.setColour (Colours::black.withAlpha ((juce::uint8) 138));
    g.strokePath (ring, juce::PathStrokeType (8.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (Colours::white.withAlpha ((juce::uint8) 17));
    g.strokePath (ring, juce::PathStrokeType (4.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    const juce::PathStrokeType glow (9.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    const juce::PathStrokeType core (4.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    // The arc is 96 pieces of 3.75 degrees each, each with its own colour taken at its start; only
    // pieces starting below the value are drawn, and the last is cut at the value. A value of 0.5
    // draws pieces 0..47, ending at 270, and 0.51 adds piece 48, from 270 to 273.6. A value of 0
    // draws nothing.
    for (int n = 0; n < 96 && (float) n / 96.0f < value; ++n)
    {
        const auto a0 = 90.0f + 360.0f * (float) n / 96.0f;
        const auto a1 = 90.0f + 360.0f * juce::jmin (value, (float) (n + 1) / 96.0f);
        const auto piece = makeArcPath (c, ringRadius, a0, a1, 4);
        const auto colour = knobArcColourAt ((float) n / 96.0f);

        g.setColour (colour.withAlpha ((juce::uint8) 46));
        g.strokePath (piece, glow);
        g.setColour (colour.withAlpha ((juce::uint8) 237));
        g.strokePath (piece, core);
    }

    g.setColour (accentColour.withAlpha ((juce::uint8) 66));
    g.drawEllipse (circleSquare (c, atLeastZero (bodyRadius - 8.0f)), 1.1f);

    const auto faceSquare = circleSquare (c, faceRadius);
    juce::ColourGradient face (Colours::white.withAlpha ((juce::uint8) 61), faceSquare.getCentreX(), faceSquare.getY(),
                               Colour (0xfa070a12), faceSquare.getCentreX(), faceSquare.getBottom(), false);
    face.addColour (0.52, Colour (0xf21d212c));
    g.setGradientFill (face);
    g.fillEllipse (faceSquare);

    g.setColour (Colours::black.withAlpha ((juce::uint8) 115));
    g.drawEllipse (faceSquare, 2.0f);
    g.setColour (Colours::white.withAlpha ((juce::uint8) 31));
    g.drawEllipse (circleSquare (c, atLeastZero (faceRadius - 4.0f)), 1.0f);

    // The pointer uses the same angle formula as the arc, so it lies on the arc's end.
    const auto pointerAngle = 90.0f + 360.0f * value;
    const auto from = pointAt (c, 0.054f * w, pointerAngle);
    const auto to = pointAt (c, 0.234f * w, pointerAngle);
    g.setColour (Colours::black.withAlpha ((juce::uint8) 87));
    g.drawLine (from.x, from.y + 1.0f, to.x, to.y + 1.0f, 2.9f);
    g.setColour (Colours::white.withAlpha ((juce::uint8) 230));
    g.drawLine (from.x, from.y, to.x, to.y, 2.0f);
}
