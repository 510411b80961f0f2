#include "SynthEngine.h"

void SynthEngine::renderVoices (juce::AudioBuffer<float>&) noexcept
{
}

void SynthEngine::processEffects (juce::AudioBuffer<float>& buffer) noexcept
{
    effects.process (buffer, preset, params);
}

void SynthEngine::updateUnisonIncrements (Voice&) noexcept
{
}

void SynthEngine::setNoiseFilterCutoff (float cutoffHz) noexcept
{
    noiseColourFilter.setType (juce::dsp::StateVariableTPTFilterType::lowpass);
    noiseColourFilter.setCutoffFrequency (juce::jmin (juce::jlimit (20.0f, 20000.0f, cutoffHz),
                                                      0.49f * (float) currentSampleRate));
    noiseColourFilter.setResonance (0.7f);
}
