/*
 * Paints and drives the large rotary orb. A press, drag or wheel turn sets the hidden slider's
 * value, which repaints the orb, and paint derives every radius from the slider's bounds that
 * resized sets. The value runs clockwise over a 292-degree arc with a 68-degree gap at the bottom,
 * and the caption is drawn one glyph at a time to spread its letters.
 */
#include "MacroOrb.h"
#include "EditorDrawing.h"

namespace
{
    using juce::Colour;
    namespace Colours = juce::Colours;

    /** Width of the union of the glyph boxes of a one-line layout, without extra letter spacing. */
    float measureTextWidth (const juce::Font& font, const juce::String& text)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, text, 0.0f, 0.0f);
        // Passing true counts whitespace, so a space in the caption still takes up width.
        return glyphs.getBoundingBox (0, -1, true).getWidth();
    }

    void drawLetterSpacedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area)
    {
        // Steps the font down one point at a time from 31 until the caption fits in 90% of the
        // area's width, but never below 24, where it stops whether or not it fits.
        auto height = 31.0f;

        while (height > 24.0f && measureTextWidth (editorFont (height), text) > 0.9f * area.getWidth())
            height -= 1.0f;

        const auto font = editorFont (height);
        constexpr auto spacing = 2.4f;

        auto total = 0.0f;
        int count = 0;

        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++count)
            total += measureTextWidth (font, juce::String::charToString (p.getAndAdvance()));

        // A caption of n glyphs has n - 1 gaps: "DRIFT" gets 4 × 2.4 = 9.6 extra units.
        total += spacing * (float) juce::jmax (count - 1, 0);

        auto x = area.getCentreX() - total / 2.0f;
        const auto baseline = area.getCentreY() + 0.34f * height;

        g.setColour (Colour (0xe0b898ff));

        for (auto p = text.getCharPointer(); ! p.isEmpty();)
        {
            const auto character = juce::String::charToString (p.getAndAdvance());

            juce::GlyphArrangement glyphs;
            glyphs.addLineOfText (font, character, x, baseline);
            glyphs.draw (g);

            // Advances by the same per-glyph width used for the total, so the run ends where the
            // centring on the line above assumed.
            x += measureTextWidth (font, character) + spacing;
        }
    }
}

MacroOrb::MacroOrb (const juce::String& caption, juce::Colour accent)
    : MacroControl (caption, accent, 0.0)
{
}

MacroOrb::~MacroOrb() = default;

//==============================================================================
void MacroOrb::setValueFromAngle (juce::Point<float> position)
{
    const auto offset = position - slider.getBounds().toFloat().getCentre();

    // Points within 12 units of the centre are ignored, because their angle changes sharply with
    // small moves.
    if (offset.getDistanceFromOrigin() < 12.0f)
        return;

    // With y pointing down, 0 degrees points right, 90 points straight down, and angles grow
    // clockwise.
    auto angle = juce::radiansToDegrees (std::atan2 (offset.y, offset.x));

    if (angle < 0.0f)
        angle += 360.0f;

    float value;

    if (angle >= 56.0f && angle <= 124.0f)
    {
        // Most of the gap at the bottom snaps to 0; only its first 16 degrees past the end keep 1.
        value = angle <= 72.0f ? 1.0f : 0.0f;
    }
    else
    {
        // Moves the angles just right of the gap past 360, so the arc runs without a break from
        // 124 to 416.
        if (angle < 56.0f)
            angle += 360.0f;

        // For example, the top (270) gives (270 - 124) / 292 = 0.5, and 30 degrees becomes 390,
        // which gives about 0.91.
        value = juce::jlimit (0.0f, 1.0f, (angle - 124.0f) / 292.0f);
    }

    // A synchronous notification repaints the orb through onValueChange before the mouse handler
    // returns.
    slider.setValue (value, juce::sendNotificationSync);
}

juce::Colour MacroOrb::orbArcColourAt (float t) const
{
    const bool veylithScheme = labelText == "VEYLITH";
    const Colour first (veylithScheme ? 0xffffb04a : 0xffff9b5c);
    const Colour last (veylithScheme ? 0xff2cc4ff : 0xfff8dd5c);
    const Colour pink (0xffff5fd2), violet (0xff9170ff), cyan (0xff41dcff);

    t = juce::jlimit (0.0f, 1.0f, t);
    // Ramps from 0 to 1 across each quarter of t. At t = 0.375 the colour is halfway from pink to
    // violet.
    const auto proportion = [t] (float start) { return juce::jlimit (0.0f, 1.0f, 4.0f * (t - start)); };

    if (t < 0.25f)  return first.interpolatedWith (pink, proportion (0.0f));
    if (t < 0.5f)   return pink.interpolatedWith (violet, proportion (0.25f));
    if (t < 0.75f)  return violet.interpolatedWith (cyan, proportion (0.5f));
    return cyan.interpolatedWith (last, proportion (0.75f));
}

//==============================================================================
void MacroOrb::mouseDown (const juce::MouseEvent& event)
{
    gesture.begin();
    setValueFromAngle (event.position);
}

void MacroOrb::mouseDrag (const juce::MouseEvent& event)
{
    setValueFromAngle (event.position);
}

void MacroOrb::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    const auto step = wheel.isReversed ? -0.08f : 0.08f;
    // Each unit of wheel delta moves the value by 0.08, clamped to 0..1.
    const auto value = juce::jlimit (0.0f, 1.0f, (float) slider.getValue() + step * wheel.deltaY);

    gesture.setWheelValue (value);
}

bool MacroOrb::hitTest (int x, int y)
{
    const auto bounds = slider.getBounds();
    const auto w = (float) juce::jmax (bounds.getWidth() - 16, 0);
    const juce::Point<float> centre ((float) bounds.getX() + 8.0f + w / 2.0f,
                                     (float) bounds.getY() + 8.0f + (float) juce::jmax (bounds.getHeight() - 16, 0) / 2.0f);

    // Uses the same centre and body radius as paint. The extra 56 reaches past the outermost ring
    // at about k + 47, so the whole ring takes presses, while the corners of the square do not.
    return centre.getDistanceFrom ({ (float) x, (float) y }) <= 0.37f * w + 56.0f;
}

void MacroOrb::resized()
{
    // The side leaves 84 units of margin and is clamped to 120..238. A 300 × 280 orb, for example,
    // gets a 196-unit slider centred in it.
    auto side = juce::jmin (getWidth(), getHeight()) - 84;

    if (side > 238)
        side = 238;

    if (side <= 120)
        side = 120;

    slider.setBounds (getWidth() / 2 - side / 2, getHeight() / 2 - side / 2, side, side);
}

//==============================================================================
void MacroOrb::paint (juce::Graphics& g)
{
    const auto bounds = slider.getBounds();
    // The drawing square is the slider's bounds inset by 8 on each side, so k is 37% of that inner
    // width.
    const auto w = (float) juce::jmax (bounds.getWidth() - 16, 0);
    const juce::Point<float> c ((float) bounds.getX() + 8.0f + w / 2.0f,
                                (float) bounds.getY() + 8.0f + (float) juce::jmax (bounds.getHeight() - 16, 0) / 2.0f);

    const auto k = 0.37f * w;            // body radius
    const auto bandInner = k + 36.0f;    // tick marks run from here to bandInner + 12
    const auto bandMiddle = bandInner + 6.0f;

    const auto value = (float) slider.getValue();
    // The number of lit ticks: a value of 0.5 lights 35 of the 70.
    const auto lit = juce::jlimit (0, 70, roundHalfAwayFromZero (70.0f * value));

    juce::Path track;
    // JUCE's arc angles start at 12 o'clock, 90 degrees behind the atan2 angles used by
    // setValueFromAngle, so 214..506 here is that method's 124..416 span.
    track.addCentredArc (c.x, c.y, bandMiddle, bandMiddle, 0.0f, degreesToRadians (214.0f), degreesToRadians (506.0f), true);

    g.setColour (Colours::black.withAlpha ((juce::uint8) 71));
    g.drawEllipse (circleSquare (c, bandMiddle + 5.0f), 8.0f);
    g.setColour (Colours::white.withAlpha ((juce::uint8) 14));
    g.drawEllipse (circleSquare (c, bandMiddle + 2.0f), 1.2f);
    g.setColour (Colours::black.withAlpha ((juce::uint8) 87));
    g.drawEllipse (circleSquare (c, bandInner - 14.0f), 3.0f);

    const juce::PathStrokeType groove (17.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    const juce::PathStrokeType sheen (12.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    g.setColour (Colours::black.withAlpha ((juce::uint8) 107));
    g.strokePath (track, groove);
    g.setColour (Colours::white.withAlpha ((juce::uint8) 20));
    g.strokePath (track, sheen);

    for (int i = 0; i < 70; ++i)
    {
        // Dividing by 69 puts the first tick at 124 and the last exactly at 416. Every eighth tick
        // (0, 8, … 64) is a longer, thicker major one.
        const auto angle = 124.0f + (float) i * (292.0f / 69.0f);
        const bool major = i % 8 == 0;
        const juce::Line<float> mark (pointAt (c, major ? bandInner : bandInner + 0.8f, angle),
                                      pointAt (c, major ? bandInner + 12.0f : bandInner + 11.2f, angle));
        const auto colour = orbArcColourAt ((float) i / 69.0f);
        const auto thickness = major ? 3.6f : 2.8f;

        // A lit tick gets a wide faint halo under a nearly opaque stroke, while an unlit one gets
        // only a dim stroke.
        if (i < lit)
        {
            g.setColour (colour.withAlpha ((juce::uint8) 46));
            g.drawLine (mark, major ? 9.0f : 7.4f);
            g.setColour (colour.withAlpha ((juce::uint8) 250));
        }
        else
        {
            g.setColour (colour.withAlpha ((juce::uint8) 61));
        }

        g.drawLine (mark, thickness);
    }

    juce::ColourGradient body (Colours::white.withAlpha ((juce::uint8) 56), c.x - k, c.y - k,
                               Colour (0xfa080c17), c.x + k, c.y + k, false);
    body.addColour (0.45, Colour (0xf21c2334));
    g.setGradientFill (body);
    g.fillEllipse (circleSquare (c, k));

    g.setColour (Colours::black.withAlpha ((juce::uint8) 122));
    g.drawEllipse (circleSquare (c, k), 2.5f);
    g.setColour (accentColour.withAlpha ((juce::uint8) 71));
    g.drawEllipse (circleSquare (c, k - 5.0f), 1.8f);

    const auto faceSide = juce::jmax (2.0f * k - 20.0f, 0.0f);
    const juce::Rectangle<float> face (c.x - k + 10.0f, c.y - k + 10.0f, faceSide, faceSide);
    juce::ColourGradient faceFill (Colours::white.withAlpha ((juce::uint8) 46), face.getCentreX(), face.getY(),
                                   Colour (0xfa070c18), face.getCentreX(), face.getBottom(), false);
    faceFill.addColour (0.55, Colour (0xf5111b2a));
    g.setGradientFill (faceFill);
    g.fillEllipse (face);
    g.setColour (Colours::white.withAlpha ((juce::uint8) 20));
    g.drawEllipse (face, 1.0f);

    // Uses the same mapping as the ticks: 0 points at 124 degrees and 1 at 416.
    const auto pointerAngle = 124.0f + 292.0f * value;
    const juce::Line<float> pointer (pointAt (c, 0.52f * k, pointerAngle), pointAt (c, 0.88f * k, pointerAngle));
    g.setColour (Colours::black.withAlpha ((juce::uint8) 102));
    g.drawLine (pointer.getStartX(), pointer.getStartY() + 1.0f, pointer.getEndX(), pointer.getEndY() + 1.0f, 4.0f);
    g.setColour (Colours::white.withAlpha ((juce::uint8) 230));
    g.drawLine (pointer, 3.0f);

    g.setColour (Colours::white.withAlpha ((juce::uint8) 36));
    g.drawEllipse (circleSquare (c, k + 14.0f), 1.1f);

    // The caption box is centred horizontally on c, and its vertical centre works out to c.y - k +
    // 11 + (k - 10) = c.y + 1.
    drawLetterSpacedText (g, labelText, { c.x - k + 18.0f, c.y - k + 11.0f, juce::jmax (faceSide - 16.0f, 0.0f), faceSide });
}
