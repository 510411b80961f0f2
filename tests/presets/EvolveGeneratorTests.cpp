#include "EvolveGenerator.h"
#include "InspireGenerator.h"
#include "PresetRecordTable.h"
#include "QuenraReset.h"
#include "RecordComparison.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
    PresetRecord evolved (const PresetRecord& start, juce::Random& random, bool quenraOn = false)
    {
        int counter = 1;
        return generateEvolvedPreset (start, {}, random, counter, quenraOn);
    }

    PresetRecord evolved (const PresetRecord& start, juce::int64 seed, bool quenraOn = false)
    {
        juce::Random random (seed);
        return evolved (start, random, quenraOn);
    }

    /** A record with every setting pushed to the low or high end of what a sound may hold. */
    PresetRecord extremeRecord (bool high, const juce::String& category)
    {
        PresetRecord record;
        forEachPresetField (record, [high] (const char*, auto& field)
        {
            using T = std::decay_t<decltype (field)>;

            if constexpr (std::is_same_v<T, float>)   field = high ? 1.0e9f : -1.0e9f;
            if constexpr (std::is_same_v<T, int>)     field = high ? 1000 : -1000;
            if constexpr (std::is_same_v<T, bool>)    field = high;
        });

        sanitise (record);
        record.category = category;
        return record;
    }

    /** Sounds Evolve may start from: generated ones in every category, the two extremes, and a user sound. */
    std::vector<PresetRecord> startingRecords()
    {
        std::vector<PresetRecord> starts;
        int counter = 1;

        for (auto* category : PresetCategories::factory)
            for (juce::int64 seed = 1; seed <= 6; ++seed)
                starts.push_back (generateInspiredPreset (category, seed * 7919, counter, false));

        for (auto* category : { "Soft Keys", "Wide Motion", "User" })
        {
            starts.push_back (extremeRecord (false, category));
            starts.push_back (extremeRecord (true, category));
        }

        PresetRecord user;
        user.category = "User";
        starts.push_back (user);
        return starts;
    }

    juce::String nameOf (float PresetRecord::* member)
    {
        PresetRecord probe;
        juce::String id;
        forEachPresetField (probe, [&] (const char* name, auto& field)
        {
            if ((const void*) &field == (const void*) &(probe.*member))
                id = name;
        });
        return id;
    }

    int drawsBetween (juce::int64 seed, const juce::Random& after)
    {
        juce::Random twin (seed);

        for (int draws = 0; draws < 200; ++draws, twin.nextInt())
            if (twin.getSeed() == after.getSeed())
                return draws;

        return -1;
    }
}

TEST (EvolveGenerator, NameAndCategoryFollowTheCapturedCategory)
{
    struct Case { const char* captured; const char* fallback; const char* category; const char* name; };

    const Case cases[] {
        { "Dark Space",   "",            "Dark Space",  "Evolved Dark Space 7" },
        { "Bass Atmospheres", "Soft Keys", "Bass Atmospheres", "Evolved Bass Atmospheres 7" },
        { "",             "Soft Keys",   "Soft Keys",   "Evolved Soft Keys 7" },
        { "User",         "Dark Space",  "All Presets", "Evolved Drift 7" },
        { "All Presets",  "",            "All Presets", "Evolved Drift 7" },
        { "dark space",   "",            "All Presets", "Evolved Drift 7" },
        { "",             "",            "All Presets", "Evolved Drift 7" },
    };

    for (auto& c : cases)
    {
        PresetRecord start;
        start.category = c.captured;
        juce::Random random (5);
        int counter = 7;

        const auto result = generateEvolvedPreset (start, c.fallback, random, counter, false);
        EXPECT_EQ (result.category, c.category) << c.captured;
        EXPECT_EQ (result.name, c.name) << c.captured;
        EXPECT_EQ (counter, 8);
    }
}

TEST (EvolveGenerator, CategoryBoundsMatchExactNamesAndFallBackToTheWidestTable)
{
    EXPECT_EQ (getCategoryBounds ("Soft Keys").pair (7).hi, 0.15f);
    EXPECT_EQ (getCategoryBounds ("Bass Atmospheres").pair (11).lo, 80.0f);
    EXPECT_EQ (getCategoryBounds ("Bass Atmospheres").pair (11).hi, 3200.0f);
    EXPECT_EQ (getCategoryBounds ("Shimmer Textures").pair (1).lo, 0.4f);

    for (auto* other : { "All Presets", "User", "soft keys", "" })
    {
        const auto bounds = getCategoryBounds (other);
        EXPECT_EQ (bounds.pair (7).lo, 0.005f) << other;
        EXPECT_EQ (bounds.pair (7).hi, 5.5f) << other;
        EXPECT_EQ (bounds.pair (12).hi, 40.0f) << other;
    }
}

TEST (EvolveGenerator, DrawsOncePerStepFlipAndChangeAndOnlyWhenAnAmountMustBeRevived)
{
    for (auto quietAmounts : { false, true })
    {
        for (juce::int64 seed = 1; seed <= 2000; ++seed)
        {
            PresetRecord start;
            start.category = seed % 2 == 0 ? "Ambient Pads" : "User";
            start.ensemble = seed % 3 == 0;
            start.dimension = seed % 5 == 0;
            start.ensembleAmount = quietAmounts ? 0.0f : 0.3f;
            start.dimensionAmount = quietAmounts ? 0.0f : 0.3f;

            juce::Random random (seed);
            const auto result = evolved (start, random);

            // 35 steps, 16 character steps, two flips, the aura chance and its pick when it came true, and one
            // draw for each switch that ends on with an amount too small to hear.
            const auto auraChanged = result.auraCharacter != start.auraCharacter ? 1 : 0;
            const auto revived = quietAmounts ? (result.ensemble ? 1 : 0) + (result.dimension ? 1 : 0) : 0;
            EXPECT_EQ (drawsBetween (seed, random), 54 + auraChanged + revived) << seed;

            juce::Random quenraRandom (seed);
            evolved (start, quenraRandom, true);
            EXPECT_EQ (drawsBetween (seed, quenraRandom), 20) << seed;
        }
    }
}

TEST (EvolveGenerator, StepsTakeTheirDrawsInTheirListedOrder)
{
    // The settings stepped, in the order they draw; the starred ones stay still in the Quenra voicing.
    const std::vector<std::pair<const char*, bool>> order {
        { "veylith", true }, { "drift", true }, { "tone", true }, { "motion", true }, { "depth", true },
        { "width", true }, { "space", true }, { "air", true }, { "warmth", true }, { "oscMix", false },
        { "gain", false }, { "pulseWidth", false }, { "attack", false }, { "decay", false }, { "sustain", false },
        { "release", false }, { "cutoff", false }, { "resonance", false }, { "filterEnvAmount", false },
        { "filterDrive", false }, { "filterKeyTrack", false }, { "unisonSpread", false }, { "chorusRate", false },
        { "chorusDepth", false }, { "chorusMix", false }, { "reverbSize", false }, { "reverbMix", false },
        { "chorusAmount", true }, { "ensembleAmount", true }, { "dimensionAmount", true }, { "reverbAmount", true },
        { "sparkleAmount", true }, { "glowAmount", true }, { "lfo1Rate", false }, { "lfo1Depth", false },
        { "auraAmount", true }, { "auraMorph", true }, { "auraRate", true }, { "harmonicGlowAmount", true },
        { "harmonicTilt", true }, { "airTextureAmount", true }, { "airTextureColor", true }, { "env2Amount", true },
        { "env2Rate", true }, { "env3Amount", true }, { "env3Rate", true }, { "internalMotion1", true },
        { "internalMotion2", true }, { "internalMotion3", true }, { "slowDriftAmount", true },
        { "voiceVariation", true },
    };

    struct Stepped { float PresetRecord::* field; float lo, hi, step; };
    std::map<juce::String, Stepped> stepped;
    const auto bounds = getCategoryBounds ("Dark Space");

    auto collect = [&] (const EvolveTables::Step& step)
    {
        using Kind = EvolveTables::Nudge::Kind;
        const auto pair = step.nudge.kind == Kind::categoryPair ? bounds.pair (step.nudge.pairNumber) : step.nudge.bounds;
        const auto size = step.nudge.kind == Kind::fixed ? step.nudge.amount : (pair.hi - pair.lo) * step.nudge.amount;
        stepped[nameOf (step.setting)] = { step.setting, pair.lo, pair.hi, size };
    };

    for (auto& step : EvolveTables::steps)           collect (step);
    for (auto& step : EvolveTables::characterSteps)  collect (step);

    // Every stepped setting starts in the middle of its bounds, so no step is clipped and each step's size and
    // direction give away the draw it took.
    PresetRecord start;
    start.category = "Dark Space";
    start.ensemble = start.dimension = true;

    for (auto& [id, s] : stepped)
        start.*(s.field) = 0.5f * (s.lo + s.hi);

    for (auto quenraOn : { false, true })
    {
        for (juce::int64 seed = 1; seed <= 50; ++seed)
        {
            const auto result = evolved (start, seed, quenraOn);
            juce::Random twin (seed);

            for (auto& [id, quenraSkips] : order)
            {
                if (quenraOn && quenraSkips)
                    continue;

                ASSERT_EQ (stepped.count (id), 1u) << id;
                const auto& s = stepped[id];
                const auto direction = 2.0f * twin.nextFloat() - 1.0f;
                const auto switchedOff = (juce::String (id) == "ensembleAmount" && ! result.ensemble)
                                      || (juce::String (id) == "dimensionAmount" && ! result.dimension);

                EXPECT_TRUE (switchedOff || std::abs ((result.*(s.field) - start.*(s.field)) / s.step - direction) < 1.0e-3)
                    << id << " seed " << seed;
            }
        }
    }
}

TEST (EvolveGenerator, SettingsOutsideTheirBoundsAreBroughtBackAsFarAsTheirStepAllows)
{
    for (juce::int64 seed = 1; seed <= 3000; ++seed)
    {
        PresetRecord start;
        start.category = "Soft Keys";
        start.chorusRate = 2.0f;
        start.chorusAmount = 0.9f;
        start.attack = 5.0f;
        start.ensemble = true;
        start.ensembleAmount = 0.02f;
        start.dimension = true;
        start.dimensionAmount = 0.30f;

        const auto result = evolved (start, seed);
        EXPECT_EQ (result.chorusRate, 0.60f);
        EXPECT_EQ (result.chorusAmount, 0.75f);
        EXPECT_TRUE (result.attack >= 4.9884f && result.attack <= 5.0f) << result.attack;

        // A revived amount starts near 0.14; one that was loud enough keeps its ordinary step; off means none.
        EXPECT_TRUE (result.ensemble ? (result.ensembleAmount >= 0.10f && result.ensembleAmount <= 0.18f)
                                     : result.ensembleAmount == 0.0f) << result.ensembleAmount;
        EXPECT_TRUE (result.dimension ? (result.dimensionAmount >= 0.25f && result.dimensionAmount <= 0.35f)
                                      : result.dimensionAmount == 0.0f) << result.dimensionAmount;

        const auto quenra = evolved (start, seed, true);
        EXPECT_EQ (quenra.chorusRate, 0.60f);
        EXPECT_EQ (quenra.chorusAmount, 0.0f);
    }
}

TEST (EvolveGenerator, EveryStepMovesAtMostOneStepWithinItsBoundsAndNothingElseMoves)
{
    using EvolveTables::Nudge;

    // Fields that other rules change after their step, or that Evolve sets outright; then every stepped field.
    juce::StringArray touched { "name", "category", "osc1Fine", "osc2Fine", "osc2Coarse", "oscMix", "ensemble",
                                "dimension", "ensembleAmount", "dimensionAmount", "auraCharacter", "infinite", "breathe" };

    for (auto& step : EvolveTables::steps)           touched.add (nameOf (step.setting));
    for (auto& step : EvolveTables::characterSteps)  touched.add (nameOf (step.setting));

    const auto starts = startingRecords();

    for (auto quenraOn : { false, true })
    {
        for (auto& start : starts)
        {
            for (juce::int64 seed = 1; seed <= 60; ++seed)
            {
                const auto result = evolved (start, seed, quenraOn);
                const auto bounds = getCategoryBounds (result.category);

                auto check = [&] (const EvolveTables::Step& step)
                {
                    if (quenraOn && step.skippedInQuenra)
                        return;

                    const auto before = start.*(step.setting);
                    const auto after = result.*(step.setting);
                    auto lo = step.nudge.bounds.lo, hi = step.nudge.bounds.hi, size = step.nudge.amount;

                    if (step.nudge.kind != Nudge::Kind::fixed)
                    {
                        if (step.nudge.kind == Nudge::Kind::categoryPair)
                        {
                            lo = bounds.pair (step.nudge.pairNumber).lo;
                            hi = bounds.pair (step.nudge.pairNumber).hi;
                        }

                        size = (hi - lo) * step.nudge.amount;
                        lo = std::min (lo, before);
                        hi = std::max (hi, before);
                    }

                    const auto id = nameOf (step.setting);
                    EXPECT_TRUE (after >= lo && after <= hi) << id << " " << after << " " << result.name;

                    // A value that started outside fixed bounds lands on them at once, however far that is; the
                    // tuning rule and the amount rule may move these three again after their step.
                    const auto startedInside = before >= lo && before <= hi;
                    const auto ruledAfterwards = id == "oscMix" || id == "ensembleAmount" || id == "dimensionAmount";

                    if (ruledAfterwards)
                        return;

                    EXPECT_TRUE (! startedInside || std::abs (after - before) <= size * 1.0001f)
                        << id << " " << before << " -> " << after;
                };

                for (auto& step : EvolveTables::steps)
                    check (step);

                if (quenraOn)
                    continue;   // the reset's own fields are checked with the reset

                for (auto& step : EvolveTables::characterSteps)
                    check (step);

                forEachPresetFieldPair (start, result, [&touched, &result] (const char* id, const auto& a, const auto& b)
                {
                    EXPECT_TRUE (touched.contains (id) || sameField (a, b)) << id << " moved in " << result.name;
                });
            }
        }
    }
}

TEST (EvolveGenerator, QuenraVoicingResetsTheResultAndNeverFlipsOrChangesTheAura)
{
    for (auto& start : startingRecords())
    {
        for (juce::int64 seed = 1; seed <= 100; ++seed)
        {
            const auto result = evolved (start, seed, true);

            EXPECT_EQ (QuenraReset::firstFieldNotReset (result), "") << result.name;
            EXPECT_EQ (result.chorus, start.chorus);
            EXPECT_EQ (result.reverb, start.reverb);
            EXPECT_EQ (result.auraCharacter, start.auraCharacter);
            EXPECT_EQ (result.harmonicTilt, start.harmonicTilt);
            EXPECT_EQ (result.env2Rate, start.env2Rate);
            EXPECT_EQ (result.seed, start.seed);
        }
    }
}

TEST (EvolveGenerator, SwitchesFlipAndTheAuraChangesAtTheirCategoryRates)
{
    struct Case { const char* category; double flipChance; };

    const Case cases[] {
        { "Soft Keys", 0.03 }, { "Dream Plucks", 0.03 }, { "Bass Atmospheres", 0.03 },
        { "Wide Motion", 0.05 }, { "Shimmer Textures", 0.05 },
        { "Ambient Pads", 0.08 }, { "Cinematic Drones", 0.08 }, { "Dark Space", 0.08 }, { "User", 0.08 },
    };

    constexpr int runs = 20000;
    juce::Random random (2024);

    for (auto& c : cases)
    {
        PresetRecord start;
        start.category = c.category;
        start.auraCharacter = 2;
        int ensembleFlips = 0, dimensionFlips = 0, auraChanges = 0;
        int landed[4] {};

        for (int i = 0; i < runs; ++i)
        {
            const auto result = evolved (start, random);
            ensembleFlips += result.ensemble != start.ensemble ? 1 : 0;
            dimensionFlips += result.dimension != start.dimension ? 1 : 0;
            auraChanges += result.auraCharacter != start.auraCharacter ? 1 : 0;
            ++landed[result.auraCharacter];
        }

        EXPECT_NEAR (ensembleFlips / (double) runs, c.flipChance, 0.006) << c.category;
        EXPECT_NEAR (dimensionFlips / (double) runs, c.flipChance, 0.006) << c.category;
        EXPECT_NEAR (auraChanges / (double) runs, 0.06, 0.008) << c.category;

        for (int other : { 0, 1, 3 })
            EXPECT_NEAR (landed[other] / (double) auraChanges, 1.0 / 3.0, 0.06) << c.category << " " << other;
    }
}

TEST (EvolveGenerator, LongChainsStayPlayableSounds)
{
    juce::Random random (77);

    for (auto quenraOn : { false, true })
    {
        for (auto record : startingRecords())
        {
            for (int step = 0; step < 10; ++step)
            {
                record = evolved (record, random, quenraOn);

                EXPECT_EQ (record.osc1Fine, 0.0f);
                EXPECT_EQ (record.osc2Fine, 0.0f);
                EXPECT_TRUE (record.osc2Coarse == -12 || record.osc2Coarse == 0 || record.osc2Coarse == 7);
                EXPECT_TRUE (record.oscMix >= 0.18f && record.oscMix <= (record.osc2Coarse == -12 ? 0.72f : 0.68f));

                EXPECT_EQ (firstDifference (record, RecordTable::sanitised (record)), "") << record.name;
            }
        }
    }
}
