/*
 * Holds the engine's StateVariableFilter to JUCE's StateVariableTPTFilter across three filter
 * types and three sample rates. The filter is set three ways: setter by setter, through
 * setCutoffAndResonance, and by copySettingsFrom. All three must match bit for bit while cutoff
 * and resonance change every four samples and the state is cleared every 5000. A second test runs
 * ColourFilterSteps in both its per-sample and block lowpass forms against the TPT recurrence
 * recomputed in double from the filter's own coefficients and state. It then checks that putBack
 * returns the advanced state to the filter.
 */
#include "NoiseSource.h"
#include "NoiseStretch.h"
#include "StateVariableFilter.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

TEST (StateVariableFilter, MatchesJucesFilterBitForBit)
{
    using Type = juce::dsp::StateVariableTPTFilterType;

    for (const auto type : { Type::lowpass, Type::bandpass, Type::highpass })
    {
        for (const double sampleRate : { 22050.0, 48000.0, 192000.0 })
        {
            juce::dsp::StateVariableTPTFilter<float> juces;
            StateVariableFilter ours, together, copied;   // set one by one, both at once, copied from `together`
            juces.prepare ({ sampleRate, 512, 1 });
            juces.setType (type);

            // All three get the same prepare and type, so they differ only in how cutoff and
            // resonance reach them.
            for (auto* f : { &ours, &together, &copied })
            {
                f->prepare ({ sampleRate, 512, 1 });
                f->setType (type);
            }

            // One generator feeds both the parameter draws and the input samples, so their order
            // within each iteration fixes the whole signal.
            juce::uint32 seed = 0x2468ACE1u;

            // the render's way: cutoff and resonance move every few samples, the state is cleared now and then
            for (int i = 0; i < 20000; ++i)
            {
                if (i % 4 == 0)
                {
                    // Cutoff scales with the rate relative to 48 kHz and is capped at 0.49 of the
                    // sample rate before any filter sees it, so all four filters get the same
                    // value.
                    const auto cutoff = 20.0f + 10000.0f * (1.0f + NoiseSource::nextWhiteNoise (seed)) * (float) sampleRate / 48000.0f;
                    const auto resonance = 0.01f + 1.17f * (1.0f + NoiseSource::nextWhiteNoise (seed));
                    juces.setCutoffFrequency (juce::jmin (cutoff, 0.49f * (float) sampleRate));
                    ours.setCutoffFrequency (juce::jmin (cutoff, 0.49f * (float) sampleRate));
                    juces.setResonance (resonance);
                    ours.setResonance (resonance);
                    together.setCutoffAndResonance (juce::jmin (cutoff, 0.49f * (float) sampleRate), resonance);
                    // The copy is taken right after `together` changes, so `copied` never holds
                    // settings `together` did not have.
                    copied.copySettingsFrom (together);
                }

                // Resets fall at samples 4999, 9999, 14999 and 19999, just before that sample is
                // processed. Each filter's output for that sample therefore starts from cleared
                // state.
                if (i % 5000 == 4999)
                {
                    juces.reset();

                    for (auto* f : { &ours, &together, &copied })
                        f->reset();
                }

                // One input per sample, drawn after any parameter draws and fed to all four
                // filters in turn.
                const auto x = NoiseSource::nextWhiteNoise (seed);
                const auto expected = juces.processSample (0, x);
                ASSERT_EQ (ours.processSample (x), expected) << "sample " << i;
                ASSERT_EQ (together.processSample (x), expected) << "sample " << i;
                ASSERT_EQ (copied.processSample (x), expected) << "sample " << i;
            }
        }
    }
}

TEST (StateVariableFilter, ColourFilterStepsAreTheFilterToRounding)
{
    for (const double sampleRate : { 22050.0, 48000.0, 192000.0 })
    {
        for (const float cutoff : { 20.0f, 500.0f, 9000.0f, 0.49f * (float) sampleRate })
        {
            for (const float resonance : { 0.7f, 2.35f })
            {
                StateVariableFilter filter;
                filter.prepare ({ sampleRate, 512, 1 });
                filter.setCutoffAndResonance (cutoff, resonance);
                juce::uint32 seed = 0x2468ACE1u;

                // A thousand samples of warm-up mean the comparison starts from non-zero state
                // rather than from a reset filter.
                for (int i = 0; i < 1000; ++i)      // some state to start from
                    filter.processSample (NoiseSource::nextWhiteNoise (seed));

                // JUCE's steps in double precision from the same coefficients and state: the float filter itself
                // rounds too coarsely to be the yardstick near Nyquist.
                const auto c = filter.getCoefficients();
                // These double copies of the state are what the reference loop below advances on
                // its own.
                double s1 = filter.getState().s1, s2 = filter.getState().s2;
                // Both are taken from the warmed-up filter: `steps` is fed one sample at a time,
                // and `stretches` is fed in runs.
                ColourFilterSteps steps (filter), stretches (filter);
                std::vector<float> inputs (20000), stretchOutputs (inputs.size());

                for (auto& x : inputs)
                    x = NoiseSource::nextWhiteNoise (seed);

                // The stretch form in runs of awkward lengths, so that every remainder of four occurs.
                for (size_t start = 0, run = 0; start < inputs.size(); ++run)
                {
                    // Run lengths cycle 1, 4, 7, 64 and 13, which total 89. After 224 cycles
                    // (19936 samples), the rest go as 1, 4, 7 and a final run clipped to 52.
                    const auto length = std::min (inputs.size() - start, (size_t) std::array<int, 5> { 1, 4, 7, 64, 13 }[run % 5]);
                    stretches.processLowpass (inputs.data() + start, stretchOutputs.data() + start, (int) length);
                    start += length;
                }

                double worst = 0.0;

                for (size_t i = 0; i < inputs.size(); ++i)
                {
                    const double x = inputs[i];
                    // The reference step computes high-pass from the input and both states, then
                    // band-pass and low-pass, updating s1 before s2.
                    const double yHP = c.h * (x - s1 * ((double) c.g + c.R2) - s2);
                    const double yBP = yHP * c.g + s1;
                    s1 = yHP * c.g + yBP;
                    const double yLP = yBP * c.g + s2;
                    s2 = yBP * c.g + yLP;
                    // Error is divided by 1 + |yLP|, so it is near absolute for small outputs and
                    // relative for large ones.
                    worst = std::max (worst, std::abs ((double) steps.processLowpass ((float) x) - yLP) / (1.0 + std::abs (yLP)));
                    worst = std::max (worst, std::abs ((double) stretchOutputs[i] - yLP) / (1.0 + std::abs (yLP)));
                }

                EXPECT_LT (worst, 1.0e-6) << sampleRate << " Hz, cutoff " << cutoff << ", resonance " << resonance;

                // Handed back, the filter carries on from that state.
                steps.putBack (filter);
                EXPECT_NEAR (filter.getState().s1, s1, 1.0e-5 * (1.0 + std::abs (s1)));
                EXPECT_NEAR (filter.getState().s2, s2, 1.0e-5 * (1.0 + std::abs (s2)));
            }
        }
    }
}
