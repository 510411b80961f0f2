#pragma once

#include "ParameterLayout.h"
#include "PresetRecord.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

/*  Modulation (one chorus serving the chorus, ensemble and dimension switches), echo and reverb, run on the
    summed voices after the master stage. */
class EffectsChain
{
public:
    static constexpr int maxEchoSamples = 192000;

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;
    void updateFromPreset (const PresetRecord& record) noexcept;
    void process (juce::AudioBuffer<float>& buffer, const PresetRecord& record, const ParameterValues& params) noexcept;

    juce::dsp::Chorus<float> modulationChorus;
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> echoLineLeft { maxEchoSamples };
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> echoLineRight { maxEchoSamples };
    juce::Reverb reverbUnit;
    juce::Reverb::Parameters reverbSettings;
    juce::AudioBuffer<float> wetBuffer;

    double sampleRate = 44100.0;
    int preparedBlockSize = 512;
};
