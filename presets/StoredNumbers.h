#pragma once

#include <juce_data_structures/juce_data_structures.h>

/*  The one way a number in our stored forms (state blocks, preset files, the override bank) becomes text and back.

    JUCE leaves both directions to the platform: it reads a number with the C library's strtod, or under MinGW with
    a parser of its own that misses the last bit of one value in three, and writes one through the C++ library's
    printf, so through JUCE a value saved and restored on Windows comes back an ulp away and saves as other text.
    These functions give the bytes and values JUCE gives with glibc, on every platform, through std::from_chars
    and std::to_chars, which round correctly wherever they are built. JUCE reads a switch through atoi, whose
    answer for a number beyond the 64-bit range differs between the two C libraries; readStoredSwitch gives
    glibc's. */

/** A number read from stored text as JUCE's String::getDoubleValue reads it with glibc: leading white space, an
    optional sign, "inf" and "nan" in any letter case, then digits with an optional point and exponent, of which
    the first 18 significant digits count; text without a number gives 0. */
double readStoredNumber (const juce::String& text) noexcept;

/** A switch read from a stored value as JUCE's var reads one as a bool with glibc. A text is on when it is "true"
    or "yes" (white space around it ignored, any letter case), or when C's atoi gives other than 0: leading ASCII
    white space, an optional sign, then digits up to the first other character, as a 64-bit number that stops at
    the nearest end of its range, cut to its low 32 bits. So "4294967296" is off, and a number beyond the 64-bit
    range on when positive and off when negative. A value held as a number is on when it is not 0. */
bool readStoredSwitch (const juce::var& value);

/** The text of a number as JUCE's var writes a double with glibc: scientific notation from 1e6 up and 1e-5
    down, one decimal for a whole number, otherwise 20 to 10 decimals by magnitude (16 significant digits), trailing
    zeros dropped. */
juce::String storedNumberText (double value);
