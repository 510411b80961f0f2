#pragma once

#include "ParameterValues.h"
#include "PresetRecord.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

/*  Modulation (one chorus serving the chorus, ensemble and dimension switches), echo and reverb, run on the
    summed voices after the master stage. Each stage is computed wet and crossfaded with the dry signal here;
    the echo adds its repeats to the dry signal. The units keep their tails between blocks.

    A block of any length is processed in slices of at most the prepared block size, so nothing grows or
    overruns on the audio thread when a host sends more samples than it announced. */
class EffectsChain
{
public:
    static constexpr int maxEchoSamples = 192000;

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;
    void updateFromPreset (const PresetRecord& record) noexcept;

    /** Runs the three stages in place on channels 0 and 1 (a one-channel buffer gets the echo only), reading
        the parameters once, with the record's values where a parameter is missing. */
    void process (juce::AudioBuffer<float>& buffer, const PresetRecord& record, const ParameterValues& params) noexcept;

    /** The reverb's settings as last handed to it. */
    const juce::Reverb::Parameters& getReverbSettings() const noexcept   { return reverbSettings; }

private:
    juce::dsp::Chorus<float> modulationChorus;
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> echoLineLeft { maxEchoSamples };
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> echoLineRight { maxEchoSamples };
    juce::Reverb reverbUnit;
    juce::Reverb::Parameters reverbSettings;
    juce::AudioBuffer<float> wetBuffer;

    double sampleRate = 44100.0;
    int preparedBlockSize = 512;
};
