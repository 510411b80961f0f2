#include "EditorTestSupport.h"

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
