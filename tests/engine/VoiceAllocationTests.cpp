/*
 * Drives the processor through ProcessorFixture with blocks of MIDI, then inspects per-voice
 * engine state. It covers pitch and velocity at note start, fixed unison phases, envelope times,
 * reset, release, voice stealing and which MIDI events act. replayNoteStart repeats a note start's
 * draws on a separate juce::Random seeded like the engine's, or copied from it. expectDrawn
 * compares every drawn value with the voice's lanes. Any change in the number, kind or order of
 * draws a note start makes therefore shows up as a mismatch.
 */
#include "ProcessorFixture.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
    // Defaults are channel 1 and velocity 100; tests that check velocity pass it explicitly.
    juce::MidiMessage on (int note, int channel = 1, int velocity = 100)   { return juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity); }
    juce::MidiMessage off (int note, int channel = 1)                      { return juce::MidiMessage::noteOff (channel, note); }

    /** What a note start takes from the engine's generator, replayed draw by draw in the order it makes them:
        six layer phases; for each of the sixteen unison voices two phases and one float left unused; the
        voice's own seed; the texture phase and one double left unused; the random offset; the seven
        variations; the drift value and target. */
    struct NoteStartDraws
    {
        std::array<double, 6> layerPhases {};
        std::array<double, 16> osc1Phases {}, osc2Phases {};
        juce::uint32 voiceSeed = 0;
        double texturePhase = 0.0;
        float randomOffset = 0, pitchOffsetCents = 0, panOffset = 0, cutoffOffset = 0, attackFactor = 0,
              releaseFactor = 0, auraPhaseOffset = 0, auraRateOffset = 0, driftValue = 0, driftTarget = 0;
    };

    // Every nextDouble, nextFloat and nextInt call advances the generator, so this must make the
    // same calls in the same order as a note start. One extra or missing draw shifts every value
    // after it.
    NoteStartDraws replayNoteStart (juce::Random& random, float voiceVariation)
    {
        constexpr auto twoPi = juce::MathConstants<double>::twoPi;
        NoteStartDraws d;

        for (auto& phase : d.layerPhases)
            phase = twoPi * random.nextDouble();

        for (size_t i = 0; i < 16; ++i)
        {
            d.osc1Phases[i] = twoPi * random.nextDouble();
            d.osc2Phases[i] = twoPi * random.nextDouble();
            // This value is drawn and discarded only to keep the replay in step, the third draw
            // per unison voice.
            random.nextFloat();
        }

        // nextInt(2147483646) gives 0 to 2147483645, so the seed lies in 1 to 2147483646 and is
        // never zero.
        d.voiceSeed = (juce::uint32) (random.nextInt (2147483646) + 1);
        d.texturePhase = twoPi * random.nextDouble();
        random.nextDouble();
        // nextFloat in [0, 1) maps to [−1, 1).
        d.randomOffset = 2.0f * random.nextFloat() - 1.0f;

        const auto m = voiceVariation;
        // Each call draws once. The statements below run in order, which fixes which draw each
        // variation gets.
        const auto r = [&random] { return 2.0f * random.nextFloat() - 1.0f; };
        // Each bound is a floor plus a share of voiceVariation. For example, pitch may move up to
        // ±0.5 cents at m = 0 and ±5.5 cents at m = 1.
        d.pitchOffsetCents = r() * (5.0f * m + 0.5f);
        d.panOffset = r() * (0.1f * m + 0.01f);
        d.cutoffOffset = r() * (0.055f * m + 0.005f);
        d.attackFactor = 1.0f + r() * (0.12f * m + 0.015f);
        d.releaseFactor = 1.0f + r() * (0.16f * m + 0.02f);
        d.auraPhaseOffset = r() * (0.24f * m + 0.02f);
        d.auraRateOffset = r() * (0.18f * m + 0.01f);
        // Drift value and target keep the unscaled −1 to 1 draw.
        d.driftValue = r();
        d.driftTarget = r();
        return d;
    }

    /** The envelope times a note start gives from those of its moment and its drawn factors. */
    EnvelopeTimes scaledTimes (const juce::ADSR::Parameters& base, const NoteStartDraws& d)
    {
        // After scaling, attack is clamped to 0.001–12 s and release to 0.05–18 s, while decay and
        // sustain pass through. For example, a 9 s release with factor 1.02 gives 9.18 s, inside
        // the range.
        return { juce::jlimit (0.001f, 12.0f, base.attack * d.attackFactor), base.decay, base.sustain,
                 juce::jlimit (0.05f, 18.0f, base.release * d.releaseFactor) };
    }

    // Lane arrays are indexed by voice last, with unison phases as [bank][lane][voice]. v must be
    // the voice the note actually started on.
    void expectDrawn (ProcessorFixture& f, int v, const NoteStartDraws& d)
    {
        const auto& units = f.voices();
        const auto& layers = units.layers.getLanes();
        const auto& oscillators = units.oscillators.getLanes();

        for (size_t i = 0; i < d.layerPhases.size(); ++i)
            EXPECT_DOUBLE_EQ (layers.phases[i][v], d.layerPhases[i]) << "layer " << i;

        for (size_t i = 0; i < d.osc1Phases.size(); ++i)
        {
            EXPECT_DOUBLE_EQ (oscillators.phases[0][i][v], d.osc1Phases[i]) << "unison " << i;
            EXPECT_DOUBLE_EQ (oscillators.phases[1][i][v], d.osc2Phases[i]) << "unison " << i;
        }

        EXPECT_EQ (f.core().seed[v], d.voiceSeed);
        EXPECT_DOUBLE_EQ (layers.texturePhase[v], d.texturePhase);
        EXPECT_FLOAT_EQ (f.core().randomOffset[v], d.randomOffset);
        EXPECT_FLOAT_EQ (oscillators.pitchOffsetCents[v], d.pitchOffsetCents);
        EXPECT_FLOAT_EQ (units.output.getLanes().panOffset[v], d.panOffset);
        EXPECT_FLOAT_EQ (units.filter.getLanes().cutoffOffset[v], d.cutoffOffset);
        EXPECT_FLOAT_EQ (layers.auraPhaseOffset[v], d.auraPhaseOffset);
        EXPECT_FLOAT_EQ (layers.auraRateOffset[v], d.auraRateOffset);
        EXPECT_FLOAT_EQ (units.drift.getLanes().value[v], d.driftValue);
        EXPECT_FLOAT_EQ (units.drift.getLanes().target[v], d.driftTarget);

        // Attack and release are compared exactly, so the engine must reach them with the same
        // float products and clamps as scaledTimes.
        const auto times = f.amplitude().envelope.getParameters (v);
        const auto expected = scaledTimes (f.engine().getEnvelopeSeconds (f.engine().getPreset()), d);
        EXPECT_EQ (times.attack, expected.attack);
        EXPECT_EQ (times.release, expected.release);
    }
}

TEST (VoiceStart, PitchAndVelocityFollowTheNote)
{
    ProcessorFixture f;
    struct Case { int note; double hz; };

    // Equal temperament from note 69 at 440 Hz: note 57 is an octave down, and 0 and 127 are the
    // ends of the MIDI range. The tolerance is one part per million.
    for (auto c : { Case { 69, 440.0 }, Case { 57, 220.0 }, Case { 60, 261.6255653 }, Case { 0, 8.1757989 }, Case { 127, 12543.8539514 } })
    {
        // Releasing all notes and calling releaseResources before each case lets the next note be
        // expected on voice 0.
        f.block ({ juce::MidiMessage::allNotesOff (1) }, 0);
        f.processor.releaseResources();
        f.block ({ on (c.note, 1, 127) }, 0);
        EXPECT_NEAR (f.core().frequency[0], c.hz, 1.0e-6 * c.hz);
        EXPECT_FLOAT_EQ (f.core().velocity[0], 1.0f);
    }

    // Voice 0 is still held, so this note takes voice 1, and velocity 64 reads as 64/127.
    f.block ({ on (61, 1, 64) }, 0);
    EXPECT_FLOAT_EQ (f.core().velocity[1], 64.0f / 127.0f);
}

TEST (VoiceStart, VariationsReplayThePresetsSeedDrawByDraw)
{
    ProcessorFixture f;

    // The same preset and notes give the same voices each time; the second note of a pair starts where the
    // first one's draws ended, so it shows that a note start takes exactly its draws and no more.
    for (const juce::int64 seed : { 1LL, 1LL, -1LL, 0x123456789ALL })
    {
        PresetRecord record;
        record.seed = seed;
        // Seed 1 appears twice with the same variation, so the second pass must reproduce the
        // first. The other seeds use a larger variation.
        record.voiceVariation = seed == 1 ? 0.12f : 0.7f;
        f.apply (record);

        // The replay is seeded from the preset's seed, so the test expects applying a preset to
        // seed the engine's generator the same way.
        juce::Random replay (seed);

        // The replay is not reseeded between notes, so note 62 on voice 1 must continue exactly
        // where note 60's draws ended.
        for (int note : { 60, 62 })
        {
            SCOPED_TRACE ("seed " + juce::String (seed) + ", note " + juce::String (note));
            f.block ({ on (note) }, 0);
            expectDrawn (f, note == 60 ? 0 : 1, replayNoteStart (replay, record.voiceVariation));
        }
    }
}

TEST (VoiceStart, FixedUnisonPhasesSpreadAcrossTheWidth)
{
    ProcessorFixture f;
    PresetRecord r;
    r.unisonRandomPhaseEnabled = false;
    r.unisonVoices = 5;
    r.unisonPhaseWidth = 0.5f;
    f.apply (r);
    f.block ({ on (60) }, 0);

    // Five lanes over a width of 0.5 span π, from −π/2 to π/2 in steps of π/4. The second bank's
    // expected phases are these times 1.37.
    const double expected[] = { -1.5707963, -0.7853982, 0.0, 0.7853982, 1.5707963 };
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_NEAR (f.voices().oscillators.getLanes().phases[0][i][0], expected[i], 1.0e-6);
        EXPECT_NEAR (f.voices().oscillators.getLanes().phases[1][i][0], 1.37 * expected[i], 1.0e-6);
    }

    // A single lane is expected to sit at phase 0 on its own.
    r.unisonVoices = 1;
    f.apply (r);
    f.block ({ on (60) }, 0);
    EXPECT_EQ (f.voices().oscillators.getLanes().phases[0][0][0], 0.0);
}

TEST (VoiceStart, VariationsStayWithinTheirBounds)
{
    ProcessorFixture f;

    for (float m : { 0.0f, 1.0f })
    {
        PresetRecord r;
        r.voiceVariation = m;
        f.apply (r);

        for (int i = 0; i < 500; ++i)
        {
            // Copying the generator before the note lets the replay predict this note's draws
            // without advancing the engine's own generator.
            auto replay = f.engine().getRandom();
            const auto d = replayNoteStart (replay, m);
            f.block ({ on (60) }, 0);
            expectDrawn (f, 0, d);
            // The 1e-6 slack on the factor bounds absorbs the rounding of 1 + r·bound before 1 is
            // subtracted again.
            EXPECT_LE (std::abs (d.pitchOffsetCents), 5.0f * m + 0.5f);
            EXPECT_LE (std::abs (d.attackFactor - 1.0f), 0.12f * m + 0.015f + 1.0e-6f);
            EXPECT_LE (std::abs (d.releaseFactor - 1.0f), 0.16f * m + 0.02f + 1.0e-6f);
            EXPECT_LE (std::abs (d.panOffset), 0.1f * m + 0.01f);
            // Clearing between notes keeps each new note on voice 0, which expectDrawn is told to
            // read.
            f.processor.releaseResources();
        }
    }
}

TEST (VoiceStart, EnvelopeTimesComeFromTheParametersScaledByTheVoice)
{
    ProcessorFixture f;
    // At these parameter values the expected unscaled attack is 0.005 s and release 9 s, as the
    // checks below state.
    f.processor.setFloatParameter ("attack", 0.0f);
    f.processor.setFloatParameter ("release", 1.0f);
    auto replay = f.engine().getRandom();
    const auto d = replayNoteStart (replay, f.engine().getPreset().voiceVariation);
    f.block ({ on (60) }, 0);

    const auto times = f.amplitude().envelope.getParameters (0);
    const auto seconds = f.engine().getEnvelopeSeconds (f.engine().getPreset());
    // The tolerances allow for float rounding of the product with the drawn factor.
    EXPECT_NEAR (times.attack, 0.005f * d.attackFactor, 1.0e-7f);
    EXPECT_NEAR (times.release, 9.0f * d.releaseFactor, 1.0e-5f);
    EXPECT_FLOAT_EQ (times.decay, seconds.decay);
    EXPECT_FLOAT_EQ (times.sustain, seconds.sustain);
}

TEST (VoiceLifecycle, ResetKeepsEnvelopeSettingsAndClearsTheRest)
{
    ProcessorFixture f;
    f.block ({ on (60) }, 0);
    // This reference to the filter lanes stays in use after the reset, so the checks below read
    // the cleared values.
    const auto& filter = f.voices().filter.getLanes();
    const auto params = f.amplitude().envelope.getParameters (0);

    // After the reset, voice 0 is expected back at its defaults: note −1, 440 Hz, cutoff 2000,
    // resonance 0.7, seed 1, and applied cutoff −1.
    f.engine().resetVoice (0);
    EXPECT_EQ (f.core().note[0], -1);
    EXPECT_FALSE (f.voices().core.isActive (0));
    EXPECT_EQ (f.core().frequency[0], 440.0);
    EXPECT_EQ (filter.currentCutoff[0], 2000.0f);
    EXPECT_EQ (filter.currentResonance[0], 0.7f);
    EXPECT_EQ (f.core().seed[0], 1u);
    EXPECT_EQ (filter.cutoffOffset[0], 0.0f);
    EXPECT_EQ (filter.appliedCutoff[0], -1.0f);
    EXPECT_FALSE (f.amplitude().envelope.isActive (0));
    // Envelope parameters from the note start survive the reset, unlike every other field checked.
    EXPECT_EQ (f.amplitude().envelope.getParameters (0).attack, params.attack);
}

TEST (VoiceLifecycle, ReleaseKeepsTheVoiceSoundingThroughItsRelease)
{
    ProcessorFixture f;
    // The first block renders with its default length, so the voice has sounded before the
    // note-off arrives.
    f.block ({ on (60) });
    f.block ({ off (60) }, 0);

    EXPECT_FALSE (f.amplitude().keyHeld[0]);
    EXPECT_TRUE (f.voices().core.isActive (0));
    EXPECT_TRUE (f.amplitude().envelope.isActive (0));
}

//==============================================================================
TEST (MidiHandling, SeventeenNotesInOneBlockRestartVoiceZero)
{
    ProcessorFixture f;
    juce::MidiBuffer midi;
    // Sixteen voices hold notes 1 to 16, and note 17 steals voice 0. No samples are rendered, so
    // every age is still zero when it is taken.
    for (int note = 1; note <= 17; ++note)
        midi.addEvent (on (note), 0);

    juce::AudioBuffer<float> buffer (2, 0);
    f.processor.processBlock (buffer, midi);

    EXPECT_EQ (f.core().note[0], 17);
    for (int i = 1; i < 16; ++i)
        EXPECT_EQ (f.core().note[i], i + 1);
    EXPECT_EQ (f.core().age[0], 0.0);
}

TEST (MidiHandling, TheOldestVoiceIsStolenWhetherHeldOrReleased)
{
    ProcessorFixture f;
    // Each note gets its own 64-sample block, so voice 0 is the oldest and voice 15 the youngest.
    for (int note = 40; note < 56; ++note)
        f.block ({ on (note) }, 64);

    // Age advances only when the render runs: each voice has rendered one block of 64 samples more than the next.
    for (int i = 1; i < 16; ++i)
        ASSERT_GT (f.core().age[i - 1], f.core().age[i]);

    // A released voice can still be stolen; releasing note 40 leaves voice 0 oldest, and note 80
    // takes it.
    f.block ({ off (40) }, 0);
    f.block ({ on (80) }, 0);
    EXPECT_EQ (f.core().note[0], 80);
    EXPECT_EQ (f.core().age[0], 0.0);

    // A freed voice is taken before any steal, even though older voices are still sounding.
    f.engine().resetVoice (5);
    f.block ({ on (81) }, 0);
    EXPECT_EQ (f.core().note[5], 81);
}

TEST (MidiHandling, NoteOffsReleaseEveryMatchingVoiceOnAnyChannel)
{
    ProcessorFixture f;
    // Note-offs match the note number only: channel 3 releases note 60 on channels 1 and 2 but not
    // note 64.
    f.block ({ on (60, 1), on (60, 2), on (64, 1) }, 0);
    f.block ({ off (60, 3) }, 0);
    EXPECT_FALSE (f.amplitude().keyHeld[0]);
    EXPECT_FALSE (f.amplitude().keyHeld[1]);
    EXPECT_TRUE (f.amplitude().keyHeld[2]);

    f.block ({ juce::MidiMessage::noteOn (1, 64, (juce::uint8) 0) }, 0);   // velocity 0 is a note-off
    EXPECT_FALSE (f.amplitude().keyHeld[2]);
}

TEST (MidiHandling, AllNotesControllersReleaseEverythingAndOthersAreIgnored)
{
    // In MIDI, controllers 120 and 123 are all-sound-off and all-notes-off, and both are sent here
    // on channel 9 to voices started on channel 1.
    for (int controller : { 120, 123 })
    {
        ProcessorFixture f;
        f.block ({ on (60), on (64), on (67) }, 0);
        // Sustain-pedal controller, pitch wheel and program change must leave the keys held.
        f.block ({ juce::MidiMessage::controllerEvent (1, 64, 127), juce::MidiMessage::pitchWheel (1, 0),
                   juce::MidiMessage::programChange (1, 5) }, 0);
        EXPECT_TRUE (f.amplitude().keyHeld[0]);

        f.block ({ juce::MidiMessage::controllerEvent (9, controller, 0) }, 0);
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE (f.amplitude().keyHeld[i]) << controller;
    }
}

TEST (MidiHandling, MalformedEventsAreSkipped)
{
    ProcessorFixture f;
    juce::MidiBuffer midi;
    const juce::uint8 shortNoteOn[] = { 0x90, 60 };
    const juce::uint8 highNote[] = { 0x90, 200, 100 };
    const juce::uint8 loudNote[] = { 0x90, 62, 200 };
    // These are a two-byte note-on, a note number of 200, and a velocity of 200. Only the last is
    // expected to start a voice, read at velocity 1.
    midi.addEvent (shortNoteOn, 2, 0);
    midi.addEvent (highNote, 3, 0);
    midi.addEvent (loudNote, 3, 0);

    juce::AudioBuffer<float> buffer (2, 0);
    f.processor.processBlock (buffer, midi);

    EXPECT_EQ (f.core().note[0], 62);           // only the well-formed note started
    EXPECT_FLOAT_EQ (f.core().velocity[0], 1.0f);
    EXPECT_FALSE (f.voices().core.isActive (1));
}
