#pragma once

#include "PresetRecord.h"

#include <cstring>
#include <type_traits>

/** The first field in which two records differ, bit for bit (so a NaN or a -0 cannot hide), with both values;
    empty when they are identical. */
inline juce::String firstDifference (const PresetRecord& a, const PresetRecord& b)
{
    juce::String difference;

    forEachPresetFieldPair (a, b, [&difference] (const char* id, const auto& x, const auto& y)
    {
        if (difference.isNotEmpty())
            return;

        bool same;

        if constexpr (std::is_same_v<std::decay_t<decltype (x)>, float>)
            same = std::memcmp (&x, &y, sizeof (float)) == 0;
        else
            same = x == y;

        if (! same)
            difference << id << ": " << juce::var (x).toString() << " vs " << juce::var (y).toString();
    });

    return difference;
}

/** Equality of one field, for visitors of forEachPresetFieldPair that judge field by field. */
template <typename Field>
bool sameField (const Field& a, const Field& b)
{
    return a == b;
}

/** Bitwise equality over every field. */
inline bool identicalRecords (const PresetRecord& a, const PresetRecord& b)
{
    return firstDifference (a, b).isEmpty();
}

/** A fresh record under another name and category. */
inline PresetRecord named (const juce::String& name, const juce::String& category)
{
    PresetRecord record;
    record.name = name;
    record.category = category;
    return record;
}
