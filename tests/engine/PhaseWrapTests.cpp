#include "PhaseWrap.h"
#include "SynthEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    constexpr double twoPi = PhaseWrap::twoPi;

    bool inCycle (double phase)   { return phase >= 0.0 && phase < twoPi; }
}

TEST (PhaseWrap, OneCycleComesOffOnceAndAnyLargerPhaseLandsInTheCycle)
{
    // A step of less than a cycle: exactly one subtraction, the bits every render has always had.
    for (const double phase : { twoPi, 1.5 * twoPi, std::nextafter (2.0 * twoPi, 0.0) })
        EXPECT_EQ (PhaseWrap::wrap (phase), phase - twoPi) << phase;

    // Below 2π, and anything that is no phase at all, is left as it is.
    for (const double phase : { 0.0, 3.0, std::nextafter (twoPi, 0.0), -1.0 })
        EXPECT_EQ (PhaseWrap::wrap (phase), phase) << phase;

    EXPECT_TRUE (std::isnan (PhaseWrap::wrap (std::numeric_limits<double>::quiet_NaN())));

    // Two cycles or more: the first comes off as in any step, the rest at once, exactly.
    for (const double phase : { 2.0 * twoPi, 2.5 * twoPi, 7.25 * twoPi, 1.0e6, 1.0e30, 1.0e300, std::numeric_limits<double>::max() })
    {
        const auto wrapped = PhaseWrap::wrap (phase);
        EXPECT_TRUE (inCycle (wrapped)) << phase << " gave " << wrapped;
        EXPECT_EQ (wrapped, std::fmod (phase - twoPi, twoPi)) << phase;
    }

    // Below three cycles that is what subtracting cycle by cycle gives, to the bit.
    for (const double phase : { 2.0 * twoPi, 2.3 * twoPi, 2.99 * twoPi })
    {
        auto byCycles = phase;

        while (byCycles >= twoPi)
            byCycles -= twoPi;

        EXPECT_EQ (PhaseWrap::wrap (phase), byCycles) << phase;
    }

    EXPECT_EQ (PhaseWrap::wrap (std::numeric_limits<double>::infinity()), 0.0);
}

TEST (PhaseWrap, IncrementsOfAnySizeKeepEveryRenderPathWithinItsBlock)
{
    // At any real sample rate the sanitised ranges keep every increment below a cycle. At 1e-20 Hz every increment
    // the engine takes is a cycle many times over, 1e20 and more (a loop of one subtraction per cycle would spend
    // longer than the age of the universe on one sample): the LFOs', the voices' (their oscillators and layers)
    // and the sparkle's.
    for (const auto kernel : RenderKernels::everyRender())
    {
        const ParameterValues noParameters;   // every read falls back to the record
        SynthEngine engine (noParameters);
        engine.setSeedCounter ([] () noexcept -> juce::uint32 { return 0; });
        engine.setRenderKernel (kernel);

        PresetRecord record;
        record.auraAmount = record.harmonicGlowAmount = record.airTextureAmount = 1.0f;
        record.sparkleAmount = 1.0f;
        record.motion = 1.0f;
        record.attack = 0.005f;
        engine.prepare (1.0e-20, 256, 2);
        engine.setPreset (record);

        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer notes;
        notes.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        notes.addEvent (juce::MidiMessage::noteOn (1, 67, (juce::uint8) 100), 0);
        engine.handleMidi (notes);

        for (int block = 0; block < 2; ++block)
        {
            buffer.clear();
            engine.renderVoices (buffer);
        }

        const auto* name = RenderKernels::name (kernel);
        const auto phases = engine.getModulators().getPhases();
        EXPECT_TRUE (inCycle (phases.lfo1) && inCycle (phases.lfo2) && inCycle (phases.slowA) && inCycle (phases.slowB)) << name;
        EXPECT_NE (phases.slowB, 0.0) << name << ": the slow motion never moved";
        EXPECT_TRUE (inCycle (engine.getSparkle().getPhase())) << name;
        EXPECT_NE (engine.getSparkle().getPhase(), 0.0) << name << ": no sparkle event sounded";

        int active = 0;

        const auto& voices = engine.getVoices();

        for (int voice = 0; voice < numVoices; ++voice)
        {
            if (! voices.core.isActive (voice))
                continue;

            ++active;

            for (int i = 0; i < record.unisonVoices; ++i)
                EXPECT_TRUE (inCycle (voices.oscillators.getLanes().phases[0][i][voice]) && inCycle (voices.oscillators.getLanes().phases[1][i][voice]))
                    << name << ", lane " << i;

            for (const auto& phase : voices.layers.getLanes().phases)
                EXPECT_TRUE (inCycle (phase[voice])) << name;
        }

        EXPECT_EQ (active, 2) << name;

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i))) << name << ", sample " << i;
    }
}
