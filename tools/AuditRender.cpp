/*
 * Plays the audit's fixed chord phrase through the processor into one stereo buffer and reduces
 * that buffer to figures: non-finite samples, peak and loudness, stereo width, spectral centroid,
 * attack time and release tail. median then summarises one figure across many renderings. measure
 * expects a two-channel buffer at the audit's rate with the chord released at the hold time, as
 * renderPhrase makes it.
 */
#include "AuditRender.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>

namespace AuditRender
{
    namespace
    {
        // At 48 kHz the chord is held for 144,000 samples of 624,000; loudness runs to sample
        // 192,000.
        constexpr double holdSeconds = 3.0, followSeconds = 10.0, loudnessReleaseSeconds = 4.0;
        constexpr int chord[] = { 48, 55, 60, 64 };
        constexpr float velocity = 100.0f / 127.0f;
        // 1,300 windows cover the 624,000-sample phrase.
        constexpr int envelopeWindow = 480;   // 10 ms

        // Gains at or below 1e-10 (-200 dB) read as -200 dB, which matches the Measurement
        // defaults and keeps silence finite.
        double toDb (double gain)   { return gain > 1.0e-10 ? 20.0 * std::log10 (gain) : -200.0; }

        double spectralCentroid (const juce::AudioBuffer<float>& audio, int start, int end)
        {
            // A 4096-point FFT whose frames overlap by half (hop 2048); over the held span of
            // samples 24,000 to 144,000 that gives 57 frames.
            constexpr int order = 12, size = 1 << order;
            juce::dsp::FFT fft (order);
            juce::dsp::WindowingFunction<float> window (size, juce::dsp::WindowingFunction<float>::hann);
            std::vector<double> magnitude (size / 2, 0.0);
            // JUCE's frequency-only transform works in place on a buffer twice the FFT size.
            std::vector<float> frame (2 * size);

            for (int at = start; at + size <= end; at += size / 2)
            {
                for (int i = 0; i < size; ++i)
                    frame[(size_t) i] = 0.5f * (audio.getSample (0, at + i) + audio.getSample (1, at + i));

                // Clears the upper half the previous transform left behind.
                std::fill (frame.begin() + size, frame.end(), 0.0f);
                window.multiplyWithWindowingTable (frame.data(), size);
                fft.performFrequencyOnlyForwardTransform (frame.data());

                for (int bin = 0; bin < size / 2; ++bin)
                    magnitude[(size_t) bin] += frame[(size_t) bin];
            }

            double weighted = 0.0, total = 0.0;

            for (int bin = 1; bin < size / 2; ++bin)
            {
                // Bin 0 (DC) is left out; bin k stands for k × 48000 / 4096 Hz, so bin 100 is
                // about 1171.9 Hz.
                weighted += magnitude[(size_t) bin] * bin * sampleRate / size;
                total += magnitude[(size_t) bin];
            }

            // With no frame that fits, or only silence, the centroid is 0 Hz.
            return total > 0.0 ? weighted / total : 0.0;
        }
    }

    juce::AudioBuffer<float> renderPhrase (VeylithAudioProcessor& processor, const PresetRecord& preset)
    {
        processor.applyPreset (preset);
        processor.prepareToPlay (sampleRate, blockSize);

        const auto holdSamples = (int) (holdSeconds * sampleRate);
        const auto totalSamples = (int) ((holdSeconds + followSeconds) * sampleRate);

        juce::AudioBuffer<float> rendered (2, totalSamples);
        juce::AudioBuffer<float> block (2, blockSize);

        for (int start = 0; start < totalSamples; start += blockSize)
        {
            // 624,000 / 512 leaves a last block of 384 samples, the only block that changes size.
            const auto length = std::min (blockSize, totalSamples - start);
            // Shrinks the block without reallocating, so its storage is reused.
            block.setSize (2, length, false, false, true);

            juce::MidiBuffer midi;

            for (auto note : chord)
            {
                if (start == 0)
                    midi.addEvent (juce::MidiMessage::noteOn (1, note, velocity), 0);

                // The note-offs land in the block holding sample 144,000: it starts at 143,872, so
                // their offset is 128.
                if (holdSamples >= start && holdSamples < start + length)
                    midi.addEvent (juce::MidiMessage::noteOff (1, note), holdSamples - start);
            }

            processor.processBlock (block, midi);

            for (int channel = 0; channel < 2; ++channel)
                rendered.copyFrom (channel, start, block, channel, 0, length);
        }

        processor.releaseResources();
        return rendered;
    }

    Measurement measure (const juce::AudioBuffer<float>& audio)
    {
        Measurement m;
        const auto holdSamples = (int) (holdSeconds * sampleRate);
        const auto loudnessEnd = (int) ((holdSeconds + loudnessReleaseSeconds) * sampleRate);
        const auto total = audio.getNumSamples();

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < total; ++i)
                if (! std::isfinite (audio.getSample (channel, i)))
                    ++m.nonFiniteSamples;

        // The other figures would only repeat the NaN; a non-finite rendering is reported as such.
        if (m.isNonFinite())
            return m;

        double energy = 0.0;

        // The peak covers the whole rendering; the energy stops at the end of the loudness span.
        for (int i = 0; i < total; ++i)
            for (int channel = 0; channel < 2; ++channel)
            {
                const auto x = (double) audio.getSample (channel, i);
                m.peak = std::max (m.peak, std::abs (x));

                if (i < loudnessEnd)
                    energy += x * x;
            }

        m.peakDb = toDb (m.peak);
        // The energy is divided by both channels' samples.
        m.rmsDb = toDb (std::sqrt (energy / (2.0 * loudnessEnd)));

        // Width and colour of the held chord, once the attack has had half a second.
        const auto heldStart = (int) (0.5 * sampleRate);
        double mid = 0.0, side = 0.0;

        for (int i = heldStart; i < holdSamples; ++i)
        {
            const auto l = (double) audio.getSample (0, i), r = (double) audio.getSample (1, i);
            // Mid and side are (l + r) / 2 and (l - r) / 2 squared, so a sound identical in both
            // channels gives width 0 and a sound in one channel alone gives 1.
            mid += 0.25 * (l + r) * (l + r);
            side += 0.25 * (l - r) * (l - r);
        }

        m.width = mid > 0.0 ? std::sqrt (side / mid) : 0.0;
        m.centroidHz = spectralCentroid (audio, heldStart, holdSamples);

        // A 10 ms RMS envelope over both channels.
        std::vector<double> envelope;

        // A trailing part shorter than one window is left out.
        for (int at = 0; at + envelopeWindow <= total; at += envelopeWindow)
        {
            double sum = 0.0;

            for (int i = at; i < at + envelopeWindow; ++i)
                sum += (double) audio.getSample (0, i) * audio.getSample (0, i) + (double) audio.getSample (1, i) * audio.getSample (1, i);

            envelope.push_back (std::sqrt (sum / (2.0 * envelopeWindow)));
        }

        const auto loudest = envelope.empty() ? 0.0 : *std::max_element (envelope.begin(), envelope.end());
        m.loudestDb = toDb (loudest);

        if (loudest <= 0.0)
            return m;

        for (size_t w = 0; w < envelope.size(); ++w)
            if (envelope[w] >= loudest * std::pow (10.0, -3.0 / 20.0))
            {
                // Reported at the end of the first window within 3 dB of the loudest, so the
                // shortest attack is 0.01 s.
                m.attackSeconds = (double) ((w + 1) * envelopeWindow) / sampleRate;
                break;
            }

        const auto floor = loudest * std::pow (10.0, -60.0 / 20.0);
        // 144,000 / 480 gives window 300, the first after the note-off.
        const auto releaseWindow = (size_t) (holdSamples / envelopeWindow);
        // If nothing after the note-off rises above the floor, the tail is 0 s.
        size_t lastAbove = releaseWindow;

        for (size_t w = releaseWindow; w < envelope.size(); ++w)
            if (envelope[w] > floor)
                lastAbove = w + 1;

        // A last window above the floor at index 309 gives (310 × 480 − 144,000) / 48,000 = 0.1 s.
        m.tailSeconds = (double) (lastAbove * envelopeWindow - (size_t) holdSamples) / sampleRate;
        m.tailOutlastsRender = lastAbove == envelope.size();
        return m;
    }

    // The copy is sorted, so the caller's vector is left as it was; an even count averages the two
    // middle values, so {1, 3, 2, 4} gives 2.5, and an empty list gives 0.
    double median (std::vector<double> values)
    {
        if (values.empty())
            return 0.0;

        std::sort (values.begin(), values.end());
        const auto n = values.size();
        return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
    }
}
