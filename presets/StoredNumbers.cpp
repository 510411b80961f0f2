#include "StoredNumbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace
{
    constexpr auto infinity = std::numeric_limits<double>::infinity();

    // JUCE keeps the first 17 significant digits of a double and one more for rounding; later ones are dropped.
    constexpr int maxSignificantDigits = 18;

    bool isDigit (juce::juce_wchar c) noexcept   { return c >= '0' && c <= '9'; }

    bool isLetter (juce::juce_wchar c, char lowerCase) noexcept
    {
        return c == (juce::juce_wchar) lowerCase || c == (juce::juce_wchar) (lowerCase - 'a' + 'A');
    }

    // An exponent's three digits, as JUCE writes them: from 1000 up the first "digit" is no digit at all, and
    // the number then ends before its exponent.
    char* writeExponentDigits (int exponent, char* destination) noexcept
    {
        for (int divisor = 100; divisor > 1; divisor /= 10)
        {
            const auto digit = exponent / divisor;
            *destination++ = (char) ('0' + digit);
            exponent -= digit * divisor;
        }

        *destination++ = (char) ('0' + exponent);
        return destination;
    }

    /*  The C library's reading of the digits JUCE hands it, rounded correctly. A mantissa without digits reads
        as 0, a number beyond the range of doubles as an infinity, one below it as 0, and reading stops at the
        first character that does not belong to the number. */
    double readDecimal (const char* start, const char* end, bool overflows) noexcept
    {
        double value = 0.0;
        const auto [last, error] = std::from_chars (start, end, value, std::chars_format::general);

        if (error == std::errc::invalid_argument)
            return 0.0;

        if (error == std::errc::result_out_of_range)
        {
            // At most 18 digits stand before the exponent, so only its sign tells the two apart.
            const auto zeroOrInfinity = overflows ? infinity : 0.0;
            return *start == '-' ? -zeroOrInfinity : zeroOrInfinity;
        }

        juce::ignoreUnused (last);
        return value;
    }
}

double readStoredNumber (const juce::String& text) noexcept
{
    // The sign, up to 18 digits and a point, an exponent of a sign and three digits, and the end.
    char buffer[maxSignificantDigits + 8];
    auto* out = buffer;

    auto p = text.getCharPointer().findEndOfWhitespace();
    const bool negative = *p == '-';

    if (negative)
        *out++ = '-';

    if (*p == '-' || *p == '+')
        ++p;

    if (isLetter (*p, 'n'))
        return isLetter (p[1], 'a') && isLetter (p[2], 'n') ? std::numeric_limits<double>::quiet_NaN() : 0.0;

    if (isLetter (*p, 'i'))
        return isLetter (p[1], 'n') && isLetter (p[2], 'f') ? (negative ? -infinity : infinity) : 0.0;

    int numSignificantDigits = 0, extraExponent = 0;
    bool pointFound = false, leadingZeros = false;

    for (;; ++p)
    {
        const auto c = *p;

        if (isDigit (c))
        {
            if (numSignificantDigits >= maxSignificantDigits)
            {
                // Digits beyond the 18th are dropped, not rounded; before the point they still count tens.
                if (! pointFound)
                    ++extraExponent;

                continue;
            }

            // Only zeros before the point lead; after it they are significant digits like any other.
            if (! pointFound && numSignificantDigits == 0 && c == '0')
            {
                leadingZeros = true;
                continue;
            }

            *out++ = (char) c;
            ++numSignificantDigits;
        }
        else if (! pointFound && c == '.')
        {
            *out++ = '.';
            pointFound = true;
        }
        else
        {
            break;
        }
    }

    if (! leadingZeros && numSignificantDigits == 0)
        return 0.0;

    bool overflows = false;

    if (isLetter (*p, 'e'))
    {
        *out++ = 'e';
        ++p;
        const bool negativeExponent = *p == '-';

        if (*p == '-' || *p == '+')
            ++p;

        // An exponent beyond the range of int wraps around as JUCE's does on every platform we build for.
        juce::uint32 exponentBits = 0;

        for (; isDigit (*p); ++p)
            exponentBits = exponentBits * 10 + (juce::uint32) (*p - '0');

        const auto exponent = (int) ((juce::uint32) extraExponent + (negativeExponent ? 0u - exponentBits : exponentBits));

        if (exponent < std::numeric_limits<double>::min_exponent10 - 1)
            return negative ? -0.0 : 0.0;

        if (exponent > std::numeric_limits<double>::max_exponent10 + 1)
            return negative ? -infinity : infinity;

        if (exponent < 0)
            *out++ = '-';

        overflows = exponent > 0;
        out = writeExponentDigits (std::abs (exponent), out);
    }
    else if (extraExponent > 0)
    {
        *out++ = 'e';
        overflows = true;
        out = writeExponentDigits (extraExponent, out);
    }

    return readDecimal (buffer, out, overflows);
}

namespace
{
    // C's isspace in the "C" locale, which atoi skips before the number.
    bool isAsciiWhitespace (juce::juce_wchar c) noexcept   { return c == ' ' || (c >= '\t' && c <= '\r'); }

    /*  glibc's atoi is strtol cut to an int: its low 32 bits. strtol stops at the ends of the 64-bit range where
        Windows' atoi goes on wrapping, so the two agree on every number within that range. */
    juce::uint32 atoiBits (const juce::String& text) noexcept
    {
        auto p = text.getCharPointer();

        while (isAsciiWhitespace (*p))
            ++p;

        const bool negative = *p == '-';

        if (*p == '-' || *p == '+')
            ++p;

        const auto limit = (juce::uint64) std::numeric_limits<juce::int64>::max() + (negative ? 1 : 0);
        juce::uint64 magnitude = 0;

        for (; isDigit (*p); ++p)
        {
            const auto digit = (juce::uint64) (*p - '0');
            magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
        }

        return (juce::uint32) (negative ? 0 - magnitude : magnitude);
    }
}

bool readStoredSwitch (const juce::var& value)
{
    if (! value.isString())
        return (bool) value;

    const auto text = value.toString();
    const auto trimmed = text.trim();
    return atoiBits (text) != 0 || trimmed.equalsIgnoreCase ("true") || trimmed.equalsIgnoreCase ("yes");
}

namespace
{
    /*  printf's text cut short as JUCE cuts it: trailing zeros after the point dropped down to one digit, and in
        an exponent the "+" and leading zeros dropped, or the whole exponent when it is zero. */
    juce::String shortenNumberText (const char* start, const char* end)
    {
        const auto* e = std::find (start, end, 'e');
        auto* mantissaEnd = e;

        if (std::find (start, e, '.') != e)
            while (mantissaEnd[-1] == '0' && mantissaEnd[-2] != '.')
                --mantissaEnd;

        juce::String shortened (start, (size_t) (mantissaEnd - start));

        if (e == end)
            return shortened;

        const auto* digits = e + 1;
        const bool negativeExponent = *digits == '-';

        if (*digits == '-' || *digits == '+')
            ++digits;

        while (digits != end && *digits == '0')
            ++digits;

        if (digits == end)
            return shortened;

        return shortened + (negativeExponent ? "e-" : "e") + juce::String (digits, (size_t) (end - digits));
    }

    juce::String formatNumber (double value, std::chars_format format, int decimals)
    {
        // A sign, 309 digits before the point for the largest double, the point, 20 decimals, and room to spare.
        char buffer[360];
        const auto [end, error] = std::to_chars (buffer, buffer + sizeof (buffer), value, format, decimals);
        jassert (error == std::errc());
        juce::ignoreUnused (error);
        return shortenNumberText (buffer, end);
    }

    int decimalsForMagnitude (double magnitude) noexcept
    {
        // 16 significant digits wherever the first one stands.
        if (magnitude < 1.0)
        {
            if (magnitude >= 1.0e-1)  return 16;
            if (magnitude >= 1.0e-2)  return 17;
            if (magnitude >= 1.0e-3)  return 18;
            if (magnitude >= 1.0e-4)  return 19;
            return 20;
        }

        if (magnitude < 1.0e1)  return 15;
        if (magnitude < 1.0e2)  return 14;
        if (magnitude < 1.0e3)  return 13;
        if (magnitude < 1.0e4)  return 12;
        if (magnitude < 1.0e5)  return 11;
        return 10;
    }
}

juce::String storedNumberText (double value)
{
    const auto magnitude = std::abs (value);

    if (std::isnan (value))
        return "nan";

    if (magnitude >= 1.0e6 || magnitude <= 1.0e-5)
        return formatNumber (value, std::chars_format::scientific, 15);

    if (value == std::trunc (value))
        return formatNumber (value, std::chars_format::fixed, 1);

    return formatNumber (value, std::chars_format::fixed, decimalsForMagnitude (magnitude));
}
