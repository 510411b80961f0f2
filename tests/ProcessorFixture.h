#pragma once

#include "TestSupport.h"
#include "VeylithAudioProcessor.h"

/*  A processor in a throw-away home folder, prepared like a host would, with helpers to feed it MIDI. */
struct ProcessorFixture
{
    explicit ProcessorFixture (double sampleRate = 48000.0, int blockSize = 512)
    {
        processor.setPlayConfigDetails (0, 2, sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    SynthEngine& engine()                      { return processor.getEngine(); }
    const VoiceUnits& voices()                 { return engine().getVoices(); }
    const VoiceCore::Lanes& core()             { return voices().core.getLanes(); }
    const VoiceAmplitude::Lanes& amplitude()   { return voices().amplitude.getLanes(); }

    /** Runs one block of `numSamples` with the given MIDI messages at its start and returns the audio. */
    juce::AudioBuffer<float> block (std::initializer_list<juce::MidiMessage> messages = {}, int numSamples = 512)
    {
        juce::MidiBuffer midi;
        for (const auto& m : messages)
            midi.addEvent (m, 0);

        juce::AudioBuffer<float> buffer (2, numSamples);
        processor.processBlock (buffer, midi);
        return buffer;
    }

    /** Applies a record and lets the engine take it, as the next block would. */
    void apply (const PresetRecord& record)
    {
        processor.applyPreset (record);
        processor.takePendingPreset();
    }

    TemporaryHome home;
    VeylithAudioProcessor processor;
};
