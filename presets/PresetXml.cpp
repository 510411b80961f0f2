#include "PresetXml.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <type_traits>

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
        if (value.isString())                  return narrowToFloat (value.toString().getDoubleValue());
        if (value.isDouble())                  return narrowToFloat ((double) value);
        if (value.isInt() || value.isInt64())  return (float) (juce::int64) value;
        if (value.isBool())                    return (bool) value ? 1.0f : 0.0f;
        return narrowToFloat (value.toString().getDoubleValue());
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
            // JUCE's double-to-text step is undefined for a NaN; write the text it gives on this platform instead.
            tree.setProperty (property, std::isnan (field) ? juce::var ("nan") : juce::var ((double) field), nullptr);
        else if constexpr (std::is_same_v<Field, juce::int64>)
            tree.setProperty (property, juce::String (field), nullptr);
        else
            tree.setProperty (property, field, nullptr);   // bool and int
    });

    return tree;
}

namespace
{
    /** The record's field names in field order, listed once for every reader. */
    struct FieldNames
    {
        FieldNames()
        {
            PresetRecord record;
            forEachPresetField (record, [this] (const char* id, auto&) { names.push_back (id); });
            identifiers.reserve (names.size());

            for (const auto& name : names)
                identifiers.emplace_back (juce::String (name.data(), name.size()));

            byName.resize (names.size());
            std::iota (byName.begin(), byName.end(), 0);
            std::sort (byName.begin(), byName.end(), [this] (int a, int b) { return names[(size_t) a] < names[(size_t) b]; });
        }

        /** The position of the field of this name, or -1. The hint is tried first: our files list the fields in order. */
        int indexOf (std::string_view name, int hint) const noexcept
        {
            if (hint >= 0 && (size_t) hint < names.size() && names[(size_t) hint] == name)
                return hint;

            const auto found = std::lower_bound (byName.begin(), byName.end(), name,
                                                 [this] (int index, std::string_view n) { return names[(size_t) index] < n; });

            return found != byName.end() && names[(size_t) *found] == name ? *found : -1;
        }

        std::vector<std::string_view> names;
        std::vector<juce::Identifier> identifiers;   // made once: each one costs a look-up in JUCE's string pool
        std::vector<int> byName;
    };

    const FieldNames& fieldNames()
    {
        static const FieldNames instance;
        return instance;
    }

    /*  JUCE reads a number by copying up to 18 significant digits to strtod. For a plain decimal number with
        digits on both sides of its point and no more significant digits than that, the copy is the number itself,
        so any correctly rounded conversion gives the same double; our files write every number but the
        smallest this way. Anything else gives nothing, and goes the long way. */
    std::optional<double> readPlainDecimal (std::string_view text) noexcept
    {
        const auto* const start = text.data();
        const auto* const end = start + text.size();
        const auto* p = start + (text.substr (0, 1) == "-" ? 1 : 0);
        const auto* const integerStart = p;
        int significantDigits = 0;

        for (; p != end && *p >= '0' && *p <= '9'; ++p)
            if (significantDigits > 0 || *p != '0')
                ++significantDigits;

        if (p == integerStart || p == end || *p != '.')
            return std::nullopt;

        const auto* const fractionStart = ++p;

        for (; p != end && *p >= '0' && *p <= '9'; ++p)
            ++significantDigits;

        if (p == fractionStart || p != end || significantDigits > 18)
            return std::nullopt;

        double value = 0.0;
        std::from_chars (start, end, value);
        return value;
    }

    template <typename Field>
    void readField (const juce::var& value, Field& field)
    {
        if constexpr (std::is_same_v<Field, juce::String>)
            field = cleanPresetText (value.toString());
        else if constexpr (std::is_same_v<Field, float>)
            field = readFloat (value);
        else if constexpr (std::is_same_v<Field, juce::int64>)
            field = readWholeNumber (value);
        else if constexpr (std::is_same_v<Field, int>)
            field = saturateToInt (readWholeNumber (value));
        else
            field = readSwitch (value);
    }

    /** The record from a fresh one whose fields, given by position, readGiven (index, field) sets when it has them. */
    template <typename ReadGiven>
    PresetRecord readRecord (ReadGiven&& readGiven)
    {
        PresetRecord record;
        record.category = "User";
        int index = 0;

        forEachPresetField (record, [&readGiven, &index] (const char*, auto& field) { readGiven (index++, field); });

        // Stored sounds never switch these on, whatever the text says.
        record.infinite = false;
        record.breathe = false;

        sanitise (record);
        return record;
    }
}

PresetRecord presetFromValueTree (const juce::ValueTree& tree)
{
    const auto& fields = fieldNames();

    return readRecord ([&] (int index, auto& field)
    {
        if (const auto* value = tree.getPropertyPointer (fields.identifiers[(size_t) index]))
            readField (*value, field);
    });
}

PresetRecord presetFromAttributes (const std::vector<UntrustedXml::Attribute>& attributes)
{
    // A value tree keeps every attribute and finds the first of a name.
    const auto& fields = fieldNames();
    std::vector<const UntrustedXml::Attribute*> given (fields.names.size());
    std::vector<juce::var> binary (fields.names.size());

    int next = 0;

    for (const auto& attribute : attributes)
    {
        auto name = attribute.name;
        juce::var binaryValue;

        // JUCE's value trees turn an attribute "base64:x" whose value decodes into a binary property "x".
        if (constexpr std::string_view binaryPrefix ("base64:"); name.substr (0, binaryPrefix.size()) == binaryPrefix)
        {
            juce::MemoryBlock data;

            if (data.fromBase64Encoding (UntrustedXml::decodeAttributeValue (attribute.value)))
            {
                name.remove_prefix (binaryPrefix.size());
                binaryValue = data;
            }
        }

        const auto found = fields.indexOf (name, next);
        const auto index = (size_t) found;
        next = found + 1;

        if (index < given.size() && given[index] == nullptr)
        {
            given[index] = &attribute;
            binary[index] = binaryValue;
        }
    }

    return readRecord ([&] (int index, auto& field)
    {
        const auto* attribute = given[(size_t) index];

        if (attribute == nullptr)
            return;

        const auto& text = attribute->value;

        // Numbers are read straight from the text, which the closing quote ends, as the string JUCE's parser
        // would make of them reads: that string is never built for the sixty-seven numbers of every file.
        if constexpr (std::is_same_v<std::decay_t<decltype (field)>, float>)
        {
            if (binary[(size_t) index].isVoid() && text.find ('&') == std::string_view::npos)
            {
                if (const auto plain = readPlainDecimal (text))
                {
                    field = narrowToFloat (*plain);
                    return;
                }

                auto number = juce::CharPointer_UTF8 (text.data());
                field = narrowToFloat (juce::CharacterFunctions::readDoubleValue (number));
                return;
            }
        }

        readField (binary[(size_t) index].isVoid() ? juce::var (UntrustedXml::decodeAttributeValue (text))
                                                   : binary[(size_t) index],
                   field);
    });
}
