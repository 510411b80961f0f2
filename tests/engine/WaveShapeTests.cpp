#include "LaneMaths.h"
#include "PlainMaths.h"
#include "UnisonOscillator.h"
#include "WaveShapes.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace
{
    constexpr double twoPi = juce::MathConstants<double>::twoPi;

    /** A classic wave's value at a phase, through a bank of one lane whose pulse width stands at `width`. */
    float classicWave (int type, double phase, float width)
    {
        UnisonOscillator::Constants k {};
        k.count = 1;
        k.banks[0] = UnisonOscillator::makeWaveform (true, type, 0.0f, 0.0f, 0.0f);
        auto lanes = std::make_unique<UnisonOscillator::Lanes>();
        lanes->phases[0][0][0] = phase;
        auto pulseWidth = width;
        return UnisonOscillator::bank<PlainMaths> (k, 0, *lanes, true, pulseWidth, width, 0);
    }

    /** The character shapes with the shifts their darkness gives. */
    template <typename Maths>
    float characterWave (int shape, double phase, float a, float b, float c)
    {
        using namespace WaveShapes;
        return character<Maths> (shape, (float) phase, a, b, c, shiftOf (blendShift (b)), shiftOf (shapedShift (b)));
    }
}

TEST (WaveShapes, ClassicShapesAtTheirLandmarks)
{
    EXPECT_EQ (classicWave (1, 0.0, 0.5f), 1.0f);                     // sin 0 counts as non-negative
    EXPECT_FLOAT_EQ (classicWave (2, 0.0, 0.5f), -1.0f);
    EXPECT_FLOAT_EQ (classicWave (2, twoPi / 2.0, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ (classicWave (3, 0.0, 0.5f), -1.0f);
    EXPECT_LT (classicWave (3, twoPi - 1.0e-3, 0.5f), 1.0f);
    EXPECT_EQ (classicWave (4, 0.1, 0.01f), 1.0f);                    // width limited to 0.05 .. 0.95
    EXPECT_EQ (classicWave (4, 0.97 * twoPi, 0.99f), -1.0f);
    EXPECT_EQ (classicWave (7, 1.0, 0.5f), 0.0f);
}

TEST (WaveShapes, ClassicShapesStayWithinOneFromNegativeStartPhases)
{
    // Unison start phases reach −1.37π; the classic shapes still take the fraction of the cycle.
    for (double phase = -1.37 * juce::MathConstants<double>::pi; phase < 0.0; phase += 0.01)
        for (const int type : { 2, 3, 4 })
            ASSERT_LE (std::abs (classicWave (type, phase, 0.3f)), 1.0f) << type << " at " << phase;

    EXPECT_FLOAT_EQ (classicWave (3, -0.25 * twoPi, 0.5f), classicWave (3, 0.75 * twoPi, 0.5f));
}

TEST (WaveShapes, CharacterShapeNumbersOutsideTheRangeTakeTheNearest)
{
    for (double phase = 0.0; phase < twoPi; phase += 0.1)
    {
        EXPECT_EQ (characterWave<PlainMaths> (-3, phase, 0.4f, 0.3f, 0.2f), characterWave<PlainMaths> (0, phase, 0.4f, 0.3f, 0.2f));
        EXPECT_EQ (characterWave<PlainMaths> (9, phase, 0.4f, 0.3f, 0.2f), WaveShapes::organ<PlainMaths> ((float) phase));
    }
}

TEST (WaveShapes, FastShapesAgreeWithTheFormulasToRounding)
{
    for (double phase = -4.5; phase < 15.0; phase += 0.0007)
    {
        const auto phi = (float) phase;
        ASSERT_NEAR (WaveShapes::softSaw<FastMaths> (phi), WaveShapes::softSaw<PlainMaths> (phi), 2.0e-6) << phase;
        ASSERT_NEAR (characterWave<FastMaths> (0, phase, 0.7f, 0.4f, 0.9f), characterWave<PlainMaths> (0, phase, 0.7f, 0.4f, 0.9f), 2.0e-6) << phase;
        ASSERT_NEAR (WaveShapes::organ<FastMaths> (phi), WaveShapes::organ<PlainMaths> (phi), 2.0e-6) << phase;

        // Every character shape, as the aura takes them, with a brightness of its own.
        for (int shape = 0; shape <= 4; ++shape)
            ASSERT_NEAR (characterWave<FastMaths> (shape, phase, 0.3f, 0.8f, 0.1f), characterWave<PlainMaths> (shape, phase, 0.3f, 0.8f, 0.1f), 2.0e-6)
                << "shape " << shape << " at " << phase;
    }
}

