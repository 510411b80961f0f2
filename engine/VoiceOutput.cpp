/*
 * Sets up the output stage's per-voice state: beginBlock rebuilds the constants and each voice's
 * pan base, startVoice and reset clear the DC blocker's history, and makeConstants derives the
 * Constants that the per-sample shares read.
 */
#include "VoiceOutput.h"
#include "BlockValues.h"
#include "NoteStart.h"
#include "VoiceUnits.h"

void VoiceOutput::beginBlock (const VoiceBlock& block) noexcept
{
    const auto& b = block.values;
    const auto& voices = block.voices.getLanes();
    k = makeConstants (b, block.record);

    for (int voice = 0; voice < numVoices; ++voice)
        lanes.panBase[voice] = (voices.randomOffset[voice] + lanes.panOffset[voice]) * b.panSpread;
}

void VoiceOutput::startVoice (int voice, const NoteStart& start) noexcept
{
    // With zeroed history the blocker's first output equals its input: a sum of 0.5 gives y = 0.5
    // − 0 + 0.995·0 = 0.5.
    lanes.dcInput[voice] = lanes.dcOutput[voice] = 0.0f;
    lanes.panOffset[voice] = start.draws.panOffset;
}

void VoiceOutput::reset (int voice) noexcept
{
    lanes.dcInput[voice] = lanes.dcOutput[voice] = 0.0f;
    lanes.panOffset[voice] = 0.0f;
}

VoiceOutput::Constants VoiceOutput::makeConstants (const BlockValues& b, const PresetRecord& r) noexcept
{
    Constants k;
    k.motionDepth = b.motionDepth;
    k.tremoloDepth = b.tremoloDepth;
    // Example: a voiced drift of 0.5 gives a panDrift of 0.16.
    k.panDrift = 0.32f * b.voiced.drift;
    k.slowDriftAmount = r.slowDriftAmount;
    k.sideWidth = b.sideWidth + 0.09f * r.internalMotion3 * b.motionDepth;
    k.unisonGain = b.unisonGain;
    return k;
}
