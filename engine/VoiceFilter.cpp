#include "VoiceFilter.h"
#include "BlockValues.h"

#include <cmath>

VoiceFilterLanes::VoiceFilterLanes() noexcept
{
    for (int voice = 0; voice < numVoices; ++voice)
        setCutoffAndResonance (voice, 1000.0f, (float) (1.0 / std::sqrt (2.0)));
}

void VoiceFilterLanes::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;

    for (int voice = 0; voice < numVoices; ++voice)
    {
        clearState (voice);
        setCutoffAndResonance (voice, cutoff[voice], resonance[voice]);
    }
}

void VoiceFilterLanes::setCutoff (int voice, float hz) noexcept
{
    setCutoffAndResonance (voice, hz, resonance[voice]);
}

void VoiceFilterLanes::setResonance (int voice, float newResonance) noexcept
{
    setCutoffAndResonance (voice, cutoff[voice], newResonance);
}

void VoiceFilterLanes::setCutoffAndResonance (int voice, float hz, float newResonance) noexcept
{
    cutoff[voice] = hz;
    resonance[voice] = newResonance;
    const auto c = FilterSteps::stateVariable (hz, newResonance, sampleRate);
    g[voice] = c.g;
    R2[voice] = c.R2;
    h[voice] = c.h;
}

void VoiceFilterLanes::clearState (int voice) noexcept
{
    for (int i = 0; i < 2; ++i)
        s1[i][voice] = s2[i][voice] = 0.0f;

    for (auto& stage : ladderStage)
        stage[voice] = 0.0f;

    for (auto& stageTanh : ladderStageTanh)
        stageTanh[voice] = 0.0f;
}

namespace VoiceFilter
{
VoiceFilterConstants makeConstants (const BlockValues& b, const PresetRecord& r, double sampleRate) noexcept
{
    VoiceFilterConstants k;
    k.drive = b.driveNorm > 0.0f;
    k.driveGain = b.driveGain;
    k.driveNormaliser = b.driveNormaliser;
    k.driveNorm = b.driveNorm;

    k.model = r.filterModel;
    k.bypass = r.filterBypass;
    k.twoStages = r.filterSlope == 1;
    k.shapingDrive = 0.6f * b.driveNorm + 0.85f;
    k.shapingMix = 0.4f * b.driveNorm + 0.15f;

    k.filterEnvAmount4 = 4.0f * r.filterEnvAmount;
    k.env2Amount = r.env2Amount;
    k.env2CutoffWeight = b.env2CutoffWeight;
    k.motionCutoffWeight = b.motionCutoffWeight;
    k.velocityToFilter = r.velocityToFilter > 0.0f;
    k.driftInCutoff = ! b.raw.quenraMode;
    k.slowDriftAmount = r.slowDriftAmount;
    k.motionDepth = b.motionDepth;
    k.internalMotion1 = r.internalMotion1;
    k.resonance = r.resonance;
    k.motionResonance = b.motionResonance;
    k.resonanceCeiling = b.resonanceCeiling;
    k.sampleRate = sampleRate;
    return k;
}

float resonanceTarget (const VoiceFilterConstants& k, const SampleModulation& mod) noexcept
{
    const auto ceiling = k.resonanceCeiling;
    const auto x = juce::jlimit (0.0f, 1.0f, ((k.motionResonance + 0.34f * mod.slowB + mod.lfo.resonance + 1.0f) * k.resonance - 0.01f) / 1.99f);
    return juce::jlimit (0.01f, ceiling, std::pow (x, 0.78f) * (1.0f - 0.14f * k.driveNorm) * (ceiling - 0.01f) + 0.01f);
}

void prepareBlock (VoiceFilterLanes& f, const int* notes, const float* velocities, const float* cutoffOffsets,
                   const BlockValues& b, const PresetRecord& r) noexcept
{
    const auto keyTrackPerNote = r.filterKeyTrack / 12.0f;

    for (int voice = 0; voice < numVoices; ++voice)
    {
        f.cutoffBase[voice] = r.cutoff * b.cutoffScale * std::exp2 ((float) (notes[voice] - 60) * keyTrackPerNote);
        f.cutoffOffsetFactor[voice] = 1.0f + cutoffOffsets[voice];
        f.velocityCutoffFactor[voice] = 1.0f + 3.0f * r.velocityToFilter * velocities[voice];
    }
}
}
