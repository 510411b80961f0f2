/*
 * Tests one SmallMacroKnob set up on its own at 80 by 100: drags and wheel steps checked against
 * exact slider values, hit-testing and the slider's bounds at two sizes, and the arc colour at
 * points along its range. The helper struct owns the knob and replays a whole press, drag and
 * release from the knob's middle, returning the value the slider ends on. Every case shares that
 * one knob, so each case sets the value back before its gesture.
 */
#include "EditorTestSupport.h"

namespace
{
    struct StandaloneKnob
    {
        StandaloneKnob() : knob ("TONE", juce::Colour (0xff9664ff))
        {
            knob.setSize (80, 100);
            knob.setVisible (true);
            // Set synchronously so the value is already 0.5 when the first gesture begins.
            knob.getSlider().setValue (0.5, juce::sendNotificationSync);
        }

        // The press starts at (40, 50), the middle of the 80 by 100 knob; only the drag event
        // carries Shift, while the press and the release carry just their position.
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

// Relative drags: up raises, right raises at 0.3 of the rate, Shift is finer, always measured from the press.
TEST (SmallMacroKnob, DragMovesTheValueFromWhereThePressStarted)
{
    // Traced from the rows: 10 px up adds 0.068 and 10 px right adds 0.020, so (−10, −10) gives
    // 0.5 + 0.068 − 0.020 = 0.548; 100 px up would reach 1.18 and 80 px down −0.044, so those two
    // rows check the clamps at 1.0 and 0.0.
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
    // 200 px up pins the value at 1.0, then y = 40 is 10 px above the press and gives 0.568, the
    // same as a single 10 px drag.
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

    // One wheel step moves the value 0.075, or 0.025 with Shift; reversed lowers it; from 0.98 it
    // clamps at 1.0.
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

    // The corners of the 80 by 100 bounds are hits, and x = 80, one past the right edge, is not.
    EXPECT_TRUE (t.knob.hitTest (0, 0));
    EXPECT_TRUE (t.knob.hitTest (79, 99));
    EXPECT_FALSE (t.knob.hitTest (80, 50));

    // At both sizes the slider is a centred square: (80 − 67) / 2 rounds to 7, and (72 − 60) / 2
    // is 6.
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

// Colour transcriptions, checked at the arc's ends and between (within 1 per channel).
TEST (SmallMacroKnob, ArcColoursRunThroughTheirStops)
{
    // Built const, so knobArcColourAt must be callable on a const knob; no parent or size is
    // needed to ask for a colour.
    const SmallMacroKnob tone ("TONE", juce::Colour (0xff9664ff));
    const std::pair<float, juce::uint32> knobColours[] {
        { 0.0f, 0xffb379cc }, { 0.125f, 0xffb07ad8 }, { 0.5f, 0xffa87fff }, { 1.0f, 0xff768bff },
    };

    for (const auto& [t, expected] : knobColours)
        EXPECT_TRUE (withinOnePerChannel (tone.knobArcColourAt (t), expected)) << t;
}
