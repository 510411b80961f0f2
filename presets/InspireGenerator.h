#pragma once

#include "GeneratorCommon.h"

/*  Inspire: invents a complete sound for one factory category. Everything it draws comes from one juce::Random
    seeded for the call, so a seed, a category, the counter and the voicing mode determine the record exactly. */

/** The seed of one Inspire call: the whole milliseconds with the 32 bits of one system draw in bits 32 to 63. */
juce::int64 makeInspireSeed (double milliseconds, int systemDraw) noexcept;

/** Builds the record for the category (a name outside the eight picks one of them) from the seed, which the
    record keeps as its `seed`. The name ends in variantCounter, which then goes up by one. */
PresetRecord generateInspiredPreset (const juce::String& category, juce::int64 seed, int& variantCounter, bool quenraOn);

/** The finishing stage: limits, the character settings, the Quenra reset and the tuning rule. */
void shapeInspiredPreset (PresetRecord& record, juce::Random& random, bool quenraOn);

/** The aura character and the sixteen character settings, derived from the macros as they stand. 17 draws. */
void randomiseCharacterFields (PresetRecord& record, juce::Random& random);
