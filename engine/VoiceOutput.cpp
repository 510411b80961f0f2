#include "VoiceOutput.h"
#include "BlockValues.h"

namespace VoiceOutput
{
VoiceOutputConstants makeConstants (const BlockValues& b, const PresetRecord& r) noexcept
{
    VoiceOutputConstants k;
    k.motionDepth = b.motionDepth;
    k.tremoloDepth = b.tremoloDepth;
    k.panDrift = 0.32f * b.voiced.drift;
    k.slowDriftAmount = r.slowDriftAmount;
    k.sideWidth = b.sideWidth + 0.09f * r.internalMotion3 * b.motionDepth;
    k.unisonGain = b.unisonGain;
    return k;
}

void prepareBlock (VoiceOutputLanes& o, const float* randomOffsets, const float* panOffsets, const BlockValues& b) noexcept
{
    for (int voice = 0; voice < numVoices; ++voice)
        o.panBase[voice] = (randomOffsets[voice] + panOffsets[voice]) * b.panSpread;
}
}
