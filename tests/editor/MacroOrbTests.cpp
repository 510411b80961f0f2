/*
 * Tests a MacroOrb on its own by calling its mouse and wheel handlers directly and reading back
 * its inner slider. At 450 by 390, every press is aimed from the centre (225, 195). The cases fix
 * how a press angle becomes a value, the circular hit area, where the slider sits at several
 * sizes, how wheel steps move and clamp, and the arc's colour stops.
 */
#include "EditorTestSupport.h"

namespace
{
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
}

// Absolute angle mapping with the gap at the bottom: 56..72 degrees keep 1, the rest of the gap snaps to 0.
TEST (MacroOrb, PressSetsTheValueFromTheAngle)
{
    // Angles run clockwise from 3 o'clock, and the arc starts at 124 degrees and spans 292. So 180
    // degrees gives 56 / 292 = 0.1918, expected as 0.192, and 0 degrees gives 236 / 292 = 0.808.
    // The 1e-9 tolerance therefore expects values on steps of 0.001.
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
    // A radius of 11 pixels falls in the dead zone around the centre and keeps 0.42, while 12
    // pixels already maps like any other 0 degree press.
    EXPECT_DOUBLE_EQ (t.press (onScreenAngle (t.centre, 0.0f, 11.0f)), 0.42);
    EXPECT_NEAR (t.press (onScreenAngle (t.centre, 0.0f, 12.0f)), 0.808, 1e-9);

    // Dragging clockwise into the gap holds 1, then drops to 0 past 72 degrees.
    t.orb.mouseDown (mouseEventAt (t.orb, onScreenAngle (t.centre, 50.0f, 100.0f)));
    EXPECT_NEAR (t.orb.getSlider().getValue(), 0.979, 1e-9);

    // From 0.979 at 50 degrees, 60 degrees lies in the 56 to 72 band that holds 1, and 80 degrees
    // is past it, so the value drops to 0.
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
        // The slider stays centred: at 450 by 390, its 238 pixel square starts at (450 - 238) / 2
        // = 106 and (390 - 238) / 2 = 76.
        EXPECT_EQ (t.orb.getSlider().getBounds(), s.slider);
    }

    // A wheel delta of 0.5 moves the value by 0.04, and a reversed wheel moves it the other way. A
    // step that would pass 1 or 0 stops there.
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

// Colour transcriptions, checked at the arc ends and the quarter boundaries (within 1 per channel).
TEST (MacroOrb, ArcColoursRunThroughTheirStops)
{
    const MacroOrb veylith ("VEYLITH", juce::Colour (0xff55beff)), drift ("DRIFT", juce::Colour (0xffff5adc));
    const int marks[] { 0, 17, 34, 35, 52, 69 };
    const juce::uint32 veylithColours[] { 0xffffb04a, 0xffff60cf, 0xff946ffd, 0xff8e72ff, 0xff40dbff, 0xff2cc4ff };
    const juce::uint32 driftColours[]   { 0xffff9b5c, 0xffff60cf, 0xff946ffd, 0xff8e72ff, 0xff43dcfc, 0xfff8dd5c };

    // Each mark is the fraction mark / 69 along the arc, with 34 and 35 on either side of the
    // middle. Both orbs share the middle stops, while their end colours differ.
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_TRUE (withinOnePerChannel (veylith.orbArcColourAt ((float) marks[i] / 69.0f), veylithColours[i])) << marks[i];
        EXPECT_TRUE (withinOnePerChannel (drift.orbArcColourAt ((float) marks[i] / 69.0f), driftColours[i])) << marks[i];
    }
}
