/*
 * RecordField reads and writes a record through whichever of its three member pointers is set,
 * converting between float and the field's own type. The drawing helpers each take exactly one
 * value from the caller's generator and never keep state of their own. The category helpers work
 * on the fixed factory list, and the Quenra reset rewrites a record in place.
 */
#include "GeneratorCommon.h"

float RecordField::get (const PresetRecord& record) const noexcept
{
    // Pointers are tried in the order real, whole, flag. Each constructor sets just one of them,
    // so only that branch is ever taken.
    if (real != nullptr)
        return record.*real;

    if (whole != nullptr)
        return (float) (record.*whole);

    return (record.*flag) ? 1.0f : 0.0f;
}

void RecordField::set (PresetRecord& record, float value) const noexcept
{
    if (real != nullptr)
        record.*real = value;
    else if (whole != nullptr)
        record.*whole = juce::roundToInt (value);
    else
        record.*flag = value != 0.0f;
}

//==============================================================================
float randomInRange (juce::Random& random, float lo, float hi) noexcept
{
    const auto fraction = random.nextFloat();
    return lo + (hi - lo) * fraction;
}

bool randomChance (juce::Random& random, float probability) noexcept
{
    return random.nextFloat() < probability;
}

int pickFrom (juce::Random& random, const int* values, int numValues) noexcept
{
    jassert (numValues > 0);
    return values[random.nextInt (numValues)];
}

float nudgeWithin (juce::Random& random, float value, float step, float lo, float hi) noexcept
{
    // direction lies in -1..1. For example, value 0.5, step 0.1 and a draw of 0.75 give 0.5 + 0.1
    // * 0.5 = 0.55.
    const auto direction = 2.0f * random.nextFloat() - 1.0f;
    const auto result = value + step * direction;

    if (result < lo)
        return lo;

    if (result > hi)
        return hi;

    return result;
}

float nudgeWithinBounds (juce::Random& random, float value, Bounds pair, float fraction) noexcept
{
    const auto step = (pair.hi - pair.lo) * fraction;
    // For example, value 0.9, pair 0.2..0.6 and fraction 0.1 give a step of 0.04 and bounds of
    // 0.2..0.9. The result then lies in 0.86..0.9 and cannot rise any further.
    return nudgeWithin (random, value, step, std::min (value, pair.lo), std::max (value, pair.hi));
}

//==============================================================================
bool isKnownCategory (const juce::String& name)
{
    for (auto* category : PresetCategories::factory)
        if (name == category)
            return true;

    return false;
}

juce::String resolveCategory (juce::Random& random, const juce::String& name)
{
    if (isKnownCategory (name))
        return name;

    // nextInt gives an index from 0 to size - 1, each equally likely.
    return PresetCategories::factory[(size_t) random.nextInt ((int) PresetCategories::factory.size())];
}

void applyQuenraReset (PresetRecord& record) noexcept
{
    // The nine macros are taken as float member pointers from one braced list, so one loop sets
    // them all.
    for (auto macro : { &PresetRecord::veylith, &PresetRecord::drift, &PresetRecord::tone,
                         &PresetRecord::motion, &PresetRecord::depth, &PresetRecord::width,
                         &PresetRecord::space, &PresetRecord::air, &PresetRecord::warmth })
        record.*macro = 0.5f;

    record.chorusAmount = 0.0f;
    record.ensembleAmount = 0.0f;
    record.dimensionAmount = 0.0f;
    record.reverbAmount = 0.0f;
    record.sparkleAmount = 0.0f;
    record.glowAmount = 0.0f;

    record.infinite = false;
    record.breathe = false;
    record.ensemble = false;
    record.dimension = false;

    record.auraAmount = 0.0f;
    record.auraMorph = 0.0f;
    // The rate rests at 0.018 rather than 0, which is the bottom of auraRate's draw range in the
    // character table.
    record.auraRate = 0.018f;
    record.harmonicGlowAmount = 0.0f;
    record.airTextureAmount = 0.0f;
    record.env2Amount = 0.0f;
    record.env3Amount = 0.0f;
    record.internalMotion1 = 0.0f;
    record.internalMotion2 = 0.0f;
    record.internalMotion3 = 0.0f;
    record.slowDriftAmount = 0.0f;
    record.voiceVariation = 0.0f;
}
