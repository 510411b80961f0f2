/*
 * Checks the preset record against its table of rows (name, member pointer, range, default, switch
 * rules). It tests that forEachPresetField visits exactly the table's fields at their own
 * addresses, that a fresh record holds the table defaults, and that sanitise agrees with the
 * table's own sanitised when one field at a time is driven to its edges and to non-finite values.
 * Further tests cover the fields with their own rules: coarse tune snapping, oscillator mix
 * narrowed by the snapped coarse step, the float clamp-or-fallback rule and copy independence.
 * firstDifference returning "" is what counts as two records matching.
 */
#include "PresetRecord.h"
#include "PresetRecordTable.h"
#include "RecordComparison.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

namespace
{
    constexpr auto notANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr auto inf = std::numeric_limits<float>::infinity();

    using RecordTable::sanitised;

    // A linear search by strcmp on the row's name. It returns null when no row carries the name,
    // which leaves the caller's expected address null so the address check fails for that field.
    template <typename Row, size_t size>
    const Row* findRow (const Row (&rows)[size], const char* name)
    {
        for (const auto& row : rows)
            if (std::strcmp (row.name, name) == 0)
                return &row;

        return nullptr;
    }

    /** Both ends, just past them, far past them, every kind of non-finite value, and values inside. */
    std::vector<float> probesFor (const RecordTable::Real& row)
    {
        constexpr auto largest = std::numeric_limits<float>::max();
        // For a row with lo 0 and hi 1 the list holds -1 and 2, the floats just below 0 and just
        // above 1, both ends, the midpoint 0.5 and the default. It also holds NaN of both signs,
        // both infinities, the largest finite floats and the subnormal 1e-40f.
        return { -inf, inf, notANumber, -notANumber, -largest, largest, row.lo - 1.0f, row.hi + 1.0f,
                 std::nextafter (row.lo, -inf), std::nextafter (row.hi, inf), row.lo, row.hi,
                 0.5f * (row.lo + row.hi), row.defaultValue, 1.0e-40f };
    }

    std::vector<int> probesFor (const RecordTable::Whole& row)
    {
        // The int extremes test clamping far outside the range, on top of the values one step past
        // each end.
        return { std::numeric_limits<int>::min(), row.lo - 1, row.lo, row.hi, row.hi + 1,
                 std::numeric_limits<int>::max(), row.defaultValue };
    }

    // Takes the record by value, so the caller's record stays unsanitised and can still be handed
    // to the table's sanitised for comparison.
    PresetRecord sanitisedByTheCode (PresetRecord record)
    {
        sanitise (record);
        return record;
    }
}

TEST (PresetRecord, TableNamesEveryFieldAtItsOwnPlace)
{
    // Every float, int and switch of the record has one row, and the row points at the field of its name, so
    // the table tests below reach all of them.
    PresetRecord record;
    size_t reals = 0, wholes = 0, flags = 0;

    // The generic lambda sees each field's real type, so if constexpr picks which table to search.
    // Fields of any other type, such as the name strings, return without a check.
    forEachPresetField (record, [&] (const char* id, auto& field)
    {
        using Field = std::decay_t<decltype (field)>;
        const void* expectedAddress = nullptr;

        if constexpr (std::is_same_v<Field, float>)
        {
            if (const auto* row = findRow (RecordTable::reals, id))
                expectedAddress = &(record.*row->field);
            ++reals;
        }
        else if constexpr (std::is_same_v<Field, int>)
        {
            // Coarse tune is an int with no row in wholes. It is skipped so it neither fails the
            // address check nor counts against the size of wholes; CoarseTuneSnapsToTheNearestStep
            // covers it.
            if (std::strcmp (id, RecordTable::coarseName) == 0)
                return;

            if (const auto* row = findRow (RecordTable::wholes, id))
                expectedAddress = &(record.*row->field);
            ++wholes;
        }
        else if constexpr (std::is_same_v<Field, bool>)
        {
            if (const auto* row = findRow (RecordTable::flags, id))
                expectedAddress = &(record.*row->field);
            ++flags;
        }
        else
        {
            return;
        }

        // Fails when no row has this id, or when the row's member pointer reaches some other
        // field.
        EXPECT_EQ (expectedAddress, (const void*) &field) << id;
    });

    // Every field was matched to a row at its own address, so distinct fields matched distinct
    // rows. Equal counts therefore leave no row without a field.
    EXPECT_EQ (reals, std::size (RecordTable::reals));
    EXPECT_EQ (wholes, std::size (RecordTable::wholes));
    EXPECT_EQ (flags, std::size (RecordTable::flags));
}

TEST (PresetRecord, FreshRecordCarriesTheTableDefaults)
{
    const PresetRecord r;
    EXPECT_EQ (r.name, "First Light Pad");
    EXPECT_EQ (r.category, "Ambient Pads");
    EXPECT_EQ (r.seed, RecordTable::seedDefault);
    EXPECT_EQ (r.osc2Coarse, RecordTable::coarseDefault);

    for (const auto& row : RecordTable::reals)    EXPECT_EQ (r.*row.field, row.defaultValue) << row.name;
    for (const auto& row : RecordTable::wholes)   EXPECT_EQ (r.*row.field, row.defaultValue) << row.name;
    for (const auto& row : RecordTable::flags)    EXPECT_EQ (r.*row.field, row.defaultValue) << row.name;
}

TEST (PresetRecord, FieldListHasNinetyTwoFieldsInRecordOrder)
{
    PresetRecord r;
    juce::StringArray names;
    forEachPresetField (r, [&names] (const char* id, auto&) { names.add (id); });

    // The indices pin the order as well as the count, so a field moved or inserted in the list
    // shows up here.
    ASSERT_EQ (names.size(), 92);
    EXPECT_EQ (names[0], "name");
    EXPECT_EQ (names[2], "veylith");
    EXPECT_EQ (names[23], "seed");
    EXPECT_EQ (names[38], "velocityToAmp");
    EXPECT_EQ (names[91], "voiceVariation");
}

TEST (PresetRecord, SanitiseLeavesAFreshRecordUnchangedAndIsIdempotent)
{
    // A default-constructed record must come out of sanitise exactly as it went in.
    EXPECT_TRUE (identicalRecords (sanitisedByTheCode ({}), PresetRecord {}));

    PresetRecord dirty;
    // Sets every float to NaN, every int to 999 and every switch on. One pass then exercises each
    // fallback, clamp and switched-off switch, and a second pass must change nothing.
    forEachPresetField (dirty, [] (const char*, auto& field)
    {
        using T = std::decay_t<decltype (field)>;
        if constexpr (std::is_same_v<T, float>)        field = notANumber;
        else if constexpr (std::is_same_v<T, int>)     field = 999;
        else if constexpr (std::is_same_v<T, bool>)    field = true;
    });

    const auto once = sanitisedByTheCode (dirty);
    EXPECT_TRUE (identicalRecords (sanitisedByTheCode (once), once));
}

TEST (PresetRecord, SanitiseHoldsEveryFieldToItsTableRangeAndFallback)
{
    // One field at a time, so a wrong range or fallback names its field, and nothing else may move. A range
    // loosened in the code (an LFO rate let up to 1e30, say) would reach the engine unchecked.
    for (const auto& row : RecordTable::reals)
    {
        for (const auto value : probesFor (row))
        {
            PresetRecord record;
            record.*row.field = value;
            EXPECT_EQ (firstDifference (sanitisedByTheCode (record), sanitised (record)), "") << row.name << " = " << value;
        }
    }

    for (const auto& row : RecordTable::wholes)
    {
        for (const auto value : probesFor (row))
        {
            PresetRecord record;
            record.*row.field = value;
            EXPECT_EQ (firstDifference (sanitisedByTheCode (record), sanitised (record)), "") << row.name << " = " << value;
        }
    }

    for (const auto& row : RecordTable::flags)
    {
        PresetRecord record;
        record.*row.field = ! row.defaultValue;
        // A switch flipped from its default keeps the flip unless its row is marked alwaysOff, in
        // which case sanitise turns it off.
        EXPECT_EQ (sanitisedByTheCode (record).*row.field, row.alwaysOff ? false : ! row.defaultValue) << row.name;
    }
}

TEST (PresetRecord, SanitiseSwitchesOffTheDeadSwitchesAndKeepsTheRest)
{
    PresetRecord r;
    r.infinite = r.breathe = true;
    r.chorus = false;
    r.ensemble = true;
    // Sanitise does not put back a seed of -1 or empty name and category strings; they come out as
    // they went in.
    r.seed = -1;
    r.name = {};
    r.category = {};
    // Both fine tunes come out at 0, the in-range-looking 37.5 as well as the NaN.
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
    // Each input lands on the nearest of -12, 0 and +7. For example -7 goes to -12 and 4 goes to
    // 7, while the int extremes end at the outer steps.
    const std::pair<int, int> cases[] = {
        { -24, -12 }, { -7, -12 }, { -6, -12 }, { -5, 0 }, { 3, 0 }, { 4, 7 }, { 7, 7 }, { 12, 7 },
        { 1000, 7 }, { std::numeric_limits<int>::min(), -12 }, { 134217737, 7 }, { std::numeric_limits<int>::max(), 7 },
    };

    for (auto [in, out] : cases)
    {
        PresetRecord r;
        r.osc2Coarse = in;
        EXPECT_EQ (sanitisedByTheCode (r).osc2Coarse, out) << "coarse " << in;
    }

    EXPECT_EQ (snapCoarseTune (3.5f), 0);     // the tie between 0 and +7 goes to 0
    EXPECT_EQ (snapCoarseTune (3.6f), 7);
    // The tie at -6, between -12 and 0, goes to -12; the tie at 3.5, between 0 and +7, goes to 0.
    EXPECT_EQ (snapCoarseTune (-6.0f), -12);
    EXPECT_EQ (snapCoarseTune (-5.9f), 0);
    EXPECT_EQ (snapCoarseTune (notANumber), 0);
}

TEST (PresetRecord, OscMixNarrowsByTheSnappedCoarseStep)
{
    struct Case { float mix; int coarse; float out; };
    // The mix's bounds follow the snapped coarse step. With coarse 0 a mix of 0.7 or 1.5 drops to
    // 0.68, while with -12 a mix of 0.7 stays and 0.8 drops to 0.72. Coarse -8 snaps to -12 and
    // shares its bound, 3 snaps to 0, 0.05 rises to 0.18, and NaN gives 0.52.
    const Case cases[] = {
        { 0.7f, 0, 0.68f }, { 0.7f, -12, 0.7f }, { 0.8f, -12, 0.72f }, { 0.8f, -8, 0.72f },
        { 0.69f, 3, 0.68f }, { 0.05f, 0, 0.18f }, { 1.5f, 0, 0.68f }, { notANumber, 0, 0.52f },
    };

    for (const auto& c : cases)
    {
        PresetRecord r;
        r.oscMix = c.mix;
        r.osc2Coarse = c.coarse;
        EXPECT_FLOAT_EQ (sanitisedByTheCode (r).oscMix, c.out) << "mix " << c.mix << " coarse " << c.coarse;
    }
}

TEST (PresetRecord, ClampOrDefaultFollowsTheFloatRule)
{
    // NaN takes the fallback, values past an end clamp to that end, and values inside pass
    // through.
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

    // Self-assignment through a reference must leave the copied name intact.
    auto& alias = copy;
    copy = alias;
    EXPECT_EQ (copy.name, "Changed");
}
