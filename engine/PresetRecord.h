#pragma once

#include <juce_core/juce_core.h>

/*  One complete sound: a name, a category and ninety settings.

    The field list below is the one place that fixes the order, the names (which are also the attribute
    names of the XML form), the defaults, the ranges the sanitiser enforces and the fallbacks it puts in
    place of non-finite floats. Everything that walks the fields (sanitiser, XML reader and writer) is
    driven from it, so the order cannot drift between them.

    Kinds:
      TEXT  (name, default)
      REAL  (name, default, lo, hi, fallback)   float, clamped by sanitise
      FINE  (name, default)                      float fine tune, zeroed by normaliseTuning
      INT   (name, default, lo, hi)              int, clamped by sanitise
      COARSE(name, default)                      int coarse tune, snapped by normaliseTuning
      WIDE  (name, default)                      64-bit int, any value
      FLAG  (name, default)                      bool, any value
      OFF   (name)                               bool that sanitise always switches off
*/
#define VEYLITH_PRESET_FIELDS(TEXT, REAL, FINE, INT, COARSE, WIDE, FLAG, OFF) \
    TEXT   (name,                     "First Light Pad") \
    TEXT   (category,                 "Ambient Pads") \
    REAL   (veylith,                  0.35f,   0.0f,    1.0f,     0.35f) \
    REAL   (drift,                    0.25f,   0.0f,    1.0f,     0.25f) \
    REAL   (tone,                     0.5f,    0.0f,    1.0f,     0.5f) \
    REAL   (motion,                   0.5f,    0.0f,    1.0f,     0.5f) \
    REAL   (depth,                    0.5f,    0.0f,    1.0f,     0.5f) \
    REAL   (width,                    0.5f,    0.0f,    1.0f,     0.5f) \
    REAL   (space,                    0.5f,    0.0f,    1.0f,     0.5f) \
    REAL   (air,                      0.5f,    0.0f,    1.0f,     0.1f) \
    REAL   (warmth,                   0.5f,    0.0f,    1.0f,     0.5f) \
    OFF    (infinite) \
    OFF    (breathe) \
    FLAG   (chorus,                   true) \
    FLAG   (ensemble,                 false) \
    FLAG   (dimension,                false) \
    FLAG   (reverb,                   true) \
    REAL   (chorusAmount,             0.36f,   0.0f,    1.0f,     0.36f) \
    REAL   (ensembleAmount,           0.3f,    0.0f,    1.0f,     0.3f) \
    REAL   (dimensionAmount,          0.26f,   0.0f,    1.0f,     0.26f) \
    REAL   (reverbAmount,             0.46f,   0.0f,    1.0f,     0.46f) \
    REAL   (sparkleAmount,            0.22f,   0.0f,    1.0f,     0.22f) \
    REAL   (glowAmount,               0.28f,   0.0f,    1.0f,     0.28f) \
    WIDE   (seed,                     1) \
    INT    (waveType,                 0,       0,       4) \
    INT    (osc2WaveType,             2,       0,       4) \
    COARSE (osc2Coarse,               0) \
    REAL   (pulseWidth,               0.5f,    0.05f,   0.95f,    0.5f) \
    FLAG   (pwmEnabled,               false) \
    FINE   (osc1Fine,                 0.0f) \
    FINE   (osc2Fine,                 0.0f) \
    REAL   (oscMix,                   0.52f,   0.0f,    1.0f,     0.52f) \
    REAL   (gain,                     0.78f,   0.0f,    1.0f,     0.78f) \
    FLAG   (softClipEnabled,          true) \
    REAL   (attack,                   1.35f,   0.005f,  5.5f,     1.35f) \
    REAL   (decay,                    1.2f,    0.035f,  5.0f,     1.2f) \
    REAL   (sustain,                  0.86f,   0.02f,   1.0f,     0.86f) \
    REAL   (release,                  3.2f,    0.08f,   9.0f,     3.2f) \
    REAL   (velocityToAmp,            0.0f,    0.0f,    1.0f,     0.0f) \
    REAL   (velocityToFilter,         0.0f,    0.0f,    1.0f,     0.0f) \
    REAL   (cutoff,                   3200.0f, 20.0f,   20000.0f, 3200.0f) \
    REAL   (resonance,                0.16f,   0.01f,   0.95f,    0.16f) \
    REAL   (filterEnvAmount,          0.12f,   0.0f,    1.0f,     0.12f) \
    REAL   (filterDrive,              0.24f,   0.0f,    2.0f,     0.24f) \
    REAL   (filterKeyTrack,           0.25f,   0.0f,    1.0f,     0.25f) \
    FLAG   (filterBypass,             false) \
    INT    (filterMode,               0,       0,       2) \
    INT    (filterModel,              0,       0,       1) \
    INT    (filterSlope,              1,       0,       1) \
    REAL   (glideTime,                0.0f,    0.0f,    0.4f,     0.0f) \
    REAL   (whiteNoiseMix,            0.02f,   0.0f,    0.09f,    0.02f) \
    REAL   (pinkNoiseMix,             0.04f,   0.0f,    0.12f,    0.04f) \
    REAL   (noiseColor,               0.5f,    0.0f,    1.0f,     0.5f) \
    REAL   (noiseFilterCutoff,        9000.0f, 20.0f,   20000.0f, 9000.0f) \
    INT    (unisonVoices,             4,       1,       16) \
    REAL   (unisonSpread,             14.0f,   0.0f,    48.0f,    14.0f) \
    REAL   (unisonPhaseWidth,         0.42f,   0.0f,    1.0f,     0.42f) \
    FLAG   (unisonRandomPhaseEnabled, true) \
    REAL   (chorusRate,               0.16f,   0.001f,  4.0f,     0.16f) \
    REAL   (chorusDepth,              0.44f,   0.0f,    1.0f,     0.44f) \
    REAL   (chorusMix,                0.26f,   0.0f,    1.0f,     0.26f) \
    FLAG   (delayEnabled,             false) \
    REAL   (delayTime,                0.46f,   0.01f,   1.2f,     0.46f) \
    REAL   (delayFeedback,            0.28f,   0.0f,    0.92f,    0.28f) \
    REAL   (delayMix,                 0.12f,   0.0f,    0.5f,     0.12f) \
    REAL   (reverbSize,               0.78f,   0.0f,    1.0f,     0.78f) \
    REAL   (reverbDamp,               0.48f,   0.0f,    1.0f,     0.48f) \
    REAL   (reverbMix,                0.32f,   0.0f,    0.72f,    0.32f) \
    REAL   (lfo1Rate,                 0.08f,   0.001f,  20.0f,    0.08f) \
    REAL   (lfo1Depth,                0.1f,    0.0f,    1.0f,     0.1f) \
    INT    (lfo1Target,               4,       0,       15) \
    FLAG   (lfo2Enabled,              false) \
    REAL   (lfo2Rate,                 0.1f,    0.001f,  20.0f,    0.1f) \
    REAL   (lfo2Depth,                0.03f,   0.0f,    1.0f,     0.03f) \
    INT    (lfo2Target,               0,       0,       15) \
    INT    (auraCharacter,            0,       0,       3) \
    REAL   (auraAmount,               0.18f,   0.0f,    1.0f,     0.18f) \
    REAL   (auraMorph,                0.18f,   0.0f,    1.0f,     0.18f) \
    REAL   (auraRate,                 0.045f,  0.001f,  1.0f,     0.045f) \
    REAL   (harmonicGlowAmount,       0.12f,   0.0f,    1.0f,     0.12f) \
    REAL   (harmonicTilt,             0.5f,    0.0f,    1.0f,     0.5f) \
    REAL   (airTextureAmount,         0.14f,   0.0f,    1.0f,     0.14f) \
    REAL   (airTextureColor,          0.44f,   0.0f,    1.0f,     0.44f) \
    REAL   (env2Amount,               0.22f,   0.0f,    1.0f,     0.22f) \
    REAL   (env2Rate,                 0.26f,   0.0f,    1.0f,     0.26f) \
    REAL   (env3Amount,               0.18f,   0.0f,    1.0f,     0.18f) \
    REAL   (env3Rate,                 0.15f,   0.0f,    1.0f,     0.15f) \
    REAL   (internalMotion1,          0.14f,   0.0f,    1.0f,     0.14f) \
    REAL   (internalMotion2,          0.1f,    0.0f,    1.0f,     0.1f) \
    REAL   (internalMotion3,          0.12f,   0.0f,    1.0f,     0.12f) \
    REAL   (slowDriftAmount,          0.1f,    0.0f,    1.0f,     0.1f) \
    REAL   (voiceVariation,           0.12f,   0.0f,    1.0f,     0.12f)

/** A plain value type: copied whole, no base class, no virtual operations. */
struct PresetRecord
{
   #define VEYLITH_DECLARE_TEXT(n, d)              juce::String n { d };
   #define VEYLITH_DECLARE_REAL(n, d, lo, hi, fb)  float n = d;
   #define VEYLITH_DECLARE_FINE(n, d)              float n = d;
   #define VEYLITH_DECLARE_INT(n, d, lo, hi)       int n = d;
   #define VEYLITH_DECLARE_COARSE(n, d)            int n = d;
   #define VEYLITH_DECLARE_WIDE(n, d)              juce::int64 n = d;
   #define VEYLITH_DECLARE_FLAG(n, d)              bool n = d;
   #define VEYLITH_DECLARE_OFF(n)                  bool n = false;
    VEYLITH_PRESET_FIELDS (VEYLITH_DECLARE_TEXT, VEYLITH_DECLARE_REAL, VEYLITH_DECLARE_FINE, VEYLITH_DECLARE_INT,
                           VEYLITH_DECLARE_COARSE, VEYLITH_DECLARE_WIDE, VEYLITH_DECLARE_FLAG, VEYLITH_DECLARE_OFF)
   #undef VEYLITH_DECLARE_TEXT
   #undef VEYLITH_DECLARE_REAL
   #undef VEYLITH_DECLARE_FINE
   #undef VEYLITH_DECLARE_INT
   #undef VEYLITH_DECLARE_COARSE
   #undef VEYLITH_DECLARE_WIDE
   #undef VEYLITH_DECLARE_FLAG
   #undef VEYLITH_DECLARE_OFF
};

/** Calls visitor (attributeName, field) for every field in record order. The field is a reference to a
    juce::String, float, int, juce::int64 or bool, so one overloaded visitor serves reading and writing. */
template <typename Record, typename Visitor>
void forEachPresetField (Record& record, Visitor&& visitor)
{
   #define VEYLITH_VISIT_2(n, d)              visitor (#n, record.n);
   #define VEYLITH_VISIT_4(n, d, lo, hi)      visitor (#n, record.n);
   #define VEYLITH_VISIT_5(n, d, lo, hi, fb)  visitor (#n, record.n);
   #define VEYLITH_VISIT_1(n)                 visitor (#n, record.n);
    VEYLITH_PRESET_FIELDS (VEYLITH_VISIT_2, VEYLITH_VISIT_5, VEYLITH_VISIT_2, VEYLITH_VISIT_4,
                           VEYLITH_VISIT_2, VEYLITH_VISIT_2, VEYLITH_VISIT_2, VEYLITH_VISIT_1)
   #undef VEYLITH_VISIT_2
   #undef VEYLITH_VISIT_4
   #undef VEYLITH_VISIT_5
   #undef VEYLITH_VISIT_1
}

/** Calls visitor (attributeName, fieldOfA, fieldOfB) for every field of two records side by side. */
template <typename RecordA, typename RecordB, typename Visitor>
void forEachPresetFieldPair (RecordA& a, RecordB& b, Visitor&& visitor)
{
   #define VEYLITH_PAIR_2(n, d)              visitor (#n, a.n, b.n);
   #define VEYLITH_PAIR_4(n, d, lo, hi)      visitor (#n, a.n, b.n);
   #define VEYLITH_PAIR_5(n, d, lo, hi, fb)  visitor (#n, a.n, b.n);
   #define VEYLITH_PAIR_1(n)                 visitor (#n, a.n, b.n);
    VEYLITH_PRESET_FIELDS (VEYLITH_PAIR_2, VEYLITH_PAIR_5, VEYLITH_PAIR_2, VEYLITH_PAIR_4,
                           VEYLITH_PAIR_2, VEYLITH_PAIR_2, VEYLITH_PAIR_2, VEYLITH_PAIR_1)
   #undef VEYLITH_PAIR_2
   #undef VEYLITH_PAIR_4
   #undef VEYLITH_PAIR_5
   #undef VEYLITH_PAIR_1
}

/** True for infinities and NaNs of either sign, tested on the exponent bits so no compiler flag can fold it away. */
bool isNonFinite (float value) noexcept;

/** Non-finite gives the fallback; otherwise the value limited to lo..hi. */
float clampOrDefault (float value, float lo, float hi, float fallback) noexcept;

/** Snaps a coarse offset in semitones to -12, 0 or +7 (ties go to -12 over 0, and to 0 over +7). */
int snapCoarseTune (float semitones) noexcept;

/** Zeroes the fine tunes, snaps osc2Coarse and narrows oscMix to the range its coarse step allows. */
void normaliseTuning (PresetRecord& record) noexcept;

/** Makes any record safe to play: floats finite and in range, ints in range, the two dead switches off,
    tuning normalised. Total: it cannot fail. */
void sanitise (PresetRecord& record) noexcept;

/** Helpers the engine shares for record values. */
inline double semitonesToRatio (double semitones) noexcept { return std::pow (2.0, semitones / 12.0); }
inline float clamp01 (float x) noexcept                    { return juce::jlimit (0.0f, 1.0f, x); }
