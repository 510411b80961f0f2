#pragma once

#include "VeylithAudioProcessor.h"

#include <vector>

/*  The preset audit's one fixed phrase and what it measures of it, shared by the audit of the factory set and the
    audit of generated sounds so that their figures compare directly.

    Phrase: a four-note chord (C3 G3 C4 E4, velocity 100) held 3 s, then released and followed for 10 s, at 48 kHz in
    512-sample blocks, through the real processor (voices, effects, output gain at its default). */
namespace AuditRender
{
    inline constexpr double sampleRate = 48000.0;
    inline constexpr int blockSize = 512;

    /** A sound whose loudest 10 ms stay below this is near silent. Taken from the loudest moment rather than the
        phrase's RMS, so a short pluck is judged by how loud it plays, not by the silence after it. */
    inline constexpr double nearSilentDb = -45.0;

    /** What one rendering of the phrase sounds like in numbers. */
    struct Measurement
    {
        double peak = 0.0;                       // largest finite sample magnitude, both channels
        double peakDb = -200.0, rmsDb = -200.0;  // RMS over the hold and the first 4 s of release
        double loudestDb = -200.0;               // RMS of the loudest 10 ms
        double centroidHz = 0.0, width = 0.0;    // of the held chord: spectral centroid, side/mid RMS ratio
        double attackSeconds = -1.0;             // note-on to within 3 dB of the loudest 10 ms
        double tailSeconds = -1.0;               // note-off until the sound stays 60 dB below that
        bool tailOutlastsRender = false;
        int nonFiniteSamples = 0;                // NaN or inf anywhere in the rendering

        bool clips() const noexcept          { return peak >= 1.0; }
        bool isNearSilent() const noexcept   { return loudestDb < nearSilentDb; }
        bool isNonFinite() const noexcept    { return nonFiniteSamples > 0; }
    };

    /** Applies the sound and plays the phrase; quenraMode and output stay as the processor holds them. */
    juce::AudioBuffer<float> renderPhrase (VeylithAudioProcessor& processor, const PresetRecord& preset);

    Measurement measure (const juce::AudioBuffer<float>& rendered);

    double median (std::vector<double> values);
}
