/*
 * Fills the filter stage's lanes and constants outside the per-sample path: default coefficients
 * at construction, and each block's constants and per-voice cutoff factors. Also note-start and
 * free states, and the resonance target that every control step smooths toward. beginBlock reads
 * the voices' notes and velocities from the block's voice lanes.
 */
#include "VoiceFilter.h"
#include "BlockValues.h"
#include "NoteStart.h"
#include "VoiceUnits.h"

#include <cmath>

VoiceFilter::Lanes::Lanes() noexcept
{
    const auto c = FilterSteps::stateVariable (1000.0f, (float) (1.0 / std::sqrt (2.0)), 44100.0);

    for (int voice = 0; voice < numVoices; ++voice)
    {
        cutoff[voice] = 1000.0f;
        resonance[voice] = (float) (1.0 / std::sqrt (2.0));
        g[voice] = c.g;
        R2[voice] = c.R2;
        h[voice] = c.h;
    }
}

void VoiceFilter::Lanes::clearState (int voice) noexcept
{
    for (int i = 0; i < 2; ++i)
        s1[i][voice] = s2[i][voice] = 0.0f;

    for (auto& stage : ladderStage)
        stage[voice] = 0.0f;

    for (auto& stageTanh : ladderStageTanh)
        stageTanh[voice] = 0.0f;
}

void VoiceFilter::beginBlock (const VoiceBlock& block) noexcept
{
    const auto& b = block.values;
    const auto& r = block.record;
    const auto& voices = block.voices.getLanes();
    // With filterKeyTrack 1, note 72 gives 2^(12/12), twice the base cutoff, and note 48 half of
    // it.
    const auto keyTrackPerNote = r.filterKeyTrack / 12.0f;
    k = makeConstants (b, r);

    for (int voice = 0; voice < numVoices; ++voice)
    {
        lanes.cutoffBase[voice] = r.cutoff * b.cutoffScale * std::exp2 ((float) (voices.note[voice] - 60) * keyTrackPerNote);
        lanes.cutoffOffsetFactor[voice] = 1.0f + lanes.cutoffOffset[voice];
        lanes.velocityCutoffFactor[voice] = 1.0f + 3.0f * r.velocityToFilter * voices.velocity[voice];
    }
}

void VoiceFilter::startVoice (int voice, const NoteStart& start) noexcept
{
    // A limited cutoff is at least 20 and a resonance at least 0.01, so −1 makes the voice's first
    // control step always see both as moved and set fresh coefficients.
    lanes.appliedCutoff[voice] = lanes.appliedResonance[voice] = -1.0f;
    lanes.clearState (voice);
    lanes.currentCutoff[voice] = start.record.cutoff;
    lanes.currentResonance[voice] = start.record.resonance;
    lanes.cutoffOffset[voice] = start.draws.cutoffOffset;
}

void VoiceFilter::reset (int voice) noexcept
{
    lanes.currentCutoff[voice] = 2000.0f;
    lanes.currentResonance[voice] = 0.7f;
    lanes.appliedCutoff[voice] = lanes.appliedResonance[voice] = -1.0f;
    lanes.clearState (voice);
    lanes.cutoffOffset[voice] = 0.0f;
}

VoiceFilter::Constants VoiceFilter::makeConstants (const BlockValues& b, const PresetRecord& r) noexcept
{
    Constants k;
    k.drive = b.driveNorm > 0.0f;
    k.driveGain = b.driveGain;
    k.driveNormaliser = b.driveNormaliser;
    k.driveNorm = b.driveNorm;

    // Bypass outranks the model, and any nonzero filterModel picks the ladder.
    k.mode = r.filterBypass ? Mode::bypass : (r.filterModel != 0 ? Mode::ladder : Mode::stateVariable);
    k.output = (Output) r.filterMode;
    // Only filterSlope 1 puts the two state-variable filters in series.
    k.twoStages = r.filterSlope == 1;
    // At driveNorm 0 the shaping drives by 0.85 and mixes 15 %; at 1 it drives by 1.45 and mixes
    // 55 %.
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
    k.sampleRate = b.sampleRate;
    return k;
}

float VoiceFilter::resonanceTarget (const Constants& k, const SampleModulation& mod) noexcept
{
    const auto ceiling = k.resonanceCeiling;
    // Maps the modulated resonance onto 0 to 1. With resonance 1 and no motion, slowB or LFO, x =
    // 0.99 / 1.99 ≈ 0.497.
    const auto x = juce::jlimit (0.0f, 1.0f, ((k.motionResonance + 0.34f * mod.slowB + mod.lfo.resonance + 1.0f) * k.resonance - 0.01f) / 1.99f);
    // The 0.78 power lifts low settings, and each unit of driveNorm takes 14 % off. The result
    // spans 0.01 to the ceiling.
    return juce::jlimit (0.01f, ceiling, std::pow (x, 0.78f) * (1.0f - 0.14f * k.driveNorm) * (ceiling - 0.01f) + 0.01f);
}
