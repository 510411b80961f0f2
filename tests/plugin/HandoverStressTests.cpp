#include "EngineTestSupport.h"
#include "StateBlockFraming.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <iterator>
#include <set>
#include <thread>

using namespace EngineTest;

/*  One thread plays blocks with notes, as a host's audio thread does, while the test's own thread (the message
    thread) keeps changing the sound. The audio thread checks after every block that the engine holds one whole
    record, that a block which took a new sound without new notes is silent, and that nothing turns non-finite.

    A torn hand-over needs an unlucky interleaving, which a plain build meets only now and then: these checks
    alone catch a missing lock in some runs, not in every one. ThreadSanitizer is the guard that sees it every
    time; test.sh runs the *Stress* tests under it (and the whole suite under AddressSanitizer). */
namespace
{
    // Every field the test checks follows from the seed, so a record assembled from two sounds shows.
    float gainFor (juce::int64 seed)          { return 0.2f + 0.01f * (float) (seed % 60); }
    float cutoffFor (juce::int64 seed)        { return 100.0f + (float) (seed % 1000); }
    float reverbSizeFor (juce::int64 seed)    { return 0.01f * (float) (seed % 100); }
    float delayTimeFor (juce::int64 seed)     { return 0.01f + 0.001f * (float) (seed % 500); }
    bool delayEnabledFor (juce::int64 seed)   { return seed % 3 == 0; }
    int filterModeFor (juce::int64 seed)      { return (int) (seed % 3); }
    int unisonVoicesFor (juce::int64 seed)    { return 1 + (int) (seed % 16); }

    PresetRecord stressRecord (juce::int64 seed)
    {
        PresetRecord r;
        r.name = "Stress " + juce::String (seed);
        r.seed = seed;
        r.gain = gainFor (seed);
        r.cutoff = cutoffFor (seed);
        r.reverbSize = reverbSizeFor (seed);
        r.delayTime = delayTimeFor (seed);
        r.delayEnabled = delayEnabledFor (seed);
        r.filterMode = filterModeFor (seed);
        r.unisonVoices = unisonVoicesFor (seed);
        r.chorus = seed % 2 == 0;
        r.ensemble = seed % 5 == 0;
        r.dimension = seed % 7 == 0;
        r.reverb = seed % 4 != 1;
        r.space = 0.001f * (float) (seed % 1000);
        return r;
    }

    bool isWhole (const PresetRecord& r) noexcept
    {
        return r.gain == gainFor (r.seed) && r.cutoff == cutoffFor (r.seed) && r.reverbSize == reverbSizeFor (r.seed)
            && r.delayTime == delayTimeFor (r.seed) && r.delayEnabled == delayEnabledFor (r.seed)
            && r.filterMode == filterModeFor (r.seed) && r.unisonVoices == unisonVoicesFor (r.seed);
    }

    double stressSeconds()
    {
        const auto text = juce::SystemStats::getEnvironmentVariable ("VEYLITH_STRESS_SECONDS", "3");
        return juce::jlimit (0.1, 600.0, text.getDoubleValue());
    }

    struct AudioThreadFindings
    {
        std::atomic<int> blocks { 0 }, changesTaken { 0 }, tornRecords { 0 }, levelMismatches { 0 };
        std::atomic<int> nonFiniteBlocks { 0 }, noisyChangeBlocks { 0 };
    };

    /** The host's audio thread: blocks of changing sizes up to 8× the prepared one, notes on and off. */
    void renderUntilStopped (VeylithAudioProcessor& processor, const std::atomic<bool>& running,
                             AudioThreadFindings& findings)
    {
        constexpr int sizes[] = { 256, 1, 100, 2048, 256, 37, 512, 1024 };
        juce::AudioBuffer<float> storage (2, 2048);
        juce::AudioBuffer<float> drive (2, 2048);
        juce::MidiBuffer midi;
        midi.ensureSize (256);
        juce::Random random (99);
        auto& engine = processor.getEngine();

        for (int block = 0; running.load(); ++block)
        {
            midi.clear();

            if (block % 3 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1 + block % 16, 36 + random.nextInt (60), 0.9f), 0);

            if (block % 5 == 0)
                midi.addEvent (juce::MidiMessage::noteOff (1, 36 + random.nextInt (60)), 0);

            if (block % 97 == 0)
                midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);

            const int size = sizes[block % (int) std::size (sizes)];
            juce::AudioBuffer<float> buffer (storage.getArrayOfWritePointers(), 2, 0, size);

            const auto seedBefore = engine.getPreset().seed;
            processor.processBlock (buffer, midi);
            const auto& preset = engine.getPreset();

            if (preset.seed != seedBefore)
            {
                ++findings.changesTaken;

                // A new sound starts from silence: voices freed, tails cleared.
                if (midi.isEmpty() && buffer.getMagnitude (0, size) != 0.0f)
                    ++findings.noisyChangeBlocks;
            }

            if (! isWhole (preset))
                ++findings.tornRecords;

            if (engine.getMasterLevel() != preset.gain)
                ++findings.levelMismatches;

            // Until the voices render, the effects get a signal of their own so that every change meets live tails.
            juce::AudioBuffer<float> driveBlock (drive.getArrayOfWritePointers(), 2, 0, size);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < size; ++i)
                    driveBlock.setSample (ch, i, 0.3f * (2.0f * random.nextFloat() - 1.0f));

            engine.processEffects (driveBlock);

            if (! allFinite (buffer) || ! allFinite (driveBlock))
                ++findings.nonFiniteBlocks;

            ++findings.blocks;
        }
    }
}

TEST (HandoverStress, SoundChangesReachTheRenderingEngineWholeAndBetweenBlocks)
{
    TemporaryHome home;
    VeylithAudioProcessor processor;
    processor.applyPreset (stressRecord (1000));
    processor.prepareToPlay (48000.0, 256);

    std::atomic<bool> running { true };
    AudioThreadFindings findings;
    std::thread audioThread ([&] { renderUntilStopped (processor, running, findings); });

    const auto deadline = std::chrono::steady_clock::now()
                        + std::chrono::duration_cast<std::chrono::steady_clock::duration> (
                              std::chrono::duration<double> (stressSeconds()));
    juce::Random random (5);
    juce::int64 seed = 1001;
    int capturesChecked = 0;

    while (std::chrono::steady_clock::now() < deadline)
    {
        switch (random.nextInt (5))
        {
            case 0:
            case 1:
                processor.applyPreset (stressRecord (seed++));
                break;

            case 2:
            {
                // What Evolve and saving a user preset do: capture the sound and apply it again.
                const auto captured = processor.captureCurrentPreset();
                EXPECT_TRUE (isWhole (captured));
                ++capturesChecked;
                processor.applyPreset (captured);
                break;
            }

            case 3:
            {
                // The host saving and restoring its project. Once the state block carries the sound, a restore
                // is one more change that must reach the engine whole.
                juce::MemoryBlock state;
                processor.getStateInformation (state);
                processor.setStateInformation (state.getData(), (int) state.getSize());
                break;
            }

            default:
                // Automation from the host while the sound changes under it.
                setParameter (processor, Param::quenraMode, random.nextBool() ? 1.0f : 0.0f);
                setParameter (processor, Param::dimension, random.nextBool() ? 1.0f : 0.0f);
                setParameter (processor, Param::space, random.nextFloat());
                setParameter (processor, Param::width, random.nextFloat());
                break;
        }

        if (random.nextInt (8) == 0)
            std::this_thread::yield();
    }

    running = false;
    audioThread.join();

    EXPECT_GT (findings.blocks.load(), 50);
    EXPECT_GT (findings.changesTaken.load(), 5);
    EXPECT_GT (capturesChecked, 5);
    EXPECT_EQ (findings.tornRecords.load(), 0);
    EXPECT_EQ (findings.levelMismatches.load(), 0);
    EXPECT_EQ (findings.nonFiniteBlocks.load(), 0);
    EXPECT_EQ (findings.noisyChangeBlocks.load(), 0);

    // Nothing is lost: the next block plays exactly the sound the message thread holds.
    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    processor.processBlock (empty, midi);
    EXPECT_TRUE (identicalRecords (processor.getEngine().getPreset(), processor.getCurrentPreset()));
}

namespace
{
    /** What a state block holds that makes up the sound: the bookkeeping, every parameter value and the
        captured record, each as its text. Equal for two blocks exactly when they restore the same sound. */
    juce::String soundOf (const juce::MemoryBlock& block)
    {
        const auto xml = juce::parseXML (StateBlockFraming::textOf (block));

        if (xml == nullptr)
            return "(no XML)";

        juce::StringArray parts { xml->getStringAttribute ("factoryPresetIndex"),
                                  xml->getStringAttribute ("currentPresetIsFactory") };

        for (const auto* child : xml->getChildIterator())
            parts.add (child->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));

        return parts.joinIntoString ("\n");
    }

    juce::MemoryBlock stateOf (VeylithAudioProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }
}

// Some hosts save the project from a background thread while the user browses presets in the editor. Every
// block saved must hold one sound whole, as it stood between two preset actions: never the parameters of one
// preset with the record or the name of another. As with the hand-over above, a plain build meets a torn save
// only now and then; ThreadSanitizer, which test.sh runs the *Stress* tests under, sees every unguarded overlap.
TEST (PresetStateStress, HostStateCallsOnAnotherThreadDoNotInterleaveWithPresetActions)
{
    TemporaryHome home;
    VeylithAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);

    // A second processor, used only on this thread, tells what a block saved between two actions holds: every
    // factory preset, and each evolved sound as it is made.
    VeylithAudioProcessor reference;
    std::set<juce::String> wholeSounds;

    for (int i = 0; i < reference.getNumPresets(); ++i)
    {
        reference.selectPresetByIndex (i);
        wholeSounds.insert (soundOf (stateOf (reference)));
    }

    constexpr size_t blocksKept = 400;
    std::atomic<bool> running { true };
    std::vector<juce::MemoryBlock> saved;
    saved.reserve (blocksKept);
    int blocksSaved = 0;

    // The host saves and restores what it saved; only this thread touches `saved` until it is joined.
    std::thread hostThread ([&]
    {
        while (running.load())
        {
            auto state = stateOf (processor);
            processor.setStateInformation (state.getData(), (int) state.getSize());

            if (saved.size() < blocksKept)
                saved.push_back (std::move (state));

            ++blocksSaved;
        }
    });

    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds (500);
    for (int i = 0; std::chrono::steady_clock::now() < until; ++i)
    {
        processor.selectPresetByIndex (i % processor.getNumPresets());
        processor.toggleCurrentPresetFavourite();
        (void) processor.getCurrentPresetName();

        const auto evolved = processor.evolvePreset();
        processor.applyPreset (evolved);
        reference.applyPreset (evolved);
        wholeSounds.insert (soundOf (stateOf (reference)));
    }

    running = false;
    hostThread.join();

    ASSERT_GT (blocksSaved, 0);

    for (size_t i = 0; i < saved.size(); ++i)
        EXPECT_EQ (wholeSounds.count (soundOf (saved[i])), 1u) << "saved block " << i << " is no sound that was ever whole";
}
