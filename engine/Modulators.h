#pragma once

#include "BlockValues.h"
#include "PresetRecord.h"

/*  The modulators every voice shares: the two LFOs and the two slow motions, advanced once per sample before
    the voices. Their phases run on from block to block and stand still in blocks the render skips. */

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
    void prepare (double newSampleRate) noexcept    { sampleRate = newSampleRate; }

    /** Every phase back to 0. */
    void reset() noexcept;

    /** One sample: the LFOs at the phase before their step, the slow motions at the phase after theirs. Slow
        motion A moves only the cutoff, which the control step reads, so its value is taken at control steps
        alone (its phase steps every sample). */
    SampleModulation advance (const BlockValues&, const PresetRecord&, bool controlStep) noexcept;

    /** The LFOs' contributions to each target for their values this sample. */
    static LfoContributions contributions (const PresetRecord&, float lfo1Value, float lfo2Value) noexcept;

    struct Phases
    {
        double lfo1, lfo2, slowA, slowB;
    };

    Phases getPhases() const noexcept    { return { lfo1Phase, lfo2Phase, slowMotionPhaseA, slowMotionPhaseB }; }

private:
    /** sin of the phase in single precision, then one step of rate Hz. */
    float advanceLfo (double& phase, float rate) const noexcept;

    double sampleRate = 44100.0;
    double lfo1Phase = 0.0, lfo2Phase = 0.0;
    double slowMotionPhaseA = 0.0, slowMotionPhaseB = 0.0;
};
