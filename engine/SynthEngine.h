#pragma once

#include "EffectsChain.h"
#include "ParameterValues.h"
#include "PresetRecord.h"
#include "RenderKernels.h"
#include "StretchRender.h"
#include "Voice.h"

/*  Everything the audio thread runs: the sixteen voices, the modulators, the noise and sparkle generators,
    the master stage and the effects, together with the engine's own copy of the current preset record.

    Only the audio thread touches this object while the host renders; the message thread reaches it only
    through PresetHandover (new sounds) and the host's prepare/release calls, which never overlap a block. */
class SynthEngine
{
public:
    static constexpr int numVoices = 16;

    explicit SynthEngine (const ParameterValues& parameters);

    /** Host prepare: sample rate (0 or below gives 44100), maximum block size (0 or below gives 1). */
    void prepare (double sampleRate, int maximumBlockSize, int numOutputChannels);

    /** Host release: voices freed, effect tails cleared. */
    void release();

    /** Call after a new sanitised record has been placed in `preset`: resets the engine, reseeds its
        random generator from the record's seed, takes the master level and loads the record's settings. */
    void presetChanged() noexcept;

    /** One block: MIDI first, then the voices, then the effects. The output gain is the caller's. */
    void process (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi) noexcept;

    //==============================================================================
    // The stages of a block, and the operations on voices and engine state.
    void handleMidi (const juce::MidiBuffer& midi) noexcept;
    void renderVoices (juce::AudioBuffer<float>& buffer) noexcept;
    void processEffects (juce::AudioBuffer<float>& buffer) noexcept;

    Voice& pickVoice() noexcept;
    void startVoice (Voice& voice, int note, float velocity) noexcept;
    static void releaseVoice (Voice& voice) noexcept;
    static void resetVoice (Voice& voice) noexcept      { voice.reset(); }

    void updateUnisonIncrements (Voice& voice) noexcept;
    void setNoiseFilterCutoff (float cutoffHz) noexcept;

    void resetEngine() noexcept;
    void updateEngineFromPreset() noexcept;

    /** The envelope parameters through the curves; a missing parameter takes the record's own value. */
    juce::ADSR::Parameters getEnvelopeSeconds (const PresetRecord& record) const noexcept;

    const PresetRecord& getPreset() const noexcept      { return preset; }
    double getSampleRate() const noexcept               { return currentSampleRate; }

    //==============================================================================
    // Audio-thread state. Public so that tests can look inside a voice; nothing outside the engine writes it.
    const ParameterValues& params;
    PresetRecord preset;                     // the engine's copy of the current sound
    double currentSampleRate = 44100.0;

    std::array<Voice, numVoices> voices;
    juce::Random engineRandom;
    float masterLevel = 0.78f;

    EffectsChain effects;
    StateVariableFilter noiseColourFilter;

    double lfo1Phase = 0.0, lfo2Phase = 0.0;
    double slowMotionPhaseA = 0.0, slowMotionPhaseB = 0.0;
    double sparklePhase = 0.0, sparkleIncrement = 0.0;
    float sparkleLevel = 0.0f, sparklePan = 0.0f;
    int sparkleCountdown = 0;

    static constexpr juce::uint32 noiseSeedStart = 0x2468ACE1u;
    static constexpr juce::uint32 sparkleSeedStart = 0x13579BDFu;

    /** The counter whose readings, XOR the start values, reseed the noise and sparkle streams at every engine
        reset: the millisecond counter, so each reset draws new noise. Tests that compare renders with stored
        ones fix it, so both streams repeat from run to run. */
    using SeedCounter = juce::uint32 (*)() noexcept;
    SeedCounter seedCounter = juce::Time::getMillisecondCounter;

    juce::uint32 noiseSeed = noiseSeedStart;
    juce::uint32 sparkleSeed = sparkleSeedStart;
    float pinkNoiseState[3] {};

    //==============================================================================
    // Voice render: the two LFOs, the implementation the render runs on, and its working memory.
    float advanceLfo1() noexcept;
    float advanceLfo2() noexcept;

    /** `best` for playing; `reference` renders every formula through the C library, voice by voice, as the
        yardstick for the vector path (and is slower by far). */
    RenderKernels::Kernel renderKernel = RenderKernels::Kernel::best;

    StretchRender::Scratch renderScratch;
};
