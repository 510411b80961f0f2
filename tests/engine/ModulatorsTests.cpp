/*
 * Tests the shared modulators on their own. blockFor turns a record and a motion amount into block
 * values, and each test feeds them to advance for one sample or to advanceStretch for a run of
 * samples, then reads the results and the phases that getPhases exposes. The first test follows
 * LFO 2 while it is off and after it is switched on. The second sets no motion against strong
 * motion. The third requires every stretch to give exactly the bits of single-sample calls.
 */
#include "BlockValues.h"
#include "Modulators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

/*  The shared modulators alone: LFO values from the phase before each step, LFO 2's phase running while it is off,
    and slow motions that stand still without motion and are taken only where they are read. */
namespace
{
    // One rate serves every block and the phase expected at the end of the first test; a different
    // rate moves that expected phase.
    constexpr double sampleRate = 48000.0;

    BlockValues blockFor (const PresetRecord& record, float motion)
    {
        MacroValues macros;
        // Drift stays fixed, so only motion differs between the blocks a test compares.
        macros.drift = 0.6f;
        macros.motion = motion;
        return computeBlockValues (macros, record, sampleRate);
    }
}

TEST (Modulators, LfoTwoRunsWhileItIsOffAndThenContinuesFromItsPhase)
{
    PresetRecord record;
    record.lfo1Rate = 3.0f;
    record.lfo2Rate = 5.0f;
    record.lfo1Target = record.lfo2Target = 15;
    record.lfo1Depth = record.lfo2Depth = 1.0f;
    record.pwmEnabled = true;
    record.lfo2Enabled = false;
    const auto block = blockFor (record, 1.0f);
    // With zero depth every LFO value below would be zero, and the checks would pass without
    // testing anything.
    ASSERT_GT (block.motionDepth, 0.0f);

    Modulators modulators;
    modulators.reset();

    for (int sample = 0; sample < 1000; ++sample)
    {
        // The expected value comes from the phase read before advance, so each step returns the
        // sine of the old phase and only then moves it on.
        const auto expectedLfo2 = std::sin ((float) modulators.getPhases().lfo2) * block.motionDepth;
        const auto mod = modulators.advance (block, record, true);
        EXPECT_EQ (mod.lfo2Value, expectedLfo2) << "sample " << sample;

        // Off, it contributes nothing: every target takes LFO 1's share alone.
        EXPECT_EQ (mod.lfo.pitch, mod.lfo1Value * record.lfo1Depth * 0.08f);
        EXPECT_EQ (mod.lfo.cutoff, mod.lfo1Value * record.lfo1Depth * 0.8f);
        EXPECT_EQ (mod.lfo.resonance, mod.lfo1Value * record.lfo1Depth * 0.35f);
        EXPECT_EQ (mod.lfo.pulseWidth, record.pulseWidth + 0.25f * (mod.lfo1Value * record.lfo1Depth));
    }

    // 1000 steps at 5 Hz move the phase by 1000 × 2π·5/48000 ≈ 0.654 rad, wrapped into [0, 2π);
    // this proves LFO 2 kept running while it was off.
    EXPECT_NEAR (modulators.getPhases().lfo2, std::fmod (1000.0 * 5.0 * 2.0 * M_PI / sampleRate, 2.0 * M_PI), 1.0e-9);

    // Switched on, it goes on from where its phase stands.
    record.lfo2Enabled = true;
    const auto phase = modulators.getPhases().lfo2;
    const auto mod = modulators.advance (block, record, true);
    EXPECT_EQ (mod.lfo2Value, std::sin ((float) phase) * block.motionDepth);
    EXPECT_NE (mod.lfo.pitch, mod.lfo1Value * record.lfo1Depth * 0.08f);
}

TEST (Modulators, SlowMotionsStandStillWithoutMotionAndSlowATurnsUpAtControlStepsOnly)
{
    PresetRecord record;
    Modulators still, moving;

    const auto noMotion = blockFor (record, 0.0f);
    const auto motion = blockFor (record, 0.9f);
    // Unless zero motion gives a near-zero depth, the still modulator's phases could not be
    // expected to stay exactly 0.
    ASSERT_LE (noMotion.motionDepth, 0.0005f);

    for (int sample = 0; sample < 400; ++sample)
    {
        const bool controlStep = sample % 4 == 0;
        const auto quiet = still.advance (noMotion, record, controlStep);
        EXPECT_EQ (quiet.slowB, 0.0f);
        EXPECT_EQ (still.getPhases().slowA, 0.0);
        EXPECT_EQ (still.getPhases().slowB, 0.0);

        const auto mod = moving.advance (motion, record, controlStep);

        // Control steps fall on every fourth sample. Between them slowA must read 0, and from the
        // second control step on it must not.
        if (! controlStep)
            EXPECT_EQ (mod.slowA, 0.0f) << "sample " << sample;
        else if (sample > 0)
            EXPECT_NE (mod.slowA, 0.0f) << "sample " << sample;

        EXPECT_EQ (mod.slowPhaseB, moving.getPhases().slowB);
    }

    EXPECT_GT (moving.getPhases().slowA, 0.0);
    EXPECT_GT (moving.getPhases().slowB, 0.0);
}

TEST (Modulators, AStretchGivesWhatItsSamplesGiveOneAtATime)
{
    PresetRecord record;   // both LFOs on every target, so that each contribution is compared
    record.lfo1Target = record.lfo2Target = 15;
    record.lfo1Depth = record.lfo2Depth = 0.7f;
    record.lfo2Rate = 7.0f;

    // Stretches as the vector render takes them from blocks of 200 and of 37 samples, control steps counted from
    // each block's start, and stretches that start between control steps.
    const std::pair<int, int> stretches[] = { { 0, 64 }, { 64, 64 }, { 128, 64 }, { 192, 8 }, { 0, 37 }, { 0, 1 }, { 0, 64 },
                                              { 6, 11 }, { 17, 50 } };

    // Both without motion and with it, so that the still path and the moving path of the stretch
    // form are each compared.
    for (const float motion : { 0.0f, 0.9f })
    {
        const auto block = blockFor (record, motion);
        Modulators bySample, byStretch;

        for (auto* m : { &bySample, &byStretch })
            m->reset();

        // 40 passes of the nine stretches make 14520 samples, enough for any small difference
        // between the two forms to build up in the phases and show.
        for (int repeat = 0; repeat < 40; ++repeat)
        {
            for (const auto& [firstSample, count] : stretches)
            {
                SampleModulation stretch[stretchLength];
                byStretch.advanceStretch (block, record, firstSample, count, stretch);

                for (int n = 0; n < count; ++n)
                {
                    // The control step is judged at firstSample + n, the position within the
                    // block, which is where advanceStretch counts from.
                    const auto one = bySample.advance (block, record, isControlStep (firstSample + n));
                    const auto& two = stretch[n];
                    const auto where = "motion " + std::to_string (motion) + ", sample " + std::to_string (firstSample + n);
                    EXPECT_EQ (one.lfo1Value, two.lfo1Value) << where;
                    EXPECT_EQ (one.lfo2Value, two.lfo2Value) << where;
                    EXPECT_EQ (one.slowB, two.slowB) << where;
                    EXPECT_EQ (one.slowA, two.slowA) << where;
                    EXPECT_EQ (one.slowPhaseB, two.slowPhaseB) << where;
                    EXPECT_EQ (one.lfo.pitch, two.lfo.pitch) << where;
                    EXPECT_EQ (one.lfo.pulseWidth, two.lfo.pulseWidth) << where;
                    EXPECT_EQ (one.lfo.cutoff, two.lfo.cutoff) << where;
                    EXPECT_EQ (one.lfo.resonance, two.lfo.resonance) << where;
                }
            }
        }

        // The phases must also end equal, so that any later call goes on identically in both
        // forms.
        const auto a = bySample.getPhases(), b = byStretch.getPhases();
        EXPECT_EQ (a.lfo1, b.lfo1);
        EXPECT_EQ (a.lfo2, b.lfo2);
        EXPECT_EQ (a.slowA, b.slowA);
        EXPECT_EQ (a.slowB, b.slowB);
    }
}
