#pragma once

#include "PresetRecord.h"

/** Everything at its most expensive: 16 unison lanes of the blend wave on both banks, every layer, full noise
    and breath, the ladder, sparkle at 1, motion at full and both LFOs on every target. Shared by the tests that
    hold the kernels together and by the benchmark that times them. */
inline PresetRecord worstCaseRecord()
{
    PresetRecord r;
    r.unisonVoices = 16;
    r.waveType = 0;
    r.osc2WaveType = 0;
    r.veylith = r.drift = r.motion = r.air = r.warmth = r.glowAmount = r.sparkleAmount = 1.0f;
    r.auraAmount = r.harmonicGlowAmount = r.airTextureAmount = 1.0f;
    r.whiteNoiseMix = 0.09f;
    r.pinkNoiseMix = 0.12f;
    r.filterModel = 1;
    r.slowDriftAmount = 1.0f;
    r.lfo2Enabled = true;
    r.lfo1Target = r.lfo2Target = 15;
    r.pwmEnabled = true;
    sanitise (r);
    return r;
}
