/*
 * Checks that EnvelopeLanes lane 0, stepped with PlainMaths, gives exactly the same samples and
 * active state as juce::ADSR. It covers three sample rates, six parameter sets and five note-off
 * points, for 90 runs of 250000 samples each.
 */
#include "Envelope.h"
#include "PlainMaths.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

TEST (Envelope, MatchesJucesAdsrBitForBit)
{
    // Times around the render's own, zero times (which skip a stage), and note-offs in every stage.
    const juce::ADSR::Parameters settings[] = {
        { 0.005f, 0.035f, 0.02f, 0.08f }, { 1.35f, 1.2f, 0.86f, 3.2f }, { 0.0f, 0.3f, 0.5f, 0.2f },
        { 0.01f, 0.0f, 0.7f, 0.05f }, { 0.0f, 0.0f, 0.4f, 0.0f }, { 0.002f, 0.004f, 1.0f, 0.003f },
    };

    for (const auto sampleRate : { 22050.0, 48000.0, 192000.0 })
    {
        for (const auto& p : settings)
        {
            // Note-off at 0 releases on the first sample, and 200000 comes late enough that each
            // stage before release has finished.
            for (const int noteOffAt : { 0, 50, 400, 3000, 200000 })
            {
                juce::ADSR juces;
                EnvelopeLanes ours;
                juces.setSampleRate (sampleRate);
                juces.setParameters (p);
                ours.setParameters (0, { p.attack, p.decay, p.sustain, p.release }, sampleRate);
                juces.noteOn();
                ours.noteOn (0);

                for (int i = 0; i < 250000; ++i)
                {
                    if (i == noteOffAt)
                    {
                        juces.noteOff();
                        ours.noteOff (0);
                    }

                    // ASSERT stops the run at the first mismatch, so the message names the first
                    // sample that differs.
                    ASSERT_EQ (stepEnvelope<PlainMaths> (ours, 0), juces.getNextSample()) << "sample " << i;
                    ASSERT_EQ (ours.isActive (0), juces.isActive()) << "sample " << i;
                }

                // One extra step checks that both envelopes still agree after the loop.
                EXPECT_EQ (stepEnvelope<PlainMaths> (ours, 0), juces.getNextSample());
            }
        }
    }
}
