#pragma once

#include "ParameterValues.h"
#include "PresetRecord.h"
#include "VoiceLayout.h"

/*  The macros as the audio thread reads them once per block, and everything the render derives from them
    and the current record before its first sample. Shared by the voice render and the effects chain, so
    both sides of a block see the same macro values and the same voicing. */

/** The eleven macro and amount parameters plus the voicing switch, read in this order; a parameter the
    state does not hold falls back to the record's own value (quenraMode to off). */
struct MacroValues
{
    float veylith = 0.0f, drift = 0.0f, tone = 0.0f, motion = 0.0f, depth = 0.0f, width = 0.0f,
          space = 0.0f, air = 0.0f, warmth = 0.0f, sparkleAmount = 0.0f, glowAmount = 0.0f;
    bool quenraMode = false;
};

MacroValues readMacroValues (const ParameterValues& params, const PresetRecord& record) noexcept;

/** 2·(x − 0.5): maps 0..1 onto −1..1. */
inline float bipolar (float x) noexcept   { return 2.0f * (x - 0.5f); }

/** The macros as the voicing switch shapes them: the raw values with quenraMode off, bipolar forms (some
    clipped at 0) with it on. */
struct VoicedMacros
{
    float veylith = 0.0f, drift = 0.0f, motion = 0.0f, depth = 0.0f, width = 0.0f,
          space = 0.0f, air = 0.0f, warmth = 0.0f;
};

VoicedMacros voiceMacros (const MacroValues& macros) noexcept;

/** Every value the render derives once per block. Single precision unless marked double. */
struct BlockValues
{
    double sampleRate = 44100.0;       // the engine's, for the block
    MacroValues raw;
    VoicedMacros voiced;
    float veylithPositive = 0.0f;      // max (0, b(V)) in both modes

    float motionDepth = 0.0f;
    float detuneSpread = 0.0f;
    float oscBlend = 0.5f;
    float driveAmount = 0.0f;
    float driveNorm = 0.0f;
    float driveGain = 1.0f;
    float driveNormaliser = 1.0f;      // 1 / tanh (driveGain)
    float airSquared = 0.0f;
    int unisonCount = 1;
    float unisonGain = 0.7f;
    float env2Rise = 0.0f;
    float env3Rise = 0.0f;
    float fineSemitones = 0.0f;
    double osc2Ratio = 1.0;
    float cutoffScale = 1.0f;
    float brightness = 0.0f;
    float darkness = 0.0f;
    float bite = 0.0f;
    float resonanceCeiling = 2.35f;
    bool noiseOn = false;
    float subLevel = 0.0f;
    float fifthLevel = 0.0f;
    float hazeLevel = 0.0f;
    float breathLevel = 0.0f;
    float auraGate = 0.0f;
    float glowGate = 0.0f;
    float textureAmount = 0.0f;
    float env2CutoffWeight = 0.0f;
    float motionCutoffWeight = 0.0f;
    float motionResonance = 0.0f;
    float tremoloDepth = 0.0f;
    float slowRateB = 0.0f;
    float slowAmountB = 0.0f;
    float slowRateA = 0.0f;
    float panSpread = 0.0f;
    float sideWidth = 0.0f;
    float masterDrive = 1.0f;
    float sparkleTarget = 0.0f;
    float sparkleSpan = 0.0f;
    float sparkleDecayBase = 0.0f;
    float sparklePanSpread = 0.0f;

    bool subOn = false, fifthOn = false, hazeOn = false, auraOn = false, glowOn = false, textureOn = false;
    bool layersOn = false;
    bool driftWalkOn = false;
    bool breathOn = false;             // quenraMode off and breathLevel above its threshold
};

/** Reads the macros and derives every block value, in the order the render depends on. */
BlockValues computeBlockValues (const ParameterValues& params, const PresetRecord& record, double sampleRate) noexcept;

/** The block values for macros already read (the same derivation without touching the parameters). */
BlockValues computeBlockValues (const MacroValues& macros, const PresetRecord& record, double sampleRate) noexcept;
