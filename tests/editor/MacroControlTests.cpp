#include "EditorTestSupport.h"

namespace
{
    /** The point at a screen angle (0 = right, clockwise) and radius around a centre. */
    juce::Point<float> onScreenAngle (juce::Point<float> centre, float degrees, float radius)
    {
        const auto a = juce::degreesToRadians (degrees);
        return { centre.x + radius * std::cos (a), centre.y + radius * std::sin (a) };
    }

    struct StandaloneOrb
    {
        StandaloneOrb (const juce::String& caption = "VEYLITH") : orb (caption, juce::Colour (0xff55beff))
        {
            orb.setSize (450, 390);
        }

        MacroOrb orb;
        const juce::Point<float> centre { 225.0f, 195.0f };

        double press (juce::Point<float> p)
        {
            orb.mouseDown (mouseEventAt (orb, p));
            orb.mouseUp (mouseEventAt (orb, p));
            return orb.getSlider().getValue();
        }
    };

    struct StandaloneKnob
    {
        StandaloneKnob() : knob ("TONE", juce::Colour (0xff9664ff))
        {
            knob.setSize (80, 100);
            knob.setVisible (true);
            knob.getSlider().setValue (0.5, juce::sendNotificationSync);
        }

        double drag (juce::Point<float> by, bool shift)
        {
            const juce::Point<float> start (40.0f, 50.0f);
            knob.mouseDown (mouseEventAt (knob, start));
            const auto mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier
                                                  | (shift ? juce::ModifierKeys::shiftModifier : 0));
            knob.mouseDrag (mouseEventAt (knob, start + by, mods));
            knob.mouseUp (mouseEventAt (knob, start + by));
            return knob.getSlider().getValue();
        }

        SmallMacroKnob knob;
    };
}

// Absolute angle mapping with the gap at the bottom: 56..72 degrees keep 1, the rest of the gap snaps to 0.
TEST (MacroOrb, PressSetsTheValueFromTheAngle)
{
    const struct { float degrees; double expected; } cases[] {
        { 0.0f, 0.808 }, { 30.0f, 0.911 }, { 45.0f, 0.962 }, { 55.0f, 0.997 }, { 56.5f, 1.0 }, { 60.0f, 1.0 },
        { 71.5f, 1.0 }, { 72.5f, 0.0 }, { 90.0f, 0.0 }, { 123.5f, 0.0 }, { 125.0f, 0.003 }, { 135.0f, 0.038 },
        { 180.0f, 0.192 }, { 225.0f, 0.346 }, { 270.0f, 0.5 }, { 300.0f, 0.603 }, { 350.0f, 0.774 },
    };

    StandaloneOrb t;

    for (const auto& c : cases)
    {
        t.orb.getSlider().setValue (0.42, juce::sendNotificationSync);
        EXPECT_NEAR (t.press (onScreenAngle (t.centre, c.degrees, 100.0f)), c.expected, 1e-9) << c.degrees << " degrees";
    }

    // Presses near the centre have no meaningful angle and change nothing.
    t.orb.getSlider().setValue (0.42, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (t.press (onScreenAngle (t.centre, 0.0f, 11.0f)), 0.42);
    EXPECT_NEAR (t.press (onScreenAngle (t.centre, 0.0f, 12.0f)), 0.808, 1e-9);

    // Dragging clockwise into the gap holds 1, then drops to 0 past 72 degrees.
    t.orb.mouseDown (mouseEventAt (t.orb, onScreenAngle (t.centre, 50.0f, 100.0f)));
    EXPECT_NEAR (t.orb.getSlider().getValue(), 0.979, 1e-9);

    for (const auto& [degrees, expected] : { std::pair { 60.0f, 1.0 }, { 80.0f, 0.0 } })
    {
        t.orb.mouseDrag (mouseEventAt (t.orb, onScreenAngle (t.centre, degrees, 100.0f)));
        EXPECT_NEAR (t.orb.getSlider().getValue(), expected, 1e-9);
    }
}

TEST (MacroOrb, HitAreaSliderPlacementAndWheel)
{
    StandaloneOrb t;
    EXPECT_TRUE (t.orb.hitTest (363, 195));    // 138 from the centre; the limit is 0.37 * 222 + 56 = 138.14
    EXPECT_FALSE (t.orb.hitTest (364, 195));
    EXPECT_TRUE (t.orb.hitTest (225, 195));
    EXPECT_FALSE (t.orb.hitTest (5, 5));

    const struct { int w, h; juce::Rectangle<int> slider; } sizes[] {
        { 150, 150, { 15, 15, 120, 120 } }, { 450, 390, { 106, 76, 238, 238 } }, { 300, 300, { 42, 42, 216, 216 } },
    };

    for (const auto& s : sizes)
    {
        t.orb.setSize (s.w, s.h);
        EXPECT_EQ (t.orb.getSlider().getBounds(), s.slider);
    }

    const struct { double start; float deltaY; bool reversed; double expected; } steps[] {
        { 0.5, 0.5f, false, 0.54 }, { 0.5, 0.5f, true, 0.46 }, { 0.98, 1.0f, false, 1.0 }, { 0.02, 1.0f, true, 0.0 },
    };

    for (const auto& s : steps)
    {
        t.orb.getSlider().setValue (s.start, juce::sendNotificationSync);
        t.orb.mouseWheelMove (mouseEventAt (t.orb, t.centre), wheel (s.deltaY, s.reversed));
        EXPECT_NEAR (t.orb.getSlider().getValue(), s.expected, 1e-9);
    }
}

// Relative drags: up raises, right raises at 0.3 of the rate, Shift is finer, always measured from the press.
TEST (SmallMacroKnob, DragMovesTheValueFromWhereThePressStarted)
{
    const struct { float dx, dy; bool shift; double expected; } cases[] {
        { 0, -10, false, 0.568 }, { 0, -10, true, 0.522 }, { 10, 0, false, 0.520 }, { 10, 0, true, 0.507 },
        { -10, -10, false, 0.548 }, { 0, -100, false, 1.0 }, { 0, 80, false, 0.0 }, { 20, 30, false, 0.337 },
    };

    StandaloneKnob t;

    for (const auto& c : cases)
    {
        t.knob.getSlider().setValue (0.5, juce::sendNotificationSync);
        EXPECT_NEAR (t.drag ({ c.dx, c.dy }, c.shift), c.expected, 1e-9) << c.dx << ", " << c.dy;
    }

    // Past the top and back: the value follows the pointer again at once, with no dead travel.
    t.knob.getSlider().setValue (0.5, juce::sendNotificationSync);
    t.knob.mouseDown (mouseEventAt (t.knob, { 40, 50 }));
    t.knob.mouseDrag (mouseEventAt (t.knob, { 40, -150 }));
    EXPECT_DOUBLE_EQ (t.knob.getSlider().getValue(), 1.0);
    t.knob.mouseDrag (mouseEventAt (t.knob, { 40, 40 }));
    EXPECT_NEAR (t.knob.getSlider().getValue(), 0.568, 1e-9);
    t.knob.mouseUp (mouseEventAt (t.knob, { 40, 40 }));
}

TEST (SmallMacroKnob, WheelHitAreaAndLayout)
{
    StandaloneKnob t;

    const struct { bool shift, reversed; double start, expected; } steps[] {
        { false, false, 0.5, 0.575 }, { true, false, 0.5, 0.525 }, { false, true, 0.5, 0.425 }, { false, false, 0.98, 1.0 },
    };

    for (const auto& s : steps)
    {
        t.knob.getSlider().setValue (s.start, juce::sendNotificationSync);
        const auto mods = juce::ModifierKeys (s.shift ? juce::ModifierKeys::shiftModifier : 0);
        t.knob.mouseWheelMove (mouseEventAt (t.knob, { 40, 50 }, mods), wheel (1.0f, s.reversed));
        EXPECT_NEAR (t.knob.getSlider().getValue(), s.expected, 1e-9);
    }

    EXPECT_TRUE (t.knob.hitTest (0, 0));
    EXPECT_TRUE (t.knob.hitTest (79, 99));
    EXPECT_FALSE (t.knob.hitTest (80, 50));

    const struct { int w, h; juce::Rectangle<int> slider; } sizes[] {
        { 80, 100, { 7, 25, 67, 67 } }, { 72, 82, { 6, 19, 60, 60 } },
    };

    for (const auto& s : sizes)
    {
        t.knob.setSize (s.w, s.h);
        EXPECT_EQ (t.knob.getSlider().getBounds(), s.slider);
        EXPECT_EQ (t.knob.getComponentAt (s.w / 2, 8), &t.knob);   // the caption takes no clicks of its own
    }
}

// Hosts record automation and undo only between a gesture's begin and end.
TEST (MacroControls, EditsReachTheHostAsCompleteGestures)
{
    EditorFixture f;
    auto& orb = f.orb (0);
    auto& knob = f.knob ("DEPTH");

    {
        GestureCounter gestures (f.parameter ("veylith"));
        const juce::Point<float> centre (225.0f, 195.0f);

        orb.mouseDown (mouseEventAt (orb, onScreenAngle (centre, 180.0f, 100.0f)));
        EXPECT_EQ (gestures.begins, 1);
        orb.mouseDrag (mouseEventAt (orb, onScreenAngle (centre, 270.0f, 100.0f)));
        orb.mouseWheelMove (mouseEventAt (orb, centre), wheel (0.5f));   // inside the drag: no gesture of its own
        orb.mouseUp (mouseEventAt (orb, onScreenAngle (centre, 270.0f, 100.0f)));

        EXPECT_EQ (gestures.begins, 1);
        EXPECT_EQ (gestures.ends, 1);
        EXPECT_GE (gestures.changes, 2);
        EXPECT_NEAR (f.raw ("veylith"), 0.54f, 1e-6f);

        orb.mouseWheelMove (mouseEventAt (orb, centre), wheel (0.5f));
        EXPECT_EQ (gestures.begins, 2);
        EXPECT_EQ (gestures.ends, 2);
        EXPECT_FALSE (gestures.nested);
    }

    {
        GestureCounter gestures (f.parameter ("depth"));
        const auto start = f.raw ("depth");
        knob.mouseDown (mouseEventAt (knob, { 40, 50 }));
        knob.mouseUp (mouseEventAt (knob, { 40, 50 }));
        EXPECT_EQ (gestures.changes, 0);   // a press alone writes nothing

        knob.mouseDown (mouseEventAt (knob, { 40, 50 }));
        knob.mouseDrag (mouseEventAt (knob, { 40, 40 }));
        knob.mouseUp (mouseEventAt (knob, { 40, 40 }));
        knob.mouseWheelMove (mouseEventAt (knob, { 40, 40 }), wheel (1.0f));

        EXPECT_EQ (gestures.begins, 3);
        EXPECT_EQ (gestures.ends, 3);
        EXPECT_NEAR (f.raw ("depth"), start + 0.068f + 0.075f, 1e-6f);
    }

    // Closing the window in the middle of a drag still ends the host's gesture.
    GestureCounter gestures (f.parameter ("tone"));
    f.knob ("TONE").mouseDown (mouseEventAt (f.knob ("TONE"), { 40, 50 }));
    f.editor.reset();
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
}

// Colour transcriptions, checked at the arc ends and the quarter boundaries (within 1 per channel).
TEST (MacroControls, ArcColoursRunThroughTheirStops)
{
    const auto near = [] (juce::Colour actual, juce::uint32 expected)
    {
        const juce::Colour e (expected);
        return std::abs (actual.getRed() - e.getRed()) <= 1 && std::abs (actual.getGreen() - e.getGreen()) <= 1
            && std::abs (actual.getBlue() - e.getBlue()) <= 1;
    };

    const MacroOrb veylith ("VEYLITH", juce::Colour (0xff55beff)), drift ("DRIFT", juce::Colour (0xffff5adc));
    const int marks[] { 0, 17, 34, 35, 52, 69 };
    const juce::uint32 veylithColours[] { 0xffffb04a, 0xffff60cf, 0xff946ffd, 0xff8e72ff, 0xff40dbff, 0xff2cc4ff };
    const juce::uint32 driftColours[]   { 0xffff9b5c, 0xffff60cf, 0xff946ffd, 0xff8e72ff, 0xff43dcfc, 0xfff8dd5c };

    for (int i = 0; i < 6; ++i)
    {
        EXPECT_TRUE (near (veylith.orbArcColourAt ((float) marks[i] / 69.0f), veylithColours[i])) << marks[i];
        EXPECT_TRUE (near (drift.orbArcColourAt ((float) marks[i] / 69.0f), driftColours[i])) << marks[i];
    }

    const SmallMacroKnob tone ("TONE", juce::Colour (0xff9664ff));
    const std::pair<float, juce::uint32> knobColours[] {
        { 0.0f, 0xffb379cc }, { 0.125f, 0xffb07ad8 }, { 0.5f, 0xffa87fff }, { 1.0f, 0xff768bff },
    };

    for (const auto& [t, expected] : knobColours)
        EXPECT_TRUE (near (tone.knobArcColourAt (t), expected)) << t;
}
