/*
 * Checks how VeylithAudioProcessor applies a PresetRecord. The host must see one begin, change and
 * end gesture per preset parameter in a fixed order, with output and quenraMode left alone.
 * Parameters snap to their grid while the stored record keeps its precise values, and capture
 * gives the record back on the grid. Non-finite input is sanitised without touching the caller's
 * copy. The engine takes the sound whole at the next block or at prepare, and stays silent until
 * new notes arrive. The helpers are an expected write order, a listener that logs notifications,
 * envelope curves written out independently, and a record far from the defaults.
 */
#include "EngineTestSupport.h"
#include "PresetRecordTable.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace EngineTest;
using RecordTable::sanitised;

namespace
{
    // The order in which applying a preset writes the parameters it carries.
    const Param writeOrder[] = {
        Param::veylith, Param::drift, Param::tone, Param::motion, Param::depth, Param::width, Param::space,
        Param::air, Param::warmth, Param::attack, Param::decay, Param::sustain, Param::release,
        Param::chorusAmount, Param::ensembleAmount, Param::dimensionAmount, Param::reverbAmount,
        Param::sparkleAmount, Param::glowAmount, Param::infinite, Param::breathe,
        Param::chorus, Param::ensemble, Param::dimension, Param::reverb,
    };

    /** Records every parameter notification the host would get, in order. */
    struct HostListener : juce::AudioProcessorListener
    {
        enum Kind { begin, change, end };
        // `value` is filled only for change events; begin and end carry 0.
        struct Event { Kind kind; int index; float value; };
        std::vector<Event> events;

        // Each callback appends one event, so the vector keeps notifications in the order they
        // arrived.
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            events.push_back ({ change, index, value });
        }

        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
        {
            events.push_back ({ begin, index, 0.0f });
        }

        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
        {
            events.push_back ({ end, index, 0.0f });
        }

        // Ignored so that non-parameter notifications add no events; the count of 75 depends on
        // this.
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    };

    /** The envelope curves as their table defines them, written out here so that capture is not checked
        against the code's own curves. */
    struct EnvelopeCurve
    {
        const char* name;
        // Points to the record field in seconds (a level, for sustain); `toSeconds` maps a 0..1
        // parameter to it and `toParameter` inverts that.
        float PresetRecord::* field;
        float (*toSeconds) (float parameter);
        float (*toParameter) (float seconds);
    };

    float limit01 (float x)   { return juce::jlimit (0.0f, 1.0f, x); }

    // Attack worked through: 1.35 s gives sqrt((1.35 - 0.005) / 5.495) ≈ 0.4947, which lands on
    // 0.495, and 0.005 + 5.495 * 0.495² ≈ 1.3514 s comes back. The decay exponent 0.5405405 is the
    // inverse of 1.85.
    const EnvelopeCurve envelopeCurves[] = {
        { "attack", &PresetRecord::attack,
          [] (float x) { const auto c = limit01 (x); return 0.005f + 5.495f * c * c; },
          [] (float s) { return std::sqrt (limit01 ((s - 0.005f) / 5.495f)); } },
        { "decay", &PresetRecord::decay,
          [] (float x) { return 0.035f + 4.965f * std::pow (limit01 (x), 1.85f); },
          [] (float s) { return std::pow (limit01 ((s - 0.035f) / 4.965f), 0.5405405f); } },
        { "sustain", &PresetRecord::sustain,
          [] (float x) { return juce::jlimit (0.02f, 1.0f, 0.02f + 0.98f * limit01 (x)); },
          [] (float v) { return limit01 ((v - 0.02f) / 0.98f); } },
        { "release", &PresetRecord::release,
          [] (float x) { const auto c = limit01 (x); return 0.08f + 8.92f * c * c; },
          [] (float s) { return std::sqrt (limit01 ((s - 0.08f) / 8.92f)); } },
    };

    /** A record far from the defaults, with values off the parameter grid and every engine setting changed. */
    PresetRecord unusualRecord()
    {
        PresetRecord r;
        r.name = "Glass Tide";
        r.category = "Shimmer Textures";
        r.veylith = 0.3456f; r.drift = 0.1234f; r.tone = 0.9999f; r.motion = 0.0004f; r.depth = 0.6666f;
        r.width = 0.25f; r.space = 0.8125f; r.air = 0.0715f; r.warmth = 0.4321f;
        // Set on although sanitising switches both off, so the tests can see that the switches
        // follow the sanitised record.
        r.infinite = true; r.breathe = true;
        r.chorus = false; r.ensemble = true; r.dimension = true; r.reverb = false;
        r.chorusAmount = 0.1115f; r.ensembleAmount = 0.7777f; r.dimensionAmount = 0.0101f;
        r.reverbAmount = 0.9876f; r.sparkleAmount = 0.5005f; r.glowAmount = 0.3333f;
        r.seed = 0x123456789ALL;
        r.waveType = 3; r.osc2WaveType = 1; r.osc2Coarse = -12; r.pulseWidth = 0.31f; r.pwmEnabled = true;
        r.oscMix = 0.7f; r.gain = 0.61f; r.softClipEnabled = false;
        r.attack = 1.35f; r.decay = 2.2f; r.sustain = 0.4f; r.release = 5.0f;

        // Each float changed below gets its own offset, starting at 0.013 and growing by 0.0017.
        float value = 0.013f;
        bool copying = false;

        // Every engine setting gets a value of its own that sanitising keeps.
        forEachPresetField (r, [&] (const char* id, auto& field)
        {
            using T = std::decay_t<decltype (field)>;
            // Once the walk reaches velocityToAmp, this stays true, so that field and every later
            // one are changed while earlier fields keep the values set above.
            copying = copying || std::strcmp (id, "velocityToAmp") == 0;

            if (! copying)
                return;

            if constexpr (std::is_same_v<T, float>)
            {
                // For example, a first float holding 1.0 becomes 0.9 + 0.013 = 0.913, and the next
                // float's offset is 0.0147.
                field = field * 0.9f + value;
                value += 0.0017f;
            }
            else if constexpr (std::is_same_v<T, bool>)
            {
                field = ! field;
            }
        });

        // Set after the walk, so these fields hold exactly these values whatever the walk did to
        // them.
        r.cutoff = 1234.5f;
        r.filterMode = 2;
        r.unisonVoices = 7;
        r.lfo1Target = 9;
        return r;
    }
}

TEST (PresetApplication, HostSeesTwentyFiveSingleChangeGesturesInOrder)
{
    TemporaryHome home;
    VeylithAudioProcessor processor;
    setParameter (processor, Param::output, 0.2f);
    // Set before any apply, to show that applying leaves these two parameters alone.
    setParameter (processor, Param::quenraMode, 1.0f);

    HostListener listener;
    processor.addListener (&listener);

    // The second apply writes the same values again, and the host still sees every gesture.
    for (int pass = 0; pass < 2; ++pass)
    {
        listener.events.clear();
        const auto record = unusualRecord();
        processor.applyPreset (record);

        // 25 parameters with three events each make 75.
        ASSERT_EQ (listener.events.size(), 75u) << "pass " << pass;

        // Parameter i owns events 3i to 3i + 2; attack, the tenth in writeOrder, owns events 27 to
        // 29.
        for (size_t i = 0; i < 25; ++i)
        {
            const auto index = (int) writeOrder[i];
            const auto& b = listener.events[3 * i];
            const auto& c = listener.events[3 * i + 1];
            const auto& e = listener.events[3 * i + 2];

            EXPECT_EQ (b.kind, HostListener::begin) << parameterId (writeOrder[i]);
            EXPECT_EQ (c.kind, HostListener::change) << parameterId (writeOrder[i]);
            EXPECT_EQ (e.kind, HostListener::end) << parameterId (writeOrder[i]);
            EXPECT_EQ (b.index, index);
            EXPECT_EQ (c.index, index);
            EXPECT_EQ (e.index, index);
        }

        for (const auto& event : listener.events)
        {
            EXPECT_NE (event.index, (int) Param::output);
            EXPECT_NE (event.index, (int) Param::quenraMode);
        }
    }

    processor.removeListener (&listener);

    EXPECT_NEAR (getParameter (processor, Param::output), 0.2f, 1.0e-6f);
    EXPECT_EQ (getParameter (processor, Param::quenraMode), 1.0f);
    // An applied record is not a factory preset, so the index is -1 and the name and category come
    // from the record.
    EXPECT_EQ (processor.getCurrentPresetIndex(), -1);
    EXPECT_FALSE (processor.isCurrentPresetFactory());
    EXPECT_EQ (processor.getCurrentPresetName(), "Glass Tide");
    EXPECT_EQ (processor.getCurrentPresetCategory(), "Shimmer Textures");
}

TEST (PresetApplication, ParametersLandOnTheGridAndSwitchesFollowTheRecord)
{
    TemporaryHome home;
    VeylithAudioProcessor processor;
    const auto record = unusualRecord();
    processor.applyPreset (record);

    // Off-grid values are rounded: 0.3456 to 0.346, 0.0004 to 0, 0.9999 to 1.
    EXPECT_NEAR (getParameter (processor, Param::veylith), 0.346f, 1.0e-6f);
    EXPECT_NEAR (getParameter (processor, Param::motion), 0.0f, 1.0e-6f);
    EXPECT_NEAR (getParameter (processor, Param::tone), 1.0f, 1.0e-6f);
    EXPECT_NEAR (getParameter (processor, Param::attack), 0.495f, 1.0e-6f);    // 1.35 s through the inverse curve
    // The record set both of these on, yet they read 0.
    EXPECT_EQ (getParameter (processor, Param::infinite), 0.0f);
    EXPECT_EQ (getParameter (processor, Param::breathe), 0.0f);
    EXPECT_EQ (getParameter (processor, Param::chorus), 0.0f);
    EXPECT_EQ (getParameter (processor, Param::ensemble), 1.0f);
    EXPECT_EQ (getParameter (processor, Param::dimension), 1.0f);
    EXPECT_EQ (getParameter (processor, Param::reverb), 0.0f);

    // The record itself keeps its precise values.
    EXPECT_EQ (processor.getCurrentPreset().veylith, 0.3456f);
}

TEST (PresetApplication, CaptureAfterApplyGivesTheRecordBackOnTheParameterGrid)
{
    TemporaryHome home;
    VeylithAudioProcessor processor;
    const auto record = unusualRecord();
    // The processor sanitises what it applies, so capture is compared with the sanitised record.
    const auto expected = sanitised (record);
    processor.applyPreset (record);

    const auto captured = processor.captureCurrentPreset();

    EXPECT_EQ (captured.name, expected.name);
    EXPECT_EQ (captured.category, expected.category);
    EXPECT_FALSE (captured.infinite);
    EXPECT_FALSE (captured.breathe);

    const std::pair<float PresetRecord::*, const char*> gridded[] = {
        { &PresetRecord::veylith, "veylith" }, { &PresetRecord::drift, "drift" }, { &PresetRecord::tone, "tone" },
        { &PresetRecord::motion, "motion" }, { &PresetRecord::depth, "depth" }, { &PresetRecord::width, "width" },
        { &PresetRecord::space, "space" }, { &PresetRecord::air, "air" }, { &PresetRecord::warmth, "warmth" },
        { &PresetRecord::chorusAmount, "chorusAmount" }, { &PresetRecord::ensembleAmount, "ensembleAmount" },
        { &PresetRecord::dimensionAmount, "dimensionAmount" }, { &PresetRecord::reverbAmount, "reverbAmount" },
        { &PresetRecord::sparkleAmount, "sparkleAmount" }, { &PresetRecord::glowAmount, "glowAmount" },
    };

    // Each of these 15 plain fields comes back as its sanitised value put on the grid.
    for (const auto& [field, id] : gridded)
        EXPECT_EQ (captured.*field, onGrid (expected.*field)) << id;

    // Each envelope value goes through its inverse curve onto the parameter grid and back.
    for (const auto& curve : envelopeCurves)
        EXPECT_FLOAT_EQ (captured.*curve.field, curve.toSeconds (onGrid (curve.toParameter (expected.*curve.field)))) << curve.name;

    // The worked attack value, 1.35 s in and about 1.3514 s out.
    EXPECT_NEAR (captured.attack, 1.3514f, 1.0e-4f);

    // Every other field comes back exactly as the sanitised record holds it.
    auto withCapturedParameters = expected;
    // With the gridded and envelope values copied over, any other field that differs would make
    // the records unequal.
    for (const auto& [field, id] : gridded)
        withCapturedParameters.*field = captured.*field;
    withCapturedParameters.attack = captured.attack;
    withCapturedParameters.decay = captured.decay;
    withCapturedParameters.sustain = captured.sustain;
    withCapturedParameters.release = captured.release;

    EXPECT_TRUE (identicalRecords (captured, withCapturedParameters));

    // On the grid, apply and capture are each other's inverse.
    processor.applyPreset (captured);
    // Grid values are fixed points, so applying a captured record and capturing again changes
    // nothing.
    EXPECT_TRUE (identicalRecords (processor.captureCurrentPreset(), captured));
}

TEST (PresetApplication, NonFiniteRecordIsAppliedSanitisedAndTheCallersCopyIsUntouched)
{
    // Each bad value gets a fresh processor and home, so no case sees another's state.
    for (const auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity() })
    {
        TemporaryHome home;
        VeylithAudioProcessor processor;
        processor.prepareToPlay (44100.0, 256);

        PresetRecord record;
        // Every float becomes the bad value, every int the largest int, and every switch true.
        forEachPresetField (record, [bad] (const char*, auto& field)
        {
            using T = std::decay_t<decltype (field)>;
            if constexpr (std::is_same_v<T, float>)     field = bad;
            else if constexpr (std::is_same_v<T, int>)  field = std::numeric_limits<int>::max();
            else if constexpr (std::is_same_v<T, bool>) field = true;
        });

        const auto untouched = record;
        processor.applyPreset (record);

        // applyPreset must work on its own copy.
        EXPECT_TRUE (identicalRecords (record, untouched));
        EXPECT_TRUE (identicalRecords (processor.getCurrentPreset(), sanitised (record)));

        for (int p = 0; p < numParams; ++p)
        {
            const auto value = getParameter (processor, (Param) p);
            // Every host parameter stays within the normalised 0..1 range.
            EXPECT_TRUE (value >= 0.0f && value <= 1.0f) << parameterId ((Param) p) << " = " << value;
        }

        // Only the NaN case checks air's value; the infinities are checked only for range.
        if (std::isnan (bad))
        {
            EXPECT_NEAR (getParameter (processor, Param::air), 0.1f, 1.0e-6f);
        }

        // The engine plays the sanitised record from the next block, with every effect in use.
        juce::AudioBuffer<float> empty (2, 0);
        juce::MidiBuffer midi;
        // A zero-sample block is enough for the engine to take the pending sound.
        processor.processBlock (empty, midi);
        EXPECT_TRUE (identicalRecords (processor.getEngine().getPreset(), sanitised (record)));

        auto signal = noiseBurst (44100, 4410, 0.5f);
        runEffects (processor.getEngine(), signal, 256);
        EXPECT_TRUE (allFinite (signal));
    }
}

TEST (PresetApplication, EngineTakesTheSoundAtTheNextBlockWhole)
{
    TemporaryHome home;
    VeylithAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);

    auto record = unusualRecord();
    record.seed = 4242;
    record.gain = 0.5f;

    auto& engine = processor.getEngine();
    const auto before = engine.getPreset().name;
    processor.applyPreset (record);

    // The block that may be running keeps the old sound; the next one starts with the new sound.
    EXPECT_EQ (engine.getPreset().name, before);
    EXPECT_NE (engine.getPreset().name, record.name);
    EXPECT_EQ (processor.captureCurrentPreset().name, record.name);

    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    processor.processBlock (empty, midi);

    EXPECT_TRUE (identicalRecords (engine.getPreset(), sanitised (record)));
    EXPECT_EQ (engine.getMasterLevel(), 0.5f);

    // The engine's generator is copied so the draw leaves it untouched. Its first value matching a
    // fresh Random(4242) shows the record's seed reached it.
    juce::Random expected (4242), engineRandom = engine.getRandom();
    EXPECT_EQ (engineRandom.nextInt(), expected.nextInt());

    // The engine took the record's own settings: a note starts its filter at the record's cutoff and resonance.
    engine.startVoice (3, 60, 1.0f);
    // 1234.5 is the cutoff that unusualRecord sets.
    EXPECT_EQ (engine.getVoices().filter.getLanes().currentCutoff[3], 1234.5f);
    EXPECT_EQ (engine.getVoices().filter.getLanes().currentResonance[3], sanitised (record).resonance);

    EXPECT_EQ (engine.getEffects().getReverbSettings().roomSize, sanitised (record).reverbSize);
}

TEST (PresetApplication, SoundAppliedWhileTheHostIsStoppedTakesEffectAtPrepare)
{
    TemporaryHome home;
    VeylithAudioProcessor processor;
    auto& engine = processor.getEngine();

    auto first = unusualRecord();
    first.name = "Before Prepare";
    processor.applyPreset (first);
    EXPECT_EQ (processor.captureCurrentPreset().name, "Before Prepare");

    processor.prepareToPlay (44100.0, 256);
    EXPECT_EQ (engine.getPreset().name, "Before Prepare");

    // A sound applied after release, like one applied before the first prepare, must reach the
    // engine at the next prepare.
    processor.releaseResources();
    auto second = unusualRecord();
    second.name = "While Released";
    second.gain = 0.33f;
    processor.applyPreset (second);
    EXPECT_EQ (processor.captureCurrentPreset().name, "While Released");

    processor.prepareToPlay (48000.0, 128);
    EXPECT_EQ (engine.getPreset().name, "While Released");
    EXPECT_EQ (engine.getMasterLevel(), 0.33f);
}

TEST (PresetApplication, NextBlockAfterAPresetChangeIsSilentUntilANewNote)
{
    TemporaryHome home;
    VeylithAudioProcessor processor;
    auto record = everyEffectOnRecord();
    prepareWith (processor, record, 48000.0, 512);

    auto& engine = processor.getEngine();
    juce::MidiBuffer notes;
    for (int note : { 48, 55, 60, 64 })
        notes.addEvent (juce::MidiMessage::noteOn (1, note, 0.9f), 0);

    juce::AudioBuffer<float> buffer (2, 512);
    processor.processBlock (buffer, notes);

    // Ring the echo, chorus and reverb, then check that they still sound without a change.
    auto ringing = noiseBurst (24000, 4800, 0.8f);
    runEffects (engine, ringing, 512);

    juce::MidiBuffer noMidi;
    juce::AudioBuffer<float> tail (2, 512);
    processor.processBlock (tail, noMidi);
    // The tail must be audible before the change; otherwise the silence check below would prove
    // nothing.
    ASSERT_GT (tail.getMagnitude (0, 512), 1.0e-4f);

    // Applying the very same record still counts as a change: voices are freed and tails cleared.
    processor.applyPreset (record);

    // Eight blocks of 512, or 4096 samples, must all be exactly zero.
    for (int block = 0; block < 8; ++block)
    {
        processor.processBlock (tail, noMidi);
        EXPECT_TRUE (allZero (tail)) << "block " << block;
    }

    for (int voice = 0; voice < numVoices; ++voice)
    {
        EXPECT_FALSE (engine.getVoices().core.isActive (voice));
        EXPECT_EQ (engine.getVoices().core.getNote (voice), -1);
    }

    // The reset also restarts the modulator phases and the sparkle countdown.
    EXPECT_EQ (engine.getModulators().getPhases().lfo1, 0.0);
    EXPECT_EQ (engine.getModulators().getPhases().slowB, 0.0);
    EXPECT_EQ (engine.getSparkle().getCountdown(), 0);
}

TEST (EngineReset, ClearsEveryTailAndReseedsTheGenerators)
{
    TemporaryHome home;
    VeylithAudioProcessor processor;
    auto record = everyEffectOnRecord();
    prepareWith (processor, record, 48000.0, 512);

    auto& engine = processor.getEngine();
    auto ringing = noiseBurst (24000, 4800, 0.8f);
    runEffects (engine, ringing, 512);

    // A fixed reading of the counter, unlike the one the last reset took.
    engine.setSeedCounter ([] () noexcept -> juce::uint32 { return 0x5EED5EEDu; });
    engine.resetEngine();

    juce::AudioBuffer<float> silence (2, 4096);
    silence.clear();
    runEffects (engine, silence, 512);
    // After the reset, silence through the effects must stay exactly zero, so no tail is left.
    EXPECT_TRUE (allZero (silence));

    EXPECT_EQ (engine.getNoise().getSeed(), 0x5EED5EEDu ^ SharedNoise::seedStart);
    EXPECT_EQ (engine.getSparkle().getSeed(), 0x5EED5EEDu ^ Sparkle::seedStart);
    EXPECT_NE (engine.getNoise().getSeed(), 0u);
    EXPECT_NE (engine.getSparkle().getSeed(), 0u);
    // A reset leaves the master level at the preset's gain.
    EXPECT_EQ (engine.getMasterLevel(), engine.getPreset().gain);
}
