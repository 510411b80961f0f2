/*
 * Runs the host-level tests with JUCE's GUI side initialised for their whole run, home first
 * pointed at a fresh folder.
 */
#include <juce_events/juce_events.h>
#include <gtest/gtest.h>

#include "TestSupport.h"

int main (int argc, char** argv)
{
    TemporaryHome::pointHomeAtFreshFolder();

    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
