#pragma once

#include "RecordComparison.h"

#include "VeylithAudioProcessor.h"

#include <cstring>
#include <type_traits>

/*  Shared set-up and checks for tests that drive the processor and its engine directly. */
namespace EngineTest
{
    /** Sets a parameter as a host would, by its normalised value. */
    inline void setParameter (VeylithAudioProcessor& processor, Param p, float value)
    {
        processor.getParameterState().getParameter (parameterId (p))->setValueNotifyingHost (value);
    }

    inline float getParameter (VeylithAudioProcessor& processor, Param p)
    {
        return processor.getParameterState().getRawParameterValue (parameterId (p))->load();
    }

    /** A fresh record with every effect switched off, the echo included. */
    inline PresetRecord effectsOffRecord()
    {
        PresetRecord record;
        record.chorus = record.ensemble = record.dimension = record.reverb = false;
        record.delayEnabled = false;
        return record;
    }

    /** The fresh record with every effect on: chorus, ensemble, dimension, echo and reverb. */
    inline PresetRecord everyEffectOnRecord()
    {
        PresetRecord record;
        record.chorus = record.ensemble = record.dimension = record.reverb = true;
        record.delayEnabled = true;
        return record;
    }

    /** Makes `record` current and prepares the processor, so the engine plays it from the first block. */
    inline void prepareWith (VeylithAudioProcessor& processor, const PresetRecord& record,
                             double sampleRate = 48000.0, int blockSize = 512)
    {
        processor.applyPreset (record);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    /** Runs the engine's effects over `signal` in place, `blockSize` samples at a time, as the block routine would. */
    inline void runEffects (SynthEngine& engine, juce::AudioBuffer<float>& signal, int blockSize)
    {
        juce::ScopedNoDenormals noDenormals;

        for (int start = 0; start < signal.getNumSamples(); start += blockSize)
        {
            const auto length = juce::jmin (blockSize, signal.getNumSamples() - start);
            juce::AudioBuffer<float> block (signal.getArrayOfWritePointers(), signal.getNumChannels(), start, length);
            engine.processEffects (block);
        }
    }

    inline juce::AudioBuffer<float> impulse (int numChannels, int numSamples, float amplitude)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);
        buffer.clear();

        for (int ch = 0; ch < numChannels; ++ch)
            buffer.setSample (ch, 0, amplitude);

        return buffer;
    }

    /** Seeded white noise for `burstSamples`, then silence. */
    inline juce::AudioBuffer<float> noiseBurst (int numSamples, int burstSamples, float amplitude, juce::int64 seed = 7)
    {
        juce::Random random (seed);
        juce::AudioBuffer<float> buffer (2, numSamples);
        buffer.clear();

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < juce::jmin (burstSamples, numSamples); ++i)
                buffer.setSample (ch, i, amplitude * (2.0f * random.nextFloat() - 1.0f));

        return buffer;
    }

    inline bool allFinite (const juce::AudioBuffer<float>& buffer)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (! std::isfinite (buffer.getSample (ch, i)))
                    return false;

        return true;
    }

    inline bool allZero (const juce::AudioBuffer<float>& buffer)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (buffer.getSample (ch, i) != 0.0f)
                    return false;

        return true;
    }

    inline bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
            return false;

        for (int ch = 0; ch < a.getNumChannels(); ++ch)
            if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples()) != 0)
                return false;

        return true;
    }

    /** The value a float parameter lands on when it is set to x: clamped, then on the 0.001 grid. */
    inline float onGrid (float x)
    {
        const juce::NormalisableRange<float> range (0.0f, 1.0f, 0.001f);
        return range.snapToLegalValue (juce::jlimit (0.0f, 1.0f, x));
    }
}
