/*
 * Frees every voice at construction and returns one voice's lanes to their free values. These are
 * no note, unit attack and release factors, zeroed phases, states, levels and variations, and the
 * filter's default smoothed cutoff and resonance.
 */
#include "VoiceLanes.h"

VoiceLanes::VoiceLanes() noexcept
{
    for (int voice = 0; voice < numVoices; ++voice)
        reset (voice);
}

void VoiceLanes::reset (int voice) noexcept
{
    active &= ~(1u << voice);
    note[voice] = -1;
    velocity[voice] = 0.0f;
    // 0 is the released state; a held key sets all bits.
    keyHeld[voice] = 0;
    age[voice] = 0.0;
    frequency[voice] = 440.0;
    seed[voice] = 1;

    randomOffset[voice] = pitchOffsetCents[voice] = panOffset[voice] = cutoffOffset[voice] = 0.0f;
    attackFactor[voice] = releaseFactor[voice] = 1.0f;
    auraPhaseOffset[voice] = auraRateOffset[voice] = 0.0f;

    drift.value[voice] = drift.target[voice] = 0.0f;
    gates.env2Level[voice] = gates.env3Level[voice] = 0.0f;
    gates.gateLevel[voice] = gates.gateTarget[voice] = gates.ampLevel[voice] = 0.0f;
    envelope.reset (voice);

    for (int bank = 0; bank < 2; ++bank)
    {
        for (int i = 0; i < maxUnisonLanes; ++i)
        {
            oscillators.phases[bank][i][voice] = 0.0;
            oscillators.increments[bank][i][voice] = 0.0;
        }
    }

    oscillators.pulseWidth[voice] = 0.5f;

    filter.currentCutoff[voice] = 2000.0f;
    filter.currentResonance[voice] = 0.7f;
    // −1 lies outside any limited cutoff or resonance, so the voice's next control step recomputes
    // its state-variable coefficients.
    filter.appliedCutoff[voice] = filter.appliedResonance[voice] = -1.0f;
    filter.clearState (voice);

    for (auto& phase : layers.phases)
        phase[voice] = 0.0;

    layers.texturePhase[voice] = 0.0;
    layers.textureWalk[voice] = layers.textureState1[voice] = layers.textureState2[voice] = 0.0f;

    output.dcInput[voice] = output.dcOutput[voice] = 0.0f;
}
