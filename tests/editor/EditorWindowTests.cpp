#include "EditorTestSupport.h"

namespace
{
    /** Drives the editor's native window as the windowing system would: presses, drags and releases. */
    struct WindowMouse
    {
        explicit WindowMouse (juce::ComponentPeer& p) : peer (p) {}

        void press (juce::Point<float> at)     { send (at, juce::ModifierKeys::leftButtonModifier); }
        void drag (juce::Point<float> to)      { send (to, juce::ModifierKeys::leftButtonModifier); }
        void release (juce::Point<float> at)   { send (at, 0); }

        void click (juce::Point<float> at)
        {
            press (at);
            release (at);
        }

        void send (juce::Point<float> at, int buttons)
        {
            time += 20;
            peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys (buttons),
                                   juce::MouseInputSource::defaultPressure, 0.0f, time);
        }

        juce::ComponentPeer& peer;
        juce::int64 time = juce::Time::currentTimeMillis();
    };
}

// A real window on the (virtual) display: the host's size requests, and mouse input that reaches the controls
// through the design transform and the orbs' circular hit areas.
TEST (EditorWindow, RealWindowResizesAndRoutesTheMouseThroughTheTransform)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display";

    EditorFixture f;
    auto& ed = *f.editor;
    ed.addToDesktop (0);
    auto* peer = ed.getPeer();
    ASSERT_NE (peer, nullptr);

    for (const auto& [request, expected] : { std::pair { juce::Rectangle<int> (0, 0, 3000, 3000), juce::Rectangle<int> (0, 0, 2360, 1440) },
                                             { { 0, 0, 500, 500 }, { 0, 0, 885, 540 } } })
    {
        ed.setBoundsConstrained (request);
        EXPECT_EQ (ed.getLocalBounds(), expected);
    }

    EXPECT_EQ (peer->getConstrainer(), ed.getConstrainer());
    ASSERT_EQ (ed.getDesignScale(), 0.75f);

    WindowMouse mouse (*peer);
    const auto real = [&] (float x, float y) { return juce::Point<float> (x, y).transformedBy (ed.getDesignTransform()); };

    // VEYLITH orb (centre 243, 250 in design units): press at 3 o'clock, drag to 12 o'clock.
    {
        GestureCounter gestures (f.parameter ("veylith"));
        mouse.press (real (343.0f, 250.0f));
        EXPECT_NEAR (f.raw ("veylith"), 0.808f, 1e-6f);
        mouse.drag (real (243.0f, 150.0f));
        EXPECT_NEAR (f.raw ("veylith"), 0.5f, 1e-6f);
        mouse.release (real (243.0f, 150.0f));
        EXPECT_EQ (gestures.begins, 1);
        EXPECT_EQ (gestures.ends, 1);
    }

    // Outside the orb's circle but inside its box: nothing changes.
    mouse.click (real (30.0f, 70.0f));
    EXPECT_NEAR (f.raw ("veylith"), 0.5f, 1e-6f);

    // ATTACK knob, grabbed where the title label lies over it, dragged up 20 real pixels (26.7 design units).
    {
        const auto start = f.raw ("attack");
        mouse.press (real (365.0f, 585.0f));
        mouse.drag (real (365.0f, 585.0f) - juce::Point<float> (0.0f, 20.0f));
        mouse.release (real (365.0f, 585.0f) - juce::Point<float> (0.0f, 20.0f));
        EXPECT_NEAR (f.raw ("attack"), start + 20.0f / 0.75f * 0.0068f, 0.0011f);
    }

    // An effect switch flips its parameter through its binding.
    const auto chorusWas = f.raw ("chorus");
    mouse.click (real (1000.0f, 580.0f));
    EXPECT_NE (f.raw ("chorus") >= 0.5f, chorusWas >= 0.5f);

    // ABOUT opens the overlay, which then takes the clicks; one outside the card closes it.
    auto& overlay = f.aboutOverlay();
    mouse.click (real (1112.0f, 62.0f));
    ASSERT_TRUE (overlay.isVisible());
    mouse.click (real (1000.0f, 580.0f));
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_NE (f.raw ("chorus") >= 0.5f, chorusWas >= 0.5f);   // the switch under the overlay was not clicked

    ed.removeFromDesktop();
}

// A host that closes the editor by hiding its window (keeping it for the next opening): the centre visual and the
// preset poll rest; shown again, the visual goes on from where it stopped and the preset bar catches up at once
// with the preset the host restored meanwhile.
TEST (EditorWindow, AHiddenWindowRestsItsTimersAndCatchesUpWhenShownAgain)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display";

    EditorFixture f;
    auto& ed = *f.editor;
    ed.addToDesktop (0);
    runMessagesFor (300);
    ASSERT_TRUE (f.visionCore().isTimerRunning());
    ASSERT_TRUE (ed.isTimerRunning());

    ed.setVisible (false);
    EXPECT_TRUE (runMessagesFor (500, [&] { return ! f.visionCore().isTimerRunning() && ! ed.isTimerRunning(); }));
    const auto restingPhase = f.visionCore().getPhase();

    f.processor.selectPresetByIndex (56);
    runMessagesFor (300);
    EXPECT_EQ (f.visionCore().getPhase(), restingPhase);
    EXPECT_EQ (f.categoryBox().getText(), "Ambient Pads");

    ed.setVisible (true);
    EXPECT_TRUE (runMessagesFor (500, [&] { return f.categoryBox().getText() == "Bass Atmospheres"; }));
    EXPECT_TRUE (f.visionCore().isTimerRunning());
    EXPECT_TRUE (ed.isTimerRunning());
    EXPECT_TRUE (runMessagesFor (500, [&] { return f.visionCore().getPhase() > restingPhase; }));
    EXPECT_LT (f.visionCore().getPhase(), restingPhase + 1.0f);   // on from where it stopped, not from 0 or ahead
}
