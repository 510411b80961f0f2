#pragma once

/*  The values of one sample that every voice shares: the two LFOs (already scaled by motionDepth), what they
    contribute to each target, and the two slow motions. Computed once per sample before the voices. */

/** What the two LFOs contribute this sample, by target bit. */
struct LfoContributions
{
    float pitch = 0.0f, pulseWidth = 0.0f, cutoff = 0.0f, resonance = 0.0f;
};

struct SampleModulation
{
    float lfo1Value = 0.0f, lfo2Value = 0.0f, slowB = 0.0f;
    float slowA = 0.0f;           // taken at control steps only, the one place it is read
    double slowPhaseB = 0.0;      // slow motion B's phase after this sample's step, which the pan reads
    LfoContributions lfo;
};
