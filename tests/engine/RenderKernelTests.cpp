/*
 * Checks how a render kernel is chosen and that the sixteen-lane kernels match the eight-lane AVX2
 * kernel bit for bit. inUse maps a requested kernel and a CPU description to one that CPU runs,
 * falling back to narrower ones. vectorKernels lists the kernels this CPU runs, widest first;
 * everyRender appends plain, and functionsFor gives each kernel its function table, null for
 * plain. The second half renders the same notes and records with GoldenRenders::play on avx2 and
 * on each sixteen-lane kernel, skipping kernels this CPU cannot run, then compares every sample's
 * bits.
 */
#include "FactoryPresets.h"
#include "GoldenRenderCases.h"
#include "WorstCaseRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using RenderKernels::Kernel;

namespace
{
    /** A kernel by its enumerator, for test names and messages. */
    std::string enumerator (Kernel kernel)
    {
        // Indexed by the enumerator's value, so this order must follow the order of Kernel's
        // enumerators.
        const char* const names[] = { "best", "avx512", "avx2", "avx2Pairs", "baseline", "plain" };
        return names[(int) kernel];
    }
}

TEST (RenderKernels, AKernelTheCpuLacksFallsBackToTheNextNarrowerOneItRuns)
{
    const RenderKernels::Cpu baselineOnly, avx2Only { true, false }, avx512 { true, true };

    struct Case { RenderKernels::Cpu cpu; Kernel asked, rendering; };

    // Requests fall back to the widest kernel the CPU has. avx2Pairs needs only AVX2, and plain
    // stays plain even on a baseline-only CPU.
    const Case cases[] = {
        { avx512, Kernel::best, Kernel::avx512 },
        { avx2Only, Kernel::best, Kernel::avx2 },
        { baselineOnly, Kernel::best, Kernel::baseline },
        { avx2Only, Kernel::avx512, Kernel::avx2 },
        { baselineOnly, Kernel::avx512, Kernel::baseline },
        { baselineOnly, Kernel::avx2, Kernel::baseline },
        { baselineOnly, Kernel::avx2Pairs, Kernel::baseline },
        { avx2Only, Kernel::avx2Pairs, Kernel::avx2Pairs },
        { avx512, Kernel::avx2, Kernel::avx2 },
        { avx512, Kernel::baseline, Kernel::baseline },
        { baselineOnly, Kernel::plain, Kernel::plain },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (RenderKernels::inUse (c.asked, c.cpu), c.rendering)
            << "asked for " << enumerator (c.asked) << " with AVX2 " << c.cpu.avx2 << ", AVX-512 " << c.cpu.avx512;
        // Whatever inUse returns must be a kernel the described CPU can run.
        EXPECT_TRUE (RenderKernels::runs (c.cpu, c.rendering));
    }
}

TEST (RenderKernels, TheListedKernelsAreExactlyThoseThisCpuRunsWidestFirst)
{
    const auto cpu = RenderKernels::thisCpu();
    const auto listed = RenderKernels::vectorKernels();
    ASSERT_GT (listed.count, 0);

    // best resolves to the first listed kernel, and baseline, which every CPU runs, closes the
    // list.
    EXPECT_EQ (RenderKernels::inUse (Kernel::best), listed.kernels[0]) << "the plug-in renders on the widest kernel";
    EXPECT_EQ (listed.kernels[listed.count - 1], Kernel::baseline);

    for (const auto kernel : { Kernel::avx512, Kernel::avx2, Kernel::avx2Pairs, Kernel::baseline })
        EXPECT_EQ (std::count (listed.begin(), listed.end(), kernel), RenderKernels::runs (cpu, kernel) ? 1 : 0) << enumerator (kernel);

    for (const auto kernel : { Kernel::best, Kernel::avx512, Kernel::avx2, Kernel::avx2Pairs, Kernel::baseline })
    {
        EXPECT_TRUE (RenderKernels::runs (cpu, RenderKernels::inUse (kernel))) << enumerator (kernel);
        // A request and the kernel it resolves to share one function table, so asking for avx512
        // on an AVX2-only CPU gets the AVX2 table.
        EXPECT_EQ (RenderKernels::functionsFor (kernel), RenderKernels::functionsFor (RenderKernels::inUse (kernel))) << enumerator (kernel);
        EXPECT_NE (RenderKernels::functionsFor (kernel), nullptr) << enumerator (kernel);
    }

    // Two listed kernels share a table only if they are the same kernel.
    for (const auto a : listed)
        for (const auto b : listed)
            EXPECT_EQ (RenderKernels::functionsFor (a) == RenderKernels::functionsFor (b), a == b) << enumerator (a) << ", " << enumerator (b);

    const auto every = RenderKernels::everyRender();
    // everyRender is the listed kernels plus plain at the end, and plain has no vector table.
    ASSERT_EQ (every.count, listed.count + 1);
    EXPECT_EQ (every.kernels[listed.count], Kernel::plain);
    EXPECT_EQ (RenderKernels::functionsFor (Kernel::plain), nullptr);
}

//==============================================================================
namespace
{
    using GoldenRenders::Note;
    using GoldenRenders::Rendering;

    /** `count` notes from `lowest` in steps of `step` semitones, one every `spacing` seconds, each held about `held`. */
    std::vector<Note> staggered (int count, int lowest, int step, double spacing, double held)
    {
        std::vector<Note> notes;

        // Note i starts at spacing·i with velocity 60 + 4·i and ends held seconds later, plus
        // 0.013·(i mod 5) so releases don't line up. With spacing 0.01 and held 0.9, note 3 runs
        // from 0.03 s to 0.969 s.
        for (int i = 0; i < count; ++i)
            notes.push_back ({ lowest + step * i, 60 + 4 * i, spacing * i, spacing * i + held + 0.013 * (i % 5) });

        return notes;
    }

    struct WideCase
    {
        std::string name;
        PresetRecord record;
        std::vector<Note> notes;
        double sampleRate = 48000.0;
        int blockSize = 512;
    };

    PresetRecord factoryPreset (const juce::String& name)
    {
        for (const auto& preset : makeFactoryPresets())
            if (preset.name == name)
                return preset;

        // A missing preset records a failure and falls back to a fresh record, so the other cases
        // still run.
        ADD_FAILURE() << "no factory preset " << name;
        return {};
    }

    std::vector<WideCase> wideCases()
    {
        // Sixteen notes three semitones apart from 36, enough to fill a sixteen-lane register.
        const auto sixteen = staggered (16, 36, 3, 0.01, 0.9);

        std::vector<WideCase> cases {
            { "fresh record", {}, sixteen },
            { "worst case", worstCaseRecord(), sixteen },
            // Five voices fill only part of a register, and the later notes take the oldest voices.
            { "five voices at 96 kHz in blocks of 333", worstCaseRecord(), staggered (5, 48, 5, 0.05, 0.6), 96000.0, 333 },
            { "stealing at 44.1 kHz in blocks of 100", {}, staggered (23, 30, 2, 0.03, 0.8), 44100.0, 100 },
        };

        for (const auto* name : { "Midnight Glass", "Cloud Memory", "Panorama Drift", "Warm Gravity" })
            cases.push_back ({ name, factoryPreset (name), sixteen, 48000.0, 256 });

        return cases;
    }

    Rendering render (const WideCase& c, Kernel kernel)
    {
        constexpr double seconds = 1.6;
        // 1.6 seconds is 76800 samples at 48 kHz, or 153600 at 96 kHz.
        return GoldenRenders::play (c.record, false, c.notes, c.sampleRate, c.blockSize, (int) (seconds * c.sampleRate), kernel);
    }

    ::testing::AssertionResult sameBits (const Rendering& actual, const Rendering& expected)
    {
        // memcmp compares raw bits, so a NaN matches a NaN of the same bits and -0 differs from
        // +0, unlike ==. The first differing sample and channel is reported.
        if (actual.left.size() != expected.left.size())
            return ::testing::AssertionFailure() << actual.left.size() << " samples instead of " << expected.left.size();

        for (size_t i = 0; i < expected.left.size(); ++i)
            for (const auto channel : { &Rendering::left, &Rendering::right })
                if (std::memcmp (&(actual.*channel)[i], &(expected.*channel)[i], sizeof (float)) != 0)
                    return ::testing::AssertionFailure()
                        << "sample " << i << (channel == &Rendering::left ? " left: " : " right: ")
                        << (actual.*channel)[i] << " instead of " << (expected.*channel)[i];

        return ::testing::AssertionSuccess() << "every sample the same";
    }

    class SixteenLanes : public ::testing::TestWithParam<Kernel> {};
}

// A kernel with sixteen voices to a register runs the same formulas as the eight-lane AVX2 kernel on wider lanes,
// so it must give the same bits; a difference is a formula that depends on the width.
TEST_P (SixteenLanes, GiveTheEightLaneKernelsBitsSampleForSample)
{
    const auto kernel = GetParam();

    if (! RenderKernels::runs (RenderKernels::thisCpu(), kernel))
        GTEST_SKIP() << "this CPU does not run the " << enumerator (kernel) << " kernel";

    for (const auto& c : wideCases())
    {
        const auto expected = render (c, Kernel::avx2);
        // A near-silent reference could match on any kernel without testing the formulas.
        ASSERT_GT (*std::max_element (expected.left.begin(), expected.left.end()), 0.01f) << c.name << " renders near silence";
        EXPECT_TRUE (sameBits (render (c, kernel), expected)) << c.name << " on " << RenderKernels::name (kernel);
    }
}

// Each instance is named by its enumerator, for example
// Kernels/SixteenLanes.GiveTheEightLaneKernelsBitsSampleForSample/avx512.
INSTANTIATE_TEST_SUITE_P (Kernels, SixteenLanes, ::testing::Values (Kernel::avx512, Kernel::avx2Pairs),
                          [] (const auto& test) { return enumerator (test.param); });
