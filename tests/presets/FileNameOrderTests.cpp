#include "FileNameOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST (FileNameOrder, FoldsEachCharacterToItsUpperCaseByTheTableAlone)
{
    struct Case { juce::juce_wchar character, folded; };
    const Case cases[] = {
        { 'a', 'A' }, { 'z', 'Z' }, { 'A', 'A' }, { '`', '`' }, { '{', '{' }, { '_', '_' },   // ASCII as always
        { 0xb5, 0x39c },        // micro sign: Greek capital mu
        { 0xdf, 0xdf },         // sharp s has no single upper-case letter
        { 0xe9, 0xc9 },         // é
        { 0xf7, 0xf7 },         // division sign, between two runs of letters
        { 0xff, 0x178 },        // ÿ
        { 0x100, 0x100 },       // Ā, before the run of every other code point from ā
        { 0x101, 0x100 },       // ā
        { 0x131, 'I' },         // dotless i
        { 0x17f, 'S' },         // long s
        { 0x1c5, 0x1c4 },       // title-case Dž
        { 0x3c2, 0x3a3 },       // final sigma
        { 0x3c9, 0x3a9 },       // omega
        { 0x2126, 0x2126 },     // ohm sign, an upper-case letter already
        { 0x1e9e, 0x1e9e },     // capital sharp s
        { 0xff41, 0xff21 },     // fullwidth a
        { 0x10428, 0x10400 },   // Deseret, beyond U+FFFF
        { 0x1f30c, 0x1f30c },   // an emoji
        { 0x1e943, 0x1e921 },   // the last letter in the table
        { 0x1e944, 0x1e944 },
        { 0x10ffff, 0x10ffff },
    };

    for (const auto& c : cases)
        EXPECT_EQ (FileNameOrder::upperCase (c.character), c.folded) << std::hex << c.character;
}

// Plain ASCII names in the order they have always had: letter case ignored, then capitals first, and '[' and '_'
// after the letters. Every other name by the fold, then by its code points.
TEST (FileNameOrder, NamesFallIntoOneOrderWhateverOrderTheyCameIn)
{
    const char* const ordered[] = {
        u8"Alpha.vypreset", u8"alpha.vypreset", u8"Alpha2.vypreset", u8"Bravo.vypreset",
        u8"Ia.vypreset", u8"\u0131b.vypreset", u8"ic.vypreset",
        u8"Ma\u00eetre.vypreset", u8"Ma\u00dfe.vypreset", u8"Strasse.vypreset", u8"Stra\u00dfe.vypreset",
        u8"zulu.vypreset", u8"[x].vypreset", u8"_under.vypreset",
        u8"\u03c9\u03b4\u03ae.vypreset", u8"\u03a9\u03ba\u03b5\u03b1\u03bd\u03cc\u03c2.vypreset",
        u8"\uff21.vypreset", u8"\U00010400.vypreset", u8"\U00010428.vypreset", u8"\U0001f30c.vypreset",
    };

    std::vector<juce::String> expected;

    for (const auto* name : ordered)
        expected.push_back (juce::String::fromUTF8 (name));

    auto reversed = expected;
    std::reverse (reversed.begin(), reversed.end());
    auto rotated = expected;
    std::rotate (rotated.begin(), rotated.begin() + 7, rotated.end());

    for (auto names : { reversed, rotated })
    {
        std::vector<FileNameOrder::Key> keys;

        for (const auto& name : names)
            keys.emplace_back (name);

        std::sort (keys.begin(), keys.end());
        names.clear();

        for (const auto& key : keys)
            names.push_back (key.name);

        EXPECT_EQ (names, expected);
    }
}
