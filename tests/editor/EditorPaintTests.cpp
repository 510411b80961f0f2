#include "EditorTestSupport.h"

namespace
{
    juce::Colour pixel (EditorFixture& f, int x, int y)
    {
        return f.snapshot().getPixelAt (x, y);
    }
}

TEST (EditorPaint, OutputReadoutHasOneDecimalAndKeepsTheSignOfZero)
{
    const std::pair<float, const char*> cases[] {
        { 0.0f, "-36.0 dB" }, { 0.5f, "-16.5 dB" }, { 0.718f, "-8.0 dB" }, { 28.0f / 39.0f, "-8.0 dB" },
        { 0.818f, "-4.1 dB" }, { 0.923f, "-0.0 dB" }, { 0.924f, "0.0 dB" }, { 1.0f, "3.0 dB" },
    };

    for (const auto& [value, text] : cases)
        EXPECT_EQ (VeylithAudioProcessorEditor::formatOutputLevel (value), juce::String (text)) << value;
}

// The OUTPUT ring's pointer sweeps 276 degrees from down-left through the top; the level bar fills with the value.
TEST (EditorPaint, OutputRingFollowsTheOutputParameter)
{
    EditorFixture f;

    f.setParameter ("output", 0.718f);
    auto image = f.snapshot();
    EXPECT_TRUE (allChannelsAbove (image.getPixelAt (819, 662), 170));    // pointer up-right
    EXPECT_GT (image.getPixelAt (905, 664).getRed(), 150);                 // bar reaches x 907
    EXPECT_GT (image.getPixelAt (905, 664).getBlue(), 120);
    EXPECT_LT (image.getPixelAt (909, 664).getRed(), 70);

    f.setParameter ("output", 0.0f);
    image = f.snapshot();
    EXPECT_TRUE (allChannelsBelow (image.getPixelAt (819, 662), 90));
    EXPECT_TRUE (allChannelsAbove (image.getPixelAt (803, 675), 170));    // pointer down-left
    EXPECT_LT (image.getPixelAt (853, 664).getRed(), 70);                  // no bar

    f.setParameter ("output", 1.0f);
    image = f.snapshot();
    EXPECT_TRUE (allChannelsAbove (image.getPixelAt (816, 675), 170));    // pointer down-right
    EXPECT_GT (image.getPixelAt (926, 664).getRed(), 200);                 // full bar, pink end
}

TEST (EditorPaint, WholePictureScalesAndCentresWithTheWindow)
{
    EditorFixture f;
    f.setParameter ("output", 0.718f);

    // The same pointer probe in design units lands at design * scale + offset.
    const struct { int w, h; juce::Point<int> probe; int threshold; } sizes[] {
        { 885, 540, { 614, 497 }, 120 }, { 2360, 1440, { 1638, 1325 }, 170 }, { 1476, 720, { 967, 662 }, 170 },
    };

    for (const auto& s : sizes)
    {
        f.editor->setSize (s.w, s.h);
        EXPECT_TRUE (allChannelsAbove (pixel (f, s.probe.x, s.probe.y), s.threshold)) << s.w;
    }

    // Off the ratio the side bands show only the window gradient: no loop, no controls.
    const auto image = f.snapshot();
    const auto band = image.getPixelAt (40, 300);
    const juce::Colour gradientStart (0xff080d18), gradientMiddle (0xff080a11);
    EXPECT_LE (std::abs (band.getRed() - gradientStart.getRed()), 4);
    EXPECT_LE (std::abs (band.getGreen() - (gradientStart.getGreen() + gradientMiddle.getGreen()) / 2), 4);
    EXPECT_LE (std::abs (band.getBlue() - gradientStart.getBlue()), 6);

    // The bottom-left corner is the dark start of that gradient at every size.
    EXPECT_TRUE (allChannelsBelow (image.getPixelAt (3, 715), 27));
}

// 70 * value marks light, halves rounding up: at the default 0.35 exactly 25 marks.
TEST (EditorPaint, OrbLightsMarksForItsValue)
{
    EditorFixture f;

    f.setParameter ("veylith", 0.007f);
    EXPECT_LT (pixel (f, 173, 352).getRed(), 120);          // mark 0 dim

    f.setParameter ("veylith", 0.008f);
    auto image = f.snapshot();
    EXPECT_GT (image.getPixelAt (173, 352).getRed(), 200);  // mark 0 lit, orange

    f.setParameter ("veylith", 0.992f);
    EXPECT_LT (pixel (f, 312, 352).getBlue(), 120);         // mark 69 dim

    f.setParameter ("veylith", 0.993f);
    EXPECT_GT (pixel (f, 312, 352).getBlue(), 200);         // mark 69 lit, cyan

    f.setParameter ("veylith", 0.35f);
    image = f.snapshot();
    const auto mark24 = image.getPixelAt (156, 161);
    const auto mark25 = image.getPixelAt (162, 154);
    EXPECT_GT (mark24.getRed(), 170);
    EXPECT_GT (mark24.getBlue(), 180);
    EXPECT_LT (mark25.getRed(), 120);

    f.setParameter ("veylith", 0.5f);
    EXPECT_TRUE (allChannelsAbove (pixel (f, 242, 192), 180));   // pointer straight up
    f.setParameter ("veylith", 0.0f);
    image = f.snapshot();
    EXPECT_TRUE (allChannelsBelow (image.getPixelAt (242, 192), 120));
    EXPECT_TRUE (allChannelsAbove (image.getPixelAt (210, 297), 180));   // pointer down-left

    f.setParameter ("drift", 0.008f);
    EXPECT_GT (pixel (f, 867, 352).getRed(), 200);            // the DRIFT orb's first mark
}

TEST (EditorPaint, KnobArcGrowsClockwiseFromTheBottom)
{
    EditorFixture f;

    const struct { float value; bool lowerLeftLit, upperLeftLit; } cases[] {
        { 0.0f, false, false }, { 0.25f, true, false }, { 0.75f, true, true },
    };

    for (const auto& c : cases)
    {
        f.setParameter ("tone", c.value);
        const auto image = f.snapshot();
        const auto lit = [] (juce::Colour p) { return p.getRed() > 140 && p.getBlue() > 160; };
        const auto dark = [] (juce::Colour p) { return p.getRed() < 70; };

        EXPECT_TRUE (c.lowerLeftLit ? lit (image.getPixelAt (277, 507)) : dark (image.getPixelAt (277, 507))) << c.value;
        EXPECT_TRUE (c.upperLeftLit ? lit (image.getPixelAt (277, 469)) : dark (image.getPixelAt (277, 469))) << c.value;
    }
}

// The switches' looks come from their parameters through the bindings: LED lamps and the lit mode half.
TEST (EditorPaint, SwitchesShowTheirParameterState)
{
    EditorFixture f;
    const std::pair<const char*, int> leds[] { { "chorus", 580 }, { "ensemble", 613 }, { "dimension", 646 }, { "reverb", 679 } };

    for (const auto on : { true, false })
    {
        for (const auto& [id, y] : leds)
            f.setParameter (id, on ? 1.0f : 0.0f);

        f.setParameter ("quenraMode", on ? 1.0f : 0.0f);
        const auto image = f.snapshot();

        for (const auto& [id, y] : leds)
        {
            const auto lamp = image.getPixelAt (1121, y);

            if (on)
                EXPECT_TRUE (lamp.getRed() > 150 && lamp.getBlue() > 200) << id;
            else
                EXPECT_TRUE (lamp.getRed() < 90 && lamp.getBlue() < 100) << id;
        }

        const auto left = image.getPixelAt (56, 546);
        const auto right = image.getPixelAt (140, 546);

        if (on)
            EXPECT_GT (right.getRed() - left.getRed(), 60);    // QUENRA half lit, warm
        else
            EXPECT_GT (left.getBlue() - right.getBlue(), 60);  // VEYLITH half lit, blue
    }
}
