#include "Modulators.h"
#include "BlockValues.h"
#include "PhaseWrap.h"

#include <cmath>

void Modulators::reset() noexcept
{
    lfo1Phase = lfo2Phase = 0.0;
    slowMotionPhaseA = slowMotionPhaseB = 0.0;
}

float Modulators::advanceLfo (double& phase, float rate) const noexcept
{
    const auto value = std::sin ((float) phase);
    phase = PhaseWrap::wrap (phase + (double) rate * PhaseWrap::twoPi / sampleRate);
    return value;
}

SampleModulation Modulators::advance (const BlockValues& b, const PresetRecord& r, bool controlStep) noexcept
{
    constexpr double twoPi = PhaseWrap::twoPi;
    SampleModulation mod;
    const auto l1 = advanceLfo (lfo1Phase, r.lfo1Rate);
    const auto l2 = advanceLfo (lfo2Phase, r.lfo2Rate);

    slowMotionPhaseB = PhaseWrap::wrap (slowMotionPhaseB + (double) b.slowRateB * twoPi / sampleRate);
    mod.slowPhaseB = slowMotionPhaseB;

    if (b.motionDepth > 0.0005f)
    {
        const auto phi = slowMotionPhaseB;
        mod.slowB = (float) (b.slowAmountB * (0.32 * std::sin (0.37 * phi + 1.4) + 0.68 * std::sin (phi)));
    }

    slowMotionPhaseA = PhaseWrap::wrap (slowMotionPhaseA + (double) b.slowRateA * twoPi / sampleRate);

    if (controlStep)
        mod.slowA = (float) (0.28 * std::sin (0.41 * slowMotionPhaseA + 1.2) + 0.72 * std::sin (slowMotionPhaseA));

    mod.lfo1Value = l1 * b.motionDepth;
    mod.lfo2Value = l2 * b.motionDepth;
    mod.lfo = contributions (r, mod.lfo1Value, mod.lfo2Value);
    return mod;
}

LfoContributions Modulators::contributions (const PresetRecord& r, float lfo1Value, float lfo2Value) noexcept
{
    const auto one = lfo1Value * r.lfo1Depth;
    const auto two = lfo2Value * r.lfo2Depth;
    const auto targets1 = r.lfo1Target;
    const auto targets2 = r.lfo2Enabled ? r.lfo2Target : 0;   // LFO 2's phase runs on while it is off

    LfoContributions c;
    c.pulseWidth = r.pulseWidth;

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
