#pragma once

#include "HostPlatform.h"
#include "StateBlockFraming.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace juce
{
    // One step of JUCE's own message loop. Blocking, it waits for the next event as a DAW's idle loop
    // does, where MessageManager::runDispatchLoopUntil would wake every millisecond and inflate what we measure.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

/*  Loads the built Veylith.vst3 the way a DAW does and plays it block by block. */
class PluginHost
{
public:
    /** The bundle built with these tests, or the one VEYLITH_BUNDLE names (to compare two builds in one run). */
    static juce::File getBundle()
    {
        const auto chosen = juce::SystemStats::getEnvironmentVariable ("VEYLITH_BUNDLE", {});
        return juce::File (chosen.isNotEmpty() ? chosen : juce::String (VEYLITH_BUNDLE_PATH));
    }

    static juce::PluginDescription describe()
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, HostPlatform::pluginFileOf (getBundle()).getFullPathName());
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

    /** VST3 parameter IDs follow the 31·h + c hash of the string ID with the top bit cleared. */
    static juce::uint32 vst3IdOf (const juce::String& id)
    {
        juce::uint32 h = 0;
        for (auto c : id)
            h = 31u * h + (juce::uint32) c;
        return h & 0x7FFFFFFFu;
    }

    static juce::AudioProcessorParameter* findParameterById (juce::AudioPluginInstance& plugin, const juce::String& id)
    {
        for (auto* p : plugin.getParameters())
            if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
                if ((juce::uint32) hosted->getParameterID().getLargeIntValue() == vst3IdOf (id))
                    return p;

        return nullptr;
    }

    // A VST3 host keeps the component's own state block inside its project data; these reach that block.
    static juce::MemoryBlock stateOf (juce::AudioPluginInstance& plugin)
    {
        juce::MemoryBlock hostData, component;
        plugin.getStateInformation (hostData);

        if (auto head = juce::AudioProcessor::getXmlFromBinary (hostData.getData(), (int) hostData.getSize()))
            if (auto* state = head->getChildByName ("IComponent"))
                component.fromBase64Encoding (state->getAllSubText());

        return component;
    }

    static void restoreComponentState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& component)
    {
        juce::XmlElement head ("VST3PluginState");
        head.createNewChildElement ("IComponent")->addTextElement (component.toBase64Encoding());
        juce::MemoryBlock hostData;
        juce::AudioProcessor::copyXmlToBinary (head, hostData);
        plugin.setStateInformation (hostData.getData(), (int) hostData.getSize());
    }

    /** Runs the host's message loop until `done` holds or `timeoutMs` has passed; false on time-out. What the
        plug-in hands to its message thread arrives through it where the plug-in has no message thread of its own
        (Windows), as do its timers, repaints and window events once its view is open. */
    static bool runMessagesUntil (const std::function<bool()>& done, double timeoutMs = 5000.0)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

        for (;;)
        {
            for (int i = 0; i < 200 && juce::dispatchNextMessageOnSystemQueue (true); ++i) {}

            if (done())
                return true;

            if (juce::Time::getMillisecondCounterHiRes() >= end)
                return false;

            juce::Thread::sleep (2);
        }
    }

    /** The plug-in's own block ends at its zero byte; the host wrapper's private data follows it. */
    static juce::String ownXmlOf (const juce::MemoryBlock& state)   { return StateBlockFraming::textOf (state); }
};
