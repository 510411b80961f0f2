#include "TestSupport.h"
#include "VeylithAudioProcessor.h"

#include <gtest/gtest.h>

#include <functional>

/*  What the macros, key tracking and velocity do to a held note, measured through the processor (the shipped
    vector render, master stage and output gain): the factor each moves the voice's settled cutoff by, as the
    cutoff formula gives it, the way the weight of its overtones then goes, and the level velocity gives. */
namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    /** A held note with nothing that moves by itself and little beside the filtered oscillators: one unison lane
        per oscillator (no beating), no motion or drift (so no LFO, drift walk or slow motion), no noise, sparkle,
        effects or env2 cutoff weight, and veylith, air, space and glow at 0, which leaves of the layers only the
        sub-octave and a trace of the fifth. A quiet sustain keeps the master stage's tanh all but linear. */
    PresetRecord stillRecord()
    {
        PresetRecord r;
        r.chorus = r.ensemble = r.dimension = r.reverb = false;
        r.delayEnabled = false;
        r.unisonVoices = 1;
        r.motion = r.drift = 0.0f;
        r.veylith = r.air = r.space = 0.0f;
        r.whiteNoiseMix = r.pinkNoiseMix = 0.0f;
        r.sparkleAmount = r.glowAmount = 0.0f;
        r.auraAmount = r.harmonicGlowAmount = r.airTextureAmount = 0.0f;
        r.voiceVariation = 0.0f;
        r.env2Amount = 0.0f;
        r.attack = 0.005f; r.decay = 0.1f; r.sustain = 0.25f; r.release = 0.3f;
        r.cutoff = 2000.0f;
        r.filterKeyTrack = 0.0f;
        return r;
    }

    struct HeldNote
    {
        float settledCutoff = 0.0f;   // voice 0's smoothed cutoff after a second
        double rms = 0.0;             // both channels, over the second half of the second
        double overtones = 0.0;       // overtoneWeight of the same stretch, dB
    };

    /** The weight of a note's overtones: the power of harmonics 2 to 8 over that of the fundamental, in dB, each
        taken by a Hann-windowed DFT at its own frequency. The sub-octave and the fifth, which the voice filter
        does not touch, fall between the harmonics (at odd multiples of half the note). */
    double overtoneWeight (const std::vector<float>& mono, double fundamental)
    {
        auto power = [&] (double frequency)
        {
            const auto n = mono.size();
            const auto w = juce::MathConstants<double>::twoPi * frequency / sampleRate;
            double re = 0.0, im = 0.0;

            for (size_t i = 0; i < n; ++i)
            {
                const auto hann = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * (double) i / (double) n);
                re += hann * mono[i] * std::cos (w * (double) i);
                im += hann * mono[i] * std::sin (w * (double) i);
            }

            return re * re + im * im;
        };

        double overtones = 0.0;

        for (int k = 2; k <= 8; ++k)
            overtones += power (k * fundamental);

        return 10.0 * std::log10 (overtones / power (fundamental));
    }

    /** One note held for a second on a fresh processor; the same seed gives every note the same variations. */
    HeldNote holdNote (const PresetRecord& record, int note, int velocity)
    {
        TemporaryHome home;
        VeylithAudioProcessor processor;
        processor.applyPreset (record);
        processor.prepareToPlay (sampleRate, blockSize);

        std::vector<float> mono;
        double sum = 0.0;
        juce::AudioBuffer<float> buffer (2, blockSize);
        const auto total = (int) sampleRate, from = total / 2;

        for (int start = 0; start < total; start += blockSize)
        {
            juce::MidiBuffer midi;

            if (start == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) velocity), 0);

            processor.processBlock (buffer, midi);

            for (int i = 0; i < blockSize; ++i)
            {
                if (start + i < from)
                    continue;

                const auto l = buffer.getSample (0, i), r = buffer.getSample (1, i);
                mono.push_back (0.5f * (l + r));
                sum += (double) l * l + (double) r * r;
            }
        }

        HeldNote held;
        held.settledCutoff = processor.getEngine().getVoices().filter.getLanes().currentCutoff[0];
        held.rms = std::sqrt (sum / (2.0 * (double) mono.size()));
        held.overtones = overtoneWeight (mono, 440.0 * std::exp2 ((note - 69) / 12.0));
        return held;
    }

    double bipolar (double x)   { return 2.0 * (x - 0.5); }
}

TEST (SoundBehaviour, ToneWarmthKeyTrackingAndVelocityMoveTheCutoffByTheirFactors)
{
    // One thing changes from the first note to the second; the cutoff is cutoff · 2^(2.05·b(T) − 1.08·b(Wm) + ...)
    // · 2^((note − 60)·keyTrack / 12) · (1 + 3·velocityToFilter·velocity) · (terms that stay the same).
    struct Case
    {
        const char* name;
        std::function<void (PresetRecord&)> first, second;
        int note, firstVelocity, secondVelocity;
        double factor;
    };

    const Case cases[] = {
        { "tone from 0.2 to 0.8", [] (PresetRecord& r) { r.tone = 0.2f; }, [] (PresetRecord& r) { r.tone = 0.8f; },
          60, 100, 100, std::exp2 (2.05 * (bipolar (0.8) - bipolar (0.2))) },
        { "warmth from 0.2 to 0.8", [] (PresetRecord& r) { r.warmth = 0.2f; }, [] (PresetRecord& r) { r.warmth = 0.8f; },
          60, 100, 100, std::exp2 (-1.08 * (bipolar (0.8) - bipolar (0.2))) },
        { "full key tracking an octave above middle C", [] (PresetRecord&) {}, [] (PresetRecord& r) { r.filterKeyTrack = 1.0f; },
          72, 100, 100, 2.0 },
        { "full key tracking an octave below middle C", [] (PresetRecord&) {}, [] (PresetRecord& r) { r.filterKeyTrack = 1.0f; },
          48, 100, 100, 0.5 },
        { "half key tracking two octaves above middle C", [] (PresetRecord&) {}, [] (PresetRecord& r) { r.filterKeyTrack = 0.5f; },
          84, 100, 100, 2.0 },
        { "velocity 32 to 127 at full velocity to filter", [] (PresetRecord& r) { r.velocityToFilter = 1.0f; },
          [] (PresetRecord& r) { r.velocityToFilter = 1.0f; }, 60, 32, 127, 4.0 / (1.0 + 3.0 * 32.0 / 127.0) },
    };

    for (const auto& c : cases)
    {
        auto first = stillRecord(), second = stillRecord();
        c.first (first);
        c.second (second);

        const auto a = holdNote (first, c.note, c.firstVelocity);
        const auto b = holdNote (second, c.note, c.secondVelocity);

        EXPECT_NEAR (b.settledCutoff / a.settledCutoff, c.factor, 0.002 * c.factor) << c.name;

        if (c.factor > 1.0)
            EXPECT_GT (b.overtones, a.overtones + 1.0) << c.name << ": a higher cutoff sounds brighter";
        else
            EXPECT_LT (b.overtones, a.overtones - 1.0) << c.name << ": a lower cutoff sounds darker";
    }
}

TEST (SoundBehaviour, FullKeyTrackingKeepsTheOvertonesAcrossTheKeyboard)
{
    // With the cutoff following the key an octave per octave, three octaves apart a note keeps the weight of its
    // overtones; with a fixed cutoff the higher note loses three octaves' worth of a 24 dB slope above it.
    auto tracked = stillRecord(), fixed = stillRecord();
    tracked.filterKeyTrack = 1.0f;

    EXPECT_NEAR (holdNote (tracked, 84, 100).overtones, holdNote (tracked, 48, 100).overtones, 2.0);
    EXPECT_LT (holdNote (fixed, 84, 100).overtones, holdNote (fixed, 48, 100).overtones - 10.0);
}

TEST (SoundBehaviour, VelocityMakesLouderNotesLouderByTheVelocityAmount)
{
    // The amplitude follows velocityToAmp·velocity + (1 − velocityToAmp): velocity 127 against 32 is
    // 20·log10 (127/32) = 11.97 dB at full amount, 4.07 dB at half and nothing at 0.
    for (const float amount : { 1.0f, 0.5f, 0.0f })
    {
        auto record = stillRecord();
        record.velocityToAmp = amount;

        const auto soft = holdNote (record, 60, 32);
        const auto loud = holdNote (record, 60, 127);
        const auto expected = 20.0 * std::log10 (1.0 / (amount * 32.0 / 127.0 + (1.0 - amount)));

        EXPECT_NEAR (20.0 * std::log10 (loud.rms / soft.rms), expected, 0.1) << "velocity to amplitude " << amount;
    }
}
