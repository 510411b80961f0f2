#pragma once

#include "EffectsChain.h"
#include "MasterStage.h"
#include "Modulators.h"
#include "ParameterValues.h"
#include "PresetRecord.h"
#include "RenderKernels.h"
#include "SharedNoise.h"
#include "Sparkle.h"
#include "VectorRender.h"
#include "VoiceUnits.h"

/*  Everything the audio thread runs: the sixteen voices, the modulators, the shared noise, the sparkle, the
    master stage and the effects, together with the engine's own copy of the current preset record.

    Only the audio thread touches this object while the host renders; the message thread reaches it only
    through the hand-over of new sounds and the host's prepare/release calls, which never overlap a block. */
class SynthEngine
{
public:
    explicit SynthEngine (const ParameterValues& parameters);

    /** Host prepare: sample rate (0 or below gives 44100), maximum block size (0 or below gives 1). */
    void prepare (double sampleRate, int maximumBlockSize, int numOutputChannels);

    /** Host release: voices freed, effect tails cleared. */
    void release();

    /** Offers the engine's record to `swapIn`, which returns true when it put a new sound in its place (the
        hand-over swaps, so that the audio thread never allocates); the engine then takes the new sound. */
    template <typename SwapIn>
    bool takePreset (SwapIn&& swapIn) noexcept
    {
        if (! swapIn (preset))
            return false;

        presetChanged();
        return true;
    }

    /** Makes a copy of `record` the engine's sound, as takePreset does; for callers off the audio thread. */
    void setPreset (const PresetRecord& record);

    /** One block: MIDI first, then the voices, then the effects. The output gain is the caller's. */
    void process (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi) noexcept;

    //==============================================================================
    // The stages of a block, and the operations on voices and engine state.
    void handleMidi (const juce::MidiBuffer& midi) noexcept;
    void renderVoices (juce::AudioBuffer<float>& buffer) noexcept;
    void processEffects (juce::AudioBuffer<float>& buffer) noexcept;

    /** The first free voice, or else the one started longest ago (the lowest index among equals). */
    int pickVoice() const noexcept;
    void startVoice (int voice, int note, float velocity) noexcept;
    void releaseVoice (int voice) noexcept;
    void resetVoice (int voice) noexcept                { voices.reset (voice); }

    /** Voices freed, modulator phases and sparkle cleared, noise and sparkle reseeded, master level from the
        record, effect tails cleared. */
    void resetEngine() noexcept;

    /** Loads the record's settings into the effects and the noise's colour filter, which keep them between blocks;
        the voices take theirs from the record at the start of every block. */
    void updateEngineFromPreset() noexcept;

    /** The envelope parameters through the curves; a missing parameter takes the record's own value. */
    juce::ADSR::Parameters getEnvelopeSeconds (const PresetRecord& record) const noexcept;

    //==============================================================================
    /** `best` for playing; `plain` is the plain render, every formula as written through the C library, voice by
        voice: what the vector render is tested against (and slower by far). */
    void setRenderKernel (RenderKernels::Kernel kernel) noexcept   { renderKernel = kernel; }
    RenderKernels::Kernel getRenderKernel() const noexcept         { return renderKernel; }

    /** The counter whose readings, XOR the start values, reseed the noise and sparkle streams at every engine
        reset: the millisecond counter, so each reset draws new noise. Tests that compare renders with stored
        ones fix it, so both streams repeat from run to run. */
    using SeedCounter = juce::uint32 (*)() noexcept;
    void setSeedCounter (SeedCounter counter) noexcept             { seedCounter = counter; }
    SeedCounter getSeedCounter() const noexcept                    { return seedCounter; }

    //==============================================================================
    // For tests and tools, between blocks.
    const PresetRecord& getPreset() const noexcept                 { return preset; }
    double getSampleRate() const noexcept                          { return currentSampleRate; }
    const VoiceUnits& getVoices() const noexcept                   { return voices; }
    const juce::Random& getRandom() const noexcept                 { return engineRandom; }
    const Modulators& getModulators() const noexcept               { return modulators; }
    const SharedNoise& getNoise() const noexcept                   { return noise; }
    const Sparkle& getSparkle() const noexcept                     { return sparkle; }
    float getMasterLevel() const noexcept                          { return master.getLevel(); }
    const EffectsChain& getEffects() const noexcept                { return effects; }

private:
    void presetChanged() noexcept;

    const ParameterValues& params;
    PresetRecord preset;                     // the engine's copy of the current sound
    double currentSampleRate = 44100.0;

    VoiceUnits voices;
    juce::Random engineRandom;

    Modulators modulators;
    SharedNoise noise;
    Sparkle sparkle;
    MasterStage master;
    EffectsChain effects;

    RenderKernels::Kernel renderKernel = RenderKernels::Kernel::best;
    SeedCounter seedCounter = juce::Time::getMillisecondCounter;
    VectorRender::Stretch stretch;          // the vector render's working memory
};
