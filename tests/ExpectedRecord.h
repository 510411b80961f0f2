#pragma once

#include "PresetRecordTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <type_traits>

/** A generated record held to one worked out from the tables by hand, written as a preset element with every field
    as an attribute: every field equals the attribute of the same name; a float must be the float nearest the text. */
inline void expectRecordEquals (const PresetRecord& record, const juce::XmlElement& expected)
{
    forEachPresetField (record, [&expected] (const char* id, const auto& field)
    {
        using T = std::decay_t<decltype (field)>;
        const auto text = expected.getStringAttribute (id);
        ASSERT_TRUE (expected.hasAttribute (id)) << id;

        if constexpr (std::is_same_v<T, float>)
            EXPECT_EQ (field, (float) std::strtod (text.toRawUTF8(), nullptr)) << id;
        else if constexpr (std::is_same_v<T, bool>)
            EXPECT_EQ (field, text == "1") << id;
        else if constexpr (std::is_same_v<T, int>)
            EXPECT_EQ (field, text.getIntValue()) << id;
        else if constexpr (std::is_same_v<T, juce::int64>)
            EXPECT_EQ (field, text.getLargeIntValue()) << id;
        else
            EXPECT_EQ (field, text) << id;
    });
}
