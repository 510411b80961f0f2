#include <juce_events/juce_events.h>
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace
{
    juce::JUCEApplicationBase* noApplication()    { return nullptr; }
}

int main (int argc, char** argv)
{
    TemporaryHome::pointHomeAtFreshFolder();

    // JUCE installs its X error handlers only in a standalone application; without them a virtual display
    // with no window manager ends the process on its first harmless X error. Xlib keeps one handler per
    // process, so this also covers the plug-in's own copy of JUCE.
    juce::JUCEApplicationBase::createInstance = &noApplication;

    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
