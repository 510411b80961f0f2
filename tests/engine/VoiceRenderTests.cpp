/*
 * Renders audio through the processor's synth engine and checks what comes out: silence with no
 * notes, pitch at several sample rates, voices freeing after release, identical output across
 * block sizes and seeds, vector render kernels matching the plain kernel, finite and bounded
 * output at extreme settings, mono folding, stereo width, sparkle and warmth. The helpers in the
 * anonymous namespace do three jobs. Some return modified copies of a preset record with effects
 * or random sources switched off. Rig owns a processor and feeds note events to its engine one
 * block at a time, collecting the samples into a Stereo. The rest measure the result: peak, RMS,
 * and a windowed DFT scan. Every test builds fresh Rig objects, so notes and voices from one
 * render never reach another.
 */
#include "TestSupport.h"
#include "VeylithAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
    // Sample vectors filled by Rig::render, which always pushes to both channels together, so the
    // two vectors have equal length.
    struct Stereo
    {
        std::vector<float> left, right;

        // Starts at 0, so an empty render has a peak of 0.
        float peak() const
        {
            float p = 0.0f;
            for (size_t i = 0; i < left.size(); ++i)
                p = std::max ({ p, std::abs (left[i]), std::abs (right[i]) });
            return p;
        }

        // Returns true for an empty render; stops at the first NaN or infinity on either channel.
        bool allFinite() const
        {
            for (size_t i = 0; i < left.size(); ++i)
                if (! std::isfinite (left[i]) || ! std::isfinite (right[i]))
                    return false;
            return true;
        }
    };

    struct NoteEvent
    {
        // sample is counted from the start of the whole render, not from a block; render converts
        // it to a block offset.
        int sample, note;
        bool on;
    };

    // Takes the record by value and returns the changed copy, so callers can nest these helpers,
    // as in withoutEffects (fastAttack ({})).
    PresetRecord withoutEffects (PresetRecord r)
    {
        r.chorus = r.ensemble = r.dimension = r.reverb = false;
        r.delayEnabled = false;
        return r;
    }

    /** No noise, no sparkle and no breath: the render then depends only on the record, the seed and the notes. */
    PresetRecord deterministic (PresetRecord r)
    {
        r = withoutEffects (r);
        r.whiteNoiseMix = r.pinkNoiseMix = 0.0f;
        r.sparkleAmount = 0.0f;
        r.air = 0.0f;
        // veylith is only capped, so a value already at or below 0.5 passes through unchanged.
        r.veylith = std::min (r.veylith, 0.5f);
        return r;
    }

    /** A processor with its parameters, rendering through its engine (effects included, output gain not). */
    class Rig
    {
    public:
        // prepareToPlay runs before any parameter or preset is set, and quenraMode is set before
        // the record is applied. preparedBlock only needs to be at least the largest block later
        // passed to render.
        Rig (const PresetRecord& record, double sampleRate, bool quenra = false, int preparedBlock = 512)
        {
            processor.prepareToPlay (sampleRate, preparedBlock);
            processor.setBoolParameter ("quenraMode", quenra);
            processor.applyPreset (record);
            processor.takePendingPreset();
        }

        // render calls the engine directly rather than processBlock, which is why output gain
        // stays out of the result.
        SynthEngine& engine()   { return processor.getEngine(); }

        // Splits numSamples into blocks of blockSize, with a shorter last block. For example,
        // 36000 samples in blocks of 4096 give 8 full blocks (32768 samples) and one of 3232.
        // Events at or beyond numSamples never reach the engine.
        Stereo render (int numSamples, int blockSize, const std::vector<NoteEvent>& notes, int numChannels = 2)
        {
            Stereo out;
            // Allocated once at the full block size. Later setSize calls pass avoidReallocating,
            // so shrinking for the last block keeps the same storage.
            juce::AudioBuffer<float> buffer (numChannels, blockSize);

            for (int start = 0; start < numSamples; start += blockSize)
            {
                const int n = std::min (blockSize, numSamples - start);
                buffer.setSize (numChannels, n, false, false, true);
                juce::MidiBuffer midi;

                // Each block scans the whole event list and keeps only the events inside its
                // window [start, start + n). A note-on and note-off for the same sample therefore
                // arrive in the same block, in list order.
                for (const auto& e : notes)
                    if (e.sample >= start && e.sample < start + n)
                        midi.addEvent (e.on ? juce::MidiMessage::noteOn (1, e.note, (juce::uint8) 100)
                                            : juce::MidiMessage::noteOff (1, e.note), e.sample - start);

                engine().process (buffer, midi);

                for (int i = 0; i < n; ++i)
                {
                    out.left.push_back (buffer.getSample (0, i));
                    // With a single channel, right repeats channel 0, so peak and allFinite still
                    // see every sample.
                    out.right.push_back (buffer.getSample (numChannels > 1 ? 1 : 0, i));
                }
            }

            return out;
        }

    private:
        // Members are built in declaration order and destroyed in reverse. The processor therefore
        // exists only while home is in place.
        TemporaryHome home;
        VeylithAudioProcessor processor;
    };

    // Every note starts at sample 0. A negative offSample leaves the notes held for the whole
    // render. Otherwise the note-offs follow all the note-ons in the list.
    std::vector<NoteEvent> chord (std::initializer_list<int> notes, int offSample = -1)
    {
        std::vector<NoteEvent> events;
        for (auto n : notes) events.push_back ({ 0, n, true });
        if (offSample >= 0)
            for (auto n : notes) events.push_back ({ offSample, n, false });
        return events;
    }

    /** The frequency of the strongest Hann-windowed DFT bin between lo and hi Hz, in 0.25 Hz steps. */
    double strongestFrequency (const std::vector<float>& x, size_t from, size_t length, double sampleRate, double lo, double hi)
    {
        // bestPower starts below any real power, so the first bin always wins at first. After that
        // the comparison is strict, so on a tie the lower frequency is kept.
        double best = lo, bestPower = -1.0;

        // From 300 to 600 Hz this visits 1201 frequencies, each summing over length samples. 0.25
        // is exact in binary, so the steps do not drift.
        for (double f = lo; f <= hi; f += 0.25)
        {
            double re = 0.0, im = 0.0;
            const double w = juce::MathConstants<double>::twoPi * f / sampleRate;

            for (size_t i = 0; i < length; ++i)
            {
                // The Hann window is zero at both ends of the segment. This cuts the leakage that
                // would otherwise pull the scan towards a neighbouring bin.
                const double hann = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * (double) i / (double) length);
                re += hann * x[from + i] * std::cos (w * (double) i);
                im += hann * x[from + i] * std::sin (w * (double) i);
            }

            if (re * re + im * im > bestPower)
            {
                bestPower = re * re + im * im;
                best = f;
            }
        }

        return best;
    }

    double rms (const std::vector<float>& x, size_t from = 0)
    {
        double sum = 0.0;
        for (size_t i = from; i < x.size(); ++i) sum += (double) x[i] * x[i];
        // The max with 1 keeps from == size from dividing by zero; in that case the result is 0.
        return std::sqrt (sum / (double) std::max<size_t> (1, x.size() - from));
    }

    PresetRecord fastAttack (PresetRecord r)
    {
        r.attack = 0.005f;
        r.decay = 0.2f;
        r.release = 0.3f;
        return r;
    }
}

//==============================================================================
TEST (VoiceRender, SilentWithoutNotesAndLeavesModulatorsAlone)
{
    // A default record with effects left on, and no notes for one second.
    Rig rig ({}, 48000.0);
    const auto out = rig.render (48000, 512, {});

    for (size_t i = 0; i < out.left.size(); ++i)
        ASSERT_TRUE (out.left[i] == 0.0f && out.right[i] == 0.0f) << "sample " << i;

    // The exact equality shows that the modulator phases do not advance while nothing sounds.
    EXPECT_EQ (rig.engine().getModulators().getPhases().lfo1, 0.0);
    EXPECT_EQ (rig.engine().getModulators().getPhases().slowA, 0.0);
    EXPECT_EQ (rig.engine().getMasterLevel(), PresetRecord{}.gain);
}

TEST (VoiceRender, NoteOnAndOffInOneBlockStaysSilent)
{
    Rig rig (withoutEffects ({}), 48000.0);
    // The note-on at sample 10 and the note-off at sample 20 fall in the same 512-sample block. No
    // sound should come out and no voice should stay active.
    const auto out = rig.render (4096, 512, { { 10, 60, true }, { 20, 60, false } });

    EXPECT_EQ (out.peak(), 0.0f);
    EXPECT_EQ (rig.engine().getVoices().core.getActive(), 0u);
}

TEST (VoiceRender, HeldNote69PeaksAt440HzAtEveryRate)
{
    for (const double sampleRate : { 44100.0, 48000.0, 96000.0 })
    {
        Rig rig (withoutEffects ({}), sampleRate);
        // Only the last half second of a 2.2-second render is scanned, well after the attack.
        const auto length = (size_t) (0.5 * sampleRate);
        const auto out = rig.render ((int) (2.2 * sampleRate), 512, chord ({ 69 }));

        const auto peak = strongestFrequency (out.left, out.left.size() - length, length, sampleRate, 300.0, 600.0);
        // Converts the error to cents. For example, a peak at 445 Hz gives 1200·log2(445/440) ≈
        // 19.6 cents, which just passes the 20-cent limit.
        EXPECT_NEAR (1200.0 * std::log2 (peak / 440.0), 0.0, 20.0) << "at " << sampleRate << " Hz: " << peak;
    }
}

TEST (VoiceRender, VoiceFreesItselfAfterReleaseAndOutputBecomesExactlyZero)
{
    constexpr double sampleRate = 48000.0;
    auto record = withoutEffects (fastAttack ({}));
    Rig rig (record, sampleRate);

    const int offAt = 24000;
    const auto releaseSeconds = rig.engine().getEnvelopeSeconds (rig.engine().getPreset()).release;
    // The margin is derived from the engine's own release time. For example, a release of 0.3 s
    // gives 24000 + (0.354 + 0.15)·48000 = 48192.
    const auto silentFrom = offAt + (int) ((1.18 * releaseSeconds + 0.15) * sampleRate);

    const auto out = rig.render (silentFrom + 24000, 512, chord ({ 48, 55, 64 }, offAt));

    // Measures from 0.1 s (sample 4800) up to the note-off, so the attack does not lower the
    // level.
    EXPECT_GT (rms (std::vector<float> (out.left.begin() + 4800, out.left.begin() + offAt)), 1.0e-3);

    for (size_t i = (size_t) silentFrom; i < out.left.size(); ++i)
        ASSERT_TRUE (out.left[i] == 0.0f && out.right[i] == 0.0f) << "sample " << i;

    EXPECT_EQ (rig.engine().getVoices().core.getActive(), 0u);
}

TEST (VoiceRender, SameRecordAndNotesRenderIdenticallyForBlockSizesThatAreMultiplesOfFour)
{
    auto record = deterministic ({});
    record.unisonVoices = 7;
    record.waveType = 4;
    record.pwmEnabled = true;
    record.lfo1Target = 15;
    record.motion = 0.9f;
    // 20480 is 5·4096, 40·512, 160·128 and 5120·4.
    const auto notes = chord ({ 45, 52, 61 }, 20480);   // on a boundary of every block size

    Rig reference (record, 48000.0);
    const auto expected = reference.render (36000, 512, notes);
    EXPECT_GT (expected.peak(), 0.01f);

    for (const int blockSize : { 4, 32, 128, 4096 })
    {
        // Prepared for 4096 samples so that the largest block size tested fits.
        Rig rig (record, 48000.0, false, 4096);
        const auto out = rig.render (36000, blockSize, notes);
        // Compared bit for bit, not within a tolerance.
        ASSERT_EQ (out.left, expected.left) << "block size " << blockSize;
        ASSERT_EQ (out.right, expected.right) << "block size " << blockSize;
    }

    auto reseeded = record;
    reseeded.seed = 2;
    Rig other (reseeded, 48000.0);
    // Changing only the seed must change the samples, so the seed really reaches the render.
    EXPECT_NE (other.render (36000, 512, notes).left, expected.left);
}

TEST (VoiceRender, VectorPathMatchesPlainFormulas)
{
    // quenra chooses the mode passed to Rig; change edits the deterministic record for that case.
    struct Case { const char* name; bool quenra; std::function<void (PresetRecord&)> change; };

    const Case cases[] = {
        { "fresh record", false, [] (PresetRecord&) {} },
        { "everything on", false, [] (PresetRecord& r)
            { r.unisonVoices = 16; r.veylith = 0.5f; r.drift = r.motion = r.warmth = r.glowAmount = 1.0f;
              r.auraAmount = r.harmonicGlowAmount = r.airTextureAmount = 1.0f; r.filterModel = 1; r.slowDriftAmount = 1.0f; } },
        { "shaped pulse and soft saw", false, [] (PresetRecord& r)
            { r.waveType = 4; r.osc2WaveType = 3; r.pwmEnabled = true; r.lfo1Target = 2; r.motion = 1.0f; r.unisonVoices = 5;
              r.auraCharacter = 2; r.filterMode = 2; } },
        { "shaped sine and organ aura", false, [] (PresetRecord& r)
            { r.waveType = 1; r.osc2WaveType = 2; r.auraCharacter = 3; r.filterBypass = true; r.unisonVoices = 9; } },
        { "classic saw and pulse", true, [] (PresetRecord& r)
            { r.waveType = 3; r.osc2WaveType = 4; r.unisonRandomPhaseEnabled = false; r.unisonVoices = 6; r.auraCharacter = 1; } },
        { "classic sine and square", true, [] (PresetRecord& r)
            { r.waveType = 0; r.osc2WaveType = 1; r.motion = 0.9f; r.drift = 0.8f; r.warmth = 0.9f; r.filterMode = 1; } },
        { "classic triangle through the ladder", true, [] (PresetRecord& r)
            { r.waveType = 2; r.osc2WaveType = 2; r.filterModel = 1; r.resonance = 0.95f; r.filterDrive = 2.0f; } },
    };

    for (const auto& c : cases)
    {
        auto record = deterministic ({});
        c.change (record);
        // Set again after change so that no case can bring sparkle back.
        record.sparkleAmount = 0.0f;
        // The notes are released at 2 s of the 3-second render, so the last second compares the
        // release tails as well.
        const auto notes = chord ({ 36, 55, 62, 71, 84 }, 96000);

        Rig plain (record, 48000.0, c.quenra);
        // The plain kernel's output is the reference that every vector kernel is measured against.
        plain.engine().setRenderKernel (RenderKernels::Kernel::plain);
        const auto expected = plain.render (3 * 48000, 512, notes);
        ASSERT_GT (expected.peak(), 0.01f) << c.name;

        for (const auto kernel : RenderKernels::vectorKernels())
        {
            Rig fast (record, 48000.0, c.quenra);
            fast.engine().setRenderKernel (kernel);
            const auto out = fast.render (3 * 48000, 512, notes);

            float worst = 0.0f;
            for (size_t i = 0; i < out.left.size(); ++i)
                worst = std::max ({ worst, std::abs (out.left[i] - expected.left[i]), std::abs (out.right[i] - expected.right[i]) });

            // Compared within 1e-5 rather than exactly, unlike the block-size test.
            EXPECT_LT (worst, 1.0e-5f) << c.name << " on " << RenderKernels::name (kernel);
        }
    }
}

TEST (VoiceRender, FreeVoicesAreNeitherRenderedNorAgedOnEveryRender)
{
    // One note sounds; the voices that share its vector register stay free, as they stay out of the sound.
    for (const auto kernel : RenderKernels::everyRender())
    {
        Rig rig (withoutEffects ({}), 48000.0);
        rig.engine().setRenderKernel (kernel);
        EXPECT_GT (rig.render (4096, 512, chord ({ 60 })).peak(), 0.0f);

        const auto& core = rig.engine().getVoices().core;
        ASSERT_TRUE (core.isActive (0));
        // Voice 0 has aged by exactly the rendered time, 4096/48000 ≈ 0.0853 s.
        EXPECT_NEAR (core.getAge (0), 4096.0 / 48000.0, 1.0e-9);

        for (int voice = 1; voice < numVoices; ++voice)
        {
            EXPECT_FALSE (core.isActive (voice)) << voice;
            EXPECT_EQ (core.getNote (voice), -1) << voice;
            // Free voices keep a note of -1 and an age of exactly 0, whichever kernel ran.
            EXPECT_EQ (core.getAge (voice), 0.0) << RenderKernels::name (kernel) << ", voice " << voice;
        }
    }
}

TEST (VoiceRender, VectorPathDrawsTheRandomStreamsInThePlainOrder)
{
    // Noise, breath, sparkle and every layer on; the voices free themselves at different samples of a block
    // (their release times vary), so the shared noise stream changes hands mid-block.
    auto record = withoutEffects (fastAttack ({}));
    record.air = 0.8f;
    record.veylith = 0.7f;
    record.whiteNoiseMix = 0.09f;
    record.pinkNoiseMix = 0.12f;
    record.sparkleAmount = 1.0f;
    record.voiceVariation = 1.0f;
    const auto notes = chord ({ 36, 43, 48, 55, 60, 64, 67, 72, 79, 84 }, 24000);

    // Each call builds a fresh rig. Fixing the seed counter at 0 before resetEngine means every
    // kernel starts from the same random streams.
    auto renderWith = [&] (RenderKernels::Kernel kernel, int blockSize)
    {
        Rig rig (record, 48000.0);
        rig.engine().setRenderKernel (kernel);
        rig.engine().setSeedCounter ([] () noexcept -> juce::uint32 { return 0; });   // both streams from their start values
        rig.engine().resetEngine();
        return rig.render (48000, blockSize, notes);
    };

    // A block of 100 samples is not a multiple of four, so the release points fall at varied
    // places within the blocks.
    for (const int blockSize : { 512, 100 })
    {
        const auto expected = renderWith (RenderKernels::Kernel::plain, blockSize);

        for (const auto kernel : RenderKernels::vectorKernels())
        {
            const auto out = renderWith (kernel, blockSize);
            float worst = 0.0f;

            for (size_t i = 0; i < out.left.size(); ++i)
                worst = std::max ({ worst, std::abs (out.left[i] - expected.left[i]), std::abs (out.right[i] - expected.right[i]) });

            EXPECT_LT (worst, 1.0e-5f) << RenderKernels::name (kernel) << ", blocks of " << blockSize;
        }
    }
}

TEST (VoiceRender, OutputStaysFiniteAndWithinTheMasterBoundAtEveryExtreme)
{
    struct Case { const char* name; std::function<void (PresetRecord&)> change; };

    // Sets every listed macro to the same value v.
    auto macros = [] (PresetRecord& r, float v)
    {
        r.veylith = r.drift = r.tone = r.motion = r.depth = r.width = r.space = r.air = r.warmth = v;
        r.sparkleAmount = r.glowAmount = v;
    };

    const Case cases[] = {
        { "macros at 0", [&] (PresetRecord& r) { macros (r, 0.0f); } },
        { "macros at 1", [&] (PresetRecord& r) { macros (r, 1.0f); r.unisonVoices = 16; } },
        { "blend, ladder, full resonance and drive", [&] (PresetRecord& r)
            { macros (r, 1.0f); r.filterModel = 1; r.resonance = 0.95f; r.filterDrive = 2.0f; r.cutoff = 20000.0f; } },
        { "high-pass 24 dB at 20 kHz, noise at maxima", [] (PresetRecord& r)
            { r.filterMode = 2; r.filterSlope = 1; r.cutoff = 20000.0f; r.resonance = 0.95f; r.whiteNoiseMix = 0.09f;
              r.pinkNoiseMix = 0.12f; r.noiseFilterCutoff = 20000.0f; r.noiseColor = 1.0f; } },
        { "band-pass 12 dB at 20 Hz", [] (PresetRecord& r) { r.filterMode = 1; r.filterSlope = 0; r.cutoff = 20.0f; r.resonance = 0.95f; } },
        { "pulses, one lane, key track and velocity", [] (PresetRecord& r)
            { r.waveType = r.osc2WaveType = 4; r.unisonVoices = 1; r.pwmEnabled = true; r.lfo1Target = r.lfo2Target = 15;
              r.lfo2Enabled = true; r.lfo1Depth = r.lfo2Depth = 1.0f; r.lfo1Rate = r.lfo2Rate = 20.0f; r.motion = 1.0f;
              r.filterKeyTrack = 1.0f; r.velocityToFilter = 1.0f; r.filterEnvAmount = 1.0f; } },
        { "saws and squares, sixteen lanes, bypass", [] (PresetRecord& r)
            { r.waveType = 3; r.osc2WaveType = 1; r.unisonVoices = 16; r.filterBypass = true; r.unisonRandomPhaseEnabled = false;
              r.unisonPhaseWidth = 1.0f; r.osc2Coarse = 7; } },
    };

    // The bound checked below is 1.18·0.97 ≈ 1.145.
    const double rates[] = { 22050.0, 32000.0, 44100.0, 96000.0, 192000.0 };
    const int blockSizes[] = { 1, 37, 512, 4096 };
    int rateIndex = 0;

    for (const auto& c : cases)
    {
        for (const bool quenra : { false, true })
        {
            auto record = withoutEffects (fastAttack ({}));
            c.change (record);

            // Walk the rates and block sizes across the cases so every pairing of each comes up.
            const auto sampleRate = rates[rateIndex % 5];
            const auto blockSize = blockSizes[rateIndex % 4];
            ++rateIndex;

            Rig rig (record, sampleRate, quenra);
            // Note numbers 0 and 127 test both ends of the MIDI range. The notes are held for the
            // whole 0.3 s.
            const auto out = rig.render ((int) (0.3 * sampleRate), blockSize, chord ({ 0, 24, 60, 96, 108, 127 }));

            EXPECT_TRUE (out.allFinite()) << c.name << (quenra ? " (quenra)" : "") << " at " << sampleRate;
            EXPECT_LE (out.peak(), 1.18f * 0.97f) << c.name << (quenra ? " (quenra)" : "") << " at " << sampleRate;
        }
    }
}

TEST (VoiceRender, MonoBufferTakesTheFoldedSumWithinItsBound)
{
    auto record = withoutEffects (fastAttack ({}));
    record.veylith = record.warmth = record.depth = 1.0f;
    record.unisonVoices = 16;
    Rig rig (record, 44100.0);
    // One channel, so the output is checked against 1.18·0.97·1.4143 ≈ 1.619.
    const auto out = rig.render (22050, 256, chord ({ 36, 40, 43, 48, 52, 55, 60, 64 }), 1);

    EXPECT_TRUE (out.allFinite());
    EXPECT_GT (out.peak(), 0.05f);
    EXPECT_LE (out.peak(), 1.18f * 0.97f * 1.4143f);
}

TEST (VoiceRender, StereoSpreadGrowsWithWidth)
{
    double previous = -1.0;

    for (const float width : { 0.0f, 0.5f, 1.0f })
    {
        auto record = deterministic ({});
        record.width = width;
        Rig rig (record, 48000.0);
        const auto out = rig.render (3 * 48000, 512, chord ({ 48, 55, 60, 64 }));

        std::vector<float> side, mid;
        // Skips the first second, then forms side and mid signals as left minus right and left
        // plus right.
        for (size_t i = 48000; i < out.left.size(); ++i)
        {
            side.push_back (out.left[i] - out.right[i]);
            mid.push_back (out.left[i] + out.right[i]);
        }

        const auto ratio = rms (side) / rms (mid);
        // Strictly greater each time. previous starts at -1, so the first width passes as long as
        // the ratio is not negative.
        EXPECT_GT (ratio, previous) << "width " << width;
        previous = ratio;
    }
}

TEST (VoiceRender, SparkleSoundsOnlyWhenAsked)
{
    for (const float amount : { 0.0f, 1.0f })
    {
        auto record = withoutEffects ({});
        record.sparkleAmount = amount;
        Rig rig (record, 48000.0);
        auto& engine = rig.engine();

        // The sparkle's own stream as at construction, not from the clock: about one reading in a thousand
        // schedules no event loud enough within the four seconds.
        engine.setSeedCounter ([] () noexcept -> juce::uint32 { return 0; });
        engine.resetEngine();

        float loudest = 0.0f;
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer notes;
        notes.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        // The note starts in the first block and is never released. The loop adds 750 blocks of
        // 256 samples, which is 4 s at 48 kHz.
        engine.process (buffer, notes);

        for (int block = 0; block < 48000 * 4 / 256; ++block)
        {
            engine.process (buffer, {});
            // Records the sparkle's level after each block, keeping the highest value seen.
            loudest = std::max (loudest, engine.getSparkle().getLevel());
        }

        if (amount == 0.0f)
            EXPECT_EQ (loudest, 0.0f);
        else
            EXPECT_GT (loudest, 0.01f);
    }
}

TEST (VoiceRender, WarmthRaisesTheSubOctave)
{
    double band[2] {};

    for (const int i : { 0, 1 })
    {
        auto record = deterministic ({});
        record.warmth = (float) i;
        Rig rig (record, 48000.0);
        const auto out = rig.render (3 * 48000, 512, chord ({ 69 }));

        // energy at the sub-octave, 220 Hz
        const size_t from = out.left.size() - 48000;
        double re = 0.0, im = 0.0;
        // A single unwindowed DFT bin over the last 48000 samples. 220 Hz completes exactly 220
        // cycles in that span, so it sits on a bin.
        for (size_t n = 0; n < 48000; ++n)
        {
            const double w = juce::MathConstants<double>::twoPi * 220.0 * (double) n / 48000.0;
            re += out.left[from + n] * std::cos (w);
            im += out.left[from + n] * std::sin (w);
        }
        band[i] = re * re + im * im;
    }

    // A 6 dB power rise means band[1] must be at least about 3.98 times band[0].
    EXPECT_GT (10.0 * std::log10 (band[1] / band[0]), 6.0);
}
