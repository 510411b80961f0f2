#include "EffectsChain.h"

void EffectsChain::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    preparedBlockSize = (int) spec.maximumBlockSize;

    modulationChorus.prepare (spec);
    modulationChorus.reset();

    echoLineLeft.prepare (spec);
    echoLineLeft.reset();
    echoLineRight.prepare (spec);
    echoLineRight.reset();

    if (wetBuffer.getNumChannels() != 2 || wetBuffer.getNumSamples() != preparedBlockSize)
        wetBuffer.setSize (2, preparedBlockSize, false, false, true);

    reverbUnit.reset();
    reverbUnit.setSampleRate (sampleRate);
}

void EffectsChain::reset() noexcept
{
    modulationChorus.reset();
    echoLineLeft.reset();
    echoLineRight.reset();
    reverbUnit.reset();
}

void EffectsChain::updateFromPreset (const PresetRecord& record) noexcept
{
    modulationChorus.setRate (record.chorusRate);
    modulationChorus.setDepth (record.chorusDepth);
    modulationChorus.setMix (1.0f);

    reverbSettings.roomSize = record.reverbSize;
    reverbSettings.damping = record.reverbDamp;
    reverbSettings.wetLevel = 1.0f;
    reverbSettings.dryLevel = 0.0f;
    reverbSettings.width = 1.0f;
    reverbSettings.freezeMode = 0.0f;
    reverbUnit.setParameters (reverbSettings);
}

void EffectsChain::process (juce::AudioBuffer<float>&, const PresetRecord&, const ParameterValues&) noexcept
{
}
