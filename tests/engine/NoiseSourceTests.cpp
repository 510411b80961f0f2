// The white noise is filled here at every tile width, the wide ones split into this file's SSE2 registers; the
// lane types never cross a call boundary (every function taking them is inlined), so their ABI does not matter.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "NoiseSource.h"
#include "NoiseStretch.h"
#include "PlainMaths.h"
#include "RenderKernels.h"
#include "StateVariableFilter.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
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
        ASSERT_EQ (NoiseSource::jump<4> (walker),
                   NoiseSource::step (NoiseSource::step (NoiseSource::step (NoiseSource::step (walker))))) << walker;
        ASSERT_EQ (NoiseSource::jump<8> (walker), NoiseSource::jump<4> (NoiseSource::jump<4> (walker))) << walker;
        ASSERT_EQ (NoiseSource::jump<16> (walker), NoiseSource::jump<8> (NoiseSource::jump<8> (walker))) << walker;
        ASSERT_EQ (NoiseSource::jump<64> (walker),
                   NoiseSource::jump<16> (NoiseSource::jump<16> (NoiseSource::jump<16> (NoiseSource::jump<16> (walker))))) << walker;
        ASSERT_EQ (NoiseSource::jump<256> (walker),
                   NoiseSource::jump<64> (NoiseSource::jump<64> (NoiseSource::jump<64> (NoiseSource::jump<64> (walker))))) << walker;
    }

    // Whole stretches, of every length remainder and every tile width, against one value at a time.
    auto fill = [] (int lanes, juce::uint32& state, float* values, juce::uint32* links, int count)
    {
        switch (lanes)
        {
            case 4:  NoiseSource::fillWhiteNoise<4> (state, values, links, count); break;
            case 8:  NoiseSource::fillWhiteNoise<8> (state, values, links, count); break;
            default: NoiseSource::fillWhiteNoise<16> (state, values, links, count); break;
        }
    };

    for (const int lanes : { 4, 8, 16 })
    {
        for (const int count : { 0, 1, 3, 4, 5, 7, 16, 17, 20, 36, 63, 64, 65, 255, 256, 257, 1023, 4096 })
        {
            juce::uint32 single = 0x2468ACE1u, stretch = single;
            std::vector<float> values ((size_t) count + 1, 7.0f);
            std::vector<juce::uint32> links ((size_t) NoiseSource::whiteLinks (count));
            fill (lanes, stretch, values.data(), links.data(), count);

            for (int i = 0; i < count; ++i)
                ASSERT_EQ (values[(size_t) i], NoiseSource::nextWhiteNoise (single)) << "value " << i << " of " << count << ", " << lanes << " lanes";

            EXPECT_EQ (values[(size_t) count], 7.0f) << "written past the end: " << count << ", " << lanes << " lanes";
            EXPECT_EQ (stretch, single) << count << ", " << lanes << " lanes";
        }
    }
}

TEST (NoiseSource, PinkStretchIsThePinkFilterToRounding)
{
    for (const int count : { 1, 4, 7, 12, 23, 64, 2047 })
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

        // Eight and sixteen values to a register, with the groups that do not fill one taken four at a time.
        for (const auto wider : { &NoiseSource::pinkStretch<8>, &NoiseSource::pinkStretch<16> })
        {
            float widePink[3] { 0.3f, -0.2f, 0.1f };
            std::vector<float> wide ((size_t) count + 1, 7.0f);
            wider (widePink, white.data(), wide.data(), count);

            EXPECT_EQ (std::memcmp (wide.data(), stretch.data(), (size_t) count * sizeof (float)), 0) << count;
            EXPECT_EQ (wide[(size_t) count], 7.0f) << "written past the end: " << count;
            EXPECT_EQ (std::memcmp (widePink, stretchPink, sizeof (widePink)), 0) << count;
        }
    }
}

TEST (NoiseSource, EveryKernelFillsTheSharedNoiseWithTheSameBitsAsTheOneVoiceAtATimeForm)
{
    // Each vector kernel compiles the noise's stretch for its own instruction set, and takes the values of a
    // sample in which every voice renders a register at a time: the bits must not depend on either.
    struct Plan { const char* name; NoisePlan plan; };
    const Plan plans[] = {
        { "white", { true, false, false, 0.09f, 0.0f, 1.0f, 0.0f } },
        { "pink", { false, true, false, 0.0f, 0.12f, 0.7f, 0.0f } },
        { "white and pink", { true, true, false, 0.05f, 0.1f, 1.6f, 0.0f } },
        { "white, pink and breath", { true, true, true, 0.09f, 0.12f, 1.75f, 0.04f } },
        { "breath alone", { false, false, true, 0.0f, 0.0f, 0.25f, 0.05f } },
        { "nothing", { false, false, false, 0.0f, 0.0f, 0.25f, 0.0f } },
    };

    // Every voice throughout; every voice, then voices freeing one by one; a few voices, far apart.
    std::vector<std::vector<VoiceBits>> patterns (3);

    for (int n = 0; n < stretchLength; ++n)
    {
        patterns[0].push_back (0xFFFFu);
        patterns[1].push_back (0xFFFFu >> (n / 4));
        patterns[2].push_back (n % 3 == 0 ? 0x8421u : 0x0100u);
    }

    for (const auto& p : plans)
    {
        for (size_t pattern = 0; pattern < patterns.size(); ++pattern)
        {
            auto expectedStream = std::make_unique<NoiseStream>();
            expectedStream->seed = 0x2468ACE1u;
            StateVariableFilter filter;
            filter.prepare ({ 48000.0, 1, 1 });
            filter.setCutoffFrequency (3000.0f);
            filter.setResonance (0.7f);
            filter.setState ({ 0.01f, -0.02f });

            float expected[stretchLength][numVoices] {};
            ColourFilterSteps expectedColour (filter);
            NoiseStretch::fill<PlainMaths> (*expectedStream, expectedColour, p.plan, patterns[pattern].data(), stretchLength, expected);

            // Without the breath, each rendering voice's value is the colour filter's next output in voice order.
            if (! p.plan.breath && (p.plan.white || p.plan.pink))
            {
                int i = 0;

                for (int n = 0; n < stretchLength; ++n)
                    for (int voice = 0; voice < numVoices; ++voice)
                        if ((patterns[pattern][(size_t) n] >> voice) & 1u)
                            ASSERT_EQ (expected[n][voice], NoiseStretch::colouredTerm (expectedStream->colourOutput[i++])) << p.name << ", sample " << n;
            }

            for (const auto kernel : RenderKernels::vectorKernels())
            {
                auto stream = std::make_unique<NoiseStream>();
                stream->seed = 0x2468ACE1u;
                float out[stretchLength][numVoices] {};
                ColourFilterSteps colour (filter);
                RenderKernels::functionsFor (kernel)->fillNoise (*stream, colour, p.plan, patterns[pattern].data(), stretchLength, out);

                const auto where = std::string (p.name) + ", pattern " + std::to_string (pattern) + " on " + RenderKernels::name (kernel);
                EXPECT_EQ (std::memcmp (out, expected, sizeof (out)), 0) << where;
                EXPECT_EQ (stream->seed, expectedStream->seed) << where;
                EXPECT_EQ (std::memcmp (stream->pink, expectedStream->pink, sizeof (stream->pink)), 0) << where;

                StateVariableFilter after = filter, expectedAfter = filter;
                colour.putBack (after);
                expectedColour.putBack (expectedAfter);
                EXPECT_EQ (after.getState().s1, expectedAfter.getState().s1) << where;
                EXPECT_EQ (after.getState().s2, expectedAfter.getState().s2) << where;
            }
        }
    }
}
