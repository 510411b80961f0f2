/*
 * Tests the preset text format: presetToXml writes a record as one element whose attributes hold
 * every field, and presetFromValueTree reads a value tree back, converting each property by field
 * kind and sanitising the result. throughText runs the same path stored text takes, through
 * parseUntrustedXml and juce::ValueTree::fromXml, while fieldAsNumber pulls one non-string field
 * out as a double so table-driven cases can compare any kind. The tests pin the exact written
 * text, the float text form, round trips of random and awkward records, and how malformed, absent,
 * reordered, unknown and numerically typed values are read.
 */
#include "PresetRecordTable.h"
#include "PresetXml.h"
#include "RecordComparison.h"
#include "UntrustedXml.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    juce::String toSingleLineText (const PresetRecord& record)
    {
        // The single-line format puts the declaration and the element on one line separated by a
        // space, as the expected text in the first test shows.
        return presetToXml (record)->toString (juce::XmlElement::TextFormat().singleLine());
    }

    // The whole road a stored record travels: text, the hardened parser, the tree, the reader.
    PresetRecord throughText (const juce::String& text)
    {
        auto xml = parseUntrustedXml (text);
        // When parsing fails an invalid tree goes to the reader, which then yields the fallback
        // record, as the "not xml" case below expects.
        return presetFromValueTree (xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree());
    }

    double fieldAsNumber (const PresetRecord& record, const juce::String& id)
    {
        // NaN is kept when id names no numeric field, and NaN never equals an expected value, so a
        // misspelt attribute in a case table fails rather than passing silently.
        double result = std::numeric_limits<double>::quiet_NaN();

        forEachPresetField (record, [&] (const char* name, const auto& field)
        {
            // Strings are skipped at compile time because a juce::String cannot be cast to double;
            // bools become 0 or 1 and int64 values round to the nearest double.
            if constexpr (! std::is_same_v<std::decay_t<decltype (field)>, juce::String>)
                if (id == name)
                    result = (double) field;
        });

        return result;
    }
}

// The default record is written whole: floats appear as the double value of the stored float,
// giving long digit tails, whole float values keep a trailing ".0", and ints and bools are plain
// digits.
TEST (PresetXml, FreshRecordWritesTheExactSingleLineText)
{
    const char* expected =
        R"x(<?xml version="1.0" encoding="UTF-8"?> <VEYLITH_PRESET name="First Light Pad" category="Ambient)x"
        R"x( Pads" veylith="0.3499999940395355" drift="0.25" tone="0.5" motion="0.5" depth="0.5" width="0.5")x"
        R"x( space="0.5" air="0.5" warmth="0.5" infinite="0" breathe="0" chorus="1" ensemble="0" dimension="0")x"
        R"x( reverb="1" chorusAmount="0.3600000143051147" ensembleAmount="0.300000011920929")x"
        R"x( dimensionAmount="0.2599999904632568" reverbAmount="0.4600000083446503")x"
        R"x( sparkleAmount="0.2199999988079071" glowAmount="0.2800000011920929" seed="1" waveType="0")x"
        R"x( osc2WaveType="2" osc2Coarse="0" pulseWidth="0.5" pwmEnabled="0" osc1Fine="0.0" osc2Fine="0.0")x"
        R"x( oscMix="0.5199999809265137" gain="0.7799999713897705" softClipEnabled="1")x"
        R"x( attack="1.350000023841858" decay="1.200000047683716" sustain="0.8600000143051147")x"
        R"x( release="3.200000047683716" velocityToAmp="0.0" velocityToFilter="0.0" cutoff="3200.0")x"
        R"x( resonance="0.1599999964237213" filterEnvAmount="0.119999997317791" filterDrive="0.239999994635582")x"
        R"x( filterKeyTrack="0.25" filterBypass="0" filterMode="0" filterModel="0" filterSlope="1")x"
        R"x( glideTime="0.0" whiteNoiseMix="0.01999999955296516" pinkNoiseMix="0.03999999910593033")x"
        R"x( noiseColor="0.5" noiseFilterCutoff="9000.0" unisonVoices="4" unisonSpread="14.0")x"
        R"x( unisonPhaseWidth="0.4199999868869781" unisonRandomPhaseEnabled="1" chorusRate="0.1599999964237213")x"
        R"x( chorusDepth="0.4399999976158142" chorusMix="0.2599999904632568" delayEnabled="0")x"
        R"x( delayTime="0.4600000083446503" delayFeedback="0.2800000011920929" delayMix="0.119999997317791")x"
        R"x( reverbSize="0.7799999713897705" reverbDamp="0.4799999892711639" reverbMix="0.3199999928474426")x"
        R"x( lfo1Rate="0.07999999821186066" lfo1Depth="0.1000000014901161" lfo1Target="4" lfo2Enabled="0")x"
        R"x( lfo2Rate="0.1000000014901161" lfo2Depth="0.02999999932944775" lfo2Target="0" auraCharacter="0")x"
        R"x( auraAmount="0.1800000071525574" auraMorph="0.1800000071525574" auraRate="0.04500000178813934")x"
        R"x( harmonicGlowAmount="0.119999997317791" harmonicTilt="0.5" airTextureAmount="0.1400000005960464")x"
        R"x( airTextureColor="0.4399999976158142" env2Amount="0.2199999988079071" env2Rate="0.2599999904632568")x"
        R"x( env3Amount="0.1800000071525574" env3Rate="0.1500000059604645" internalMotion1="0.1400000005960464")x"
        R"x( internalMotion2="0.1000000014901161" internalMotion3="0.119999997317791")x"
        R"x( slowDriftAmount="0.1000000014901161" voiceVariation="0.119999997317791"/>)x";

    EXPECT_EQ (toSingleLineText ({}), juce::String (expected));
}

TEST (PresetXml, FloatsAreWrittenInTheDoubleTextForm)
{
    constexpr auto inf = std::numeric_limits<float>::infinity();

    // Each float is widened to double before writing, so 0.2f appears as 0.2000000029802322; the
    // cases also pin the sign of -0.0, exponent forms for 1.0e-5 and 1.0e6 but not for 5.0e-5, and
    // the words "inf" and "nan" for non-finite values.
    const struct { float value; const char* text; } cases[] = {
        { 0.2f, "0.2000000029802322" },   { 0.1f, "0.1000000014901161" },     { 0.018f, "0.01799999922513962" },
        { 0.008f, "0.00800000037997961" }, { 0.0047f, "0.004699999932199717" }, { 22.8f, "22.79999923706055" },
        { 3400.0f, "3400.0" },             { 0.0f, "0.0" },                     { -0.0f, "-0.0" },
        { 1.0e-5f, "9.999999747378752e-6" }, { 5.0e-5f, "0.00004999999873689376" }, { 1.0e6f, "1.0e6" },
        { 123456.7f, "123456.703125" },    { -12.5f, "-12.5" },                 { inf, "inf" },
        { std::numeric_limits<float>::quiet_NaN(), "nan" },
    };

    for (const auto& c : cases)
    {
        PresetRecord record;
        record.cutoff = c.value;   // the writer takes the record as it stands, unclamped
        EXPECT_EQ (presetToXml (record)->getStringAttribute ("cutoff"), c.text) << c.text;
    }
}

TEST (PresetXml, AnyRecordReadsBackAsItsSanitisedSelf)
{
    // Random bit patterns reach every float magnitude the text form distinguishes; out-of-range and
    // non-finite values must come back exactly as sanitise would leave them.
    juce::Random random (20240611);

    for (int trial = 0; trial < 200; ++trial)
    {
        PresetRecord record;

        // Ints drawn from -40 to 40 fall outside ranges such as osc2Coarse's, so whole-number
        // clamping is exercised alongside the float cases.
        forEachPresetField (record, [&random] (const char*, auto& field)
        {
            using Field = std::decay_t<decltype (field)>;

            if constexpr (std::is_same_v<Field, float>)
            {
                // Copying raw bits rather than drawing a float reaches NaNs, infinities, denormals
                // and huge magnitudes that the reader must clamp or replace.
                const auto bits = (juce::uint32) random.nextInt();
                std::memcpy (&field, &bits, sizeof (field));
            }
            else if constexpr (std::is_same_v<Field, int>)          field = random.nextInt ({ -40, 40 });
            else if constexpr (std::is_same_v<Field, juce::int64>)  field = random.nextInt64();
            else if constexpr (std::is_same_v<Field, bool>)         field = random.nextBool();
        });

        record.name = "Trial " + juce::String (trial);
        // Odd trials store an empty category, which must read back empty rather than becoming
        // "User", since that fallback applies only to an absent attribute.
        record.category = trial % 2 == 0 ? "Dark Space" : "";

        const auto readBack = throughText (toSingleLineText (record));
        // The read-back is compared with the sanitised record, not the raw one; ASSERT stops at
        // the first failing trial, and the streamed number identifies it.
        ASSERT_EQ (firstDifference (readBack, RecordTable::sanitised (record)), "") << "trial " << trial;
    }
}

TEST (PresetXml, AwkwardNamesSurviveTheRoundTrip)
{
    // Names cover XML metacharacters, text already shaped like an entity, multi-byte UTF-8, line
    // breaks, a tab, edge spaces, the empty string, and a newline followed by text shaped like a
    // favourite key.
    const juce::String names[] = {
        "Quote \" and 'apostrophe'", "Salt & Pepper <Pad>", "&amp; literally", juce::CharPointer_UTF8 ("Caf\xc3\xa9 \xe2\x98\x85 \xf0\x9f\x8e\xb9"),
        "Two\nLines", "Windows\r\nBreak", "Tab\there", "  spaced  ", "", "x\nF:Cloud Memory",
    };

    for (const auto& name : names)
    {
        PresetRecord record;
        record.name = name;
        record.category = name + " (category)";

        const auto text = toSingleLineText (record);
        // XML readers normalise raw line breaks in attribute values to spaces, so "\n" and "\r\n"
        // survive only when the writer emits them as character references.
        EXPECT_FALSE (text.containsAnyOf ("\r\n")) << "a line break inside an attribute must be escaped";

        const auto readBack = throughText (text);
        EXPECT_EQ (readBack.name, name);
        EXPECT_EQ (readBack.category, record.category);
    }
}

TEST (PresetXml, ReadingRulesByKind)
{
    // Casting the int64 limits to double gives plus and minus 2^63; the saturated seed is widened
    // the same way in fieldAsNumber, so the two compare equal.
    constexpr auto int64Max = (double) std::numeric_limits<juce::int64>::max();
    constexpr auto int64Min = (double) std::numeric_limits<juce::int64>::min();

    // Float literals such as 0.1f widen to double and so match a float field widened by
    // fieldAsNumber; note that empty attack text reads as 0.005 while an absent attack keeps the
    // record default, and "0x10" reads as 0, never 16.
    const struct { const char* attribute; const char* text; double expected; } cases[] = {
        // numbers: non-finite and overflowing texts take the fallback, out-of-range ones the range end
        { "air", "nan", 0.1f },   { "air", "inf", 0.1f },   { "air", "-INF", 0.1f },   { "tone", "nan", 0.5f },
        { "cutoff", "1e39", 3200.0f },   { "cutoff", "-1e39", 3200.0f },   { "attack", "", 0.005f },
        { "resonance", " 0.5abc", 0.5f },   { "gain", ".5", 0.5f },   { "gain", "+0.25", 0.25f },
        { "gain", "0x10", 0.0f },   { "velocityToAmp", "1e-50", 0.0f },   { "cutoff", "25000", 20000.0f },
        // switches: leading integer not 0, or "true"/"yes" in any case
        { "infinite", "1", 0 },   { "breathe", "yes", 0 },   { "chorus", "0.5", 0 },   { "chorus", "True", 1 },
        { "chorus", " yes ", 1 },   { "chorus", "-1", 1 },   { "chorus", "2", 1 },   { "chorus", "no", 0 },
        { "chorus", "", 0 },   { "ensemble", "99999999999", 1 },
        // whole numbers: leading digits, clamped by the sanitiser, saturating rather than wrapping
        { "osc2Coarse", "7.9", 7 },   { "osc2Coarse", "-6", -12 },   { "osc2Coarse", "+7", 7 },
        { "osc2Coarse", "99999999999", 7 },   { "osc2Coarse", "-99999999999", -12 },   { "osc1Fine", "-0.96", 0 },
        { "unisonVoices", "abc", 1 },   { "unisonVoices", " 7", 7 },   { "unisonVoices", "- 5", 1 },
        { "unisonVoices", "4294967295", 16 },   { "unisonVoices", "-4294967295", 1 },   { "lfo1Target", "12", 12 },
        // the seed: any signed 64-bit value, saturating
        { "seed", "-5", -5 },   { "seed", "12abc", 12 },   { "seed", "+5", 5 },   { "seed", "", 0 },
        { "seed", "0x10", 0 },   { "seed", "10735873", 10735873 },   { "seed", "9223372036854775808", int64Max },
        { "seed", "-9223372036854775809", int64Min },   { "seed", "99999999999999999999999", int64Max },
    };

    for (const auto& c : cases)
    {
        // Each case uses a fresh tree holding only that property, set as a string as a parsed
        // attribute would be, so every other field reads as absent.
        juce::ValueTree tree (presetElementName);
        tree.setProperty (c.attribute, juce::String (c.text), nullptr);
        EXPECT_EQ (fieldAsNumber (presetFromValueTree (tree), c.attribute), c.expected) << c.attribute << "=\"" << c.text << "\"";
    }
}

TEST (PresetXml, AbsentAttributesTakeTheDefaultsAndCategoryUser)
{
    PresetRecord expected;
    expected.category = "User";
    // Every absent attribute takes the PresetRecord default except category, which becomes "User".
    EXPECT_EQ (firstDifference (throughText ("<VEYLITH_PRESET/>"), expected), "");

    // The tree's type is not looked at, and present but empty texts stay empty.
    const auto empty = throughText (R"(<SOMETHING_ELSE name="" category=""/>)");
    EXPECT_EQ (empty.name, "");
    EXPECT_EQ (empty.category, "");

    // Text that is no document at all reads as the fallbacks alone.
    EXPECT_EQ (firstDifference (throughText ("not xml"), expected), "");

    PresetRecord fresh;
    // The fresh record is compared with itself, not a sanitised copy, so the reader's sanitising
    // leaves every default unchanged.
    EXPECT_EQ (firstDifference (throughText (toSingleLineText (fresh)), fresh), "");
}

TEST (PresetXml, AttributeOrderAndUnknownAttributesDoNotMatter)
{
    PresetRecord record;
    record.name = "Ordered";
    record.cutoff = 870.0f;
    record.osc2Coarse = -12;
    record.seed = 10735873;

    auto xml = presetToXml (record);

    juce::XmlElement reversed (presetElementName);
    // The unknown factoryIndex goes in first and factoryName last, so unknown attributes sit at
    // both ends of the copied ones.
    reversed.setAttribute ("factoryIndex", 3);

    // Counting down copies the written attributes in reverse order.
    for (int i = xml->getNumAttributes(); --i >= 0;)
        reversed.setAttribute (xml->getAttributeName (i), xml->getAttributeValue (i));

    reversed.setAttribute ("factoryName", "Someone Else");
    // Comparing against the raw record works because it holds only in-range values, such as
    // osc2Coarse -12 and cutoff 870.
    EXPECT_EQ (firstDifference (presetFromValueTree (juce::ValueTree::fromXml (reversed)), record), "");
}

TEST (PresetXml, PropertiesHeldAsNumbersAreConvertedByValue)
{
    // These properties hold ints, doubles, bools and an int64 as values rather than strings, so
    // the reader must convert by value instead of parsing text.
    juce::ValueTree tree (presetElementName);
    tree.setProperty ("cutoff", 440, nullptr);                      // int into a float field
    tree.setProperty ("air", 0.25, nullptr);                        // double narrowed
    tree.setProperty ("unisonVoices", 6.9, nullptr);                // double into a whole number: truncated
    tree.setProperty ("lfo1Target", 1.0e300, nullptr);              // saturates, then clamps
    tree.setProperty ("chorus", false, nullptr);
    tree.setProperty ("ensemble", 3, nullptr);
    tree.setProperty ("seed", (juce::int64) 1 << 40, nullptr);

    const auto record = presetFromValueTree (tree);
    EXPECT_EQ (record.cutoff, 440.0f);
    EXPECT_EQ (record.air, 0.25f);
    EXPECT_EQ (record.unisonVoices, 6);
    // 1.0e300 first saturates to the int maximum and the clamp then lands on 15, the top of
    // lfo1Target's range.
    EXPECT_EQ (record.lfo1Target, 15);
    EXPECT_FALSE (record.chorus);
    EXPECT_TRUE (record.ensemble);
    // The seed comes back exact because 2^40 is stored as an int64 and fits the field's 64-bit
    // range.
    EXPECT_EQ (record.seed, (juce::int64) 1 << 40);
}
