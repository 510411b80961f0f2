/*
 * Builds an Inspire record from one seeded juce::Random in a fixed sequence of draws: the category
 * (only when the name is not a factory one), the variant, the base block, the category column,
 * then shapeInspiredPreset's limits and character settings. drawCell turns a table cell into a
 * value, applyCell skips keep cells, and applyCategoryBlock walks one column. A gated amount is
 * skipped when its switch is off, so the draws that follow shift with that switch's outcome.
 */
#include "InspireGenerator.h"
#include "InspireTables.h"

namespace
{
    using InspireTables::Cell;

    /** The value a cell gives for variant v; costs one draw unless the cell is fixed for this variant. */
    float drawCell (const Cell& cell, juce::Random& random, int variant)
    {
        // The variant rule is tested before the kind, so a masked variant never draws. For
        // example, the base filterSlope cell gives 1 for variants 0, 3 and 6 and its fixed 0
        // otherwise, with no draw in either case.
        if ((cell.variantMask & (1u << variant)) != 0)
            return cell.variantValue;

        switch (cell.kind)
        {
            case Cell::Kind::range:   return randomInRange (random, cell.lo, cell.hi);
            case Cell::Kind::chance:  return randomChance (random, cell.probability) ? 1.0f : 0.0f;
            case Cell::Kind::either:  return randomChance (random, cell.probability) ? cell.lo : cell.hi;
            case Cell::Kind::oneOf:   return (float) pickFrom (random, cell.choices.data(), cell.numChoices);
            case Cell::Kind::fixed:
            case Cell::Kind::keep:    break;
        }

        // Fixed cells end here with their value stored in lo. applyCell never passes keep cells
        // in.
        return cell.lo;
    }

    void applyCell (PresetRecord& record, RecordField field, const Cell& cell, juce::Random& random, int variant)
    {
        if (cell.kind != Cell::Kind::keep)
            field.set (record, drawCell (cell, random, variant));
    }

    const InspireTables::CategoryRow* findCategoryRow (RecordField field)
    {
        for (auto& row : InspireTables::categoryTable)
            if (row.setting == field)
                return &row;

        jassertfalse;   // a draw order names a setting the table has no row for
        return nullptr;
    }

    void applyCategoryBlock (PresetRecord& record, size_t column, juce::Random& random, int variant)
    {
        // Settings the category fixes come first, so the switches they set are in place before the amounts
        // that depend on them are considered.
        for (auto& row : InspireTables::categoryTable)
            if (! row.columns[column].mayDraw())
                applyCell (record, row.setting, row.columns[column], random, variant);

        for (auto field : InspireTables::drawOrders[column])
        {
            const auto* row = findCategoryRow (field);

            // The switch is read as the record holds it now, so it must be fixed or drawn earlier
            // in the order. When the switch is off, the row costs no draw. For example, a failed
            // Cinematic Drones ensemble chance leaves ensembleAmount at the base 0.
            if (row == nullptr || (row->onlyWhenOn != nullptr && ! (record.*(row->onlyWhenOn))))
                continue;

            applyCell (record, row->setting, row->columns[column], random, variant);
        }
    }

    size_t categoryIndex (const juce::String& category)
    {
        for (size_t i = 0; i < PresetCategories::factory.size(); ++i)
            if (category == PresetCategories::factory[i])
                return i;

        // An unknown name falls back to column 0, the first factory category.
        jassertfalse;
        return 0;
    }

    void limit (float& value, float lo, float hi) noexcept
    {
        if (value < lo)
            value = lo;
        else if (value > hi)
            value = hi;
    }
}

//==============================================================================
juce::int64 makeInspireSeed (double milliseconds, int systemDraw) noexcept
{
    // Unsigned throughout: shifting a negative signed value is undefined.
    const auto wholeMilliseconds = (juce::uint64) (juce::int64) milliseconds;
    // Milliseconds above bit 31 are XORed with the draw, not replaced. For example, 1000.7 ms and
    // a draw of 1 give (1 << 32) ^ 1000 = 4294968296.
    const auto upperHalf = (juce::uint64) (juce::uint32) systemDraw << 32;
    return (juce::int64) (wholeMilliseconds ^ upperHalf);
}

PresetRecord generateInspiredPreset (const juce::String& requestedCategory, juce::int64 seed,
                                     int& variantCounter, bool quenraOn)
{
    juce::Random random (seed);

    // An unknown name spends one draw here. So the same seed gives different records for "Soft
    // Keys" and for an unknown name that resolves to Soft Keys.
    const auto category = resolveCategory (random, requestedCategory);
    const auto column = categoryIndex (category);
    // The variant, 0 to 7, picks the name word and decides every variant-masked cell.
    const auto variant = random.nextInt (8);

    PresetRecord record;
    record.seed = seed;
    record.category = category;

    for (auto& row : InspireTables::baseBlock)
        applyCell (record, row.setting, row.value, random, variant);

    // The counter is read before it goes up. Ambient Pads with variant 0 and a counter of 3 gives
    // "Dawn Veil 3" and leaves the counter at 4.
    record.name = juce::String (InspireTables::nameWords[column][variant]) + " " + juce::String (variantCounter);
    ++variantCounter;

    applyCategoryBlock (record, column, random, variant);
    shapeInspiredPreset (record, random, quenraOn);
    return record;
}

void shapeInspiredPreset (PresetRecord& r, juce::Random& random, bool quenraOn)
{
    r.infinite = false;
    r.breathe = false;
    r.osc1Fine = 0.0f;
    r.osc2Fine = 0.0f;
    limit (r.air, 0.05f, 0.15f);
    limit (r.gain, 0.60f, 0.88f);
    limit (r.whiteNoiseMix, 0.0f, 0.035f);
    limit (r.pinkNoiseMix, 0.0f, 0.075f);
    limit (r.noiseFilterCutoff, 1800.0f, 16000.0f);
    limit (r.reverbMix, 0.06f, 0.58f);
    limit (r.reverbAmount, 0.16f, 0.68f);

    if (r.delayEnabled)
        limit (r.delayMix, 0.04f, 0.30f);
    else
        r.delayMix = 0.0f;

    limit (r.delayFeedback, 0.08f, 0.58f);
    limit (r.lfo1Depth, 0.0f, 0.28f);
    limit (r.lfo2Depth, 0.0f, 0.12f);
    r.softClipEnabled = true;

    // Category limits follow the general ones and only narrow them. For example, a Bass
    // Atmospheres air of 0.14 passes 0.05..0.15 and then becomes 0.11.
    if (r.category == "Bass Atmospheres")
    {
        limit (r.air, 0.05f, 0.11f);
        limit (r.cutoff, 180.0f, 2800.0f);
        limit (r.reverbMix, 0.08f, 0.34f);
        limit (r.reverbAmount, 0.18f, 0.44f);
        limit (r.sparkleAmount, 0.0f, 0.22f);
        limit (r.glowAmount, 0.04f, 0.34f);
    }
    else if (r.category == "Shimmer Textures")
    {
        limit (r.air, 0.10f, 0.15f);
        limit (r.sparkleAmount, 0.34f, 0.72f);
        limit (r.glowAmount, 0.28f, 0.70f);
    }
    else if (r.category == "Soft Keys" || r.category == "Dream Plucks")
    {
        limit (r.attack, 0.005f, 0.28f);
        limit (r.space, 0.18f, 0.72f);
        limit (r.reverbMix, 0.10f, 0.40f);
    }

    // This runs after the macro limits above, so the character settings read the limited macros.
    randomiseCharacterFields (r, random);

    if (r.category == "Bass Atmospheres")
    {
        limit (r.auraAmount, 0.02f, 0.26f);
        limit (r.harmonicGlowAmount, 0.02f, 0.22f);
        limit (r.airTextureAmount, 0.0f, 0.12f);
    }
    else if (r.category == "Shimmer Textures")
    {
        limit (r.harmonicGlowAmount, 0.16f, 0.42f);
        limit (r.airTextureAmount, 0.12f, 0.34f);
    }
    else if (r.category == "Dark Space")
    {
        limit (r.airTextureAmount, 0.03f, 0.22f);
        limit (r.harmonicTilt, 0.18f, 0.48f);
    }

    // The reset runs after every limit and overrides them. A Bass Atmospheres auraAmount held to
    // at least 0.02 ends at 0. harmonicTilt, which the reset leaves alone, keeps Dark Space's
    // 0.18..0.48.
    if (quenraOn)
        applyQuenraReset (r);

    normaliseTuning (r);
}

void randomiseCharacterFields (PresetRecord& record, juce::Random& random)
{
    record.auraCharacter = pickFrom (random, { 0, 1, 2, 3 });

    // Every field reads the macros, none of which this loop changes, so the order only fixes the draws.
    for (auto& field : InspireTables::characterFields)
    {
        auto value = randomInRange (random, field.draw.lo, field.draw.hi);
        // For example, auraAmount with a draw of 0.15, veylith 0.5 and space 0.75 gives 0.15 +
        // 0.13 + 0.06 = 0.34.
        value = value + field.firstWeight * (record.*(field.firstMacro));

        if (field.secondMacro != nullptr)
            value = value + field.secondWeight * (record.*(field.secondMacro));

        limit (value, field.limits.lo, field.limits.hi);
        record.*(field.setting) = value;
    }
}
