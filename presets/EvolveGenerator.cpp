/*
 * Evolve walks the step tables in order, drawing one bounded nudge per setting from the caller's
 * random source, so the table order fixes the sequence of draws. getCategoryBounds picks the
 * category's column of bounds, which the pair nudges use. With Quenra on, steps marked notInQuenra
 * are skipped and applyQuenraReset replaces the character steps and switch changes. Tuning is
 * normalised last.
 */
#include "EvolveGenerator.h"

namespace
{
    // Each kind maps to one helper; categoryPair looks its bounds up by the 1-based pair number
    // from the category's column.
    float applyNudge (const EvolveTables::Nudge& nudge, float value, const EvolveTables::CategoryBounds& bounds,
                      juce::Random& random) noexcept
    {
        using Kind = EvolveTables::Nudge::Kind;

        switch (nudge.kind)
        {
            case Kind::fixed:         return nudgeWithin (random, value, nudge.amount, nudge.bounds.lo, nudge.bounds.hi);
            case Kind::widened:       return nudgeWithinBounds (random, value, nudge.bounds, nudge.amount);
            case Kind::categoryPair:  return nudgeWithinBounds (random, value, bounds.pair (nudge.pairNumber), nudge.amount);
        }

        return value;
    }

    void applySteps (PresetRecord& record, const EvolveTables::Step* begin, const EvolveTables::Step* end,
                     const EvolveTables::CategoryBounds& bounds, juce::Random& random, bool quenraOn) noexcept
    {
        // Each step reads and writes the same member through its pointer-to-member. Skipped steps
        // draw nothing, so switching Quenra on shifts every later draw.
        for (auto* step = begin; step != end; ++step)
            if (! (quenraOn && step->skippedInQuenra))
                record.*(step->setting) = applyNudge (step->nudge, record.*(step->setting), bounds, random);
    }

    float flipChanceFor (const juce::String& category) noexcept
    {
        // Matches by exact string, first entry first; an unlisted category gets otherFlipChance.
        for (auto& entry : EvolveTables::flipChances)
            if (category == entry.category)
                return entry.probability;

        return EvolveTables::otherFlipChance;
    }

    /** A switched-on effect needs an audible amount; a switched-off one keeps none. */
    void settleAmount (bool on, float& amount, float centre, float hi, juce::Random& random) noexcept
    {
        // For example, an effect switched on with amount 0.05 is redrawn within 0.04 of the centre
        // and kept in 0.08..hi.
        if (! on)
            amount = 0.0f;
        else if (amount < 0.08f)
            amount = nudgeWithin (random, centre, 0.04f, 0.08f, hi);
    }
}

//==============================================================================
EvolveTables::CategoryBounds getCategoryBounds (const juce::String& category) noexcept
{
    // No break, so a later equal name would win; with no match the column stays at anyOtherColumn.
    auto column = EvolveTables::anyOtherColumn;

    for (size_t i = 0; i < PresetCategories::factory.size(); ++i)
        if (category == PresetCategories::factory[i])
            column = (int) i;

    EvolveTables::CategoryBounds bounds {};

    for (size_t k = 0; k < bounds.pairs.size(); ++k)
        bounds.pairs[k] = EvolveTables::categoryBoundsTable[k][column];

    return bounds;
}

PresetRecord generateEvolvedPreset (PresetRecord record, const juce::String& fallbackCategory,
                                    juce::Random& random, int& variantCounter, bool quenraOn)
{
    // An empty category takes the fallback, and an unknown one becomes All Presets.
    auto category = record.category.isNotEmpty() ? record.category : fallbackCategory;

    if (! isKnownCategory (category))
        category = PresetCategories::allPresets;

    // For example, Dream Plucks with counter 3 gives "Evolved Dream Plucks 3", and All Presets
    // gives "Evolved Drift 3".
    const juce::String word = category == PresetCategories::allPresets ? juce::String ("Drift") : category;
    record.name = "Evolved " + word + " " + juce::String (variantCounter);
    record.category = category;
    ++variantCounter;

    const auto bounds = getCategoryBounds (category);

    record.osc1Fine = 0.0f;
    record.osc2Fine = 0.0f;
    applySteps (record, std::begin (EvolveTables::steps), std::end (EvolveTables::steps), bounds, random, quenraOn);

    if (quenraOn)
    {
        applyQuenraReset (record);
    }
    else
    {
        applySteps (record, std::begin (EvolveTables::characterSteps), std::end (EvolveTables::characterSteps),
                    bounds, random, false);

        const auto flipChance = flipChanceFor (category);

        if (randomChance (random, flipChance))
            record.ensemble = ! record.ensemble;

        if (randomChance (random, flipChance))
            record.dimension = ! record.dimension;

        if (randomChance (random, EvolveTables::auraChangeChance))
        {
            const auto k = random.nextInt (3);
            // k is 0..2, so the shift is 1..3 modulo 4 and always lands on another character, e.g.
            // 3 with k 0 becomes 0.
            record.auraCharacter = (record.auraCharacter + 1 + k) % 4;
        }

        // These run after the flips, so a switch just turned on gets an audible amount.
        settleAmount (record.ensemble, record.ensembleAmount, 0.14f, 0.22f, random);
        settleAmount (record.dimension, record.dimensionAmount, 0.13f, 0.21f, random);
        record.infinite = false;
        record.breathe = false;
    }

    normaliseTuning (record);
    return record;
}
