/*
 * Turns the macro parameters and the current preset record into the values the render uses for a
 * block. readMacroValues gathers the raw macros and voiceMacros reshapes them for the quenraMode
 * switch. computeBlockValues then derives every level, gate and rate from both forms plus record
 * fields. It finishes with on-flags for levels above 0.0005. Both computeBlockValues overloads end
 * in the same derivation, so macros read earlier give the same result as a fresh read of equal
 * values.
 */
#include "BlockValues.h"

MacroValues readMacroValues (const ParameterValues& params, const PresetRecord& record) noexcept
{
    MacroValues m;
    m.veylith       = params.get (Param::veylith,       record.veylith);
    m.drift         = params.get (Param::drift,         record.drift);
    m.tone          = params.get (Param::tone,          record.tone);
    m.motion        = params.get (Param::motion,        record.motion);
    m.depth         = params.get (Param::depth,         record.depth);
    m.width         = params.get (Param::width,         record.width);
    m.space         = params.get (Param::space,         record.space);
    m.air           = params.get (Param::air,           record.air);
    m.warmth        = params.get (Param::warmth,        record.warmth);
    m.sparkleAmount = params.get (Param::sparkleAmount, record.sparkleAmount);
    m.glowAmount    = params.get (Param::glowAmount,    record.glowAmount);
    m.quenraMode    = params.isOn (Param::quenraMode,   false);
    return m;
}

VoicedMacros voiceMacros (const MacroValues& m) noexcept
{
    // With the switch off every voiced macro is the raw value; the braces follow VoicedMacros'
    // field order, so reordering either breaks the mapping.
    if (! m.quenraMode)
        return { m.veylith, m.drift, m.motion, m.depth, m.width, m.space, m.air, m.warmth };

    VoicedMacros v;
    // bipolar maps 0, 0.5 and 1 to −1, 0 and 1; veylith, depth and width keep their negative half,
    // while the rest are clipped at 0.
    v.veylith = bipolar (m.veylith);
    // Drift 0.5 with motion 1 gives 1; drift 0 with motion 0.5 gives −0.9, clipped to 0.
    v.drift   = juce::jmax (0.0f, 0.9f * bipolar (m.drift) + bipolar (m.motion));   // motion leaks into drift
    v.motion  = juce::jmax (0.0f, bipolar (m.motion));
    v.depth   = bipolar (m.depth);
    v.width   = bipolar (m.width);
    v.space   = juce::jmax (0.0f, bipolar (m.space));
    v.air     = juce::jmax (0.0f, bipolar (m.air));
    v.warmth  = juce::jmax (0.0f, bipolar (m.warmth));
    return v;
}

BlockValues computeBlockValues (const ParameterValues& params, const PresetRecord& record, double sampleRate) noexcept
{
    return computeBlockValues (readMacroValues (params, record), record, sampleRate);
}

BlockValues computeBlockValues (const MacroValues& macros, const PresetRecord& r, double sampleRate) noexcept
{
    using juce::jlimit;
    using juce::jmax;
    using juce::jmin;

    BlockValues b;
    b.sampleRate = sampleRate;
    b.raw = macros;
    // m reads the stored copy in b.raw, so every later formula sees the same macros the result
    // carries.
    b.voiced = voiceMacros (macros);

    const auto& m = b.raw;
    const auto& v = b.voiced;
    const bool q = m.quenraMode;
    const auto sr = (float) sampleRate;

    b.veylithPositive = jmax (0.0f, bipolar (m.veylith));
    const auto vPos = b.veylithPositive;

    // With the switch off, drift and motion at 0.5 give (0.59 + 0.08) · 0.5 = 0.335.
    b.motionDepth = jlimit (0.0f, 1.0f, (1.18f * v.drift + 0.08f) * v.motion);
    b.detuneSpread = jlimit (0.0f, 48.0f, 18.0f * v.depth + r.unisonSpread + 14.0f * v.width + 18.0f * v.drift);
    b.oscBlend = jlimit (0.06f, 0.94f, 0.28f * v.depth + r.oscMix + 0.24f * v.veylith - 0.12f * jmax (0.0f, v.warmth));
    b.driveAmount = jlimit (0.0f, 5.0f, 2.1f * jmax (0.0f, v.veylith) + r.filterDrive + 1.2f * jmax (0.0f, v.warmth)
                                            + 0.82f * jmax (0.0f, bipolar (m.tone)));
    b.driveNorm = jlimit (0.0f, 1.0f, b.driveAmount / 5.0f);
    b.driveGain = 1.0f + 1.15f * b.driveNorm;
    // driveGain runs from 1 to 2.15, so the normaliser runs from 1/tanh 1 ≈ 1.313 down to about
    // 1.027.
    b.driveNormaliser = 1.0f / std::tanh (b.driveGain);
    b.airSquared = jlimit (0.0f, 1.0f, v.air * v.air);
    b.unisonCount = jlimit (1, maxUnisonLanes, r.unisonVoices);
    // One lane gives 0.7, four give 0.35.
    b.unisonGain = 0.7f / std::sqrt ((float) b.unisonCount);

    // A per-sample step, the reciprocal of the rise time in samples: rate 1 means 0.16 s, or 7680
    // samples at 48 kHz. A zero sample rate makes the quotient infinite, and the clamp returns 1.
    b.env2Rise = jlimit (0.000001f, 1.0f, 1.0f / (((1.0f - r.env2Rate) * 2.2f + 0.16f) * sr));
    b.env3Rise = jlimit (0.000001f, 1.0f, 1.0f / (sr * ((1.0f - r.env3Rate) * 3.4f + 0.3f)));
    // osc1Fine / 100 rounded to a whole number, halves away from zero: 40 gives 0, 60 gives 1, −50
    // gives −1.
    b.fineSemitones = std::round (r.osc1Fine / 100.0f);
    b.osc2Ratio = semitonesToRatio ((double) snapCoarseTune ((float) r.osc2Coarse + r.osc2Fine / 100.0f));
    // Each unit of the exponent is an octave: tone at 1, air and warmth at 0.5 and a voiced
    // veylith of 0 give 2^2.05 ≈ 4.14.
    b.cutoffScale = std::exp2 (2.05f * bipolar (m.tone) + 1.12f * v.veylith + 1.05f * bipolar (m.air)
                               - 1.08f * bipolar (m.warmth));
    b.brightness = jlimit (0.0f, 1.0f, 0.96f * m.tone + 0.78f * m.air + 0.34f * m.veylith);
    b.darkness = jlimit (0.0f, 1.0f, 0.52f * (1.0f - m.tone) + 1.18f * m.warmth);
    b.bite = q ? 0.0f : jlimit (0.0f, 1.0f, 1.85f * m.veylith);
    b.resonanceCeiling = r.filterModel == 0 ? 2.35f : 1.65f;
    b.noiseOn = r.whiteNoiseMix > 0.0005f || r.pinkNoiseMix > 0.0005f;

    // The two modes weight the layers differently; with the switch on, the levels take the voiced,
    // clipped forms.
    if (! q)
    {
        b.subLevel = (0.12f * m.warmth + 0.022f + 0.07f * m.depth) * (1.0f - 0.22f * m.air);
        b.fifthLevel = (0.092f * m.air + 0.002f + 0.105f * m.veylith + 0.052f * m.space + 0.07f * m.drift
                        + 0.08f * m.glowAmount)
                     * (0.72f * r.auraAmount + 0.36f + 0.34f * m.glowAmount);
        b.hazeLevel = (0.108f * b.airSquared + 0.082f * m.motion + 0.05f * vPos) * (0.7f * r.airTextureAmount + 0.34f);
    }
    else
    {
        b.subLevel = (0.035f * jmax (0.0f, v.depth) + 0.07f * v.warmth) * (1.0f - 0.22f * v.air);
        b.fifthLevel = 0.052f * v.air + 0.052f * vPos + 0.026f * v.space + 0.03f * v.drift + 0.042f * m.glowAmount;
        b.hazeLevel = 0.038f * b.motionDepth + 0.06f * v.air + 0.026f * vPos;
    }

    b.breathLevel = (0.014f * vPos + 0.052f * b.airSquared) * (0.5f * m.motion + 0.5f);
    b.auraGate = jlimit (0.0f, 1.0f, 0.26f * m.veylith + r.auraAmount + 0.08f * m.air + 0.24f * m.glowAmount
                                         + 0.08f * r.voiceVariation);
    b.glowGate = jlimit (0.0f, 1.0f, 0.2f * m.veylith + r.harmonicGlowAmount + 0.1f * m.air + 0.34f * m.glowAmount);
    b.textureAmount = jlimit (0.0f, 1.0f, 0.6f * r.airTextureAmount + 0.55f * b.airSquared + 0.2f * m.air
                                              + 0.05f * m.veylith + 0.08f * m.glowAmount);
    b.env2CutoffWeight = 0.08f * m.air + 0.18f * m.tone + 0.18f;
    b.motionCutoffWeight = 1.7f * v.motion + 1.7f;
    b.motionResonance = q ? 0.0f : 0.18f * bipolar (m.motion);
    b.tremoloDepth = q ? 0.068f * v.drift + 0.08f * v.motion
                       : 0.04f * r.internalMotion1 + 0.078f * v.drift + 0.092f * v.motion;

    const bool moving = b.motionDepth > 0.0005f;
    // Both slow rates drop to 0 unless motionDepth exceeds 0.0005, while slowAmountB is set either
    // way.
    b.slowRateB = ! moving ? 0.0f : q ? 0.095f * v.motion + 0.18f * v.drift : 0.105f * v.motion + 0.2f * v.drift;
    b.slowAmountB = q ? 0.2f * v.motion + 0.32f * v.drift : 0.24f * v.motion + 0.36f * v.drift;
    b.slowRateA = ! moving ? 0.0f : 0.16f * r.internalMotion3 * v.motion + 0.075f * v.drift + 0.045f * v.motion;

    b.panSpread = 0.56f * m.width + 0.16f;
    b.sideWidth = 0.2f * v.motion + 0.46f * m.width + 0.1f;
    b.masterDrive = (1.13f + 0.035f * bipolar (m.depth) + 0.025f * v.space) * (1.0f - 0.14f * b.driveNorm);
    b.sparkleTarget = jlimit (0.0f, 1.0f, (0.45f * m.air + 0.55f) * m.sparkleAmount);
    b.sparkleSpan = 3600.0f * m.air + 5200.0f;
    b.sparkleDecayBase = 0.991f + 0.004f * m.space;
    b.sparklePanSpread = 0.68f * m.width + 0.3f;

    // One threshold for every layer: a level at or below 0.0005 marks that layer off.
    constexpr float on = 0.0005f;
    b.subOn = b.subLevel > on;
    b.fifthOn = b.fifthLevel > on;
    b.hazeOn = b.hazeLevel > on;
    b.auraOn = b.auraGate > on;
    b.glowOn = b.glowGate > on;
    b.textureOn = b.textureAmount > on;
    b.layersOn = b.subOn || b.fifthOn || b.hazeOn || b.auraOn || b.glowOn || b.textureOn;
    // The drift walk needs motion and at least one of slow drift, aura or glow.
    b.driftWalkOn = moving && (r.slowDriftAmount > on || b.auraOn || b.glowOn);
    b.breathOn = ! q && b.breathLevel > on;
    return b;
}
