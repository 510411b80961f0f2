/*
 * Checks the engine's effects chain (modulation, echo and reverb) by preparing a processor from a
 * preset record, setting its macro parameters with applySettings, and passing audio through
 * runEffects in fixed-size slices. Each test builds its own TemporaryHome and processor, prepares
 * them from effectsOffRecord or everyEffectOnRecord, and only then sets parameters. Echo timing is
 * read with peakIndex and reverb length with lastAbove. The tests cover exact pass-through when
 * effects are off, the wet-mix and echo-time formulas, independence from how the audio is sliced,
 * and finite output at extremes.
 */
#include "EngineTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace EngineTest;

namespace
{
    // Expectations turn seconds into sample indices with this rate, so a 0.25 s echo lands at
    // sample 12000.
    constexpr double sampleRate = 48000.0;

    // Aggregate initialisation fills fields in order, so {false, 0.5f, 1.0f} sets width 0.5 and
    // space 1 and leaves motion, drift and air at these defaults.
    struct Settings
    {
        bool quenra = false;
        float width = 0.5f, space = 0.5f, motion = 0.5f, drift = 0.25f, air = 0.5f;
    };

    // All six parameters are written on every call, so a field left out of the braces goes back to
    // its default rather than keeping an earlier value.
    void applySettings (VeylithAudioProcessor& processor, const Settings& s)
    {
        setParameter (processor, Param::quenraMode, s.quenra ? 1.0f : 0.0f);
        setParameter (processor, Param::width, s.width);
        setParameter (processor, Param::space, s.space);
        setParameter (processor, Param::motion, s.motion);
        setParameter (processor, Param::drift, s.drift);
        setParameter (processor, Param::air, s.air);
    }

    // Returns the first index of the largest magnitude in [from, to), because the strict
    // comparison keeps the earlier sample on ties; an empty range returns from.
    int peakIndex (const float* samples, int from, int to)
    {
        int best = from;

        for (int i = from; i < to; ++i)
            if (std::abs (samples[i]) > std::abs (samples[best]))
                best = i;

        return best;
    }

    /** The index of the last sample whose magnitude exceeds the threshold, on either channel. */
    int lastAbove (const juce::AudioBuffer<float>& buffer, float threshold)
    {
        // Stays -1 when nothing exceeds the threshold, for example on silence; taking jmax over
        // both channels gives the later of the two.
        int last = -1;

        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (std::abs (buffer.getSample (ch, i)) > threshold)
                    last = juce::jmax (last, i);

        return last;
    }
}

TEST (EffectsChain, EveryEffectOffPassesTheBufferThroughUntouched)
{
    for (const bool quenra : { false, true })
    {
        TemporaryHome home;
        VeylithAudioProcessor processor;
        prepareWith (processor, effectsOffRecord());
        // Width, space, motion and drift are set to 1 and air to 0, so any macro that leaked into
        // a switched-off chain would change the samples.
        applySettings (processor, { quenra, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f });

        auto signal = noiseBurst (4096, 4096, 0.8f);
        // runEffects works in place, so an untouched copy is needed for the comparison.
        const auto input = signal;
        runEffects (processor.getEngine(), signal, 512);

        EXPECT_TRUE (sameSamples (signal, input)) << "quenra " << quenra;

        // The chain ended before its reverb step, so the reverb keeps the settings the preset gave it.
        EXPECT_EQ (processor.getEngine().effects.reverbSettings.width, 1.0f);
    }
}

TEST (EffectsChain, ModulationWetLevelFollowsSwitchAmountWidthAndVoicing)
{
    // A constant input leaves the chorus as a constant too: its wet output settles at x / (1 + feedback),
    // with feedback 0.06 when dimension is off. The mix wm then shows in the output as x·(1 - wm·0.06/1.06).
    struct Case { bool quenra; bool chorus, ensemble; float amount, width, chorusMix, expectedMix; };
    // In these cases the expected mix is a base set by the amount (chorus 0.32 to 0.52, ensemble
    // 0.28 to 0.46), scaled by 0.36 or 0.18, plus a width term: 0.07·width without Quenra, or
    // chorusMix plus 0.1·(width − 0.5) clipped at 0 with Quenra. For example, the Quenra case with
    // width 1 gives 0.18·0.32 + 0.26 + 0.05 = 0.3676.
    const Case cases[] = {
        { false, true,  false, 0.0f, 0.0f, 0.26f, 0.36f * 0.32f },                  // amount 0 still 0.32
        { false, true,  false, 0.0f, 1.0f, 0.26f, 0.36f * 0.32f + 0.07f },
        { false, true,  false, 1.0f, 0.5f, 0.26f, 0.36f * 0.52f + 0.035f },         // amount 1 only 0.52
        { false, false, true,  0.0f, 0.5f, 0.26f, 0.18f * 0.28f + 0.035f },
        { false, false, true,  1.0f, 0.0f, 0.26f, 0.18f * 0.46f },
        { true,  true,  false, 0.0f, 0.5f, 0.26f, 0.18f * 0.32f + 0.26f },          // width 0.5 is neutral
        { true,  true,  false, 0.0f, 1.0f, 0.26f, 0.18f * 0.32f + 0.26f + 0.05f },
        { true,  true,  false, 0.0f, 0.0f, 0.26f, 0.18f * 0.32f + 0.26f },          // clipped at 0
        { true,  false, true,  0.4f, 0.5f, 0.26f, 0.18f * 0.4f },                   // chorusMix needs the chorus switch
        { true,  true,  false, 1.0f, 1.0f, 1.0f,  0.78f },                          // limited to 0.78
    };

    for (const auto& c : cases)
    {
        TemporaryHome home;
        VeylithAudioProcessor processor;
        auto record = effectsOffRecord();
        record.chorus = c.chorus;
        record.ensemble = c.ensemble;
        record.chorusAmount = record.ensembleAmount = c.amount;
        record.chorusMix = c.chorusMix;
        prepareWith (processor, record);
        // Only voicing and width are given; space, motion, drift and air take the Settings
        // defaults.
        applySettings (processor, { c.quenra, c.width });

        constexpr float level = 0.5f;
        // One second of constant input is long enough for the chorus output to settle before the
        // last sample is read.
        juce::AudioBuffer<float> signal (2, 48000);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (signal.getWritePointer (ch), level, signal.getNumSamples());

        runEffects (processor.getEngine(), signal, 512);

        for (int ch = 0; ch < 2; ++ch)
        {
            const auto out = signal.getSample (ch, signal.getNumSamples() - 1);
            // This inverts out = x·(1 − wm·0.06/1.06). With wm = 0.1152, out is about 0.4967, and
            // the line gives 0.1152 back.
            const auto measuredMix = (1.0f - out / level) * 1.06f / 0.06f;
            EXPECT_NEAR (measuredMix, c.expectedMix, 2.0e-3f)
                << "quenra " << c.quenra << " chorus " << c.chorus << " amount " << c.amount << " width " << c.width;
        }
    }
}

TEST (EffectsChain, EchoRepeatsAtTheEchoTime)
{
    // Left delay: the record's time when the echo is enabled, else 0.22·space + 0.34 s brought in by dimension;
    // the right line runs at (0.94 + 0.12·width) times the left one.
    struct Case { bool quenra, delayEnabled, dimension; float space, width, leftSeconds, rightRatio; };
    // For example, with space 1 the left echo falls at 0.56·48000 = 26880 samples and the right
    // one at 1.06 times that, about 28493. Under Quenra, space 0.5 and width 0.5 give the same
    // times as 0 does outside it.
    const Case cases[] = {
        { false, true,  false, 0.5f, 1.0f, 0.25f, 1.06f },
        { false, true,  false, 0.5f, 0.0f, 0.25f, 0.94f },
        { false, false, true,  0.0f, 0.0f, 0.34f, 0.94f },
        { false, false, true,  1.0f, 1.0f, 0.56f, 1.06f },
        { true,  false, true,  0.5f, 0.5f, 0.34f, 0.94f },    // neutral macros under Quenra voicing
        { true,  false, true,  1.0f, 1.0f, 0.56f, 1.06f },
    };

    for (const auto& c : cases)
    {
        TemporaryHome home;
        VeylithAudioProcessor processor;
        auto record = effectsOffRecord();
        record.delayEnabled = c.delayEnabled;
        record.delayTime = 0.25f;
        record.dimension = c.dimension;
        prepareWith (processor, record);
        applySettings (processor, { c.quenra, c.width, c.space });

        auto signal = impulse (2, (int) (0.8 * sampleRate), 0.5f);
        runEffects (processor.getEngine(), signal, 512);

        const auto expectedLeft = c.leftSeconds * sampleRate;
        const auto expectedRight = expectedLeft * c.rightRatio;
        // The search starts at 0.1 s so that the dry impulse at index 0 cannot be taken for the
        // peak.
        const int from = (int) (0.1 * sampleRate);

        // A tolerance of one sample allows for fractional expected positions such as 28492.8.
        EXPECT_NEAR (peakIndex (signal.getReadPointer (0), from, signal.getNumSamples()), expectedLeft, 1.0)
            << "quenra " << c.quenra << " space " << c.space;
        EXPECT_NEAR (peakIndex (signal.getReadPointer (1), from, signal.getNumSamples()), expectedRight, 1.0)
            << "quenra " << c.quenra << " width " << c.width;
    }
}

TEST (EffectsChain, EchoRepeatsCarryTheMixAndSaturatingFeedback)
{
    TemporaryHome home;
    VeylithAudioProcessor processor;
    auto record = effectsOffRecord();
    record.delayEnabled = true;
    record.delayTime = 0.25f;        // 12000 samples exactly
    record.delayMix = 0.2f;
    record.delayFeedback = 0.5f;
    prepareWith (processor, record);
    applySettings (processor, { false, 0.5f, 1.0f });

    constexpr float a = 0.8f;
    auto signal = impulse (1, 40000, a);
    runEffects (processor.getEngine(), signal, 512);

    // The expected repeat level is this mix times the saturated feedback: 0.235·tanh(0.8) ≈ 0.156
    // at 12000, then 0.235·tanh(0.5·0.664) ≈ 0.075 at 24000.
    const auto mix = 0.2f + 0.035f * 1.0f;
    const auto* left = signal.getReadPointer (0);

    // The dry impulse must come out exactly unchanged, and the samples between it and the first
    // repeat must stay exactly zero.
    EXPECT_EQ (left[0], a);
    EXPECT_EQ (left[1], 0.0f);
    EXPECT_EQ (left[11999], 0.0f);
    EXPECT_NEAR (left[12000], mix * std::tanh (a), 1.0e-6f);
    EXPECT_NEAR (left[24000], mix * std::tanh (0.5f * std::tanh (a)), 1.0e-6f);
    EXPECT_NEAR (left[36000], mix * std::tanh (0.5f * std::tanh (0.5f * std::tanh (a))), 1.0e-6f);
}

TEST (EffectsChain, EachEffectSwitchChangesTheOutput)
{
    struct Case { const char* name; Param parameter; };
    const Case cases[] = {
        { "chorus", Param::chorus }, { "ensemble", Param::ensemble },
        { "dimension", Param::dimension }, { "reverb", Param::reverb },
    };

    for (const bool quenra : { false, true })
    {
        for (const auto& c : cases)
        {
            TemporaryHome home;
            VeylithAudioProcessor processor;
            prepareWith (processor, effectsOffRecord());
            applySettings (processor, { quenra, 0.8f, 0.8f });

            auto& engine = processor.getEngine();
            // Every case uses the same burst, so each "on" run is compared against the same input.
            const auto input = noiseBurst (9600, 4800, 0.5f);

            auto off = input;
            runEffects (engine, off, 512);
            // This confirms the switched-off chain is a pass-through with macros at 0.8. The same
            // engine then runs again with one switch on, so any difference comes from that switch
            // alone.
            EXPECT_TRUE (sameSamples (off, input)) << c.name;

            setParameter (processor, c.parameter, 1.0f);
            auto on = input;
            runEffects (engine, on, 512);

            float difference = 0.0f;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < input.getNumSamples(); ++i)
                    difference = juce::jmax (difference, std::abs (on.getSample (ch, i) - input.getSample (ch, i)));

            // The largest per-sample change on either channel must exceed 0.01 for the switch to
            // count as audible.
            EXPECT_GT (difference, 0.01f) << c.name << " quenra " << quenra;
            EXPECT_TRUE (allFinite (on));
        }
    }
}

TEST (EffectsChain, ReverbTailGrowsWithSpace)
{
    // Space raises both the reverb's level and its room size: the tail lasts longer above a fixed floor, and it
    // also decays more slowly, which the level alone would not change.
    const int length = (int) (8.0 * sampleRate);
    const int burst = (int) (0.05 * sampleRate);
    // Starting from the burst length means even space 0 must leave a tail that lasts past the
    // burst itself.
    int previousTail = burst;
    double previousDecaySeconds = 0.0;

    for (const float space : { 0.0f, 0.5f, 1.0f })
    {
        TemporaryHome home;
        VeylithAudioProcessor processor;
        auto record = effectsOffRecord();
        record.reverb = true;
        prepareWith (processor, record);
        applySettings (processor, { false, 0.5f, space });

        auto signal = noiseBurst (length, burst, 0.5f);
        runEffects (processor.getEngine(), signal, 512);
        EXPECT_TRUE (allFinite (signal));

        const auto tail = lastAbove (signal, 1.0e-4f);
        EXPECT_GT (tail, previousTail) << "space " << space;
        EXPECT_LT (tail, length - 1) << "space " << space << ": the tail outlasted the buffer";
        previousTail = tail;

        const auto window = (int) (0.5 * sampleRate);
        const auto early = signal.getRMSLevel (0, (int) (0.3 * sampleRate), window);
        const auto late = signal.getRMSLevel (0, (int) (0.8 * sampleRate), window);
        // This estimates a 60 dB decay time from the drop in channel-0 level between the windows
        // at 0.3 s and 0.8 s, half a second apart. For example, a 6 dB drop is 12 dB per second,
        // giving 5 s.
        const auto decaySeconds = 60.0 / (20.0 * std::log10 (early / late) / 0.5);
        // Each space setting must decay at least 5% more slowly than the one before; the first is
        // compared against 0, so any positive time passes.
        EXPECT_GT (decaySeconds, previousDecaySeconds * 1.05) << "space " << space;
        previousDecaySeconds = decaySeconds;
    }
}

TEST (EffectsChain, ReverbSwitchedOffKeepsItsTailForWhenItReturns)
{
    TemporaryHome home;
    VeylithAudioProcessor processor;
    auto record = effectsOffRecord();
    record.reverb = true;
    prepareWith (processor, record);

    auto& engine = processor.getEngine();
    auto ringing = noiseBurst (4800, 2400, 0.5f);
    runEffects (engine, ringing, 512);

    setParameter (processor, Param::reverb, 0.0f);
    juce::AudioBuffer<float> silence (2, 4800);
    silence.clear();
    runEffects (engine, silence, 512);
    // With the reverb off, a silent input must stay exactly silent, so none of the held tail
    // reaches the output.
    EXPECT_TRUE (allZero (silence));

    setParameter (processor, Param::reverb, 1.0f);
    // The same buffer is still all zero here. Any output in its first 512 samples must therefore
    // come from the tail held since the burst.
    runEffects (engine, silence, 512);
    EXPECT_GT (silence.getMagnitude (0, 512), 1.0e-4f);
}

TEST (EffectsChain, OneChannelBufferGetsTheEchoOnly)
{
    TemporaryHome home;
    VeylithAudioProcessor processor;
    auto record = everyEffectOnRecord();
    record.delayTime = 0.25f;
    prepareWith (processor, record);

    auto signal = impulse (1, 14000, 0.5f);
    runEffects (processor.getEngine(), signal, 512);

    const auto* samples = signal.getReadPointer (0);
    // With every effect on, a one-channel buffer still passes the impulse exactly. Indices 1 to
    // 11998 stay exactly zero, and only the echo appears near 0.25 s.
    EXPECT_EQ (samples[0], 0.5f);                                   // no modulation or reverb crossfade
    EXPECT_EQ (juce::FloatVectorOperations::findMaximum (samples + 1, 11998), 0.0f);
    EXPECT_EQ (juce::FloatVectorOperations::findMinimum (samples + 1, 11998), 0.0f);
    EXPECT_GT (std::abs (samples[12000]), 0.01f);
}

TEST (EffectsChain, OutputDoesNotDependOnHowTheHostSlicesTheAudio)
{
    // Blocks far larger than the prepared size must neither overrun the chorus nor change the sound.
    auto record = everyEffectOnRecord();

    const auto input = noiseBurst (20000, 6000, 0.6f);

    for (const int preparedSize : { 1, 64 })
    {
        // The reference starts empty for each prepared size and is filled by the first slicing,
        // which is 64 samples.
        juce::AudioBuffer<float> reference;

        // The sizes run from a single sample up to the whole 20000-sample input, far beyond the
        // prepared sizes of 1 and 64.
        for (const int blockSize : { 64, 1, 37, 512, 4096, 8192, 20000 })
        {
            TemporaryHome home;
            VeylithAudioProcessor processor;
            prepareWith (processor, record, sampleRate, preparedSize);
            applySettings (processor, { false, 0.9f, 0.9f, 0.9f, 0.9f });

            auto signal = input;
            runEffects (processor.getEngine(), signal, blockSize);
            EXPECT_TRUE (allFinite (signal));

            if (reference.getNumSamples() == 0)
                reference = signal;
            else
                EXPECT_TRUE (sameSamples (signal, reference)) << "prepared " << preparedSize << " block " << blockSize;
        }
    }
}

TEST (EffectsChain, StaysFiniteAtParameterRecordAndSampleRateExtremes)
{
    // Every effect on at its longest echo and biggest room; the right echo line meets its capacity at high rates.
    auto record = everyEffectOnRecord();
    record.delayTime = 1.2f;
    record.delayFeedback = 0.92f;
    record.delayMix = 0.5f;
    record.reverbSize = 1.0f;
    record.reverbDamp = 0.0f;
    record.reverbMix = 0.72f;
    record.chorusRate = 4.0f;
    record.chorusDepth = 1.0f;
    record.chorusMix = 1.0f;

    for (const double rate : { 22050.0, 44100.0, 192000.0, 384000.0 })
    {
        for (const float macros : { 0.0f, 1.0f })
        {
            for (const bool quenra : { false, true })
            {
                TemporaryHome home;
                VeylithAudioProcessor processor;
                prepareWith (processor, record, rate, 512);
                applySettings (processor, { quenra, macros, macros, macros, macros, macros });

                for (auto p : { Param::chorusAmount, Param::ensembleAmount, Param::dimensionAmount, Param::reverbAmount })
                    setParameter (processor, p, macros);

                // Full-scale noise, then a low, loud sine that the big room sustains.
                auto signal = noiseBurst ((int) rate, (int) rate / 4, 1.0f);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = (int) rate / 4; i < signal.getNumSamples(); ++i)
                        signal.setSample (ch, i, std::sin (juce::MathConstants<float>::twoPi * 40.0f * (float) i / (float) rate));

                runEffects (processor.getEngine(), signal, 4096);
                EXPECT_TRUE (allFinite (signal)) << "rate " << rate << " macros " << macros << " quenra " << quenra;
            }
        }
    }
}

TEST (EffectsChain, BlockRoutineTakesEveryBlockSizeAndOversizedBlocks)
{
    TemporaryHome home;
    VeylithAudioProcessor processor;
    auto record = everyEffectOnRecord();
    prepareWith (processor, record, 44100.0, 512);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);

    // The sizes straddle the prepared 512 on both sides, and every call carries the same note-on
    // at offset 0.
    for (const int size : { 1, 2, 3, 31, 64, 100, 511, 512, 513, 1000, 2048, 4096, 8192 })
    {
        juce::AudioBuffer<float> buffer (2, size);
        processor.processBlock (buffer, midi);
        EXPECT_TRUE (allFinite (buffer)) << "block " << size;
    }
}

TEST (EffectsChain, MissingParametersFallBackToTheRecord)
{
    EffectsChain chain;
    chain.prepare ({ sampleRate, 512, 2 });
    // An empty ParameterValues leaves every lookup without a value, so the chain has to fall back
    // on the record.
    const ParameterValues missing;

    auto record = effectsOffRecord();
    chain.updateFromPreset (record);

    const auto input = noiseBurst (4096, 2048, 0.5f);
    auto signal = input;
    chain.process (signal, record, missing);
    EXPECT_TRUE (sameSamples (signal, input));

    // The record's own switches and amounts stand in for the parameters; a missing voicing switch counts as off.
    record.reverb = true;
    record.width = 0.2f;    // away from the parameter's default, so only the record can have given it
    signal = input;
    chain.process (signal, record, missing);
    EXPECT_FALSE (sameSamples (signal, input));
    EXPECT_FLOAT_EQ (chain.reverbSettings.width, 0.64f);   // 0.55 + 0.45 * 0.2
}
