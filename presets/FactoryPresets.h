#pragma once

#include "PresetCategories.h"
#include "PresetRecord.h"

/*  The 64 factory presets. They are stored compactly: one definition per preset (a name, a category, a seed and
    25 settings), expanded into a full record in fixed stages, after which the override bank held in the module
    replaces 21 of them whole (keeping their names and categories). The data lives in FactoryPresetTable.h. */

constexpr int numFactoryPresets = 64;
constexpr int numFactoryCategories = (int) PresetCategories::factory.size();

/** Seed of the preset at `variant` (1..8) in category `categoryIndex`; its low four bits are the variant. */
constexpr juce::uint64 factorySeed (int categoryIndex, int variant) noexcept
{
    return 0xA3D100u + 16u * (juce::uint64) categoryIndex + (juce::uint64) variant;
}

/** One row of the factory table; its position in the table is the preset's factory index. */
struct FactoryPresetDefinition
{
    juce::uint64 seed;
    const char* name;
    const char* category;
    int categoryIndex;
    float veylith, drift, tone, motion, depth, width, space, air, warmth;
    int waveType, osc2WaveType, osc2Coarse;
    float oscMix;
    float attack, decay, sustain, release;
    float cutoff, resonance, filterEnvAmount, filterDrive;
    float lfo1Rate, lfo1Depth;
    bool delayEnabled;
    int auraCharacter;
};

/** One constant assignment to a record field, named as its XML attribute. Switches are 1 or 0, whole
    numbers are written whole. */
struct FactoryAdjustment
{
    const char* field = nullptr;
    float value = 0.0f;
};

constexpr int maxFactoryAdjustments = 17;

/** A preset's own adjustments; unused entries have no field. */
struct FactoryAdjustmentList
{
    FactoryAdjustment items[maxFactoryAdjustments] {};
};

/** The definition at a factory index (0..63). */
const FactoryPresetDefinition& getFactoryPresetDefinition (int factoryIndex) noexcept;

/** The adjustment list of a category's variant, or nullptr when either is outside the table. */
const FactoryAdjustmentList* findFactoryAdjustments (int categoryIndex, int variant) noexcept;

/** Writes one adjustment into a record; returns false when the record has no such number or switch field. */
bool applyFactoryAdjustment (PresetRecord& record, const FactoryAdjustment& adjustment) noexcept;

/** Expands a definition into a full record: copies, fixed values, formulas of the definition's macros,
    the category's rules, the preset's adjustments, final bounds and the tuning normaliser. Pure. */
PresetRecord buildFactoryPreset (const FactoryPresetDefinition& definition);

/** Replaces records of `presets` with those of an override bank text: by factoryIndex when it names a slot,
    otherwise by the first preset with the record's name. Replaced records keep the slot's name and category.
    Text that does not parse, or has another root, changes nothing. */
void applyFactoryOverrideBank (juce::Array<PresetRecord>& presets, const juce::String& bankText);

/** The override bank compiled into the module (ASCII XML, LF line ends). */
juce::String getFactoryOverrideBankText();

/** The 64 factory presets as the library serves them: built from the table, the bank applied once. */
juce::Array<PresetRecord> makeFactoryPresets();
