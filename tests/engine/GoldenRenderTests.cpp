#include "GoldenRenderCases.h"

#include <gtest/gtest.h>

/*  The sound as it was checked, pinned: each case of GoldenRenderCases.h rendered again and compared with the
    numbers stored when it was checked, within 1e-5 of the case's peak. The vector render and the plain one differ
    by rounding far below that, so both must meet the same numbers. A failure here is a change of the sound: find
    its cause before anything else; regenerate the numbers (tools/MakeGoldenRenders.cpp) only for a deliberate one. */
namespace
{
    const GoldenRenders::Stored* findStored (const std::string& name)
    {
        static const auto entries = []
        {
            juce::MemoryBlock data;
            juce::File (VEYLITH_GOLDEN_RENDERS).loadFileAsData (data);
            return GoldenRenders::decode (data);
        }();

        for (const auto& e : entries)
            if (e.name == name)
                return &e;

        return nullptr;
    }

    /** Every value within 1e-5 of the case's stored peak; the message names the first and the worst miss. */
    ::testing::AssertionResult matchesStored (const GoldenRenders::Case& c, const std::vector<float>& actual)
    {
        const auto* stored = findStored (c.name);

        if (stored == nullptr)
            return ::testing::AssertionFailure() << "no stored numbers for " << c.name << " in " << VEYLITH_GOLDEN_RENDERS;

        const auto& expected = stored->values;

        if (actual.size() != expected.size())
            return ::testing::AssertionFailure() << actual.size() << " values where " << expected.size() << " are stored";

        const auto tolerance = 1.0e-5f * expected.front();
        size_t misses = 0, first = 0, worst = 0;

        for (size_t i = 0; i < actual.size(); ++i)
        {
            const auto error = std::abs (actual[i] - expected[i]);

            if (! (error <= tolerance))
            {
                if (misses++ == 0)
                    first = i;

                if (! (error <= std::abs (actual[worst] - expected[worst])))
                    worst = i;
            }
        }

        if (misses == 0)
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure()
            << misses << " of " << actual.size() << " values off by more than " << tolerance
            << "; first " << GoldenRenders::describe (c, first) << ": " << actual[first] << " instead of " << expected[first]
            << "; worst " << GoldenRenders::describe (c, worst) << ": " << actual[worst] << " instead of " << expected[worst];
    }

    class GoldenRender : public ::testing::TestWithParam<GoldenRenders::Case> {};
}

// A case shows as its name in the test list, not as the bytes of the struct.
namespace GoldenRenders
{
    void PrintTo (const Case& c, std::ostream* out)   { *out << c.name; }
}

TEST_P (GoldenRender, SoundsAsStoredOnEveryRender)
{
    const auto& c = GetParam();
    const auto* stored = findStored (c.name);
    ASSERT_NE (stored, nullptr) << c.name;
    ASSERT_GT (stored->values.front(), 0.01f) << "a case that renders near silence pins nothing";

    // Every vector kernel this CPU runs, the shipped one (the widest) first, then the plain formulas.
    for (const auto kernel : RenderKernels::everyRender())
        EXPECT_TRUE (matchesStored (c, GoldenRenders::summarise (c, GoldenRenders::render (c, kernel))))
            << "on the " << RenderKernels::name (kernel) << " render";
}

INSTANTIATE_TEST_SUITE_P (Cases, GoldenRender, ::testing::ValuesIn (GoldenRenders::cases()),
                          [] (const auto& test) { return std::string (test.param.name); });

// What the cases take for granted of the plug-in as it ships.
TEST (GoldenRenders, ThePluginRendersOnTheVectorKernelTheNumbersWereStoredFrom)
{
    TemporaryHome home;
    VeylithAudioProcessor processor;

    EXPECT_EQ (processor.getEngine().getRenderKernel(), RenderKernels::Kernel::best);
    EXPECT_NE (RenderKernels::functionsFor (RenderKernels::Kernel::best), nullptr);
}

TEST (GoldenRenders, EveryResetSeedsNoiseAndSparkleFromTheCounterTheCasesFix)
{
    TemporaryHome home;
    VeylithAudioProcessor processor;
    auto& engine = processor.getEngine();

    // As shipped the millisecond counter, so that every preset change draws new noise.
    EXPECT_EQ (engine.getSeedCounter(), &juce::Time::getMillisecondCounter);

    engine.setSeedCounter ([] () noexcept -> juce::uint32 { return 0x00C0FFEEu; });
    engine.resetEngine();
    EXPECT_EQ (engine.getNoise().getSeed(), 0x00C0FFEEu ^ SharedNoise::seedStart);
    EXPECT_EQ (engine.getSparkle().getSeed(), 0x00C0FFEEu ^ Sparkle::seedStart);

    // A reading equal to a start value would leave xorshift stuck at zero; the start value stands instead.
    engine.setSeedCounter ([] () noexcept { return SharedNoise::seedStart; });
    engine.resetEngine();
    EXPECT_EQ (engine.getNoise().getSeed(), SharedNoise::seedStart);
}
