/*
 * Checks the processor's Inspire and Evolve generators. Both draw names from one per-instance
 * counter that starts at 1. They return new records and leave the current sound and parameters as
 * they were. They give reset records while quenraMode is on. Evolve starts from the live
 * parameters and the current record. Inspire's seed holds the millisecond clock in its low 32 bits
 * and a system draw in its high 32 bits. Each test runs inside a TemporaryHome.
 */
#include "GeneratorCommon.h"
#include "QuenraReset.h"
#include "RecordComparison.h"
#include "VeylithAudioProcessor.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // Seed 777 is fixed so a test can check that Evolve carries the current record's seed through
    // unchanged.
    PresetRecord soundIn (const juce::String& category)
    {
        PresetRecord record;
        record.name = "Coal Pad";
        record.category = category;
        record.seed = 777;
        return record;
    }

    void setSwitch (VeylithAudioProcessor& processor, const juce::String& id, bool on)
    {
        // The switch is set through its host-normalised value: 1 turns it on and 0 turns it off.
        processor.getParameterState().getParameter (id)->setValueNotifyingHost (on ? 1.0f : 0.0f);
    }
}

TEST (ProcessorGenerators, InspireAndEvolveShareOneNumberingFromOne)
{
    TemporaryHome home;
    VeylithAudioProcessor processor;
    processor.applyPreset (soundIn ("Dark Space"));

    // Evolve takes number 1, and the Inspire calls go on with 2 and 3, so both generators share
    // one counter.
    EXPECT_EQ (processor.evolvePreset().name, "Evolved Dark Space 1");

    const auto inspired = processor.inspirePreset ("Soft Keys");
    EXPECT_EQ (inspired.category, "Soft Keys");
    EXPECT_TRUE (inspired.name.endsWith (" 2")) << inspired.name;

    const auto another = processor.inspirePreset ("All Presets");
    // "All Presets" lets Inspire choose any category, so the test only checks that the category is
    // a known one.
    EXPECT_TRUE (isKnownCategory (another.category)) << another.category;
    EXPECT_TRUE (another.name.endsWith (" 3")) << another.name;

    // A fresh processor starts counting again.
    VeylithAudioProcessor second;
    EXPECT_TRUE (second.inspirePreset ("Wide Motion").name.endsWith (" 1"));
}

TEST (ProcessorGenerators, GeneratingChangesNeitherTheCurrentSoundNorTheParameters)
{
    TemporaryHome home;
    VeylithAudioProcessor processor;
    processor.applyPreset (soundIn ("Shimmer Textures"));
    const auto before = processor.captureCurrentPreset();

    processor.inspirePreset ("Shimmer Textures");
    processor.evolvePreset();

    const auto after = processor.captureCurrentPreset();
    // An empty string from firstDifference means every field matches.
    EXPECT_EQ (firstDifference (before, after), "");
    EXPECT_EQ (processor.getCurrentPresetName(), "Coal Pad");
    // A record applied directly is not a listed preset, so the index stays at -1 after generating.
    EXPECT_EQ (processor.getCurrentPresetIndex(), -1);
}

TEST (ProcessorGenerators, TheQuenraSwitchNeutralisesWhatBothGeneratorsMake)
{
    TemporaryHome home;
    VeylithAudioProcessor processor;

    auto lively = soundIn ("Wide Motion");
    lively.ensemble = lively.dimension = true;
    lively.veylith = 0.9f;
    processor.applyPreset (lively);
    setSwitch (processor, "quenraMode", true);

    // Both results are made while the switch is on, before the loop checks them.
    for (const auto& result : { processor.inspirePreset ("Wide Motion"), processor.evolvePreset() })
    {
        EXPECT_EQ (QuenraReset::firstFieldNotReset (result), "") << result.name;
    }

    setSwitch (processor, "quenraMode", false);
    // With the switch off again, Evolve drifts from the live 0.9 and does not land on 0.5.
    EXPECT_NE (processor.evolvePreset().veylith, 0.5f);
}

TEST (ProcessorGenerators, EvolveStartsFromTheLiveParametersAndTheCurrentRecord)
{
    TemporaryHome home;
    VeylithAudioProcessor processor;

    auto sound = soundIn ("Soft Keys");
    sound.chorusRate = 2.0f;     // legal in a record, beyond what Evolve steps within
    processor.applyPreset (sound);
    processor.getParameterState().getParameter ("veylith")->setValueNotifyingHost (0.9f);

    const auto evolved = processor.evolvePreset();
    EXPECT_EQ (evolved.name, "Evolved Soft Keys 1");
    EXPECT_EQ (evolved.seed, 777);
    // The record's 2.0 comes back as 0.60, the bound Evolve keeps chorusRate within.
    EXPECT_EQ (evolved.chorusRate, 0.60f);
    // The live host value 0.9, not the record's value, is the centre: the result stays within 0.08
    // of it.
    EXPECT_GE (evolved.veylith, 0.82f);
    EXPECT_LE (evolved.veylith, 0.98f);
}

TEST (ProcessorGenerators, EvolvingAUserSoundDriftsInAllPresets)
{
    TemporaryHome home;
    VeylithAudioProcessor processor;
    processor.applyPreset (soundIn ("User"));

    const auto first = processor.evolvePreset();
    // A sound in "User" evolves under the name Drift into All Presets, and evolving that result
    // carries on with 2.
    EXPECT_EQ (first.name, "Evolved Drift 1");
    EXPECT_EQ (first.category, "All Presets");

    processor.applyPreset (first);
    const auto second = processor.evolvePreset();
    EXPECT_EQ (second.name, "Evolved Drift 2");
    EXPECT_EQ (second.category, "All Presets");
}

TEST (ProcessorGenerators, InspireSeedsFromTheClockAndAFreshSystemDrawEachCall)
{
    TemporaryHome home;
    VeylithAudioProcessor processor;

    // The clock is cut to 32 bits so that the seed's low half can be compared with it.
    const auto before = (juce::uint32) (juce::int64) juce::Time::getMillisecondCounterHiRes();
    const auto first = processor.inspirePreset ("Dark Space");
    const auto second = processor.inspirePreset ("Dark Space");
    const auto after = (juce::uint32) (juce::int64) juce::Time::getMillisecondCounterHiRes();

    for (auto seed : { first.seed, second.seed })
    {
        // Subtracting before moves the window to start at 0. For example, before 0xFFFFFFF0, after
        // 0x10 and a seed of 0x05 give 0x15, which is at most 0x20.
        const auto milliseconds = (juce::uint32) ((juce::uint64) seed & 0xFFFFFFFFu);
        EXPECT_LE ((juce::uint32) (milliseconds - before), (juce::uint32) (after - before));   // wrap-safe
    }

    // Two calls in the same millisecond still differ, in the upper half that the system draw fills.
    EXPECT_NE ((juce::uint64) first.seed >> 32, (juce::uint64) second.seed >> 32);
}
