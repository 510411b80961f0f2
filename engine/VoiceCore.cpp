/*
 * Starts every voice free, sets each block's age step from its sample rate, and at note start
 * marks a voice sounding with its note, velocity, pitch and the note's draws, its age from zero.
 */
#include "VoiceCore.h"
#include "BlockValues.h"
#include "NoteStart.h"
#include "VoiceUnits.h"

VoiceCore::VoiceCore() noexcept
{
    for (int voice = 0; voice < numVoices; ++voice)
        reset (voice);
}

void VoiceCore::beginBlock (const VoiceBlock& block) noexcept
{
    // At 48 kHz each sounding voice ages about 20.8 µs a sample.
    ageStep = 1.0 / block.values.sampleRate;
}

void VoiceCore::startVoice (int voice, const NoteStart& start) noexcept
{
    lanes.active |= 1u << voice;
    lanes.note[voice] = start.note;
    lanes.velocity[voice] = start.velocity;
    lanes.age[voice] = 0.0;
    lanes.frequency[voice] = start.frequency;
    lanes.seed[voice] = start.draws.seed;
    lanes.randomOffset[voice] = start.draws.randomOffset;
}

void VoiceCore::reset (int voice) noexcept
{
    lanes.active &= ~(1u << voice);
    lanes.note[voice] = -1;
    lanes.velocity[voice] = 0.0f;
    lanes.age[voice] = 0.0;
    lanes.frequency[voice] = 440.0;
    // A xorshift32 stream seeded with 0 stays 0 forever, so a free voice keeps a nonzero seed.
    lanes.seed[voice] = 1;
    lanes.randomOffset[voice] = 0.0f;
}
