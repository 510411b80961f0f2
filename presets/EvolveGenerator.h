#pragma once

#include "EvolveTables.h"

/*  Evolve: varies a captured sound by small bounded random steps, flips its switches now and then and renames it.
    It has no seed of its own: the record keeps the seed it was captured with. */

/** The bounds table of a factory category, or the one for every other category. */
EvolveTables::CategoryBounds getCategoryBounds (const juce::String& category) noexcept;

/** The varied record. fallbackCategory stands in when the captured record has no category; a category outside
    the eight becomes "All Presets". The name ends in variantCounter, which then goes up by one. */
PresetRecord generateEvolvedPreset (PresetRecord captured, const juce::String& fallbackCategory,
                                    juce::Random& random, int& variantCounter, bool quenraOn);
