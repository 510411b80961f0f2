#include "SynthEngine.h"
#include "EnvelopeCurves.h"

namespace
{
    EnvelopeTimes toEnvelopeTimes (const juce::ADSR::Parameters& p) noexcept   { return { p.attack, p.decay, p.sustain, p.release }; }
}
#include "UnisonOscillator.h"
#include "VoiceRender.h"

SynthEngine::SynthEngine (const ParameterValues& parameters)
    : params (parameters)
{
    // Prepared once for a typical host so that a block arriving before the host's own prepare finds
    // every filter and delay line ready instead of indexing empty state.
    prepare (44100.0, 512, 2);
}

void SynthEngine::prepare (double sampleRate, int maximumBlockSize, int numOutputChannels)
{
    currentSampleRate = sampleRate > 0.0 && std::isfinite (sampleRate) ? sampleRate : 44100.0;
    const auto blockSize = (juce::uint32) juce::jmax (1, maximumBlockSize);

    for (int voice = 0; voice < numVoices; ++voice)
    {
        resetVoice (voice);
        voices.envelope.setSampleRate (voice, currentSampleRate);
    }

    voices.filter.prepare (currentSampleRate);
    modulators.prepare (currentSampleRate);
    sparkle.prepare (currentSampleRate);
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
    engineRandom.setSeed (preset.seed);
    master.reset (preset.gain);
    updateEngineFromPreset();
}

void SynthEngine::process (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi) noexcept
{
    buffer.clear();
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

        const auto status = event.data[0] & 0xF0;
        const int d1 = event.data[1];
        const int d2 = event.data[2];

        const bool isNoteOn = status == 0x90 && d2 != 0;
        const bool isNoteOff = status == 0x80 || (status == 0x90 && d2 == 0);

        if ((isNoteOn || isNoteOff) && d1 > 127)
            continue;   // a note number outside MIDI's range is malformed, not a very high pitch

        if (isNoteOn)
        {
            startVoice (pickVoice(), d1, (float) d2 / 127.0f);
        }
        else if (isNoteOff)
        {
            for (int voice = 0; voice < numVoices; ++voice)
                if (voices.isActive (voice) && voices.note[voice] == d1)
                    releaseVoice (voice);
        }
        else if (status == 0xB0 && (d1 == 123 || d1 == 120))
        {
            for (int voice = 0; voice < numVoices; ++voice)
                releaseVoice (voice);
        }
    }
}

int SynthEngine::pickVoice() const noexcept
{
    for (int voice = 0; voice < numVoices; ++voice)
        if (! voices.isActive (voice))
            return voice;

    int oldest = 0;

    for (int voice = 1; voice < numVoices; ++voice)
        if (voices.age[voice] > voices.age[oldest])
            oldest = voice;

    return oldest;
}

void SynthEngine::startVoice (int voice, int note, float velocity) noexcept
{
    // The order and number of draws from engineRandom is part of the sound: a preset followed by the same
    // notes must give the same per-voice variations. One draw per statement keeps that order defined.
    constexpr double twoPi = juce::MathConstants<double>::twoPi;

    voices.note[voice] = note;
    voices.velocity[voice] = juce::jlimit (0.0f, 1.0f, velocity);
    voices.active |= 1u << voice;
    voices.keyHeld[voice] = -1;
    voices.age[voice] = 0.0;

    const auto pitch = 440.0 * std::pow (2.0, (note - 69) / 12.0);
    voices.frequency[voice] = pitch;

    voices.gates.gateTarget[voice] = 1.0f;     // the gate level goes on from where it stands
    voices.gates.ampLevel[voice] = 0.0f;
    voices.output.dcInput[voice] = voices.output.dcOutput[voice] = 0.0f;
    voices.filter.appliedCutoff[voice] = voices.filter.appliedResonance[voice] = -1.0f;

    for (auto& phase : voices.layers.phases)
        phase[voice] = twoPi * engineRandom.nextDouble();

    for (int i = 0; i < maxUnisonLanes; ++i)
    {
        voices.oscillators.phases[0][i][voice] = twoPi * engineRandom.nextDouble();
        voices.oscillators.phases[1][i][voice] = twoPi * engineRandom.nextDouble();
        (void) engineRandom.nextFloat();
    }

    voices.seed[voice] = (juce::uint32) (engineRandom.nextInt (2147483646) + 1);

    voices.layers.texturePhase[voice] = twoPi * engineRandom.nextDouble();
    (void) engineRandom.nextDouble();
    voices.layers.textureWalk[voice] = voices.layers.textureState1[voice] = voices.layers.textureState2[voice] = 0.0f;

    voices.randomOffset[voice] = 2.0f * engineRandom.nextFloat() - 1.0f;

    const auto m = juce::jlimit (0.0f, 1.0f, preset.voiceVariation);
    auto draw = [this] { return 2.0f * engineRandom.nextFloat() - 1.0f; };

    voices.pitchOffsetCents[voice] = draw() * (5.0f * m + 0.5f);
    voices.panOffset[voice]        = draw() * (0.1f * m + 0.01f);
    voices.cutoffOffset[voice]     = draw() * (0.055f * m + 0.005f);
    voices.attackFactor[voice]     = 1.0f + draw() * (0.12f * m + 0.015f);
    voices.releaseFactor[voice]    = 1.0f + draw() * (0.16f * m + 0.02f);
    voices.auraPhaseOffset[voice]  = draw() * (0.24f * m + 0.02f);
    voices.auraRateOffset[voice]   = draw() * (0.18f * m + 0.01f);

    voices.drift.value[voice] = draw();
    voices.drift.target[voice] = draw();

    voices.gates.env2Level[voice] = voices.gates.env3Level[voice] = 0.0f;

    voices.envelope.setSampleRate (voice, currentSampleRate);

    // The envelope parameters of this moment, with the voice's own attack and release.
    const auto base = toEnvelopeTimes (getEnvelopeSeconds (preset));
    const auto attack = juce::jlimit (0.001f, 12.0f, base.attack * voices.attackFactor[voice]);
    const auto release = juce::jlimit (0.05f, 18.0f, base.release * voices.releaseFactor[voice]);
    voices.envelope.setParameters (voice, { attack, base.decay, base.sustain, release });

    voices.envelope.reset (voice);
    voices.filter.clearState (voice);
    voices.envelope.noteOn (voice);

    voices.oscillators.pulseWidth[voice] = preset.pulseWidth;
    voices.filter.currentCutoff[voice] = preset.cutoff;
    voices.filter.currentResonance[voice] = preset.resonance;

    if (! preset.unisonRandomPhaseEnabled)
    {
        const int n = juce::jlimit (1, maxUnisonLanes, preset.unisonVoices);

        for (int i = 0; i < n; ++i)
        {
            const auto phase = n >= 2 ? (double) preset.unisonPhaseWidth * ((double) i / (n - 1) - 0.5) * twoPi : 0.0;
            voices.oscillators.phases[0][i][voice] = phase;
            voices.oscillators.phases[1][i][voice] = 1.37 * phase;
        }
    }
}

void SynthEngine::releaseVoice (int voice) noexcept
{
    voices.keyHeld[voice] = 0;
    voices.envelope.noteOff (voice);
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

    using Type = VoiceFilterLanes::Type;
    voices.filter.setType (preset.filterModel == 1 ? Type::lowpass
                         : preset.filterMode == 1  ? Type::bandpass
                         : preset.filterMode == 2  ? Type::highpass
                                                   : Type::lowpass);

    // Keep the coefficient below Nyquist: at low sample rates a 20 kHz cutoff would otherwise blow the filter up.
    const auto cutoff = juce::jmin (preset.cutoff, 0.49f * (float) currentSampleRate);
    const auto resonance = juce::jmax (preset.resonance, 0.01f);

    for (int voice = 0; voice < numVoices; ++voice)
    {
        voices.filter.setCutoff (voice, cutoff);
        voices.filter.setResonance (voice, resonance);
    }
}

juce::ADSR::Parameters SynthEngine::getEnvelopeSeconds (const PresetRecord& record) const noexcept
{
    using namespace EnvelopeCurves;

    juce::ADSR::Parameters times;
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
    if (voices.active == 0 && ! sparkle.isRinging())
        return;

    auto* const* channels = buffer.getArrayOfWritePointers();
    const auto block = computeBlockValues (params, preset, currentSampleRate);
    const auto constants = VoiceRender::makeConstants (block, preset, currentSampleRate);
    const RenderUnits units { preset, currentSampleRate, voices, modulators, noise, sparkle, master };
    VoiceRender::prepareVoices (voices, block, preset, currentSampleRate);

    if (const auto* kernels = RenderKernels::functionsFor (renderKernel))
        StretchRender::render (units, *kernels, stretch, block, constants, channels, numChannels, numSamples);
    else
        PlainRender::render (units, block, constants, channels, numChannels, numSamples);
}

void SynthEngine::processEffects (juce::AudioBuffer<float>& buffer) noexcept
{
    effects.process (buffer, preset, params);
}
