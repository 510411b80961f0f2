/*
 * Steps the shared LFOs and slow motions one sample at a time and turns the LFO values into
 * contributions per target. Both advance and advanceStretch go through advanceSamples, which steps
 * every phase sample by sample and queues sine arguments in one buffer. Slow motion B queues a
 * pair for each sample, and slow motion A queues a pair only at control steps. One fillSines pass
 * then evaluates the whole buffer before the results are mixed back. Phases carry over between
 * calls until reset zeroes them.
 */
#include "Modulators.h"
#include "BlockValues.h"
#include "PhaseWrap.h"

#include <cmath>

void Modulators::reset() noexcept
{
    lfo1Phase = lfo2Phase = 0.0;
    slowMotionPhaseA = slowMotionPhaseB = 0.0;
}

float Modulators::advanceLfo (double& phase, float rate, double sampleRate) noexcept
{
    // The sine is read before the step, so the first sample after reset gives sin 0 = 0.
    const auto value = std::sin ((float) phase);
    phase = PhaseWrap::wrap (phase + (double) rate * PhaseWrap::twoPi / sampleRate);
    return value;
}

SampleModulation Modulators::advance (const BlockValues& b, const PresetRecord& r, bool controlStep) noexcept
{
    SampleModulation mod;
    // A single sample is a stretch of one, with its control flag as a one-element array.
    advanceSamples (b, r, &controlStep, 1, &mod, DoubleSine::sines);
    return mod;
}

void Modulators::advanceStretch (const BlockValues& b, const PresetRecord& r, int firstSample, int count,
                                 SampleModulation* modulation, DoubleSine::Fill sines) noexcept
{
    // Sized for the longest stretch, so count must not exceed stretchLength.
    bool controlSteps[stretchLength];

    for (int n = 0; n < count; ++n)
        controlSteps[n] = isControlStep (firstSample + n);

    advanceSamples (b, r, controlSteps, count, modulation, sines);
}

void Modulators::advanceSamples (const BlockValues& b, const PresetRecord& r, const bool* controlSteps, int count,
                                 SampleModulation* modulation, DoubleSine::Fill fillSines) noexcept
{
    jassert (count <= stretchLength);
    constexpr double twoPi = PhaseWrap::twoPi;
    const auto sampleRate = b.sampleRate;
    // Below this depth B's sines are never queued, and slowB stays 0 from the cleared record.
    const bool slowBMoves = b.motionDepth > 0.0005f;

    int slowASamples[stretchLength];
    double slowAPhases[stretchLength];
    int numSlowA = 0;

    // The two sine arguments of slow motion B at each sample while it moves, then those of slow motion A at each
    // control step; their sines replace them.
    double sines[4 * stretchLength];
    int numSines = 0;

    for (int n = 0; n < count; ++n)
    {
        auto& mod = modulation[n];
        mod = {};
        const auto l1 = advanceLfo (lfo1Phase, r.lfo1Rate, sampleRate);
        const auto l2 = advanceLfo (lfo2Phase, r.lfo2Rate, sampleRate);

        slowMotionPhaseB = PhaseWrap::wrap (slowMotionPhaseB + (double) b.slowRateB * twoPi / sampleRate);
        mod.slowPhaseB = slowMotionPhaseB;

        if (slowBMoves)
        {
            // B's pairs are pushed on every sample, so sample n's pair sits at 2n and 2n + 1,
            // which the mixing loop below relies on.
            sines[numSines++] = 0.37 * slowMotionPhaseB + 1.4;
            sines[numSines++] = slowMotionPhaseB;
        }

        slowMotionPhaseA = PhaseWrap::wrap (slowMotionPhaseA + (double) b.slowRateA * twoPi / sampleRate);

        if (controlSteps[n])
        {
            slowASamples[numSlowA] = n;
            slowAPhases[numSlowA++] = slowMotionPhaseA;
        }

        mod.lfo1Value = l1 * b.motionDepth;
        mod.lfo2Value = l2 * b.motionDepth;
        mod.lfo = contributions (r, mod.lfo1Value, mod.lfo2Value);
    }

    // A's pairs start right after all of B's.
    const int firstSlowA = numSines;

    for (int i = 0; i < numSlowA; ++i)
    {
        sines[numSines++] = 0.41 * slowAPhases[i] + 1.2;
        sines[numSines++] = slowAPhases[i];
    }

    // Evaluated in place: each argument is replaced by its sine.
    fillSines (sines, sines, numSines);

    if (slowBMoves)
        for (int n = 0; n < count; ++n)
            modulation[n].slowB = (float) (b.slowAmountB * (0.32 * sines[2 * n] + 0.68 * sines[2 * n + 1]));

    for (int i = 0; i < numSlowA; ++i)
    {
        const auto* s = sines + firstSlowA + 2 * i;
        // Only control-step samples get slowA; the others keep 0.
        modulation[slowASamples[i]].slowA = (float) (0.28 * s[0] + 0.72 * s[1]);
    }
}

LfoContributions Modulators::contributions (const PresetRecord& r, float lfo1Value, float lfo2Value) noexcept
{
    const auto one = lfo1Value * r.lfo1Depth;
    const auto two = lfo2Value * r.lfo2Depth;
    const auto targets1 = r.lfo1Target;
    const auto targets2 = r.lfo2Enabled ? r.lfo2Target : 0;   // LFO 2's phase runs on while it is off

    LfoContributions c;
    // The LFOs add onto the preset's pulse width rather than replacing it.
    c.pulseWidth = r.pulseWidth;

    // The target bits combine freely: 1 pitch, 2 pulse width (only with PWM on), 4 cutoff, 8
    // resonance. For example, target 5 with one = 0.5 gives pitch 0.04 and cutoff 0.4.
    if ((targets1 & 1) != 0) c.pitch += one * 0.08f;
    if ((targets2 & 1) != 0) c.pitch += two * 0.06f;

    if (r.pwmEnabled)
    {
        if ((targets1 & 2) != 0) c.pulseWidth += 0.25f * one;
        if ((targets2 & 2) != 0) c.pulseWidth += 0.25f * two;
    }

    if ((targets1 & 4) != 0) c.cutoff += one * 0.8f;
    if ((targets2 & 4) != 0) c.cutoff += two * 0.8f;
    if ((targets1 & 8) != 0) c.resonance += one * 0.35f;
    if ((targets2 & 8) != 0) c.resonance += two * 0.35f;
    return c;
}
