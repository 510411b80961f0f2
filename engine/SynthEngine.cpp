/*
 * Runs the audio thread's block in three steps: it clears the buffer, handles the block's MIDI
 * (starting, stealing and releasing voices), renders the voices, and applies the effects. The
 * voices go through the vector kernels when a kernel is available for the chosen render and
 * through the plain render otherwise. A new preset resets the engine: the noise and sparkle are
 * reseeded from the seed counter, while the per-note random stream is reseeded from the preset's
 * own seed. prepare checks the host's sample rate and sizes and then reloads the preset's settings
 * into the effects and the noise filter.
 */
#include "SynthEngine.h"
#include "EnvelopeCurves.h"
#include "NoteStart.h"
#include "PlainRender.h"

namespace
{
    EnvelopeTimes toEnvelopeTimes (const juce::ADSR::Parameters& p) noexcept   { return { p.attack, p.decay, p.sustain, p.release }; }
}

SynthEngine::SynthEngine (const ParameterValues& parameters)
    : params (parameters)
{
    // Prepared once for a typical host so that a block arriving before the host's own prepare finds
    // every filter and delay line ready instead of indexing empty state.
    prepare (44100.0, 512, 2);
}

void SynthEngine::prepare (double sampleRate, int maximumBlockSize, int numOutputChannels)
{
    // Zero, negative, NaN and infinite rates all fall back to 44100.
    currentSampleRate = sampleRate > 0.0 && std::isfinite (sampleRate) ? sampleRate : 44100.0;
    const auto blockSize = (juce::uint32) juce::jmax (1, maximumBlockSize);

    for (int voice = 0; voice < numVoices; ++voice)
        resetVoice (voice);

    noise.prepare (currentSampleRate);
    effects.prepare ({ currentSampleRate, blockSize, (juce::uint32) juce::jmax (1, numOutputChannels) });

    updateEngineFromPreset();
}

void SynthEngine::release()
{
    for (int voice = 0; voice < numVoices; ++voice)
        resetVoice (voice);

    effects.reset();
}

void SynthEngine::setPreset (const PresetRecord& record)
{
    preset = record;
    presetChanged();
}

void SynthEngine::presetChanged() noexcept
{
    resetEngine();
    // Seeding from the preset makes the per-note variation draws repeat for the same preset,
    // unlike the counter-seeded noise and sparkle.
    engineRandom.setSeed (preset.seed);
    master.reset (preset.gain);
    updateEngineFromPreset();
}

void SynthEngine::process (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi) noexcept
{
    // The buffer is cleared because the voice render adds into it.
    buffer.clear();
    // Every MIDI event takes effect before any sample of the block is rendered; the event's sample
    // position is not used.
    handleMidi (midi);
    renderVoices (buffer);
    processEffects (buffer);
}

//==============================================================================
void SynthEngine::handleMidi (const juce::MidiBuffer& midi) noexcept
{
    for (const auto event : midi)
    {
        // Anything shorter than a note or controller message carries no data bytes to read.
        if (event.numBytes < 3)
            continue;

        // The channel bits are masked off, so events on every MIDI channel are handled the same
        // way.
        const auto status = event.data[0] & 0xF0;
        const int d1 = event.data[1];
        const int d2 = event.data[2];

        // A note-on with velocity 0 counts as a note-off, as the MIDI standard allows.
        const bool isNoteOn = status == 0x90 && d2 != 0;
        const bool isNoteOff = status == 0x80 || (status == 0x90 && d2 == 0);

        if ((isNoteOn || isNoteOff) && d1 > 127)
            continue;   // a note number outside MIDI's range is malformed, not a very high pitch

        if (isNoteOn)
        {
            // A velocity of 0 to 127 becomes 0 to 1; for example, 64 gives about 0.504.
            startVoice (pickVoice(), d1, (float) d2 / 127.0f);
        }
        else if (isNoteOff)
        {
            // Every active voice on that note is released, so a note started twice ends in both
            // voices.
            for (int voice = 0; voice < numVoices; ++voice)
                if (voices.core.isActive (voice) && voices.core.getNote (voice) == d1)
                    releaseVoice (voice);
        }
        else if (status == 0xB0 && (d1 == 123 || d1 == 120))
        {
            // Controllers 123 and 120 release every voice through its envelope; they do not cut
            // the voices off.
            for (int voice = 0; voice < numVoices; ++voice)
                releaseVoice (voice);
        }
    }
}

int SynthEngine::pickVoice() const noexcept
{
    const auto& core = voices.core;

    for (int voice = 0; voice < numVoices; ++voice)
        if (! core.isActive (voice))
            return voice;

    int oldest = 0;

    // The strict comparison keeps the lower index when two ages are equal.
    for (int voice = 1; voice < numVoices; ++voice)
        if (core.getAge (voice) > core.getAge (oldest))
            oldest = voice;

    return oldest;
}

void SynthEngine::startVoice (int voice, int note, float velocity) noexcept
{
    // Frequency is equal-tempered from A4 = 440 Hz at note 69, so note 81 gives 880 Hz. Each note
    // start also draws from engineRandom through drawNote.
    const NoteStart start { note, juce::jlimit (0.0f, 1.0f, velocity), 440.0 * std::pow (2.0, (note - 69) / 12.0),
                            toEnvelopeTimes (getEnvelopeSeconds (preset)), currentSampleRate, preset,
                            drawNote (engineRandom, preset.voiceVariation) };
    voices.startVoice (voice, start);
}

void SynthEngine::releaseVoice (int voice) noexcept
{
    voices.release (voice);
}

//==============================================================================
void SynthEngine::resetEngine() noexcept
{
    // A zero xorshift state never leaves zero, so a counter reading equal to the start value keeps the start value.
    auto reseeded = [this] (juce::uint32 start)
    {
        const auto seed = seedCounter() ^ start;
        return seed != 0 ? seed : start;
    };

    for (int voice = 0; voice < numVoices; ++voice)
        resetVoice (voice);

    modulators.reset();
    noise.reset (reseeded (SharedNoise::seedStart));      // the first reading of the counter, then the second
    sparkle.reset (reseeded (Sparkle::seedStart));
    master.reset (preset.gain);
    effects.reset();
}

void SynthEngine::updateEngineFromPreset() noexcept
{
    effects.updateFromPreset (preset);
    noise.setColourCutoff (preset.noiseFilterCutoff);
}

juce::ADSR::Parameters SynthEngine::getEnvelopeSeconds (const PresetRecord& record) const noexcept
{
    using namespace EnvelopeCurves;

    juce::ADSR::Parameters times;
    // Each time goes from the record to the normalised form to serve as the default, then back
    // through the curve. A missing parameter therefore returns the record's own value.
    times.attack  = normalisedToAttack  (params.get (Param::attack,  attackToNormalised (record.attack)));
    times.decay   = normalisedToDecay   (params.get (Param::decay,   decayToNormalised (record.decay)));
    times.sustain = normalisedToSustain (params.get (Param::sustain, sustainToNormalised (record.sustain)));
    times.release = normalisedToRelease (params.get (Param::release, releaseToNormalised (record.release)));
    return times;
}

//==============================================================================
void SynthEngine::renderVoices (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = buffer.getNumChannels();

    if (numSamples < 1 || numChannels < 1)
        return;

    // Nothing sounds and nothing is left to ring: leave every phase and level exactly where it is.
    if (voices.core.getActive() == 0 && ! sparkle.isRinging())
        return;

    auto* const* channels = buffer.getArrayOfWritePointers();
    // The block values are worked out afresh every block from the parameters, the preset and the
    // rate.
    const auto block = computeBlockValues (params, preset, currentSampleRate);
    voices.beginBlock (block, preset);
    const RenderUnits units { preset, voices, modulators, noise, sparkle, master };

    // When no kernel is available for the chosen render, the plain render is used.
    if (const auto* kernels = RenderKernels::functionsFor (renderKernel))
        VectorRender::render (units, *kernels, stretch, block, channels, numChannels, numSamples);
    else
        PlainRender::render (units, block, channels, numChannels, numSamples);
}

void SynthEngine::processEffects (juce::AudioBuffer<float>& buffer) noexcept
{
    effects.process (buffer, preset, params);
}
