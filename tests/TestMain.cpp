#include <juce_events/juce_events.h>
#include <gtest/gtest.h>

#include "TestSupport.h"

int main (int argc, char** argv)
{
    // No test may see the real user's folders, whatever a single test forgets to do; the folder goes when the
    // program ends.
    const TemporaryHome home;

    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
