/*
 * Checks the sparkle generator on its own at 48 kHz. A call with the voices flag false leaves the
 * countdown at a tenth of a second. Samples spent counting down leave the seed untouched. An event
 * that has started is frozen while the sparkle amount is zero. A call with the flag false then
 * clears it.
 */
#include "BlockValues.h"
#include "PlainMaths.h"
#include "Sparkle.h"

#include <gtest/gtest.h>

/*  The sparkle alone: its schedule after a quiet spell, an event held while the amount is off, and silence with the
    voices. */
namespace
{
    constexpr double sampleRate = 48000.0;

    // Only the sparkle amount changes between the blocks the tests build, because air, the default
    // preset and the sample rate stay fixed.
    BlockValues blockWithSparkle (float amount)
    {
        MacroValues macros;
        macros.sparkleAmount = amount;
        macros.air = 0.5f;
        return computeBlockValues (macros, PresetRecord {}, sampleRate);
    }

    /** Runs until an event rings, returning false if none does within ten seconds. */
    bool ringAnEvent (Sparkle& sparkle, const BlockValues& block)
    {
        // Ten seconds at 48 kHz is 480000 samples. The voices flag stays true so that the
        // countdown can run out and an event can start.
        for (int i = 0; i < 10 * (int) sampleRate; ++i)
        {
            float left = 0.0f, right = 0.0f;
            sparkle.process<PlainMaths> (block, true, 0.0f, left, right);

            if (sparkle.isRinging())
                return true;
        }

        return false;
    }
}

TEST (Sparkle, AfterAQuietSpellTheNextEventWaitsATenthOfASecond)
{
    Sparkle sparkle;
    sparkle.reset (Sparkle::seedStart);
    const auto block = blockWithSparkle (1.0f);

    float left = 0.0f, right = 0.0f;
    sparkle.process<PlainMaths> (block, false, 0.0f, left, right);
    // At 48 kHz, 0.1 × 48000 gives a countdown of 4800 samples.
    EXPECT_EQ (sparkle.getCountdown(), (int) (0.1 * sampleRate));

    // Counting down draws nothing from the stream and sounds nothing.
    for (int i = 1; i < (int) (0.1 * sampleRate); ++i)
    {
        sparkle.process<PlainMaths> (block, true, 0.0f, left, right);
        ASSERT_EQ (sparkle.getSeed(), Sparkle::seedStart) << "sample " << i;
    }

    // The loop runs samples 1 to 4799, and the output of the last of them is still silent.
    EXPECT_EQ (left, 0.0f);
    // The 4800th sample ends the countdown, so the next event draws from the seed and a new
    // countdown of at least 64 samples is expected.
    sparkle.process<PlainMaths> (block, true, 0.0f, left, right);
    EXPECT_NE (sparkle.getSeed(), Sparkle::seedStart);
    EXPECT_GE (sparkle.getCountdown(), 64);
}

TEST (Sparkle, AnEventHoldsWhileTheAmountIsOffAndEndsWithTheVoices)
{
    Sparkle sparkle;
    sparkle.reset (Sparkle::seedStart);
    // The test fails here if no event starts within ten seconds at full amount.
    ASSERT_TRUE (ringAnEvent (sparkle, blockWithSparkle (1.0f)));

    const auto level = sparkle.getLevel();
    const auto phase = sparkle.getPhase();
    const auto off = blockWithSparkle (0.0f);

    // The amount is zero but the voices flag is true, so output must be silent while level and
    // phase stay bit for bit as they were.
    for (int i = 0; i < 1000; ++i)
    {
        float left = 0.0f, right = 0.0f;
        sparkle.process<PlainMaths> (off, true, 0.0f, left, right);
        ASSERT_EQ (left, 0.0f);
        ASSERT_EQ (right, 0.0f);
    }

    EXPECT_EQ (sparkle.getLevel(), level);
    EXPECT_EQ (sparkle.getPhase(), phase);

    float left = 0.0f, right = 0.0f;
    // A single call with the voices flag false must end the held event, even with the amount off.
    sparkle.process<PlainMaths> (off, false, 0.0f, left, right);
    EXPECT_EQ (sparkle.getLevel(), 0.0f);
    EXPECT_FALSE (sparkle.isRinging());
}
