/*
 * Builds the factory preset list. buildFactoryPreset expands each table definition in fixed
 * stages: copied fields, fixed defaults, formulas over the definition's macros, category rules,
 * per-variant adjustments, bounds and tuning normalisation. makeFactoryPresets builds every
 * definition in table order, so an array position is a factory index, and then lets the compiled
 * override bank replace whole records by that index or by name. A preset's adjustment list is
 * chosen by the low four bits of its seed, which factorySeed makes the variant.
 */
#include "FactoryPresets.h"
#include "FactoryPresetTable.h"
#include "PresetXml.h"
#include "UntrustedXml.h"

#include <cstring>
#include <type_traits>

/*  Every formula below is single precision, evaluated left to right exactly as written, with float literals and
    strict ">" tests, and reads the definition (never the record being built): the stored texts of the built
    records depend on the last bit. This file is compiled without floating-point contraction for that reason. */

const FactoryPresetDefinition& getFactoryPresetDefinition (int factoryIndex) noexcept
{
    // Debug builds stop on an out-of-range index; release builds clamp it instead, so -5 reads
    // definition 0 and 100 reads definition 63.
    jassert (factoryIndex >= 0 && factoryIndex < numFactoryPresets);
    return FactoryPresetTable::definitions[juce::jlimit (0, numFactoryPresets - 1, factoryIndex)];
}

const FactoryAdjustmentList* findFactoryAdjustments (int categoryIndex, int variant) noexcept
{
    if (categoryIndex < 0 || categoryIndex >= numFactoryCategories || variant < 1 || variant > 8)
        return nullptr;

    // Adjustment lists sit in one flat table, eight per category in variant order, so category 2
    // variant 3 is entry 2 * 8 + 3 - 1 = 18. A variant outside 1..8 or an unknown category gets
    // nullptr, and the preset gets no adjustments.
    return &FactoryPresetTable::adjustments[categoryIndex * 8 + variant - 1];
}

bool applyFactoryAdjustment (PresetRecord& record, const FactoryAdjustment& adjustment) noexcept
{
    // Every field of the record is visited with its XML attribute name. Only the first field whose
    // name matches is written, and once the flag is set every later visit returns at once.
    bool applied = false;

    forEachPresetField (record, [&] (const char* id, auto& field)
    {
        using Field = std::decay_t<decltype (field)>;

        // Unused list entries have a null field and never match, so applying one returns false.
        if (applied || adjustment.field == nullptr || std::strcmp (id, adjustment.field) != 0)
            return;

        // The float value is converted to the field's type. Ints truncate toward zero, so 3.9
        // becomes 3 and -1.5 becomes -1. A switch is on for any nonzero value.
        if constexpr (std::is_same_v<Field, float>)
            field = adjustment.value;
        else if constexpr (std::is_same_v<Field, int>)
            field = (int) adjustment.value;
        else if constexpr (std::is_same_v<Field, bool>)
            field = adjustment.value != 0.0f;
        else
            return;   // names, categories and the seed are never adjusted

        applied = true;
    });

    return applied;
}

namespace
{
    void applyCategoryRules (PresetRecord& r, const FactoryPresetDefinition& d)
    {
        // This runs after the shared formulas and before the per-preset adjustments, so it may
        // overwrite any formula result and an adjustment may overwrite it in turn. Thresholds and
        // new values read the definition. The multiplying lines scale what the formulas already
        // put in the record: Soft Keys with width 0.5 has spread 0.5 * 20 + 10 = 20, scaled to
        // 12.4.
        switch (d.categoryIndex)
        {
            case 0: // Ambient Pads
                // The ensemble and dimension turn on only past their strict thresholds; otherwise
                // they keep the off state and zero amount from the fixed values.
                r.unisonVoices = d.depth > 0.72f ? 8 : 6;
                if (d.width > 0.62f)  { r.ensemble = true;  r.ensembleAmount = d.depth * 0.22f + 0.22f; }
                if (d.space > 0.6f)   { r.dimension = true; r.dimensionAmount = d.width * 0.24f + 0.18f; }
                r.lfo1Target = 12;
                break;

            case 1: // Cinematic Drones
                r.unisonVoices = 8;
                r.gain = 0.72f;
                r.ensemble = true;   r.ensembleAmount = d.depth * 0.18f + 0.32f;
                r.dimension = true;  r.dimensionAmount = d.space * 0.18f + 0.26f;
                r.lfo1Target = 13;
                r.lfo2Enabled = true;
                r.lfo2Target = 4;
                // The second LFO is derived from the definition's first one, so an lfo1Rate of 0.2
                // gives an lfo2Rate of 0.094.
                r.lfo2Rate = d.lfo1Rate * 0.47f;
                r.lfo2Depth = d.lfo1Depth * 0.46f;
                break;

            case 2: // Soft Keys
                r.unisonVoices = d.width > 0.6f ? 4 : 2;
                r.unisonSpread *= 0.62f;
                r.chorusAmount *= 0.7f;
                r.reverbAmount *= 0.72f;
                r.reverbMix *= 0.72f;
                r.velocityToAmp = 0.34f;
                r.velocityToFilter = 0.18f;
                r.filterKeyTrack = d.tone * 0.18f + 0.34f;
                break;

            case 3: // Dream Plucks
                r.unisonVoices = 2;
                r.unisonSpread *= 0.46f;
                r.chorusAmount *= 0.55f;
                r.reverbAmount = d.space * 0.26f + 0.24f;
                r.reverbMix = d.space * 0.24f + 0.18f;
                // The formula works as a floor on the definition's envelope amount. Tone 0.5 gives
                // 0.31, so a definition amount of 0.25 becomes 0.31 and one of 0.4 stays 0.4.
                r.filterEnvAmount = std::max (d.tone * 0.18f + 0.22f, d.filterEnvAmount);
                r.velocityToAmp = 0.42f;
                r.velocityToFilter = 0.26f;
                r.lfo1Target = d.waveType == 4 ? 6 : 4;
                break;

            case 4: // Wide Motion
                r.unisonVoices = 8;
                r.ensemble = true;   r.ensembleAmount = d.motion * 0.2f + 0.3f;
                r.dimension = true;  r.dimensionAmount = d.width * 0.22f + 0.3f;
                r.delayEnabled = true;
                r.delayMix = d.space * 0.18f + 0.1f;
                r.lfo1Target = 13;
                r.lfo2Enabled = true;
                r.lfo2Target = d.waveType == 4 ? 6 : 4;
                r.lfo2Rate = d.lfo1Rate * 1.63f;
                r.lfo2Depth = d.lfo1Depth * 0.58f;
                break;

            case 5: // Dark Space
                r.unisonVoices = d.depth > 0.7f ? 8 : 6;
                r.gain = 0.74f;
                r.ensemble = true;   r.ensembleAmount = d.depth * 0.16f + 0.24f;
                if (d.space > 0.66f)  { r.dimension = true; r.dimensionAmount = d.width * 0.2f + 0.2f; }
                r.sparkleAmount *= 0.42f;
                r.glowAmount = d.warmth * 0.32f + 0.16f;
                r.lfo1Target = 5;
                break;

            case 6: // Shimmer Textures
                r.unisonVoices = 6;
                r.gain = 0.7f;
                // This scales the noise levels the shared formulas set; the final bounds later cap
                // them at 0.09 and 0.12.
                r.whiteNoiseMix *= 1.55f;
                r.pinkNoiseMix *= 1.45f;
                if (d.width > 0.5f)  { r.ensemble = true; r.ensembleAmount = d.air * 0.16f + 0.22f; }
                r.dimension = true;  r.dimensionAmount = d.air * 0.22f + 0.24f;
                r.sparkleAmount = d.air * 0.42f + 0.3f;
                r.glowAmount = d.veylith * 0.32f + 0.24f;
                r.lfo1Target = 12;
                r.lfo2Enabled = true;
                r.lfo2Target = 5;
                r.lfo2Rate = d.lfo1Rate * 0.72f;
                r.lfo2Depth = d.lfo1Depth * 0.38f;
                break;

            case 7: // Bass Atmospheres
                r.unisonVoices = 2;
                r.unisonSpread *= 0.36f;
                r.unisonPhaseWidth *= 0.6f;
                r.gain = 0.82f;
                r.chorusAmount *= 0.42f;
                r.reverbAmount = d.space * 0.22f + 0.16f;
                r.reverbMix = d.space * 0.2f + 0.14f;
                r.sparkleAmount *= 0.32f;
                r.glowAmount = d.warmth * 0.3f + 0.14f;
                r.filterKeyTrack = d.tone * 0.12f + 0.1f;
                break;

            // Category indices outside 0..7 keep the shared formula results unchanged.
            default:
                break;
        }
    }

    // This runs after the adjustments, so adjusted values are bounded too. Fields not listed here,
    // such as rates, sizes and the noise cutoff, keep their computed values.
    void applyFinalBounds (PresetRecord& r)
    {
        using juce::jlimit;

        // Air is remapped into 0.05..0.15 rather than only clamped, so a copied air of 0.5 becomes
        // 0.1. The formulas read d.air, so the remapped value does not feed back into them.
        r.air = 0.05f + 0.1f * clamp01 (r.air);
        r.chorusMix = clamp01 (r.chorusMix);
        r.chorusAmount = clamp01 (r.chorusAmount);
        r.ensembleAmount = clamp01 (r.ensembleAmount);
        r.dimensionAmount = clamp01 (r.dimensionAmount);
        r.reverbAmount = clamp01 (r.reverbAmount);
        r.sparkleAmount = clamp01 (r.sparkleAmount);
        r.glowAmount = clamp01 (r.glowAmount);
        r.whiteNoiseMix = jlimit (0.0f, 0.09f, r.whiteNoiseMix);
        r.pinkNoiseMix = jlimit (0.0f, 0.12f, r.pinkNoiseMix);
        r.reverbMix = jlimit (0.0f, 0.72f, r.reverbMix);
        r.delayMix = jlimit (0.0f, 0.36f, r.delayMix);
        r.cutoff = jlimit (80.0f, 16000.0f, r.cutoff);
        r.resonance = jlimit (0.01f, 0.82f, r.resonance);
        r.filterDrive = jlimit (0.0f, 1.8f, r.filterDrive);
        r.attack = jlimit (0.005f, 5.5f, r.attack);
        r.decay = jlimit (0.035f, 5.0f, r.decay);
        r.sustain = jlimit (0.02f, 1.0f, r.sustain);
        r.release = jlimit (0.08f, 9.0f, r.release);
        r.lfo1Depth = jlimit (0.0f, 0.34f, r.lfo1Depth);
        r.lfo2Depth = jlimit (0.0f, 0.22f, r.lfo2Depth);
        r.auraAmount = jlimit (0.0f, 0.88f, r.auraAmount);
        r.airTextureAmount = jlimit (0.0f, 0.72f, r.airTextureAmount);
        r.voiceVariation = jlimit (0.0f, 0.48f, r.voiceVariation);
    }
}

PresetRecord buildFactoryPreset (const FactoryPresetDefinition& d)
{
    // 1. Start
    PresetRecord r;
    r.name = d.name;
    r.category = d.category;
    r.seed = (juce::int64) d.seed;

    // 2. Copies
    r.veylith = d.veylith;   r.drift = d.drift;   r.tone = d.tone;
    r.motion = d.motion;     r.depth = d.depth;   r.width = d.width;
    r.space = d.space;       r.air = d.air;       r.warmth = d.warmth;
    r.waveType = d.waveType;
    r.osc2WaveType = d.osc2WaveType;
    r.osc2Coarse = d.osc2Coarse;
    r.oscMix = d.oscMix;
    r.attack = d.attack;     r.decay = d.decay;   r.sustain = d.sustain;   r.release = d.release;
    r.cutoff = d.cutoff;
    r.resonance = d.resonance;
    r.filterEnvAmount = d.filterEnvAmount;
    r.filterDrive = d.filterDrive;
    r.lfo1Rate = d.lfo1Rate;
    r.lfo1Depth = d.lfo1Depth;
    r.delayEnabled = d.delayEnabled;
    r.auraCharacter = d.auraCharacter;

    // 3. Fixed values
    r.infinite = false;  r.breathe = false;  r.chorus = true;  r.ensemble = false;  r.dimension = false;  r.reverb = true;
    // These are defaults that category rules and adjustments may override. Ensemble and dimension
    // start off with zero amounts, and the second LFO starts disabled.
    r.gain = 0.78f;
    r.softClipEnabled = true;
    r.velocityToAmp = 0.0f;
    r.velocityToFilter = 0.0f;
    r.filterBypass = false;
    r.filterMode = 0;
    r.glideTime = 0.0f;
    r.unisonVoices = 4;
    r.unisonRandomPhaseEnabled = true;
    r.ensembleAmount = 0.0f;
    r.dimensionAmount = 0.0f;
    r.lfo1Target = 4;
    r.lfo2Enabled = false;  r.lfo2Rate = 0.09f;  r.lfo2Depth = 0.0f;  r.lfo2Target = 0;

    // 4. Formulas of the definition's macros
    r.pulseWidth = juce::jlimit (0.28f, 0.72f, (d.air - 0.5f) * 0.1f + 0.48f - (d.warmth - 0.5f) * 0.06f);
    // PWM needs wave type 4 on either oscillator and a motion strictly above 0.38, so a motion of
    // exactly 0.38 leaves it off.
    r.pwmEnabled = (d.waveType == 4 || d.osc2WaveType == 4) && d.motion > 0.38f;
    r.filterKeyTrack = d.tone * 0.22f + 0.18f;
    // The tests here are strict, so a resonance of exactly 0.42 keeps model 0, and a warmth of
    // exactly 0.62 keeps slope 0.
    r.filterModel = d.resonance > 0.42f ? 1 : 0;
    r.filterSlope = d.warmth > 0.62f ? 1 : 0;
    // With air 0.5 and motion 0.5 this gives 0.009 + 0.003 + 0.003 = 0.015, which is well under
    // the final cap of 0.09.
    r.whiteNoiseMix = d.air * 0.018f + 0.003f + d.motion * 0.006f;
    r.pinkNoiseMix = d.warmth * 0.034f + 0.006f + d.space * 0.01f;
    r.noiseColor = juce::jlimit (0.0f, 1.0f, d.air * 0.72f + 0.18f - d.warmth * 0.14f);
    r.noiseFilterCutoff = d.air * 11700.0f + 3800.0f;
    r.unisonSpread = d.width * 20.0f + 10.0f;
    r.unisonPhaseWidth = d.width * 0.58f + 0.28f;
    r.chorusRate = d.motion * 0.26f + 0.08f;
    r.chorusDepth = d.depth * 0.48f + 0.26f;
    r.chorusMix = d.width * 0.22f + 0.18f;
    r.chorusAmount = d.width * 0.3f + 0.22f;
    r.reverbAmount = d.space * 0.36f + 0.28f;
    r.sparkleAmount = d.air * 0.44f + 0.08f + d.veylith * 0.12f;
    r.glowAmount = d.veylith * 0.36f + 0.1f + d.warmth * 0.1f;
    r.delayTime = d.motion * 0.34f + 0.34f;
    r.delayFeedback = d.drift * 0.28f + 0.18f;
    // The delay mix is zero unless the definition enables the delay. Wide Motion later turns the
    // delay on and sets its own mix regardless.
    r.delayMix = d.delayEnabled ? d.space * 0.15f + 0.055f : 0.0f;
    r.reverbSize = d.space * 0.4f + 0.56f;
    r.reverbDamp = d.warmth * 0.5f + 0.22f;
    r.reverbMix = d.space * 0.34f + 0.22f;
    r.auraAmount = d.veylith * 0.26f + 0.05f + d.space * 0.1f;
    r.auraMorph = d.drift * 0.24f + 0.06f + d.motion * 0.12f;
    r.auraRate = d.motion * 0.05f + 0.01f + d.drift * 0.03f;
    r.harmonicGlowAmount = d.veylith * 0.22f + 0.04f + d.air * 0.1f;
    r.harmonicTilt = juce::jlimit (0.0f, 1.0f, d.air * 0.48f + 0.3f - d.warmth * 0.1f);
    r.airTextureAmount = d.air * 0.24f + 0.03f + d.motion * 0.07f;
    r.airTextureColor = juce::jlimit (0.0f, 1.0f, d.air * 0.58f + 0.22f + d.tone * 0.12f);
    r.env2Amount = d.tone * 0.18f + 0.08f + d.air * 0.08f;
    r.env2Rate = d.motion * 0.38f + 0.14f;
    r.env3Amount = d.veylith * 0.18f + 0.07f + d.space * 0.11f;
    r.env3Rate = d.drift * 0.25f + 0.08f + d.motion * 0.1f;
    r.internalMotion1 = d.motion * 0.26f + 0.04f;
    r.internalMotion2 = d.drift * 0.22f + 0.04f + d.veylith * 0.05f;
    r.internalMotion3 = d.width * 0.2f + 0.04f + d.motion * 0.08f;
    r.slowDriftAmount = d.drift * 0.2f + 0.03f + d.motion * 0.05f;
    r.voiceVariation = d.depth * 0.16f + 0.04f + d.width * 0.08f;

    // 5. Category rules
    applyCategoryRules (r, d);

    // 6. The preset's own adjustments
    if (auto* list = findFactoryAdjustments (d.categoryIndex, (int) (d.seed & 15u)))
        for (const auto& adjustment : list->items)
            applyFactoryAdjustment (r, adjustment);

    // 7. Final bounds, 8. tuning
    applyFinalBounds (r);
    // Tuning is normalised last, after the bounds, so its result is what the record holds. The
    // override bank normalises each record it installs again.
    normaliseTuning (r);
    return r;
}

void applyFactoryOverrideBank (juce::Array<PresetRecord>& presets, const juce::String& bankText)
{
    auto xml = parseUntrustedXml (bankText);

    // Text that does not parse leaves every built record in place.
    if (xml == nullptr)
        return;   // the built records stay

    const auto bank = juce::ValueTree::fromXml (*xml);

    // A bank with any other root type is ignored whole.
    if (! bank.isValid() || bank.getType().toString() != "VEYLITH_FACTORY_OVERRIDE_BANK")
        return;

    for (const auto& child : bank)
    {
        const auto* indexText = child.getPropertyPointer ("factoryIndex");
        // A child without a factoryIndex attribute gets -1, which sends it to the name search
        // below.
        const auto index = indexText != nullptr ? readWholeNumber (*indexText) : -1;
        auto record = presetFromValueTree (child);

        auto slot = -1;

        // A valid index takes precedence over the name. The record takes the slot's name, so a
        // bank record cannot rename a factory preset.
        if (index >= 0 && index < presets.size())
        {
            slot = (int) index;
            record.name = presets.getReference (slot).name;
        }
        else
        {
            // Otherwise the first preset with exactly this name is replaced. Replaced records keep
            // their slot's name, so later searches still see the original names.
            for (int i = 0; i < presets.size() && slot < 0; ++i)
                if (presets.getReference (i).name == record.name)
                    slot = i;
        }

        // A child that matches neither by index nor by name is skipped silently.
        if (slot < 0)
            continue;

        record.category = presets.getReference (slot).category;
        normaliseTuning (record);
        // Several children aimed at one slot each replace it in turn, so the last one wins.
        presets.set (slot, record);
    }
}

juce::Array<PresetRecord> makeFactoryPresets()
{
    juce::Array<PresetRecord> presets;
    // All 64 slots are reserved so the adds do not reallocate, and adding in table order makes
    // each array position the factory index.
    presets.ensureStorageAllocated (numFactoryPresets);

    for (const auto& definition : FactoryPresetTable::definitions)
        presets.add (buildFactoryPreset (definition));

    // The bank is applied once, after every record is built, so any valid index finds a record
    // already in place.
    applyFactoryOverrideBank (presets, getFactoryOverrideBankText());
    return presets;
}
