#pragma once

#include "Envelope.h"
#include "ToneLayers.h"
#include "VoiceLayout.h"

#include <cstdint>

namespace juce { class Random; }
struct PresetRecord;

/** The values a note start draws from the engine's generator, in the order it draws them. */
struct NoteDraws
{
    double layerPhases[ToneLayers::Lanes::numPhases];
    double oscillatorPhases[2][maxUnisonLanes];     // bank 1's and bank 2's phase of each unison lane in turn
    std::uint32_t seed;                             // of the voice's own stream
    double texturePhase;
    float randomOffset;

    // The voice's variations, spread by the record's voiceVariation.
    float pitchOffsetCents, panOffset, cutoffOffset, attackFactor, releaseFactor, auraPhaseOffset, auraRateOffset;

    float driftValue, driftTarget;
};

/** Draws a note's values. Their order and number is part of the sound: a preset followed by the same notes gives
    the same voices, so every note start draws from `random` here and nowhere else. */
NoteDraws drawNote (juce::Random& random, float voiceVariation) noexcept;

/** What a note start gives each of the voice's units. */
struct NoteStart
{
    int note;
    float velocity;                 // 0..1
    double frequency;               // 440·2^((note − 69) / 12) Hz
    EnvelopeTimes envelope;         // the envelope parameters of this moment, before the voice's own factors
    double sampleRate;
    const PresetRecord& record;
    NoteDraws draws;
};
