#include "PresetRecord.h"
#include "RecordComparison.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    constexpr auto notANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr auto inf = std::numeric_limits<float>::infinity();

    PresetRecord sanitised (PresetRecord record)
    {
        sanitise (record);
        return record;
    }
}

TEST (PresetRecord, FreshRecordCarriesTheTableDefaults)
{
    const PresetRecord r;
    EXPECT_EQ (r.name, "First Light Pad");
    EXPECT_EQ (r.category, "Ambient Pads");
    EXPECT_FLOAT_EQ (r.veylith, 0.35f);
    EXPECT_FLOAT_EQ (r.air, 0.5f);
    EXPECT_TRUE (r.chorus);
    EXPECT_FALSE (r.ensemble);
    EXPECT_TRUE (r.reverb);
    EXPECT_EQ (r.seed, 1);
    EXPECT_EQ (r.osc2WaveType, 2);
    EXPECT_FLOAT_EQ (r.oscMix, 0.52f);
    EXPECT_FLOAT_EQ (r.gain, 0.78f);
    EXPECT_FLOAT_EQ (r.attack, 1.35f);
    EXPECT_FLOAT_EQ (r.release, 3.2f);
    EXPECT_FLOAT_EQ (r.cutoff, 3200.0f);
    EXPECT_EQ (r.filterSlope, 1);
    EXPECT_EQ (r.unisonVoices, 4);
    EXPECT_EQ (r.lfo1Target, 4);
    EXPECT_FLOAT_EQ (r.auraRate, 0.045f);
    EXPECT_FLOAT_EQ (r.voiceVariation, 0.12f);
}

TEST (PresetRecord, FieldListHasNinetyTwoFieldsInRecordOrder)
{
    PresetRecord r;
    juce::StringArray names;
    forEachPresetField (r, [&names] (const char* id, auto&) { names.add (id); });

    ASSERT_EQ (names.size(), 92);
    EXPECT_EQ (names[0], "name");
    EXPECT_EQ (names[2], "veylith");
    EXPECT_EQ (names[23], "seed");
    EXPECT_EQ (names[38], "velocityToAmp");
    EXPECT_EQ (names[91], "voiceVariation");
}

TEST (PresetRecord, SanitiseLeavesAFreshRecordUnchangedAndIsIdempotent)
{
    EXPECT_TRUE (identicalRecords (sanitised ({}), PresetRecord {}));

    PresetRecord dirty;
    forEachPresetField (dirty, [] (const char*, auto& field)
    {
        using T = std::decay_t<decltype (field)>;
        if constexpr (std::is_same_v<T, float>)        field = notANumber;
        else if constexpr (std::is_same_v<T, int>)     field = 999;
        else if constexpr (std::is_same_v<T, bool>)    field = true;
    });

    const auto once = sanitised (dirty);
    EXPECT_TRUE (identicalRecords (sanitised (once), once));
}

TEST (PresetRecord, SanitiseReplacesNonFiniteFloatsWithTheirFallbacks)
{
    for (auto bad : { notANumber, inf, -inf, -notANumber })
    {
        PresetRecord r;
        r.air = bad; r.tone = bad; r.attack = bad; r.cutoff = bad; r.oscMix = bad;
        sanitise (r);
        EXPECT_FLOAT_EQ (r.air, 0.1f);          // not the default
        EXPECT_FLOAT_EQ (r.tone, 0.5f);
        EXPECT_FLOAT_EQ (r.attack, 1.35f);
        EXPECT_FLOAT_EQ (r.cutoff, 3200.0f);
        EXPECT_FLOAT_EQ (r.oscMix, 0.52f);
    }
}

TEST (PresetRecord, SanitiseClampsToTheRanges)
{
    struct Case { float PresetRecord::* field; float in, out; };
    const Case cases[] = {
        { &PresetRecord::cutoff, -5.0f, 20.0f },          { &PresetRecord::cutoff, 1e9f, 20000.0f },
        { &PresetRecord::attack, 0.0f, 0.005f },          { &PresetRecord::release, 100.0f, 9.0f },
        { &PresetRecord::sustain, 0.0f, 0.02f },          { &PresetRecord::glideTime, 1.0f, 0.4f },
        { &PresetRecord::whiteNoiseMix, 1.0f, 0.09f },    { &PresetRecord::pinkNoiseMix, 1.0f, 0.12f },
        { &PresetRecord::reverbMix, 1.0f, 0.72f },        { &PresetRecord::delayFeedback, 1.0f, 0.92f },
        { &PresetRecord::delayMix, 1.0f, 0.5f },          { &PresetRecord::delayTime, 0.0f, 0.01f },
        { &PresetRecord::filterDrive, 5.0f, 2.0f },       { &PresetRecord::pulseWidth, 0.0f, 0.05f },
        { &PresetRecord::pulseWidth, 1.0f, 0.95f },       { &PresetRecord::resonance, 0.0f, 0.01f },
        { &PresetRecord::resonance, 1.0f, 0.95f },        { &PresetRecord::lfo1Rate, 0.0f, 0.001f },
        { &PresetRecord::lfo1Rate, 50.0f, 20.0f },        { &PresetRecord::chorusRate, 10.0f, 4.0f },
        { &PresetRecord::unisonSpread, 100.0f, 48.0f },   { &PresetRecord::auraRate, 2.0f, 1.0f },
        { &PresetRecord::noiseFilterCutoff, 0.0f, 20.0f },
    };

    for (const auto& c : cases)
    {
        PresetRecord r;
        r.*c.field = c.in;
        EXPECT_FLOAT_EQ (sanitised (r).*c.field, c.out) << "input " << c.in;
    }

    struct IntCase { int PresetRecord::* field; int in, out; };
    const IntCase intCases[] = {
        { &PresetRecord::unisonVoices, 0, 1 },   { &PresetRecord::unisonVoices, 17, 16 },
        { &PresetRecord::lfo1Target, -1, 0 },    { &PresetRecord::lfo1Target, 99, 15 },
        { &PresetRecord::filterMode, 3, 2 },     { &PresetRecord::filterModel, 2, 1 },
        { &PresetRecord::filterSlope, -1, 0 },   { &PresetRecord::waveType, 7, 4 },
        { &PresetRecord::auraCharacter, 9, 3 },
    };

    for (const auto& c : intCases)
    {
        PresetRecord r;
        r.*c.field = c.in;
        EXPECT_EQ (sanitised (r).*c.field, c.out) << "input " << c.in;
    }
}

TEST (PresetRecord, SanitiseSwitchesOffTheDeadSwitchesAndKeepsTheRest)
{
    PresetRecord r;
    r.infinite = r.breathe = true;
    r.chorus = false;
    r.ensemble = true;
    r.seed = -1;
    r.name = {};
    r.category = {};
    r.osc1Fine = 37.5f;
    r.osc2Fine = notANumber;

    sanitise (r);
    EXPECT_FALSE (r.infinite);
    EXPECT_FALSE (r.breathe);
    EXPECT_FALSE (r.chorus);
    EXPECT_TRUE (r.ensemble);
    EXPECT_EQ (r.seed, -1);
    EXPECT_TRUE (r.name.isEmpty());
    EXPECT_TRUE (r.category.isEmpty());
    EXPECT_EQ (r.osc1Fine, 0.0f);
    EXPECT_EQ (r.osc2Fine, 0.0f);
}

TEST (PresetRecord, CoarseTuneSnapsToTheNearestStep)
{
    const std::pair<int, int> cases[] = {
        { -24, -12 }, { -7, -12 }, { -6, -12 }, { -5, 0 }, { 3, 0 }, { 4, 7 }, { 7, 7 }, { 12, 7 },
        { 1000, 7 }, { std::numeric_limits<int>::min(), -12 }, { 134217737, 7 }, { std::numeric_limits<int>::max(), 7 },
    };

    for (auto [in, out] : cases)
    {
        PresetRecord r;
        r.osc2Coarse = in;
        EXPECT_EQ (sanitised (r).osc2Coarse, out) << "coarse " << in;
    }

    EXPECT_EQ (snapCoarseTune (3.5f), 0);     // the tie between 0 and +7 goes to 0
    EXPECT_EQ (snapCoarseTune (3.6f), 7);
    EXPECT_EQ (snapCoarseTune (-6.0f), -12);
    EXPECT_EQ (snapCoarseTune (-5.9f), 0);
    EXPECT_EQ (snapCoarseTune (notANumber), 0);
}

TEST (PresetRecord, OscMixNarrowsByTheSnappedCoarseStep)
{
    struct Case { float mix; int coarse; float out; };
    const Case cases[] = {
        { 0.7f, 0, 0.68f }, { 0.7f, -12, 0.7f }, { 0.8f, -12, 0.72f }, { 0.8f, -8, 0.72f },
        { 0.69f, 3, 0.68f }, { 0.05f, 0, 0.18f }, { 1.5f, 0, 0.68f }, { notANumber, 0, 0.52f },
    };

    for (const auto& c : cases)
    {
        PresetRecord r;
        r.oscMix = c.mix;
        r.osc2Coarse = c.coarse;
        EXPECT_FLOAT_EQ (sanitised (r).oscMix, c.out) << "mix " << c.mix << " coarse " << c.coarse;
    }
}

TEST (PresetRecord, ClampOrDefaultFollowsTheFloatRule)
{
    EXPECT_FLOAT_EQ (clampOrDefault (notANumber, 0.0f, 1.0f, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ (clampOrDefault (-1.0f, 0.0f, 1.0f, 0.3f), 0.0f);
    EXPECT_FLOAT_EQ (clampOrDefault (2.0f, 0.0f, 1.0f, 0.3f), 1.0f);
    EXPECT_FLOAT_EQ (clampOrDefault (0.4f, 0.0f, 1.0f, 0.3f), 0.4f);
}

TEST (PresetRecord, CopiesAreIndependent)
{
    PresetRecord original;
    PresetRecord copy = original;
    copy.name = "Changed";
    copy.cutoff = 100.0f;
    EXPECT_EQ (original.name, "First Light Pad");
    EXPECT_FLOAT_EQ (original.cutoff, 3200.0f);

    auto& alias = copy;
    copy = alias;
    EXPECT_EQ (copy.name, "Changed");
}
