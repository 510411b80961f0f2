#include "SynthEngine.h"
#include "EnvelopeCurves.h"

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

    const juce::dsp::ProcessSpec monoSpec { currentSampleRate, blockSize, 1 };

    for (auto& voice : voices)
    {
        resetVoice (voice);
        voice.ampEnvelope.setSampleRate (currentSampleRate);
        voice.filterEnvelope.setSampleRate (currentSampleRate);
        voice.filter1.prepare (monoSpec);
        voice.filter2.prepare (monoSpec);
    }

    effects.prepare ({ currentSampleRate, blockSize, (juce::uint32) juce::jmax (1, numOutputChannels) });

    noiseColourFilter.prepare (monoSpec);
    noiseColourFilter.reset();

    updateEngineFromPreset();
}

void SynthEngine::release()
{
    for (auto& voice : voices)
        resetVoice (voice);

    effects.reset();
}

void SynthEngine::presetChanged() noexcept
{
    resetEngine();
    engineRandom.setSeed (preset.seed);
    masterLevel = preset.gain;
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
            for (auto& voice : voices)
                if (voice.active && voice.note == d1)
                    releaseVoice (voice);
        }
        else if (status == 0xB0 && (d1 == 123 || d1 == 120))
        {
            for (auto& voice : voices)
                releaseVoice (voice);
        }
    }
}

Voice& SynthEngine::pickVoice() noexcept
{
    for (auto& voice : voices)
        if (! voice.active)
            return voice;

    size_t oldest = 0;

    for (size_t i = 1; i < voices.size(); ++i)
        if (voices[i].age > voices[oldest].age)
            oldest = i;

    return voices[oldest];
}

void SynthEngine::startVoice (Voice& voice, int note, float velocity) noexcept
{
    // The order and number of draws from engineRandom is part of the sound: a preset followed by the same
    // notes must give the same per-voice variations. One draw per statement keeps that order defined.
    constexpr double twoPi = juce::MathConstants<double>::twoPi;

    const auto base = getEnvelopeSeconds (preset);
    voice.ampEnvelopeBase = base;
    voice.filterEnvelopeBase = base;

    voice.note = note;
    voice.velocity = juce::jlimit (0.0f, 1.0f, velocity);
    voice.active = true;
    voice.keyHeld = true;
    voice.age = 0.0;

    const auto pitch = 440.0 * std::pow (2.0, (note - 69) / 12.0);
    voice.frequency = pitch;
    voice.targetFrequency = pitch;

    voice.gateTarget = 1.0f;
    voice.ampLevel = 0.0f;
    voice.currentPulseWidth = 0.5f;
    voice.dcInput = voice.dcOutput = 0.0f;
    voice.ladderStages.fill (0.0f);
    voice.appliedCutoff = voice.appliedResonance = -1.0f;

    for (auto& phase : voice.layerPhases)
        phase = twoPi * engineRandom.nextDouble();

    for (int i = 0; i < Voice::maxUnison; ++i)
    {
        voice.osc1Phases[(size_t) i] = twoPi * engineRandom.nextDouble();
        voice.osc2Phases[(size_t) i] = twoPi * engineRandom.nextDouble();
        voice.osc1Increments[(size_t) i] = 0.0;
        voice.osc2Increments[(size_t) i] = 0.0;
        (void) engineRandom.nextFloat();
    }

    voice.voiceSeed = (juce::uint32) (engineRandom.nextInt (2147483646) + 1);

    voice.texturePhase = twoPi * engineRandom.nextDouble();
    (void) engineRandom.nextDouble();
    voice.textureWalk = voice.textureState1 = voice.textureState2 = 0.0f;

    voice.randomOffset = 2.0f * engineRandom.nextFloat() - 1.0f;

    const auto m = juce::jlimit (0.0f, 1.0f, preset.voiceVariation);
    auto draw = [this] { return 2.0f * engineRandom.nextFloat() - 1.0f; };

    voice.pitchOffsetCents = draw() * (5.0f * m + 0.5f);
    voice.panOffset        = draw() * (0.1f * m + 0.01f);
    voice.cutoffOffset     = draw() * (0.055f * m + 0.005f);
    voice.attackFactor     = 1.0f + draw() * (0.12f * m + 0.015f);
    voice.releaseFactor    = 1.0f + draw() * (0.16f * m + 0.02f);
    voice.auraPhaseOffset  = draw() * (0.24f * m + 0.02f);
    voice.auraRateOffset   = draw() * (0.18f * m + 0.01f);

    voice.driftValue = draw();
    voice.driftTarget = draw();

    voice.env2Level = voice.env3Level = 0.0f;

    voice.ampEnvelope.setSampleRate (currentSampleRate);
    voice.filterEnvelope.setSampleRate (currentSampleRate);

    const auto attack = juce::jlimit (0.001f, 12.0f, voice.ampEnvelopeBase.attack * voice.attackFactor);
    const auto release = juce::jlimit (0.05f, 18.0f, voice.ampEnvelopeBase.release * voice.releaseFactor);

    voice.ampEnvelope.setParameters ({ attack, voice.ampEnvelopeBase.decay, voice.ampEnvelopeBase.sustain, release });
    voice.filterEnvelope.setParameters ({ attack, voice.filterEnvelopeBase.decay, voice.filterEnvelopeBase.sustain, release });

    voice.ampEnvelope.reset();
    voice.filterEnvelope.reset();
    voice.filter1.reset();
    voice.filter2.reset();
    voice.ampEnvelope.noteOn();
    voice.filterEnvelope.noteOn();

    voice.currentPulseWidth = preset.pulseWidth;
    voice.currentCutoff = preset.cutoff;
    voice.currentResonance = preset.resonance;

    if (! preset.unisonRandomPhaseEnabled)
    {
        const int n = juce::jlimit (1, Voice::maxUnison, preset.unisonVoices);

        for (int i = 0; i < n; ++i)
        {
            const auto phase = n >= 2 ? (double) preset.unisonPhaseWidth * ((double) i / (n - 1) - 0.5) * twoPi : 0.0;
            voice.osc1Phases[(size_t) i] = phase;
            voice.osc2Phases[(size_t) i] = 1.37 * phase;
        }
    }

    updateUnisonIncrements (voice);
}

void SynthEngine::releaseVoice (Voice& voice) noexcept
{
    voice.keyHeld = false;
    voice.ampEnvelope.noteOff();
    voice.filterEnvelope.noteOff();
}

//==============================================================================
void SynthEngine::resetEngine() noexcept
{
    for (auto& voice : voices)
        resetVoice (voice);

    lfo1Phase = lfo2Phase = 0.0;
    slowMotionPhaseA = slowMotionPhaseB = 0.0;
    sparklePhase = sparkleIncrement = 0.0;
    sparkleLevel = sparklePan = 0.0f;
    sparkleCountdown = 0;

    // A zero xorshift state never leaves zero, so a counter reading equal to the start value keeps the start value.
    auto reseed = [this] (juce::uint32 start)
    {
        const auto seed = seedCounter() ^ start;
        return seed != 0 ? seed : start;
    };

    noiseSeed = reseed (noiseSeedStart);
    sparkleSeed = reseed (sparkleSeedStart);
    std::fill (std::begin (pinkNoiseState), std::end (pinkNoiseState), 0.0f);

    masterLevel = preset.gain;

    effects.modulationChorus.reset();
    effects.echoLineLeft.reset();
    effects.echoLineRight.reset();
    noiseColourFilter.reset();
    effects.reverbUnit.reset();
}

void SynthEngine::updateEngineFromPreset() noexcept
{
    effects.updateFromPreset (preset);
    setNoiseFilterCutoff (preset.noiseFilterCutoff);

    using FilterType = juce::dsp::StateVariableTPTFilterType;
    const auto type = preset.filterModel == 1 ? FilterType::lowpass
                    : preset.filterMode == 1  ? FilterType::bandpass
                    : preset.filterMode == 2  ? FilterType::highpass
                                              : FilterType::lowpass;

    // Keep the coefficient below Nyquist: at low sample rates a 20 kHz cutoff would otherwise blow the filter up.
    const auto cutoff = juce::jmin (preset.cutoff, 0.49f * (float) currentSampleRate);
    const auto resonance = juce::jmax (preset.resonance, 0.01f);

    for (auto& voice : voices)
    {
        const auto times = getEnvelopeSeconds (preset);
        voice.ampEnvelopeBase = times;
        voice.ampEnvelope.setParameters (times);
        voice.filterEnvelopeBase = times;
        voice.filterEnvelope.setParameters (times);

        for (auto* filter : { &voice.filter1, &voice.filter2 })
        {
            filter->setType (type);
            filter->setCutoffFrequency (cutoff);
            filter->setResonance (resonance);
        }

        if (voice.active)
            updateUnisonIncrements (voice);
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
