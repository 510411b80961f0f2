#include "VoiceLanes.h"

VoiceLanes::VoiceLanes() noexcept
{
    for (int v = 0; v < numVoices; ++v)
        reset (v);
}

void VoiceLanes::reset (int v) noexcept
{
    active &= ~(1u << v);
    note[v] = -1;
    velocity[v] = 0.0f;
    keyHeld[v] = 0;
    age[v] = 0.0;
    frequency[v] = targetFrequency[v] = 440.0;
    seed[v] = 1;

    randomOffset[v] = pitchOffsetCents[v] = panOffset[v] = cutoffOffset[v] = 0.0f;
    attackFactor[v] = releaseFactor[v] = 1.0f;
    auraPhaseOffset[v] = auraRateOffset[v] = 0.0f;

    drift.value[v] = drift.target[v] = 0.0f;
    gates.env2Level[v] = gates.env3Level[v] = 0.0f;
    gates.gateLevel[v] = gates.gateTarget[v] = gates.ampLevel[v] = 0.0f;
    ampEnvelope.reset (v);
    filterEnvelope.reset (v);

    for (int bank = 0; bank < 2; ++bank)
    {
        for (int i = 0; i < maxUnisonLanes; ++i)
        {
            oscillators.phases[bank][i][v] = 0.0;
            oscillators.increments[bank][i][v] = 0.0;
        }
    }

    oscillators.pulseWidth[v] = 0.5f;

    filter.currentCutoff[v] = 2000.0f;
    filter.currentResonance[v] = 0.7f;
    filter.appliedCutoff[v] = filter.appliedResonance[v] = -1.0f;
    filter.clearState (v);

    for (auto& phase : layers.phases)
        phase[v] = 0.0;

    layers.texturePhase[v] = 0.0;
    layers.textureWalk[v] = layers.textureState1[v] = layers.textureState2[v] = 0.0f;

    output.dcInput[v] = output.dcOutput[v] = 0.0f;
}
