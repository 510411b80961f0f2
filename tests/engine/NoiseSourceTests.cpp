#include "NoiseSource.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <vector>

TEST (NoiseSource, WhiteNoiseSpansMinusOneToOneFromTheLow24Bits)
{
    juce::uint32 a = 0x2468ACE1u, b = 0x2468ACE1u;
    float lo = 1.0f, hi = -1.0f;

    for (int i = 0; i < 200000; ++i)
    {
        const auto x = NoiseSource::nextWhiteNoise (a);
        ASSERT_EQ (x, NoiseSource::nextWhiteNoise (b));
        lo = std::min (lo, x);
        hi = std::max (hi, x);
    }

    EXPECT_GE (lo, -1.0f);
    EXPECT_LE (hi, 1.0f);
    EXPECT_LT (lo, -0.999f);
    EXPECT_GT (hi, 0.999f);

    juce::uint32 state = 0xFFFFFFu;   // a state whose next step is known by hand
    auto x = state;
    x ^= x << 13; x ^= x >> 17; x ^= x << 5;
    EXPECT_EQ (NoiseSource::nextWhiteNoise (state), (float) (x & 0xFFFFFFu) / 8388607.5f - 1.0f);
    EXPECT_EQ (state, x);
}

TEST (NoiseSource, StretchOfWhiteNoiseMatchesSingleSteps)
{
    // The jump tables against single steps, from states spread over all 32 bits.
    juce::uint32 walker = 0x9E3779B9u;

    for (int i = 0; i < 100000; ++i)
    {
        walker = walker * 1664525u + 1013904223u;
        ASSERT_EQ (NoiseSource::fourSteps (walker),
                   NoiseSource::step (NoiseSource::step (NoiseSource::step (NoiseSource::step (walker))))) << walker;
        ASSERT_EQ (NoiseSource::sixteenSteps (walker),
                   NoiseSource::fourSteps (NoiseSource::fourSteps (NoiseSource::fourSteps (NoiseSource::fourSteps (walker))))) << walker;
    }

    // Whole stretches, of every length remainder, against one value at a time.
    for (const int count : { 0, 1, 3, 4, 5, 7, 16, 17, 20, 36, 64, 1023 })
    {
        juce::uint32 single = 0x2468ACE1u, stretch = single;
        std::vector<float> values ((size_t) count + 1);
        std::vector<juce::uint32> links ((size_t) count / 4 + 4);
        NoiseSource::fillWhiteNoise (stretch, values.data(), links.data(), count);

        for (int i = 0; i < count; ++i)
            ASSERT_EQ (values[(size_t) i], NoiseSource::nextWhiteNoise (single)) << "value " << i << " of " << count;

        EXPECT_EQ (stretch, single) << count;
    }
}

TEST (NoiseSource, PinkStretchIsThePinkFilterToRounding)
{
    for (const int count : { 1, 4, 7, 64, 2047 })
    {
        juce::uint32 seed = 0x13579BDFu;
        std::vector<float> white ((size_t) count), stretch ((size_t) count);

        for (auto& w : white)
            w = NoiseSource::nextWhiteNoise (seed);

        float onePink[3] { 0.3f, -0.2f, 0.1f }, stretchPink[3] { 0.3f, -0.2f, 0.1f };
        NoiseSource::pinkStretch (stretchPink, white.data(), stretch.data(), count);

        for (int i = 0; i < count; ++i)
            ASSERT_NEAR (stretch[(size_t) i], NoiseSource::pinkFromWhite (white[(size_t) i], onePink), 1.0e-6f) << i << " of " << count;

        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR (stretchPink[k], onePink[k], 1.0e-5f);
    }
}
