#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/*  Loads the built Veylith.vst3 the way a DAW does and plays it block by block. */
class PluginHost
{
public:
    static juce::File getBundle()   { return juce::File (VEYLITH_BUNDLE_PATH); }

    static juce::PluginDescription describe()
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, getBundle().getFullPathName());
        return found.isEmpty() ? juce::PluginDescription {} : *found.getFirst();
    }

    static std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate = 48000.0, int blockSize = 512)
    {
        juce::VST3PluginFormat format;
        juce::String error;
        auto instance = format.createInstanceFromDescription (describe(), sampleRate, blockSize, error);

        if (instance != nullptr)
        {
            instance->enableAllBuses();
            instance->setPlayConfigDetails (0, 2, sampleRate, blockSize);
            instance->prepareToPlay (sampleRate, blockSize);
        }

        return instance;
    }

    /** Renders `numBlocks` blocks, sending `midi` with the first, and returns the audio. */
    static juce::AudioBuffer<float> render (juce::AudioPluginInstance& plugin, int numBlocks, juce::MidiBuffer midi = {},
                                            int blockSize = 512)
    {
        juce::AudioBuffer<float> result (2, numBlocks * blockSize);
        juce::AudioBuffer<float> block (2, blockSize);

        for (int i = 0; i < numBlocks; ++i)
        {
            block.clear();
            plugin.processBlock (block, midi);
            midi.clear();

            for (int ch = 0; ch < 2; ++ch)
                result.copyFrom (ch, i * blockSize, block, ch, 0, blockSize);
        }

        return result;
    }

    static juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
    {
        for (auto* p : plugin.getParameters())
            if (p->getName (100) == name)
                return p;

        return nullptr;
    }
};
