/*
 * Sanitises a copy of a preset record from tables of rows, each holding a pointer to one record
 * member, so a single loop per array reads and writes the matching field. `sanitised` runs the
 * float rows, then the whole-number rows, then clears the always-off flags, and only then snaps
 * osc2Coarse and narrows oscMix. That last order matters: `narrowedOscMix` reads the coarse step
 * already snapped, so a raw -7 must become -12 before the mix limit is chosen. The defaults are
 * kept for comparison by tests; `sanitised` reads only ranges, fallbacks and alwaysOff.
 */
#pragma once

#include "PresetRecord.h"

#include <algorithm>
#include <cmath>

/*  The preset record's table, written out here on its own: each field's default, the range that sanitising
    leaves and the value that replaces a float which is not finite. It is deliberately not derived from the
    field list in PresetRecord.h, so that a default, range or fallback changed there shows up against it.

    `sanitised` is what sanitising a record must give according to this table. Tests that need "the record as
    sanitised" compare with it rather than with the code's own sanitise. */
namespace RecordTable
{
    // A float row: `field` is the member it reads and writes, `lo` and `hi` are inclusive bounds,
    // and `fallback` replaces NaN or infinity; with lo equal to hi every finite input maps to that
    // single value.
    struct Real  { const char* name; float PresetRecord::* field; float defaultValue, lo, hi, fallback; };
    // A whole-number row needs no fallback, since an int is always finite; `clamped` passes lo and
    // hi to std::clamp, which requires lo <= hi, as every row below has it.
    struct Whole { const char* name; int PresetRecord::* field; int defaultValue, lo, hi; };
    // When alwaysOff is set, `sanitised` forces the flag to false whatever it held; otherwise the
    // flag is left as given, so defaultValue is never applied by `sanitised`.
    struct Flag  { const char* name; bool PresetRecord::* field; bool defaultValue, alwaysOff; };

    // The fine tunes are always 0 after sanitising: a range of 0..0 with the fallback 0 says exactly that.
    // oscMix is limited to 0..1 here and narrowed further by its coarse step (see narrowedOscMix).
    inline const Real reals[] = {
        { "veylith",            &PresetRecord::veylith,              0.35f, 0.0f, 1.0f, 0.35f },
        { "drift",              &PresetRecord::drift,                0.25f, 0.0f, 1.0f, 0.25f },
        { "tone",               &PresetRecord::tone,                 0.5f, 0.0f, 1.0f, 0.5f },
        { "motion",             &PresetRecord::motion,               0.5f, 0.0f, 1.0f, 0.5f },
        { "depth",              &PresetRecord::depth,                0.5f, 0.0f, 1.0f, 0.5f },
        { "width",              &PresetRecord::width,                0.5f, 0.0f, 1.0f, 0.5f },
        { "space",              &PresetRecord::space,                0.5f, 0.0f, 1.0f, 0.5f },
        { "air",                &PresetRecord::air,                  0.5f, 0.0f, 1.0f, 0.1f },
        { "warmth",             &PresetRecord::warmth,               0.5f, 0.0f, 1.0f, 0.5f },
        { "chorusAmount",       &PresetRecord::chorusAmount,         0.36f, 0.0f, 1.0f, 0.36f },
        { "ensembleAmount",     &PresetRecord::ensembleAmount,       0.3f, 0.0f, 1.0f, 0.3f },
        { "dimensionAmount",    &PresetRecord::dimensionAmount,      0.26f, 0.0f, 1.0f, 0.26f },
        { "reverbAmount",       &PresetRecord::reverbAmount,         0.46f, 0.0f, 1.0f, 0.46f },
        { "sparkleAmount",      &PresetRecord::sparkleAmount,        0.22f, 0.0f, 1.0f, 0.22f },
        { "glowAmount",         &PresetRecord::glowAmount,           0.28f, 0.0f, 1.0f, 0.28f },
        { "pulseWidth",         &PresetRecord::pulseWidth,           0.5f, 0.05f, 0.95f, 0.5f },
        { "osc1Fine",           &PresetRecord::osc1Fine,             0.0f, 0.0f, 0.0f, 0.0f },   // always 0
        { "osc2Fine",           &PresetRecord::osc2Fine,             0.0f, 0.0f, 0.0f, 0.0f },   // always 0
        { "oscMix",             &PresetRecord::oscMix,               0.52f, 0.0f, 1.0f, 0.52f },
        { "gain",               &PresetRecord::gain,                 0.78f, 0.0f, 1.0f, 0.78f },
        { "attack",             &PresetRecord::attack,               1.35f, 0.005f, 5.5f, 1.35f },
        { "decay",              &PresetRecord::decay,                1.2f, 0.035f, 5.0f, 1.2f },
        { "sustain",            &PresetRecord::sustain,              0.86f, 0.02f, 1.0f, 0.86f },
        { "release",            &PresetRecord::release,              3.2f, 0.08f, 9.0f, 3.2f },
        { "velocityToAmp",      &PresetRecord::velocityToAmp,        0.0f, 0.0f, 1.0f, 0.0f },
        { "velocityToFilter",   &PresetRecord::velocityToFilter,     0.0f, 0.0f, 1.0f, 0.0f },
        { "cutoff",             &PresetRecord::cutoff,               3200.0f, 20.0f, 20000.0f, 3200.0f },
        { "resonance",          &PresetRecord::resonance,            0.16f, 0.01f, 0.95f, 0.16f },
        { "filterEnvAmount",    &PresetRecord::filterEnvAmount,      0.12f, 0.0f, 1.0f, 0.12f },
        { "filterDrive",        &PresetRecord::filterDrive,          0.24f, 0.0f, 2.0f, 0.24f },
        { "filterKeyTrack",     &PresetRecord::filterKeyTrack,       0.25f, 0.0f, 1.0f, 0.25f },
        { "glideTime",          &PresetRecord::glideTime,            0.0f, 0.0f, 0.4f, 0.0f },
        { "whiteNoiseMix",      &PresetRecord::whiteNoiseMix,        0.02f, 0.0f, 0.09f, 0.02f },
        { "pinkNoiseMix",       &PresetRecord::pinkNoiseMix,         0.04f, 0.0f, 0.12f, 0.04f },
        { "noiseColor",         &PresetRecord::noiseColor,           0.5f, 0.0f, 1.0f, 0.5f },
        { "noiseFilterCutoff",  &PresetRecord::noiseFilterCutoff,    9000.0f, 20.0f, 20000.0f, 9000.0f },
        { "unisonSpread",       &PresetRecord::unisonSpread,         14.0f, 0.0f, 48.0f, 14.0f },
        { "unisonPhaseWidth",   &PresetRecord::unisonPhaseWidth,     0.42f, 0.0f, 1.0f, 0.42f },
        { "chorusRate",         &PresetRecord::chorusRate,           0.16f, 0.001f, 4.0f, 0.16f },
        { "chorusDepth",        &PresetRecord::chorusDepth,          0.44f, 0.0f, 1.0f, 0.44f },
        { "chorusMix",          &PresetRecord::chorusMix,            0.26f, 0.0f, 1.0f, 0.26f },
        { "delayTime",          &PresetRecord::delayTime,            0.46f, 0.01f, 1.2f, 0.46f },
        { "delayFeedback",      &PresetRecord::delayFeedback,        0.28f, 0.0f, 0.92f, 0.28f },
        { "delayMix",           &PresetRecord::delayMix,             0.12f, 0.0f, 0.5f, 0.12f },
        { "reverbSize",         &PresetRecord::reverbSize,           0.78f, 0.0f, 1.0f, 0.78f },
        { "reverbDamp",         &PresetRecord::reverbDamp,           0.48f, 0.0f, 1.0f, 0.48f },
        { "reverbMix",          &PresetRecord::reverbMix,            0.32f, 0.0f, 0.72f, 0.32f },
        { "lfo1Rate",           &PresetRecord::lfo1Rate,             0.08f, 0.001f, 20.0f, 0.08f },
        { "lfo1Depth",          &PresetRecord::lfo1Depth,            0.1f, 0.0f, 1.0f, 0.1f },
        { "lfo2Rate",           &PresetRecord::lfo2Rate,             0.1f, 0.001f, 20.0f, 0.1f },
        { "lfo2Depth",          &PresetRecord::lfo2Depth,            0.03f, 0.0f, 1.0f, 0.03f },
        { "auraAmount",         &PresetRecord::auraAmount,           0.18f, 0.0f, 1.0f, 0.18f },
        { "auraMorph",          &PresetRecord::auraMorph,            0.18f, 0.0f, 1.0f, 0.18f },
        { "auraRate",           &PresetRecord::auraRate,             0.045f, 0.001f, 1.0f, 0.045f },
        { "harmonicGlowAmount", &PresetRecord::harmonicGlowAmount,   0.12f, 0.0f, 1.0f, 0.12f },
        { "harmonicTilt",       &PresetRecord::harmonicTilt,         0.5f, 0.0f, 1.0f, 0.5f },
        { "airTextureAmount",   &PresetRecord::airTextureAmount,     0.14f, 0.0f, 1.0f, 0.14f },
        { "airTextureColor",    &PresetRecord::airTextureColor,      0.44f, 0.0f, 1.0f, 0.44f },
        { "env2Amount",         &PresetRecord::env2Amount,           0.22f, 0.0f, 1.0f, 0.22f },
        { "env2Rate",           &PresetRecord::env2Rate,             0.26f, 0.0f, 1.0f, 0.26f },
        { "env3Amount",         &PresetRecord::env3Amount,           0.18f, 0.0f, 1.0f, 0.18f },
        { "env3Rate",           &PresetRecord::env3Rate,             0.15f, 0.0f, 1.0f, 0.15f },
        { "internalMotion1",    &PresetRecord::internalMotion1,      0.14f, 0.0f, 1.0f, 0.14f },
        { "internalMotion2",    &PresetRecord::internalMotion2,      0.1f, 0.0f, 1.0f, 0.1f },
        { "internalMotion3",    &PresetRecord::internalMotion3,      0.12f, 0.0f, 1.0f, 0.12f },
        { "slowDriftAmount",    &PresetRecord::slowDriftAmount,      0.1f, 0.0f, 1.0f, 0.1f },
        { "voiceVariation",     &PresetRecord::voiceVariation,       0.12f, 0.0f, 1.0f, 0.12f },
    };

    // osc2Coarse is not clamped but snapped to a step (snappedCoarse).
    inline const Whole wholes[] = {
        { "waveType",      &PresetRecord::waveType,       0, 0, 4 },
        { "osc2WaveType",  &PresetRecord::osc2WaveType,   2, 0, 4 },
        { "filterMode",    &PresetRecord::filterMode,     0, 0, 2 },
        { "filterModel",   &PresetRecord::filterModel,    0, 0, 1 },
        { "filterSlope",   &PresetRecord::filterSlope,    1, 0, 1 },
        { "unisonVoices",  &PresetRecord::unisonVoices,   4, 1, 16 },
        { "lfo1Target",    &PresetRecord::lfo1Target,     4, 0, 15 },
        { "lfo2Target",    &PresetRecord::lfo2Target,     0, 0, 15 },
        { "auraCharacter", &PresetRecord::auraCharacter,  0, 0, 3 },
    };

    // Only infinite and breathe have alwaysOff set, so they are the only two flags sanitising
    // changes.
    inline const Flag flags[] = {
        { "infinite",                  &PresetRecord::infinite,                   false, true },
        { "breathe",                   &PresetRecord::breathe,                    false, true },
        { "chorus",                    &PresetRecord::chorus,                     true, false },
        { "ensemble",                  &PresetRecord::ensemble,                   false, false },
        { "dimension",                 &PresetRecord::dimension,                  false, false },
        { "reverb",                    &PresetRecord::reverb,                     true, false },
        { "pwmEnabled",                &PresetRecord::pwmEnabled,                 false, false },
        { "softClipEnabled",           &PresetRecord::softClipEnabled,            true, false },
        { "filterBypass",              &PresetRecord::filterBypass,               false, false },
        { "unisonRandomPhaseEnabled",  &PresetRecord::unisonRandomPhaseEnabled,   true, false },
        { "delayEnabled",              &PresetRecord::delayEnabled,               false, false },
        { "lfo2Enabled",               &PresetRecord::lfo2Enabled,                false, false },
    };

    // osc2Coarse and the seed have no rows: the coarse step is snapped on its own after the loops,
    // and the seed is not touched by `sanitised` at all.
    inline constexpr const char* coarseName = "osc2Coarse";
    // 0 is one of the three values `snappedCoarse` can give, so the default survives sanitising
    // unchanged.
    inline constexpr int coarseDefault = 0;
    // A 64-bit field, which none of the three row types can point at.
    inline constexpr juce::int64 seedDefault = 1;

    /** The float rule: not finite gives the fallback, then the value limited to lo..hi. */
    inline float clamped (const Real& row, float value)
    {
        // Checked first because a NaN would otherwise pass both tests below: NaN < lo is false and
        // std::min (hi, NaN) returns hi, so NaN would come out as hi; +infinity would likewise
        // become hi and -infinity lo instead of the fallback.
        if (! std::isfinite (value))
            return row.fallback;

        // For pulseWidth (0.05..0.95): 0.01 gives 0.05, 0.99 gives 0.95, and 0.5 stays 0.5.
        return value < row.lo ? row.lo : std::min (row.hi, value);
    }

    // The same limit without a fallback: unisonVoices 0 gives 1 and 20 gives 16.
    inline int clamped (const Whole& row, int value)   { return std::clamp (value, row.lo, row.hi); }

    /** -7 and below give -12, -6 gives -12 too, -5 to 3 give 0, 4 and above give +7. */
    inline int snappedCoarse (int semitones)   { return semitones <= -6 ? -12 : (semitones <= 3 ? 0 : 7); }

    /** oscMix after its coarse step is known: 0.18 up to 0.72 an octave down, else up to 0.68. */
    inline float narrowedOscMix (float mix, int snappedCoarseStep)
    {
        // Only the exact step -12 widens the top; `snappedCoarse` gives only -12, 0 or 7, so both
        // 0 and 7 take 0.68.
        const auto hi = snappedCoarseStep == -12 ? 0.72f : 0.68f;
        // The floor is 0.18 whatever the step: mix 0.7 with step 7 gives 0.68 but stays 0.7 with
        // step -12, and 0.1 gives 0.18. A NaN mix never reaches here, as the reals loop has
        // already turned it into 0.52.
        return mix < 0.18f ? 0.18f : std::min (hi, mix);
    }

    /** The record as sanitising must leave it. */
    inline PresetRecord sanitised (PresetRecord record)
    {
        // `record` is taken by value, so the caller's record is left untouched; after this line
        // every float, oscMix included, is finite and inside its row's bounds.
        for (const auto& row : reals)    record.*row.field = clamped (row, record.*row.field);
        // After this line every int field with a row is within its bounds.
        for (const auto& row : wholes)   record.*row.field = clamped (row, record.*row.field);

        // Flags without alwaysOff keep whatever value the input record had.
        for (const auto& row : flags)
            if (row.alwaysOff)
                record.*row.field = false;

        // Worked through: -6 gives -12, 3 gives 0, 4 gives 7, and any value above 3, such as 100,
        // gives 7.
        record.osc2Coarse = snappedCoarse (record.osc2Coarse);
        // Must follow the snap above: passing the raw -7 would choose 0.68, since -7 is not -12,
        // whereas the snapped -12 lets the mix reach 0.72.
        record.oscMix = narrowedOscMix (record.oscMix, record.osc2Coarse);
        return record;
    }
}
