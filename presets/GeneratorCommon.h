#pragma once

#include "PresetCategories.h"
#include "PresetRecord.h"

#include <array>
#include <initializer_list>

/*  The small operations that Inspire and Evolve share: ranges, chances, picks and bounded nudges drawn from a
    juce::Random, the category test, and the Quenra reset. Every drawing operation advances its generator by exactly
    one draw, so a generator's sequence depends only on which operations run, never on the values they return. */

/** A (lo, hi) pair of bounds in the units of the record field it limits. */
struct Bounds
{
    float lo = 0.0f;
    float hi = 0.0f;
};

/** One setting of a record, whatever its type, so that the generators' tables can name it. */
struct RecordField
{
    constexpr RecordField (float PresetRecord::* field) noexcept : real (field) {}
    constexpr RecordField (int PresetRecord::* field) noexcept   : whole (field) {}
    constexpr RecordField (bool PresetRecord::* field) noexcept  : flag (field) {}

    float get (const PresetRecord& record) const noexcept;

    /** Whole-number fields take the value rounded (table values are whole); switches are on when it is not 0. */
    void set (PresetRecord& record, float value) const noexcept;

    constexpr bool operator== (const RecordField& other) const noexcept
    {
        return real == other.real && whole == other.whole && flag == other.flag;
    }

    float PresetRecord::* real = nullptr;
    int PresetRecord::* whole = nullptr;
    bool PresetRecord::* flag = nullptr;
};

/** lo + (hi - lo) * nextFloat: uniform from lo up to hi. One draw. */
float randomInRange (juce::Random& random, float lo, float hi) noexcept;

/** True when one nextFloat lies below the probability: 0 is never true, 1 always. One draw. */
bool randomChance (juce::Random& random, float probability) noexcept;

/** The entry at nextInt (numValues); an entry listed twice is twice as likely. One draw. */
int pickFrom (juce::Random& random, const int* values, int numValues) noexcept;

inline int pickFrom (juce::Random& random, std::initializer_list<int> values) noexcept
{
    return pickFrom (random, values.begin(), (int) values.size());
}

/** value + step * (2 * nextFloat - 1), then limited to lo..hi. One draw. */
float nudgeWithin (juce::Random& random, float value, float step, float lo, float hi) noexcept;

/** A nudge by (hi - lo) * fraction within the pair widened to include the value, so a value outside the pair
    moves at most one step per call, and only towards it. One draw. */
float nudgeWithinBounds (juce::Random& random, float value, Bounds pair, float fraction) noexcept;

/** True only for the exact name of one of the eight factory categories (case and spaces count). */
bool isKnownCategory (const juce::String& name);

/** The name itself when it is a factory category (no draw), otherwise a random one of the eight (one draw). */
juce::String resolveCategory (juce::Random& random, const juce::String& name);

/** Neutralises a generated record for the Quenra voicing: macros to the middle, amounts and the character
    layers to rest, ensemble and dimension off. Draws nothing; chorus, reverb and the tone settings stay. */
void applyQuenraReset (PresetRecord& record) noexcept;
