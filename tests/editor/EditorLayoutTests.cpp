/*
 * Checks the editor's scaled layout. Every child except the about overlay and the framework's
 * resize corner carries one scale-plus-translate transform from a 1180 by 720 design space, so
 * design rectangles land at predictable real bounds. Further tests cover the resize constrainer's
 * limits and aspect, which component a click at a design point reaches, and the timers started at
 * construction. The tests reach the editor and its children through EditorFixture.
 */
#include "EditorTestSupport.h"

namespace
{
    // One window size, with the design scale and translation its children are expected to get.
    struct SizeCase
    {
        int width, height;
        float scale, tx, ty;
    };

    // Each scale is the smaller of width / 1180 and height / 720. For 1475 by 720 that is 1, and
    // the 295 spare pixels of width, split evenly, give the 147.5 horizontal offset.
    const SizeCase sizeCases[] {
        {  885,  540, 0.75f, 0.0f,   0.0f },
        { 1180,  720, 1.0f,  0.0f,   0.0f },
        { 2360, 1440, 2.0f,  0.0f,   0.0f },
        { 1475,  720, 1.0f,  147.5f, 0.0f },   // off the ratio: the design space is centred
    };

    // Bounds in the parent include the child's transform, so these are real pixels.
    juce::Rectangle<int> realBounds (juce::Component& c)    { return c.getBoundsInParent(); }

    bool isResizeCorner (juce::Component* c)    { return dynamic_cast<juce::ResizableCornerComponent*> (c) != nullptr; }
}

TEST (EditorLayout, ChildrenSitAtTheirDesignRectanglesUnderOneCentredScale)
{
    EditorFixture f;
    auto& ed = *f.editor;

    for (const auto& size : sizeCases)
    {
        SCOPED_TRACE (juce::String (size.width) + "x" + juce::String (size.height));
        ed.setSize (size.width, size.height);

        EXPECT_FLOAT_EQ (ed.getDesignScale(), size.scale);
        // The editor itself stays untransformed; the scale lives on each child.
        EXPECT_TRUE (ed.getTransform().isIdentity());

        auto& overlay = f.aboutOverlay();
        EXPECT_EQ (overlay.getBounds(), ed.getLocalBounds());
        EXPECT_TRUE (overlay.getTransform().isIdentity());

        int transformed = 0;

        for (auto* child : ed.getChildren())
        {
            // The overlay and the resize corner work in real pixels, so they are left out of the
            // count.
            if (child == &overlay || isResizeCorner (child))
            {
                EXPECT_TRUE (child->getTransform().isIdentity());
                continue;
            }

            const auto t = child->getTransform();
            EXPECT_NEAR (t.mat00, size.scale, 1e-5f);
            EXPECT_NEAR (t.mat11, size.scale, 1e-5f);
            EXPECT_NEAR (t.mat02, size.tx, 1e-4f);
            EXPECT_NEAR (t.mat12, size.ty, 1e-4f);
            EXPECT_EQ (t.mat01, 0.0f);
            EXPECT_EQ (t.mat10, 0.0f);
            ++transformed;
        }

        // Adding or removing a scaled child changes this count of 34.
        EXPECT_EQ (transformed, 34);

        // Design rectangles, mapped to real pixels (rounded outward by JUCE).
        const auto map = [&] (int x, int y, int w, int h)
        {
            return juce::Rectangle<float> ((float) x, (float) y, (float) w, (float) h)
                       .transformedBy (ed.getDesignTransform()).getSmallestIntegerContainer();
        };

        EXPECT_EQ (realBounds (f.button ("ABOUT")), map (1074, 50, 76, 25));
        EXPECT_EQ (realBounds (f.orb (0)), map (18, 55, 450, 390));
        EXPECT_EQ (realBounds (f.orb (1)), map (712, 55, 450, 390));
        EXPECT_EQ (realBounds (f.visionCore()), map (450, 30, 280, 320));
        EXPECT_EQ (realBounds (f.knob ("TONE")), map (256, 430, 80, 100));
        EXPECT_EQ (realBounds (f.knob ("WIDTH")), map (550, 402, 80, 100));
        EXPECT_EQ (realBounds (f.knob ("ATTACK")), map (329, 514, 72, 82));
        EXPECT_EQ (realBounds (f.knob ("REVERB")), map (779, 518, 72, 82));
        EXPECT_EQ (realBounds (f.button ("SOFT")), map (42, 534, 184, 25));
        EXPECT_EQ (realBounds (f.button ("EVOLVE")), map (42, 600, 184, 25));
        EXPECT_EQ (realBounds (f.button ("REVERB")), map (954, 667, 184, 25));
        EXPECT_EQ (realBounds (f.button ("<")), map (185, 653, 30, 30));
        EXPECT_EQ (realBounds (f.categoryBox()), map (268, 663, 108, 20));
        EXPECT_EQ (realBounds (f.presetBox()), map (386, 663, 200, 20));
        EXPECT_EQ (realBounds (f.favouriteButton()), map (595, 653, 26, 30));
        EXPECT_EQ (realBounds (f.button ("LOAD")), map (685, 653, 48, 30));
        EXPECT_EQ (realBounds (f.outputSlider()), map (784, 642, 52, 52));
    }

    // Figures worked out by hand for the smallest size, so the mapping itself is checked too.
    ed.setSize (885, 540);
    // ABOUT at 0.75: 1074 * 0.75 = 805.5 and 50 * 0.75 = 37.5 floor to 805 and 37, while the far
    // edges 862.5 and 56.25 ceil to 863 and 57, giving width 58 and height 20.
    EXPECT_EQ (realBounds (f.button ("ABOUT")), juce::Rectangle<int> (805, 37, 58, 20));
    EXPECT_EQ (realBounds (f.orb (0)), juce::Rectangle<int> (13, 41, 338, 293));
    EXPECT_EQ (realBounds (f.knob ("ATTACK")), juce::Rectangle<int> (246, 385, 55, 62));
    EXPECT_EQ (realBounds (f.outputSlider()), juce::Rectangle<int> (588, 481, 39, 40));

    ed.setSize (1475, 720);
    // With the 147.5 offset, both edges of ABOUT fall on halves, 1221.5 and 1297.5, and rounding
    // outward widens it from 76 to 77.
    EXPECT_EQ (realBounds (f.button ("ABOUT")), juce::Rectangle<int> (1221, 50, 77, 25));
}

TEST (EditorLayout, ResizeLimitsKeepTheDesignAspect)
{
    EditorFixture f;
    auto& ed = *f.editor;

    EXPECT_EQ (ed.getBounds(), juce::Rectangle<int> (0, 0, 1180, 720));
    EXPECT_TRUE (ed.isResizable());

    auto* constrainer = ed.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 885);
    EXPECT_EQ (constrainer->getMinimumHeight(), 540);
    EXPECT_EQ (constrainer->getMaximumWidth(), 2360);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1440);
    // The aspect is fixed to the design ratio, about 1.639.
    EXPECT_NEAR (constrainer->getFixedAspectRatio(), 1180.0 / 720.0, 1e-12);

    // A request above the maximum clamps to 2360 by 1440, and one below the minimum clamps to 885
    // by 540.
    const struct { juce::Rectangle<int> request, expected; } requests[] {
        { { 0, 0, 3000, 3000 }, { 0, 0, 2360, 1440 } },
        { { 0, 0, 500, 500 },   { 0, 0, 885, 540 } },
    };

    for (const auto& r : requests)
    {
        ed.setBoundsConstrained (r.request);
        EXPECT_EQ (ed.getBounds(), r.expected);
    }

    // The framework's corner stays in the bottom right, above everything, the overlay included.
    ed.setSize (1180, 720);
    // The last child is the topmost, so the corner draws over the overlay.
    auto* corner = ed.getChildren().getLast();
    ASSERT_TRUE (isResizeCorner (corner));
    // The corner is an 18-pixel square flush with the bottom-right corner: 1180 - 18 = 1162 and
    // 720 - 18 = 702.
    EXPECT_EQ (corner->getBounds(), juce::Rectangle<int> (1162, 702, 18, 18));
}

// The labels and the centre visual let clicks through; the orbs take only their ring circle.
TEST (EditorLayout, ClicksReachTheControlUnderThePointer)
{
    EditorFixture f;
    auto& ed = *f.editor;

    for (const auto size : { juce::Point<int> (1180, 720), { 885, 540 }, { 1475, 720 } })
    {
        ed.setSize (size.x, size.y);
        const auto transform = ed.getDesignTransform();
        // Maps a design point to real pixels with the current transform and asks which component
        // is there.
        const auto at = [&] (float x, float y) { return ed.getComponentAt (juce::Point<float> (x, y).transformedBy (transform).roundToInt()); };

        EXPECT_EQ (at (365.0f, 585.0f), &f.knob ("ATTACK"));    // under the title label
        EXPECT_EQ (at (818.0f, 590.0f), &f.knob ("REVERB"));
        EXPECT_EQ (at (243.0f, 250.0f), &f.orb (0));            // orb centre
        EXPECT_EQ (at (243.0f + 130.0f, 250.0f), &f.orb (0));   // on the mark band
        // The point is inside the orb's bounding box but outside its circle, so the click falls
        // through to the editor.
        EXPECT_EQ (at (30.0f, 70.0f), &ed);                     // inside the orb's box, outside its circle
        EXPECT_EQ (at (590.0f, 190.0f), &ed);                   // centre visual: a picture only
        EXPECT_EQ (at (1121.0f, 580.0f), &f.button ("CHORUS"));
        EXPECT_EQ (at (296.0f, 440.0f), &f.knob ("TONE"));      // on the caption
    }
}

TEST (EditorLayout, TimersRunFromConstruction)
{
    EditorFixture f;

    EXPECT_TRUE (f.editor->isTimerRunning());
    // The editor's timer runs every 100 ms and the centre visual's every 33 ms.
    EXPECT_EQ (f.editor->getTimerInterval(), 100);
    EXPECT_TRUE (f.visionCore().isTimerRunning());
    EXPECT_EQ (f.visionCore().getTimerInterval(), 33);
}
