/*
 * Gathers a block's render constants from every unit's makeConstants, along with the sample rate
 * and its inverse, and prepares the voices' per-block values, from the velocity gain to the
 * filter, layer and output preparations.
 */
#include "VoiceRender.h"

namespace VoiceRender
{
VoiceConstants makeConstants (const BlockValues& b, const PresetRecord& r, double sampleRate) noexcept
{
    VoiceConstants k;
    k.sampleRate = sampleRate;
    k.inverseSampleRate = 1.0 / sampleRate;
    // Drift walk rate: slowDriftAmount 1 and motionDepth 1 give 0.00042 + 0.00004 = 0.00046.
    k.drift = { b.driftWalkOn, (0.00042f * r.slowDriftAmount + 0.00004f) * b.motionDepth };
    k.gates = { b.env2Rise, b.env3Rise };
    k.oscillators = UnisonOscillator::makeConstants (b, r, sampleRate);
    k.filter = VoiceFilter::makeConstants (b, r, sampleRate);
    k.layers = ToneLayers::makeConstants (b, r);
    k.output = VoiceOutput::makeConstants (b, r);
    return k;
}

void prepareVoices (VoiceLanes& voices, const BlockValues& b, const PresetRecord& r, double sampleRate) noexcept
{
    for (int voice = 0; voice < numVoices; ++voice)
        voices.gates.velocityGain[voice] = r.velocityToAmp * voices.velocity[voice] + (1.0f - r.velocityToAmp);

    VoiceFilter::prepareBlock (voices.filter, voices.note, voices.velocity, voices.cutoffOffset, b, r);
    ToneLayers::prepareBlock (voices.layers, voices.active, voices.frequency, voices.auraPhaseOffset, voices.auraRateOffset, b, r, sampleRate);
    VoiceOutput::prepareBlock (voices.output, voices.randomOffset, voices.panOffset, b);
}
}
