/*  Renders every factory preset through the real processor (voices, effects, output gain at its default) for one
    fixed phrase and prints what each sounds like in numbers, so the factory set can be balanced by measurement:

      veylith_preset_audit [factory index ...]

    Phrase: a four-note chord (C3 G3 C4 E4, velocity 100) held 3 s, then released and followed for 10 s, at 48 kHz in
    512-sample blocks. Per preset: peak and RMS in dBFS (RMS over the 3 s hold and the first 4 s of release), the
    spectral centroid and the stereo width (side/mid RMS ratio) of the held chord, the attack (note-on to within 3 dB
    of the loudest 10 ms) and the tail (note-off until the sound stays 60 dB below that peak).

    The checks that follow the table: no preset above 0 dBFS, none near silent, RMS within 6 dB of the median, Bass
    Atmospheres' median centroid well below Shimmer Textures', Soft Keys and Dream Plucks attacking far faster than
    Ambient Pads and Cinematic Drones. Presets whose every value is given rather than designed (Orbit Motion and the
    eight Bass Atmospheres) are reported but not held to the level checks. The exit code is 1 when a check fails. */

#include "FactoryPresets.h"
#include "VeylithAudioProcessor.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <vector>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr double holdSeconds = 3.0, followSeconds = 10.0, loudnessReleaseSeconds = 4.0;
    constexpr int chord[] = { 48, 55, 60, 64 };
    constexpr float velocity = 100.0f / 127.0f;
    constexpr int envelopeWindow = 480;   // 10 ms

    struct Measurement
    {
        juce::String name, category;
        int index = 0;
        double peakDb = -200.0, rmsDb = -200.0, centroidHz = 0.0, width = 0.0, attackSeconds = -1.0, tailSeconds = -1.0;
        bool tailOutlastsRender = false;
    };

    double toDb (double gain)   { return gain > 1.0e-10 ? 20.0 * std::log10 (gain) : -200.0; }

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
            const auto length = std::min (blockSize, totalSamples - start);
            block.setSize (2, length, false, false, true);

            juce::MidiBuffer midi;

            for (auto note : chord)
            {
                if (start == 0)
                    midi.addEvent (juce::MidiMessage::noteOn (1, note, velocity), 0);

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

    double spectralCentroid (const juce::AudioBuffer<float>& audio, int start, int end)
    {
        constexpr int order = 12, size = 1 << order;
        juce::dsp::FFT fft (order);
        juce::dsp::WindowingFunction<float> window (size, juce::dsp::WindowingFunction<float>::hann);
        std::vector<double> magnitude (size / 2, 0.0);
        std::vector<float> frame (2 * size);

        for (int at = start; at + size <= end; at += size / 2)
        {
            for (int i = 0; i < size; ++i)
                frame[(size_t) i] = 0.5f * (audio.getSample (0, at + i) + audio.getSample (1, at + i));

            std::fill (frame.begin() + size, frame.end(), 0.0f);
            window.multiplyWithWindowingTable (frame.data(), size);
            fft.performFrequencyOnlyForwardTransform (frame.data());

            for (int bin = 0; bin < size / 2; ++bin)
                magnitude[(size_t) bin] += frame[(size_t) bin];
        }

        double weighted = 0.0, total = 0.0;

        for (int bin = 1; bin < size / 2; ++bin)
        {
            weighted += magnitude[(size_t) bin] * bin * sampleRate / size;
            total += magnitude[(size_t) bin];
        }

        return total > 0.0 ? weighted / total : 0.0;
    }

    Measurement measure (const juce::AudioBuffer<float>& audio)
    {
        Measurement m;
        const auto holdSamples = (int) (holdSeconds * sampleRate);
        const auto loudnessEnd = (int) ((holdSeconds + loudnessReleaseSeconds) * sampleRate);
        const auto total = audio.getNumSamples();

        double peak = 0.0, energy = 0.0;

        for (int i = 0; i < total; ++i)
            for (int channel = 0; channel < 2; ++channel)
            {
                const auto x = (double) audio.getSample (channel, i);
                peak = std::max (peak, std::abs (x));

                if (i < loudnessEnd)
                    energy += x * x;
            }

        m.peakDb = toDb (peak);
        m.rmsDb = toDb (std::sqrt (energy / (2.0 * loudnessEnd)));

        // Width and colour of the held chord, once the attack has had half a second.
        const auto heldStart = (int) (0.5 * sampleRate);
        double mid = 0.0, side = 0.0;

        for (int i = heldStart; i < holdSamples; ++i)
        {
            const auto l = (double) audio.getSample (0, i), r = (double) audio.getSample (1, i);
            mid += 0.25 * (l + r) * (l + r);
            side += 0.25 * (l - r) * (l - r);
        }

        m.width = mid > 0.0 ? std::sqrt (side / mid) : 0.0;
        m.centroidHz = spectralCentroid (audio, heldStart, holdSamples);

        // A 10 ms RMS envelope over both channels.
        std::vector<double> envelope;

        for (int at = 0; at + envelopeWindow <= total; at += envelopeWindow)
        {
            double sum = 0.0;

            for (int i = at; i < at + envelopeWindow; ++i)
                sum += (double) audio.getSample (0, i) * audio.getSample (0, i) + (double) audio.getSample (1, i) * audio.getSample (1, i);

            envelope.push_back (std::sqrt (sum / (2.0 * envelopeWindow)));
        }

        const auto loudest = envelope.empty() ? 0.0 : *std::max_element (envelope.begin(), envelope.end());

        if (loudest <= 0.0)
            return m;

        for (size_t w = 0; w < envelope.size(); ++w)
            if (envelope[w] >= loudest * std::pow (10.0, -3.0 / 20.0))
            {
                m.attackSeconds = (double) ((w + 1) * envelopeWindow) / sampleRate;
                break;
            }

        const auto floor = loudest * std::pow (10.0, -60.0 / 20.0);
        const auto releaseWindow = (size_t) (holdSamples / envelopeWindow);
        size_t lastAbove = releaseWindow;

        for (size_t w = releaseWindow; w < envelope.size(); ++w)
            if (envelope[w] > floor)
                lastAbove = w + 1;

        m.tailSeconds = (double) (lastAbove * envelopeWindow - (size_t) holdSamples) / sampleRate;
        m.tailOutlastsRender = lastAbove == envelope.size();
        return m;
    }

    double median (std::vector<double> values)
    {
        if (values.empty())
            return 0.0;

        std::sort (values.begin(), values.end());
        const auto n = values.size();
        return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
    }

    // Orbit Motion and the Bass Atmospheres are given value for value; they are reported but not held to the marks.
    bool isGivenWhole (int index)   { return index == 32 || index >= 56; }
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    // The processor reads and writes its user folder under HOME; keep the real one out of an audit.
    const auto temporaryHome = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                   .getNonexistentChildFile ("veylith-audit-home", {}, false);
    temporaryHome.createDirectory();
    setenv ("HOME", temporaryHome.getFullPathName().toRawUTF8(), 1);
    unsetenv ("XDG_CONFIG_HOME");
    const juce::ScopeGuard removeHome { [&temporaryHome] { temporaryHome.deleteRecursively(); } };

    std::vector<int> indices;

    for (int a = 1; a < argc; ++a)
        indices.push_back (juce::String (argv[a]).getIntValue());

    if (indices.empty())
        for (int i = 0; i < numFactoryPresets; ++i)
            indices.push_back (i);

    const auto presets = makeFactoryPresets();
    VeylithAudioProcessor processor;
    processor.setPlayConfigDetails (0, 2, sampleRate, blockSize);

    std::vector<Measurement> results;

    std::printf ("%-3s %-20s %-17s %8s %8s %9s %6s %7s %7s\n", "#", "preset", "category", "peak dB", "RMS dB",
                 "centroid", "width", "attack", "tail");

    for (auto index : indices)
    {
        if (index < 0 || index >= presets.size())
            continue;

        const auto& preset = presets.getReference (index);
        auto m = measure (renderPhrase (processor, preset));
        m.name = preset.name;
        m.category = preset.category;
        m.index = index;

        std::printf ("%-3d %-20s %-17s %8.1f %8.1f %8.0fHz %6.2f %6.2fs %5.1fs%s\n", index, m.name.toRawUTF8(),
                     m.category.toRawUTF8(), m.peakDb, m.rmsDb, m.centroidHz, m.width, m.attackSeconds, m.tailSeconds,
                     m.tailOutlastsRender ? "+" : "");
        std::fflush (stdout);
        results.push_back (m);
    }

    // The checks.
    bool allPassed = true;
    const auto report = [&allPassed] (bool passed, const juce::String& what)
    {
        allPassed = allPassed && passed;
        std::printf ("%s  %s\n", passed ? "ok  " : "FAIL", what.toRawUTF8());
    };

    // A miss by a preset that is given whole is noted, not failed: its values are not ours to change.
    const auto miss = [&report] (const Measurement& m, const juce::String& what)
    {
        if (isGivenWhole (m.index))
            std::printf ("note  %s: %s (given whole)\n", m.name.toRawUTF8(), what.toRawUTF8());
        else
            report (false, m.name + ": " + what);
    };

    std::vector<double> loudness;
    std::map<juce::String, std::vector<double>> centroids, attacks;

    for (const auto& m : results)
    {
        loudness.push_back (m.rmsDb);
        centroids[m.category].push_back (m.centroidHz);
        attacks[m.category].push_back (m.attackSeconds);
    }

    const auto medianRms = median (loudness);
    std::printf ("\nmedian RMS %.1f dBFS\n", medianRms);

    for (const auto& m : results)
    {
        if (m.peakDb > 0.0)
            miss (m, "peak " + juce::String (m.peakDb, 1) + " dBFS");

        if (m.rmsDb < -50.0)
            miss (m, "near silent");
        else if (std::abs (m.rmsDb - medianRms) > 6.0)
            miss (m, "RMS " + juce::String (m.rmsDb - medianRms, 1) + " dB from the median");
    }

    if (results.size() == (size_t) numFactoryPresets)
    {
        const auto bassCentroid = median (centroids["Bass Atmospheres"]);
        const auto shimmerCentroid = median (centroids["Shimmer Textures"]);
        report (bassCentroid > 0.0 && bassCentroid < 0.5 * shimmerCentroid,
                "median centroid: Bass Atmospheres " + juce::String (bassCentroid, 0) + " Hz, Shimmer Textures "
                    + juce::String (shimmerCentroid, 0) + " Hz");

        const auto fastest = std::max (median (attacks["Soft Keys"]), median (attacks["Dream Plucks"]));
        const auto slowest = std::min (median (attacks["Ambient Pads"]), median (attacks["Cinematic Drones"]));
        report (fastest > 0.0 && fastest < 0.25 * slowest,
                "median attack: Soft Keys/Dream Plucks up to " + juce::String (fastest, 2) + " s, Ambient Pads/Cinematic Drones from "
                    + juce::String (slowest, 2) + " s");
    }

    return allPassed ? 0 : 1;
}
