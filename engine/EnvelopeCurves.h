#pragma once

#include "PresetRecord.h"

/*  The envelope parameters hold 0..1; these fixed curves turn them into seconds and a sustain level and back.
    The same curves serve the engine, preset capture and preset application. All single precision. */
namespace EnvelopeCurves
{
    inline float normalisedToAttack (float x) noexcept   { const auto c = clamp01 (x); return 0.005f + 5.495f * c * c; }
    inline float normalisedToDecay (float x) noexcept    { return 0.035f + 4.965f * std::pow (clamp01 (x), 1.85f); }
    inline float normalisedToSustain (float x) noexcept  { return juce::jlimit (0.02f, 1.0f, 0.02f + 0.98f * clamp01 (x)); }
    inline float normalisedToRelease (float x) noexcept  { const auto c = clamp01 (x); return 0.08f + 8.92f * c * c; }

    inline float attackToNormalised (float s) noexcept   { return std::sqrt (clamp01 ((s - 0.005f) / 5.495f)); }
    inline float decayToNormalised (float s) noexcept    { return std::pow (clamp01 ((s - 0.035f) / 4.965f), 0.5405405f); }
    inline float sustainToNormalised (float v) noexcept  { return clamp01 ((v - 0.02f) / 0.98f); }
    inline float releaseToNormalised (float s) noexcept  { return std::sqrt (clamp01 ((s - 0.08f) / 8.92f)); }
}
