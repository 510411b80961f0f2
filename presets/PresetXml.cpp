#include "PresetXml.h"
#include "PresetCategories.h"
#include "StateBlock.h"
#include "StoredNumbers.h"

#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

namespace
{
    // Leading white space, an optional sign, then digits up to the first non-digit; no digits gives 0.
    // Saturates instead of wrapping, so an overlong number reads as the end of the range on every platform.
    juce::int64 parseWholeNumber (const juce::String& text) noexcept
    {
        auto p = text.getCharPointer();

        while (juce::CharacterFunctions::isWhitespace (*p))
            ++p;

        const bool negative = *p == '-';

        if (*p == '-' || *p == '+')
            ++p;

        constexpr auto limit = std::numeric_limits<juce::int64>::max();
        juce::uint64 magnitude = 0;
        const auto ceiling = negative ? (juce::uint64) limit + 1 : (juce::uint64) limit;

        for (; *p >= '0' && *p <= '9'; ++p)
        {
            const auto digit = (juce::uint64) (*p - '0');

            if (magnitude > (ceiling - digit) / 10)
            {
                magnitude = ceiling;
                break;
            }

            magnitude = magnitude * 10 + digit;
        }

        if (! negative)
            return (juce::int64) magnitude;

        return magnitude == (juce::uint64) limit + 1 ? std::numeric_limits<juce::int64>::min()
                                                     : -(juce::int64) magnitude;
    }

    int saturateToInt (juce::int64 value) noexcept
    {
        return (int) juce::jlimit<juce::int64> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value);
    }

    template <typename Integer>
    Integer doubleToWhole (double value) noexcept
    {
        // Truncates like a cast, but a NaN gives 0 and out-of-range values saturate rather than being undefined.
        if (std::isnan (value))
            return 0;

        constexpr auto lo = (double) std::numeric_limits<Integer>::min();
        constexpr auto hi = (double) std::numeric_limits<Integer>::max();

        if (value <= lo)  return std::numeric_limits<Integer>::min();
        if (value >= hi)  return std::numeric_limits<Integer>::max();
        return (Integer) value;
    }

    float narrowToFloat (double value) noexcept
    {
        // Beyond the float range the value becomes an infinity, which sanitise then replaces.
        constexpr auto largest = (double) std::numeric_limits<float>::max();

        if (value > largest)   return std::numeric_limits<float>::infinity();
        if (value < -largest)  return -std::numeric_limits<float>::infinity();
        return (float) value;
    }

    float readFloat (const juce::var& value) noexcept
    {
        if (value.isString())                  return narrowToFloat (readStoredNumber (value.toString()));
        if (value.isDouble())                  return narrowToFloat ((double) value);
        if (value.isInt() || value.isInt64())  return (float) (juce::int64) value;
        if (value.isBool())                    return (bool) value ? 1.0f : 0.0f;
        return narrowToFloat (readStoredNumber (value.toString()));
    }

    // The characters of XML 1.0; JUCE writes any other as a character reference that no reader accepts.
    bool isXmlCharacter (juce::juce_wchar c) noexcept
    {
        return c == 0x9 || c == 0xa || c == 0xd || (c >= 0x20 && c <= 0xd7ff) || (c >= 0xe000 && c <= 0xfffd)
                || (c >= 0x10000 && c <= 0x10ffff);
    }

    bool readSwitch (const juce::var& value) noexcept
    {
        if (value.isBool())                    return (bool) value;
        if (value.isInt() || value.isInt64())  return (juce::int64) value != 0;
        if (value.isDouble())                  return (double) value != 0.0;

        const auto text = value.toString();
        const auto trimmed = text.trim();
        return parseWholeNumber (text) != 0 || trimmed.equalsIgnoreCase ("true") || trimmed.equalsIgnoreCase ("yes");
    }
}

juce::String cleanPresetText (const juce::String& text)
{
    juce::String cleaned;
    int length = 0;

    // Walks the bytes to their end rather than to the first decoded 0: an overlong sequence can decode as one.
    for (auto p = text.getCharPointer(); ! p.isEmpty() && length < maxPresetTextLength; ++length)
    {
        const auto c = p.getAndAdvance();
        cleaned += isXmlCharacter (c) ? c : (juce::juce_wchar) 0xfffd;
    }

    return cleaned;
}

juce::int64 readWholeNumber (const juce::var& value) noexcept
{
    if (value.isInt() || value.isInt64())  return (juce::int64) value;
    if (value.isDouble())                  return doubleToWhole<juce::int64> ((double) value);
    if (value.isBool())                    return (bool) value ? 1 : 0;
    return parseWholeNumber (value.toString());
}

juce::ValueTree presetToValueTree (const PresetRecord& record)
{
    juce::ValueTree tree (presetElementName);

    forEachPresetField (record, [&tree] (const char* id, const auto& field)
    {
        using Field = std::decay_t<decltype (field)>;
        const juce::Identifier property (id);

        if constexpr (std::is_same_v<Field, juce::String>)
            tree.setProperty (property, field, nullptr);
        else if constexpr (std::is_same_v<Field, float>)
            tree.setProperty (property, (double) field, nullptr);   // a NaN too: the stored form writes it "nan"
        else if constexpr (std::is_same_v<Field, juce::int64>)
            tree.setProperty (property, juce::String (field), nullptr);
        else
            tree.setProperty (property, field, nullptr);   // bool and int
    });

    return tree;
}

std::unique_ptr<juce::XmlElement> presetToXml (const PresetRecord& record)
{
    return createStoredXml (presetToValueTree (record));
}

namespace
{
    // The fields' property names in record order, made once: making an Identifier from text is a look-up in
    // JUCE's string pool under its lock, and the scan of the preset folder reads all 92 from every file.
    const std::vector<juce::Identifier>& fieldIdentifiers()
    {
        static const auto identifiers = []
        {
            std::vector<juce::Identifier> names;
            PresetRecord record;
            forEachPresetField (record, [&names] (const char* id, auto&) { names.emplace_back (id); });
            return names;
        }();

        return identifiers;
    }
}

PresetRecord presetFromValueTree (const juce::ValueTree& tree)
{
    PresetRecord record;
    record.category = PresetCategories::user;
    auto identifier = fieldIdentifiers().begin();

    forEachPresetField (record, [&tree, &identifier] (const char*, auto& field)
    {
        using Field = std::decay_t<decltype (field)>;
        const auto* value = tree.getPropertyPointer (*identifier++);

        if (value == nullptr)
            return;

        if constexpr (std::is_same_v<Field, juce::String>)
            field = cleanPresetText (value->toString());
        else if constexpr (std::is_same_v<Field, float>)
            field = readFloat (*value);
        else if constexpr (std::is_same_v<Field, juce::int64>)
            field = readWholeNumber (*value);
        else if constexpr (std::is_same_v<Field, int>)
            field = saturateToInt (readWholeNumber (*value));
        else
            field = readSwitch (*value);
    });

    // Stored sounds never switch these on, whatever the text says.
    record.infinite = false;
    record.breathe = false;

    sanitise (record);
    return record;
}
