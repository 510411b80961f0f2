#pragma once

#include "ParameterLayout.h"
#include "PresetHandover.h"
#include "PresetRecord.h"
#include "SynthEngine.h"

#include <juce_audio_processors/juce_audio_processors.h>

/*  The host's view of Veylith: buses, parameters, the preset bookkeeping and the two state calls.
    The sound itself lives in `engine`, which only the audio thread runs; the message thread owns the current
    record, the names and the preset lists, and hands each new sound to the engine through `handover`.

    Its members are defined beside it: the host calls, parameters, preset application and capture here, the state
    calls in ProcessorState.cpp, the preset library, user files and favourites in ProcessorPresetLibrary.cpp and
    Inspire and Evolve in ProcessorGenerators.cpp. */
class VeylithAudioProcessor : public juce::AudioProcessor
{
public:
    VeylithAudioProcessor();
    ~VeylithAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override                 { return "Veylith"; }
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override                { return 0.0; }
    bool acceptsMidi() const override                           { return true; }
    bool producesMidi() const override                          { return false; }
    bool isMidiEffect() const override                          { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override                             { return true; }
    int getNumPrograms() override                               { return 1; }
    int getCurrentProgram() override                            { return 0; }
    void setCurrentProgram (int) override                       {}
    const juce::String getProgramName (int) override            { return {}; }
    void changeProgramName (int, const juce::String&) override  {}
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    // Parameters, by ID: a missing ID reads as the fallback and is not written
    float getFloatParameter (const juce::String& id, float fallback) const;
    bool getBoolParameter (const juce::String& id, bool fallback) const;
    void setFloatParameter (const juce::String& id, float value);
    void setBoolParameter (const juce::String& id, bool on);

    float getFloatParameter (Param p, float fallback) const            { return getFloatParameter (parameterId (p), fallback); }
    bool getBoolParameter (Param p, bool fallback) const               { return getBoolParameter (parameterId (p), fallback); }
    void setFloatParameter (Param p, float value)                      { setFloatParameter (parameterId (p), value); }
    void setBoolParameter (Param p, bool on)                           { setBoolParameter (parameterId (p), on); }

    juce::ADSR::Parameters getEnvelopeSeconds (const PresetRecord& record) const;

    juce::AudioProcessorValueTreeState& getParameterState() noexcept   { return parameterState; }

    //==============================================================================
    // Presets (message thread)
    void applyPreset (const PresetRecord& record);
    PresetRecord captureCurrentPreset() const;
    const PresetRecord& getCurrentPreset() const noexcept              { return currentPreset; }

    juce::String getCurrentPresetName() const                          { const juce::ScopedLock lock (presetLock); return currentPresetName; }
    juce::String getCurrentPresetCategory() const                      { const juce::ScopedLock lock (presetLock); return currentPresetCategory; }
    int getCurrentPresetIndex() const noexcept                         { return currentPresetIndex; }
    bool isCurrentPresetFactory() const noexcept                       { return currentPresetIsFactory; }

    //==============================================================================
    // Preset library and selection (message thread)
    void ensureFactoryPresets();
    juce::StringArray getCategoryNames();
    juce::StringArray getPresetNamesForCategory (const juce::String& filter);
    int findPresetIndex (const juce::String& filter, const juce::String& name);
    void selectPresetByIndex (int index);
    int getNumFactoryPresets();
    int getNumPresets();

    // User preset files and folder
    juce::File getPresetFolder() const;
    void scanUserPresets();
    bool loadUserPresetFile (const juce::File& file);
    bool saveUserPresetFile (const juce::File& file, const juce::String& name, const juce::String& category);

    // Favourites
    juce::File getFavouritesFile() const;
    void loadFavourites();
    void saveFavourites();
    bool isFavourite (const juce::String& name, bool factory) const;
    bool isCurrentPresetFavourite() const;
    bool toggleCurrentPresetFavourite();

    // Generators
    PresetRecord inspirePreset (const juce::String& category);
    PresetRecord evolvePreset();

    /** The engine, for tests and tools that render offline. Touch it only while no block runs. */
    SynthEngine& getEngine() noexcept                                  { return engine; }

    /** Applies a sound that is waiting for the audio thread, for callers that know no block is running. */
    void takePendingPreset() noexcept;

private:
    /** Adds or replaces a user preset, applies it and records it as the current indexed user preset. */
    void makeUserPresetCurrent (const PresetRecord& record);

    //==============================================================================
    juce::AudioProcessorValueTreeState parameterState;
    ParameterValues parameterValues;

    int variantCounter = 1;
    // Some hosts save state from a background thread while the editor changes presets on the message thread;
    // this keeps those preset and state operations from interleaving. The audio thread never takes it.
    juce::CriticalSection presetLock;

    int currentPresetIndex = -1;
    bool currentPresetIsFactory = true;
    juce::String currentPresetName { "First Light Pad" };
    juce::String currentPresetCategory { "Ambient Pads" };

    PresetRecord currentPreset;              // authoritative; the engine holds its own copy
    juce::Array<PresetRecord> factoryPresets;
    juce::Array<PresetRecord> userPresets;
    juce::StringArray favourites;

    PresetHandover handover;
    SynthEngine engine { parameterValues };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VeylithAudioProcessor)
};
