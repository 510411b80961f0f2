#pragma once

#include "DoubleSine.h"
#include "VoiceLayout.h"

struct BlockValues;
struct PresetRecord;

/*  The modulators: the two LFOs and the two slow motions that every voice shares, advanced once per sample
    before the voices (their phases run on from block to block and stand still in blocks the render skips). */

/** What the two LFOs contribute this sample, by target bit. */
struct LfoContributions
{
    float pitch = 0.0f, pulseWidth = 0.0f, cutoff = 0.0f, resonance = 0.0f;
};

/** One sample of the shared modulators. */
struct SampleModulation
{
    float lfo1Value = 0.0f, lfo2Value = 0.0f;     // already scaled by motionDepth
    float slowB = 0.0f;
    float slowA = 0.0f;                           // taken at control steps only, the one place it is read
    double slowPhaseB = 0.0;                      // slow motion B's phase after this sample's step, which the pan reads
    LfoContributions lfo;
};

class Modulators
{
public:
    /** Every phase back to 0. */
    void reset() noexcept;

    /** One sample: the LFOs at the phase before their step, the slow motions at the phase after theirs. Slow
        motion A moves only the cutoff, which the control step reads, so its value is taken at control steps
        alone (its phase steps every sample). */
    SampleModulation advance (const BlockValues&, const PresetRecord&, bool controlStep) noexcept;

    /** The block's samples firstSample .. firstSample + count − 1 (count ≤ stretchLength) into `modulation`,
        each as `advance` gives it, with the slow motions' sines taken together by `sines` after the phases have
        stepped. */
    void advanceStretch (const BlockValues&, const PresetRecord&, int firstSample, int count, SampleModulation* modulation,
                         DoubleSine::Fill sines = DoubleSine::sines) noexcept;

    /** The LFOs' contributions to each target for their values this sample. */
    static LfoContributions contributions (const PresetRecord&, float lfo1Value, float lfo2Value) noexcept;

    struct Phases
    {
        double lfo1, lfo2, slowA, slowB;
    };

    Phases getPhases() const noexcept    { return { lfo1Phase, lfo2Phase, slowMotionPhaseA, slowMotionPhaseB }; }

private:
    /** `count` samples, control steps where `controlSteps` says: the phases step one sample after another,
        then `sines` takes the slow motions' sines of all of them in one pass. */
    void advanceSamples (const BlockValues&, const PresetRecord&, const bool* controlSteps, int count,
                         SampleModulation* modulation, DoubleSine::Fill sines) noexcept;

    /** sin of the phase in single precision, then one step of rate Hz. */
    static float advanceLfo (double& phase, float rate, double sampleRate) noexcept;

    double lfo1Phase = 0.0, lfo2Phase = 0.0;
    double slowMotionPhaseA = 0.0, slowMotionPhaseB = 0.0;
};
