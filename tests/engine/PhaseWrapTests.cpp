#include "PhaseWrap.h"
#include "TestSupport.h"
#include "VeylithAudioProcessor.h"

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
    // The sanitised ranges keep every increment below a cycle; this hands the engine's units increments far
    // beyond them (a loop of one subtraction per cycle would spend longer than the age of the universe on one
    // sample): the LFOs' rates, the voices' pitch (their oscillators and layers) and the sparkle's tone.
    for (const auto kernel : { RenderKernels::Kernel::best, RenderKernels::Kernel::baseline, RenderKernels::Kernel::reference })
    {
        TemporaryHome home;
        VeylithAudioProcessor processor;

        PresetRecord record;
        record.auraAmount = record.harmonicGlowAmount = record.airTextureAmount = 1.0f;
        record.sparkleAmount = 1.0f;
        record.attack = 0.005f;
        processor.applyPreset (record);
        processor.prepareToPlay (48000.0, 256);

        auto& engine = processor.getEngine();
        engine.renderKernel = kernel;

        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer notes;
        notes.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        notes.addEvent (juce::MidiMessage::noteOn (1, 67, (juce::uint8) 100), 0);
        processor.processBlock (buffer, notes);

        engine.preset.lfo1Rate = engine.preset.lfo2Rate = 1.0e30f;
        engine.sparkleLevel = 0.1f;
        engine.sparkleIncrement = 1.0e25;
        engine.sparkleCountdown = 1 << 30;

        for (auto& voice : engine.voices)
            if (voice.active)
                voice.frequency = voice.targetFrequency = 1.0e25;

        juce::MidiBuffer none;
        processor.processBlock (buffer, none);

        const auto* name = RenderKernels::name (kernel);
        EXPECT_TRUE (inCycle (engine.lfo1Phase) && inCycle (engine.lfo2Phase)) << name;
        EXPECT_TRUE (inCycle (engine.sparklePhase)) << name;

        for (const auto& voice : engine.voices)
        {
            if (! voice.active)
                continue;

            for (size_t i = 0; i < (size_t) record.unisonVoices; ++i)
                EXPECT_TRUE (inCycle (voice.osc1Phases[i]) && inCycle (voice.osc2Phases[i])) << name << ", lane " << i;

            for (const auto phase : voice.layerPhases)
                EXPECT_TRUE (inCycle (phase)) << name;
        }

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i))) << name << ", sample " << i;
    }
}
