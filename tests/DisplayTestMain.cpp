// The entry point of the test programs that open windows on a (virtual) display.
#include <juce_events/juce_events.h>
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace
{
    juce::JUCEApplicationBase* noApplication()    { return nullptr; }
}

int main (int argc, char** argv)
{
    // No test may see the real user's folders, whatever a single test forgets to do.
    TemporaryHome::pointHomeAtFreshFolder();

    // JUCE installs its X error handlers only in a standalone application; without them a virtual display
    // with no window manager ends the process on its first harmless X error. Xlib keeps one handler per
    // process, so this also covers the copy of JUCE inside a loaded plug-in. On Windows it makes the host the
    // standalone application a DAW is there too.
    juce::JUCEApplicationBase::createInstance = &noApplication;

    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
