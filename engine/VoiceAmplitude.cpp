/*
 * Keeps every voice's amplitude lanes: once per block it sets the followers' rise constants and
 * each voice's velocity gain, and it rewrites one voice's lanes at its note start, release or
 * reset.
 */
#include "VoiceAmplitude.h"
#include "BlockValues.h"
#include "NoteStart.h"
#include "VoiceUnits.h"

void VoiceAmplitude::beginBlock (const VoiceBlock& block) noexcept
{
    const auto& b = block.values;
    const auto velocityToAmp = block.record.velocityToAmp;
    const auto& voices = block.voices.getLanes();
    k = { b.env2Rise, b.env3Rise };

    for (int voice = 0; voice < numVoices; ++voice)
        lanes.velocityGain[voice] = velocityToAmp * voices.velocity[voice] + (1.0f - velocityToAmp);
}

void VoiceAmplitude::startVoice (int voice, const NoteStart& start) noexcept
{
    // -1 sets every bit, which followKey's loadMask reads as held.
    lanes.keyHeld[voice] = -1;
    lanes.gateTarget[voice] = 1.0f;     // the gate level goes on from where it stands
    lanes.ampLevel[voice] = 0.0f;
    lanes.keyFollower2[voice] = lanes.keyFollower3[voice] = 0.0f;

    const auto& times = start.envelope;
    // The voice's factor scales the note's attack within 0.001 to 12, so 10 × 1.5 gives 12.
    const auto attack = juce::jlimit (0.001f, 12.0f, times.attack * start.draws.attackFactor);
    const auto release = juce::jlimit (0.05f, 18.0f, times.release * start.draws.releaseFactor);
    lanes.envelope.setParameters (voice, { attack, times.decay, times.sustain, release }, start.sampleRate);
    lanes.envelope.reset (voice);
    lanes.envelope.noteOn (voice);
}

void VoiceAmplitude::release (int voice) noexcept
{
    lanes.keyHeld[voice] = 0;
    lanes.envelope.noteOff (voice);
}

void VoiceAmplitude::reset (int voice) noexcept
{
    lanes.keyHeld[voice] = 0;
    lanes.keyFollower2[voice] = lanes.keyFollower3[voice] = 0.0f;
    lanes.gateLevel[voice] = lanes.gateTarget[voice] = lanes.ampLevel[voice] = 0.0f;
    lanes.envelope.reset (voice);
}
