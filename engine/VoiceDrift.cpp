/*
 * Sets the drift walk's block constants and each voice's start and free values.
 */
#include "VoiceDrift.h"
#include "BlockValues.h"
#include "NoteStart.h"
#include "VoiceUnits.h"

void VoiceDrift::beginBlock (const VoiceBlock& block) noexcept
{
    const auto& b = block.values;
    // At slowDriftAmount 1 and motionDepth 1 the rate is 0.00046, the share of the gap to the
    // target closed each sample.
    k = { b.driftWalkOn, (0.00042f * block.record.slowDriftAmount + 0.00004f) * b.motionDepth };
}

void VoiceDrift::startVoice (int voice, const NoteStart& start) noexcept
{
    lanes.value[voice] = start.draws.driftValue;
    lanes.target[voice] = start.draws.driftTarget;
}

void VoiceDrift::reset (int voice) noexcept
{
    lanes.value[voice] = lanes.target[voice] = 0.0f;
}
