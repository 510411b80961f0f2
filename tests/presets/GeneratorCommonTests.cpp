/*
 * Checks the shared random-draw helpers that preset generation uses. Each helper must consume
 * exactly one draw from a juce::Random and return what a formula gives on a twin generator with
 * the same seed. The edge cases of chance and nudging are checked, category names must resolve
 * only on an exact match, and the Quenra reset must change only its own fields and do nothing more
 * when run a second time. Generator state is compared through getSeed against a generator advanced
 * by a known number of nextInt calls.
 */
#include "GeneratorCommon.h"
#include "QuenraReset.h"
#include "RecordComparison.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    /** A generator that has made exactly `draws` draws from `seed`. */
    juce::Random advanced (juce::int64 seed, int draws)
    {
        juce::Random random (seed);

        // Each nextInt call moves the state one step, so the returned generator's seed marks
        // exactly draws steps from seed.
        for (int i = 0; i < draws; ++i)
            random.nextInt();

        return random;
    }
}

TEST (GeneratorCommon, EachDrawingOperationAdvancesTheGeneratorByExactlyOneDraw)
{
    // Includes cases that could return without drawing (chance 0, a zero step, an unknown
    // category); they must still draw once so that later draws from the same generator do not
    // shift.
    const std::vector<std::pair<const char*, std::function<void (juce::Random&)>>> operations {
        { "randomInRange",           [] (juce::Random& r) { randomInRange (r, 0.2f, 0.9f); } },
        { "randomChance",            [] (juce::Random& r) { randomChance (r, 0.5f); } },
        { "randomChance never",      [] (juce::Random& r) { randomChance (r, 0.0f); } },
        { "pickFrom",                [] (juce::Random& r) { pickFrom (r, { -12, 0, 0, 7 }); } },
        { "nudgeWithin",             [] (juce::Random& r) { nudgeWithin (r, 0.5f, 0.1f, 0.0f, 1.0f); } },
        { "nudgeWithin no step",     [] (juce::Random& r) { nudgeWithin (r, 3.0f, 0.0f, 0.0f, 1.0f); } },
        { "nudgeWithinBounds",       [] (juce::Random& r) { nudgeWithinBounds (r, 5.0f, { 0.005f, 0.15f }, 0.08f); } },
        { "resolveCategory unknown", [] (juce::Random& r) { resolveCategory (r, "User"); } },
    };

    for (auto& [name, draw] : operations)
    {
        // A negative seed is included alongside the positive ones.
        for (juce::int64 seed : { 1LL, 12345LL, -987654321012LL })
        {
            juce::Random random (seed);
            draw (random);
            EXPECT_EQ (random.getSeed(), advanced (seed, 1).getSeed()) << name << " seed " << seed;
        }
    }
}

TEST (GeneratorCommon, DrawsFollowTheirFormulas)
{
    for (juce::int64 seed = 1; seed <= 500; ++seed)
    {
        juce::Random random (seed), twin (seed);

        const auto f = twin.nextFloat();
        // For example, f = 0.5 gives 950 + 4250 × 0.5 = 3075.
        EXPECT_EQ (randomInRange (random, 950.0f, 5200.0f), 950.0f + (5200.0f - 950.0f) * f);

        const auto g = twin.nextFloat();
        // The comparison is strict, so a draw exactly equal to the chance counts as false.
        EXPECT_EQ (randomChance (random, 0.55f), g < 0.55f);

        const int coarse[] { -12, 0, 0, 7 };
        // nextInt (4) picks an index from 0 to 3; 0 appears twice in the list, so it comes up
        // twice as often as -12 or 7.
        const auto i = twin.nextInt (4);
        EXPECT_EQ (pickFrom (random, coarse, 4), coarse[i]);

        const auto h = twin.nextFloat();
        // h in [0, 1) becomes an offset in [-0.1, 0.1): h = 0.75 gives 0.5 + 0.1 × 0.5 = 0.55.
        EXPECT_EQ (nudgeWithin (random, 0.5f, 0.1f, 0.0f, 1.0f), 0.5f + 0.1f * (2.0f * h - 1.0f));
    }
}

TEST (GeneratorCommon, ChanceOfZeroIsNeverTrueAndChanceOfOneAlways)
{
    juce::Random random (7);
    int zeroHits = 0, oneHits = 0;

    for (int i = 0; i < 100000; ++i)
    {
        // nextFloat is never below 0 and always below 1, so chance 0 never holds and chance 1
        // always does.
        zeroHits += randomChance (random, 0.0f) ? 1 : 0;
        oneHits += randomChance (random, 1.0f) ? 1 : 0;
    }

    EXPECT_EQ (zeroHits, 0);
    EXPECT_EQ (oneHits, 100000);
}

TEST (GeneratorCommon, NudgeWithoutAStepOnlyClamps)
{
    juce::Random random (3);
    // With a zero step the value is clamped into [0, 1]: 3 becomes 1 and -2 becomes 0, while 0.25
    // is kept.
    EXPECT_EQ (nudgeWithin (random, 3.0f, 0.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ (nudgeWithin (random, -2.0f, 0.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ (nudgeWithin (random, 0.25f, 0.0f, 0.0f, 1.0f), 0.25f);
}

// The largest step is 0.08 times the width of the pair: 0.08 × (0.15 − 0.005) = 0.0116 gives the
// limit 4.9884, 0.08 × (1 − 0.4) = 0.048 gives the limit from below, and 0.01 + 0.08 = 0.09 gives
// the limit for the value already inside.
TEST (GeneratorCommon, AValueOutsideItsPairMovesAtMostOneStepAndOnlyTowardsIt)
{
    for (juce::int64 seed = 1; seed <= 5000; ++seed)
    {
        juce::Random random (seed);

        const auto fromAbove = nudgeWithinBounds (random, 5.0f, { 0.005f, 0.15f }, 0.08f);
        EXPECT_GE (fromAbove, 4.9884f);
        EXPECT_LE (fromAbove, 5.0f);

        const auto fromBelow = nudgeWithinBounds (random, 0.1f, { 0.4f, 1.0f }, 0.08f);
        EXPECT_GE (fromBelow, 0.1f);
        EXPECT_LE (fromBelow, 0.1f + 0.048f);

        const auto inside = nudgeWithinBounds (random, 0.01f, { 0.0f, 1.0f }, 0.08f);
        EXPECT_GE (inside, 0.0f);
        EXPECT_LE (inside, 0.09f);
    }
}

TEST (GeneratorCommon, OnlyTheExactFactoryNamesAreKnownCategories)
{
    for (auto* category : PresetCategories::factory)
        EXPECT_TRUE (isKnownCategory (category)) << category;

    // Rejected names include wrong case, a leading or trailing space, and a doubled inner space.
    for (auto* name : { "All Presets", "Favourites", "User", "", "ambient pads", " Ambient Pads", "Ambient Pads ",
                        "BASS ATMOSPHERES", "Dark  Space" })
        EXPECT_FALSE (isKnownCategory (name)) << name;
}

TEST (GeneratorCommon, ResolveCategoryKeepsAKnownNameWithoutADrawAndPicksInListOrderOtherwise)
{
    juce::Random random (99);
    EXPECT_EQ (resolveCategory (random, "Dark Space"), "Dark Space");
    // An unchanged seed shows that a known name made no draw.
    EXPECT_EQ (random.getSeed(), 99);

    for (juce::int64 seed = 1; seed <= 200; ++seed)
    {
        juce::Random picker (seed), twin (seed);
        // An unknown name takes the entry at nextInt (8) in the factory list order.
        EXPECT_EQ (resolveCategory (picker, "ambient pads"), juce::String (PresetCategories::factory[(size_t) twin.nextInt (8)]));
    }
}

TEST (GeneratorCommon, QuenraResetNeutralisesOnlyItsFieldsAndIsIdempotent)
{
    // A record whose every setting differs from what the reset writes.
    PresetRecord original;
    // n numbers the fields in visiting order, giving each float its own value: 0.003 × n + 0.01.
    int n = 0;
    forEachPresetField (original, [&n] (const char*, auto& field)
    {
        using T = std::decay_t<decltype (field)>;
        ++n;

        if constexpr (std::is_same_v<T, float>)             field = 0.003f * (float) n + 0.01f;
        else if constexpr (std::is_same_v<T, int>)          field = n % 3 + 1;
        else if constexpr (std::is_same_v<T, bool>)         field = true;
        else if constexpr (std::is_same_v<T, juce::int64>)  field = -42;
        else                                                field = "Name " + juce::String (n);
    });

    auto reset = original;
    applyQuenraReset (reset);

    // An empty result means every field the reset is responsible for now holds its reset value.
    EXPECT_EQ (QuenraReset::firstFieldNotReset (reset), "");
    EXPECT_TRUE (reset.chorus);
    EXPECT_TRUE (reset.reverb);

    // Every reset field held a value the reset does not write, so each must have changed; nothing else may.
    forEachPresetFieldPair (original, reset, [] (const char* id, const auto& before, const auto& after)
    {
        // sameField must be true exactly for the fields the reset does not write.
        EXPECT_EQ (sameField (before, after), ! QuenraReset::writes (id)) << id;
    });

    auto twice = reset;
    applyQuenraReset (twice);
    // Running the reset a second time must leave the record unchanged.
    EXPECT_EQ (firstDifference (reset, twice), "");
}
