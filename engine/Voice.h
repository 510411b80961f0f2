#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include "Envelope.h"
#include "StateVariableFilter.h"

#include <array>

/*  Everything one sounding note needs from one sample to the next. A plain record: the engine starts,
    releases and resets it, and the render advances it. A voice is free exactly when `active` is false. */
struct Voice
{
    static constexpr int maxUnison = 16;
    static constexpr int numLayers = 6;

    int note = -1;
    float velocity = 0.0f;
    bool active = false;
    bool keyHeld = false;
    double age = 0.0;
    double frequency = 440.0;
    double targetFrequency = 440.0;
    std::array<double, numLayers> layerPhases {};
    std::array<double, maxUnison> osc1Phases {};
    std::array<double, maxUnison> osc1Increments {};
    std::array<double, maxUnison> osc2Phases {};
    std::array<double, maxUnison> osc2Increments {};
    juce::uint32 voiceSeed = 1;
    double texturePhase = 0.0;
    float textureWalk = 0.0f;
    float textureState1 = 0.0f;
    float textureState2 = 0.0f;
    float randomOffset = 0.0f;
    float currentPulseWidth = 0.5f;
    float currentCutoff = 2000.0f;
    float currentResonance = 0.7f;
    float appliedCutoff = -1.0f;
    float appliedResonance = -1.0f;
    float driftValue = 0.0f;
    float driftTarget = 0.0f;
    float pitchOffsetCents = 0.0f;
    float panOffset = 0.0f;
    float cutoffOffset = 0.0f;
    float attackFactor = 1.0f;
    float releaseFactor = 1.0f;
    float auraPhaseOffset = 0.0f;
    float auraRateOffset = 0.0f;
    float env2Level = 0.0f;
    float env3Level = 0.0f;
    float gateLevel = 0.0f;
    float gateTarget = 0.0f;
    float ampLevel = 0.0f;
    float dcInput = 0.0f;
    float dcOutput = 0.0f;
    std::array<float, 4> ladderStages {};

    // Envelopes and filters keep their settings across a reset; only their running state is cleared.
    Envelope ampEnvelope;
    juce::ADSR::Parameters ampEnvelopeBase { 0.1f, 0.1f, 1.0f, 0.1f };
    Envelope filterEnvelope;
    juce::ADSR::Parameters filterEnvelopeBase { 0.1f, 0.1f, 1.0f, 0.1f };
    StateVariableFilter filter1;
    StateVariableFilter filter2;

    /** Back to the free values, keeping the envelope bases, the envelopes' parameters and the filters' settings. */
    void reset() noexcept
    {
        const auto ampBase = ampEnvelopeBase;
        const auto filterBase = filterEnvelopeBase;

        note = -1; velocity = 0.0f; active = false; keyHeld = false; age = 0.0;
        frequency = targetFrequency = 440.0;
        layerPhases.fill (0.0);
        osc1Phases.fill (0.0); osc1Increments.fill (0.0);
        osc2Phases.fill (0.0); osc2Increments.fill (0.0);
        voiceSeed = 1;
        texturePhase = 0.0; textureWalk = textureState1 = textureState2 = 0.0f;
        randomOffset = 0.0f;
        currentPulseWidth = 0.5f; currentCutoff = 2000.0f; currentResonance = 0.7f;
        appliedCutoff = appliedResonance = -1.0f;
        driftValue = driftTarget = 0.0f;
        pitchOffsetCents = panOffset = cutoffOffset = 0.0f;
        attackFactor = releaseFactor = 1.0f;
        auraPhaseOffset = auraRateOffset = 0.0f;
        env2Level = env3Level = 0.0f;
        gateLevel = gateTarget = ampLevel = 0.0f;
        dcInput = dcOutput = 0.0f;
        ladderStages.fill (0.0f);

        ampEnvelopeBase = ampBase;
        filterEnvelopeBase = filterBase;
        ampEnvelope.reset();
        filterEnvelope.reset();
        filter1.reset();
        filter2.reset();
    }
};
