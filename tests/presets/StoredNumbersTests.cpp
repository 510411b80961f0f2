#include "StateBlock.h"
#include "StateBlockFraming.h"
#include "StoredNumbers.h"
#include "TestSupport.h"
#include "VeylithAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

// Stored numbers are read and written without the platform's C library, so a value saved on one platform is
// the same value, and the same bytes when saved again, on the other.

namespace
{
    constexpr auto inf = std::numeric_limits<double>::infinity();
    constexpr auto notANumber = std::numeric_limits<double>::quiet_NaN();

    bool sameBits (double a, double b)
    {
        return (std::isnan (a) && std::isnan (b)) || std::memcmp (&a, &b, sizeof (double)) == 0;
    }

    juce::String hex (double value)   { return juce::String::formatted ("%a", value); }

    float floatFromBits (juce::uint32 bits)
    {
        float value;
        std::memcpy (&value, &bits, sizeof (value));
        return value;
    }

    /** Every value a stored number may hold, with the neighbourhoods where the text form changes its decimals:
        floats from 0 to 1 at a stride of bit patterns, the parameters' 0.001 steps, larger floats up to the
        highest cutoff, and their negatives. */
    std::vector<float> storedValueSweep()
    {
        std::vector<float> values;
        const auto one = 0x3f800000u;

        for (juce::uint32 bits = 0; bits <= one; bits += 16381)
            values.push_back (floatFromBits (bits));

        for (int step = 0; step <= 1000; ++step)
        {
            values.push_back ((float) step / 1000.0f);
            values.push_back ((float) step * 0.001f);
        }

        for (auto bits = one; floatFromBits (bits) < 24000.0f; bits += 16381)
            values.push_back (floatFromBits (bits));

        for (size_t i = 0, n = values.size(); i < n; i += 7)
            values.push_back (-values[i]);

        return values;
    }

    /** A parameter tree as the parameter state keeps it, with one PARAM per value. */
    juce::ValueTree parameterTree (const float* values, int count, juce::StringArray& ids)
    {
        juce::ValueTree tree ("Parameters");
        ids.clear();

        for (int i = 0; i < count; ++i)
        {
            ids.add ("p" + juce::String (i));
            juce::ValueTree parameter ("PARAM");
            parameter.setProperty ("id", ids[i], nullptr);
            parameter.setProperty ("value", values[i], nullptr);
            tree.appendChild (parameter, nullptr);
        }

        return tree;
    }
}

TEST (StoredNumbers, TextsReadAsTheFloatRuleSays)
{
    const auto longInteger = "1" + juce::String::repeatedString ("0", 400);
    const auto overlongInteger = "1" + juce::String::repeatedString ("0", 2000);
    const auto longFraction = "0." + juce::String::repeatedString ("0", 400) + "1";

    const struct { juce::String text; double value; } cases[] = {
        { "inf", inf },  { "-INF", -inf },  { "+Inf", inf },  { "infinity", inf },  { "in", 0.0 },
        { "nan", notANumber }, { "-NaN", notANumber },   { "na", 0.0 },    { "1e999", inf },     { "-1e999", -inf },
        { "  +3", 3.0 }, { "\t\n-2.5", -2.5 }, { ".5", 0.5 }, { "5.", 5.0 },        { "-.5", -0.5 },
        { "1e", 1.0 },   { "1e+", 1.0 },    { "1e-", 1.0 },   { "1.5e3abc", 1500.0 }, { "1,5", 1.0 },
        { "0x1p3", 0.0 }, { "0x10", 0.0 },  { "abc", 0.0 },   { "", 0.0 },          { "-", 0.0 },  { ".", 0.0 },
        { "-0", 0.0 },   { "-0.0", -0.0 },  { "1e-0005", 1.0e-5 }, { "1e0000000000000000003", 1000.0 },
        { "1e99999999999", inf },
        // The exponent is judged before the digits are: these fall outside the range of doubles.
        { "0e999", inf }, { "0.001e310", inf }, { "100e-310", 0.0 }, { "4.9e-324", 0.0 }, { "1e-309", 0.0 },
        // Only the first 18 significant digits count, unrounded; after the point, zeros count among them.
        { "0.0000000000000000000001", 0.0 }, { "12345678901234567890123", 0x1.4ea15b273b38ap+73 },
        { "123456789012345678999", 0x1.ac53a7e04bcdap+66 }, { longInteger, inf }, { longFraction, 0.0 },
        { overlongInteger, 1.0e17 },   // an exponent of four digits does not fit the text JUCE builds
        // The last digit correctly rounded.
        { "0.09200000762939453", 0x1.78d5p-4 }, { "0.09200000762939452", 0x1.78d4fffffffffp-4 },
        { "22.79999923706055", 0x1.6ccccc0000001p+4 }, { "3.4028236e38", 0x1.ffffff514a7bcp+127 },
        { "1.7976931348623157e308", 0x1.fffffffffffffp+1023 }, { "1.7976931348623159e308", inf },
    };

    for (const auto& c : cases)
        EXPECT_PRED2 (sameBits, readStoredNumber (c.text), c.value) << c.text.substring (0, 40) << " read as "
                                                                    << hex (readStoredNumber (c.text));
}

TEST (StoredNumbers, SwitchesReadAsTheSwitchRuleSays)
{
    const struct { juce::var value; bool on; } cases[] = {
        { "1", true },   { "0", false },  { "", false },    { "abc", false },  { "-", false },     { "+0", false },
        { "-0", false }, { "  7", true }, { "\t\n-3", true }, { "0x10", false }, { "1e5", true },  { "0.5", false },
        { "true", true }, { " TRUE\t", true }, { "Yes", true }, { "no", false },  { "false", false }, { "truer", false },
        // atoi skips only ASCII white space before a number; an em space ends it.
        { juce::String::fromUTF8 ("\xe2\x80\x83" "5"), false },
        // Up to the 64-bit range every C library gives the number's low 32 bits.
        { "4294967296", false },  { "4294967297", true },  { "-4294967296", false },  { "9223372036854775807", true },
        { "-9223372036854775808", false },
        // Beyond it, glibc's: the nearest end of the range, whose low 32 bits are all ones above and zeros below.
        { "9223372036854775808", true },     { "18446744073709551616", true },      { "99999999999999999999999", true },
        { "-9223372036854775809", false },   { "-18446744073709551616", false },    { "-99999999999999999999999", false },
        // Values held as numbers.
        { 2.5, true },  { 0.0, false },  { (juce::int64) 1 << 32, true },  { 0, false },  { false, false },  { true, true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (readStoredSwitch (c.value), c.on) << c.value.toString();
}

TEST (StoredNumbers, SwitchesReadAsJuceDoesWithGlibc)
{
   #if ! JUCE_LINUX
    GTEST_SKIP() << "JUCE's own reading of a switch is the reference only with glibc";
   #endif

    // Texts built from the characters a switch's reading looks at, and numbers of up to 38 digits.
    juce::Random random (20260311);
    const char alphabet[] = "0123456789000999  \t+-xeyEStrue";

    for (int trial = 0; trial < 200000; ++trial)
    {
        juce::String text;

        for (int length = random.nextInt (32); --length >= 0;)
            text += juce::String::charToString ((juce::juce_wchar) alphabet[random.nextInt ((int) sizeof (alphabet) - 1)]);

        if (trial % 2 == 0)
            text = (trial % 4 == 0 ? "-" : " ") + juce::String (random.nextInt64()).retainCharacters ("0123456789")
                       + juce::String (random.nextInt64()).retainCharacters ("0123456789").substring (random.nextInt (20));

        ASSERT_EQ (readStoredSwitch (text), (bool) juce::var (text)) << text;
    }
}

TEST (StoredNumbers, ReadAndWrittenAsJuceDoesWithACorrectlyRoundingCLibrary)
{
   #if ! JUCE_LINUX
    GTEST_SKIP() << "JUCE's own reading and writing are the reference only with glibc, which rounds the last digit correctly";
   #endif

    for (const auto value : storedValueSweep())
    {
        const auto text = juce::var ((double) value).toString();
        ASSERT_EQ (storedNumberText (value), text) << hex (value);
        ASSERT_PRED2 (sameBits, readStoredNumber (text), text.getDoubleValue()) << text;
    }

    // Any double, and texts built from the characters that a number's reading looks at.
    juce::Random random (20261213);
    const char alphabet[] = "0123456789000...eeE--++  infaNx";

    for (int trial = 0; trial < 200000; ++trial)
    {
        double value;
        const auto bits = (juce::uint64) random.nextInt64();
        std::memcpy (&value, &bits, sizeof (value));

        if (! std::isnan (value))
        {
            ASSERT_EQ (storedNumberText (value), juce::var (value).toString()) << hex (value);
        }

        juce::String text;

        for (int length = random.nextInt (24); --length >= 0;)
            text += juce::String::charToString ((juce::juce_wchar) alphabet[random.nextInt ((int) sizeof (alphabet) - 1)]);

        if (trial % 2 == 0)   // numbers of every magnitude, with and without the digits a double needs
            text = juce::String (random.nextDouble() * 10.0, random.nextInt (25), trial % 4 == 0)
                       + "e" + juce::String (random.nextInt ({ -340, 340 }));

        ASSERT_PRED2 (sameBits, readStoredNumber (text), text.getDoubleValue()) << text;
    }
}

TEST (StoredNumbers, EveryValueAStateBlockMayHoldComesBackAsTheSameFloatAndTheSameText)
{
    const auto values = storedValueSweep();
    constexpr int perBlock = 256;   // the reader looks each parameter up among all of them

    for (size_t start = 0; start < values.size(); start += perBlock)
    {
        const auto count = (int) juce::jmin ((size_t) perBlock, values.size() - start);
        juce::StringArray ids;
        juce::MemoryBlock block;
        StateBlock::write (parameterTree (values.data() + start, count, ids), block);

        const auto contents = StateBlock::read (block.getData(), (int) block.getSize(), "Parameters", ids);
        ASSERT_TRUE (contents.has_value());

        for (int i = 0; i < count; ++i)
        {
            const auto value = values[start + (size_t) i];
            // A number already, so that the parameter state never reads text through the C library.
            const auto& stored = contents->parameters.getChild (i).getProperty ("value");
            ASSERT_TRUE (stored.isDouble());
            const auto restored = (double) stored;
            const auto text = storedNumberText (value);

            ASSERT_PRED2 (sameBits, (float) restored, value) << text;

            // From 1e-5 to 1e-3 the reading keeps 18 of the 19 or 20 decimals written, so only the float comes
            // back there; everywhere else the text comes back byte for byte.
            if (const auto magnitude = std::abs (value); magnitude < 1.0e-5f || magnitude >= 1.0e-3f)
            {
                ASSERT_EQ (storedNumberText (restored), text);
            }
        }
    }
}

TEST (StoredNumbers, AStateBlockSavedOnEitherPlatformRestoresTheSameValuesAndSavesTheSameBytes)
{
    // A block as either build saves it, with values whose last digit a C library may round either way.
    const juce::String text =
        R"x(<?xml version="1.0" encoding="UTF-8"?> <Parameters factoryPresetIndex="21" currentPresetIsFactory="1")x"
        R"x( presetStateVersion="2"><PARAM id="air" value="0.09400000423192978"/><PARAM id="attack")x"
        R"x( value="0.001000000047497451"/><PARAM id="breathe" value="0.0"/><PARAM id="chorus" value="1.0"/><PARAM)x"
        R"x( id="chorusAmount" value="0.242000013589859"/><PARAM id="decay" value="0.4350000321865082"/><PARAM)x"
        R"x( id="depth" value="0.3600000143051147"/><PARAM id="dimension" value="0.0"/><PARAM id="dimensionAmount")x"
        R"x( value="0.0"/><PARAM id="drift" value="0.001000000047497451"/><PARAM id="ensemble" value="0.0"/><PARAM)x"
        R"x( id="ensembleAmount" value="0.0"/><PARAM id="glowAmount" value="0.3160000145435333"/><PARAM)x"
        R"x( id="infinite" value="0.0"/><PARAM id="motion" value="0.1400000005960464"/><PARAM id="output")x"
        R"x( value="0.999000072479248"/><PARAM id="quenraMode" value="0.0"/><PARAM id="release")x"
        R"x( value="0.4260000288486481"/><PARAM id="reverb" value="1.0"/><PARAM id="reverbAmount")x"
        R"x( value="0.3160000145435333"/><PARAM id="space" value="0.4400000274181366"/><PARAM id="sparkleAmount")x"
        R"x( value="0.3290000259876251"/><PARAM id="sustain" value="0.2860000133514404"/><PARAM id="tone")x"
        R"x( value="0.09200000762939453"/><PARAM id="veylith" value="0.4410000145435333"/><PARAM id="warmth")x"
        R"x( value="0.0"/><PARAM id="width" value="0.4200000166893005"/><VEYLITH_PRESET name="Soft Binary Piano")x"
        R"x( category="Soft Keys" veylith="0.4410000145435333" drift="0.001000000047497451")x"
        R"x( tone="0.09200000762939453" motion="0.1400000005960464" depth="0.3600000143051147")x"
        R"x( width="0.4200000166893005" space="0.4400000274181366" air="0.09400000423192978" warmth="0.0")x"
        R"x( infinite="0" breathe="0" chorus="1" ensemble="0" dimension="0" reverb="1")x"
        R"x( chorusAmount="0.242000013589859" ensembleAmount="0.0" dimensionAmount="0.0")x"
        R"x( reverbAmount="0.3160000145435333" sparkleAmount="0.3290000259876251" glowAmount="0.3160000145435333")x"
        R"x( seed="10735910" waveType="3" osc2WaveType="1" osc2Coarse="0" pulseWidth="0.4739999771118164")x"
        R"x( pwmEnabled="0" osc1Fine="0.0" osc2Fine="0.0" oscMix="0.3799999952316284" gain="0.800000011920929")x"
        R"x( softClipEnabled="1" attack="0.005005494691431522" decay="1.099447965621948")x"
        R"x( sustain="0.3002800345420837" release="1.698766231536865" velocityToAmp="0.3400000035762787")x"
        R"x( velocityToFilter="0.1800000071525574" cutoff="5000.0" resonance="0.1000000014901161")x"
        R"x( filterEnvAmount="0.2599999904632568" filterDrive="0.119999997317791")x"
        R"x( filterKeyTrack="0.4372000098228455" filterBypass="0" filterMode="0" filterModel="0" filterSlope="0")x"
        R"x( glideTime="0.0" whiteNoiseMix="0.01175999920815229" pinkNoiseMix="0.02740000188350677")x"
        R"x( noiseColor="0.426800012588501" noiseFilterCutoff="8948.0" unisonVoices="2")x"
        R"x( unisonSpread="11.40799999237061" unisonPhaseWidth="0.5235999822616577" unisonRandomPhaseEnabled="1")x"
        R"x( chorusRate="0.1163999959826469" chorusDepth="0.4327999949455261" chorusMix="0.2724000215530396")x"
        R"x( delayEnabled="0" delayTime="0.3876000046730042" delayFeedback="0.2192000150680542" delayMix="0.0")x"
        R"x( reverbSize="0.7360000014305115" reverbDamp="0.4699999988079071" reverbMix="0.239999994635582")x"
        R"x( lfo1Rate="0.09000000357627869" lfo1Depth="0.02500000037252903" lfo1Target="4" lfo2Enabled="0")x"
        R"x( lfo2Rate="0.09000000357627869" lfo2Depth="0.0" lfo2Target="0" auraCharacter="0")x"
        R"x( auraAmount="0.2135999947786331" auraMorph="0.1103999987244606" auraRate="0.02120000123977661")x"
        R"x( harmonicGlowAmount="0.1852000057697296" harmonicTilt="0.4611999988555908")x"
        R"x( airTextureAmount="0.1454000025987625" airTextureColor="0.5400000214576721")x"
        R"x( env2Amount="0.2124000042676926" env2Rate="0.1931999921798706" env3Amount="0.201200008392334")x"
        R"x( env3Rate="0.1289999932050705" internalMotion1="0.07639999687671661")x"
        R"x( internalMotion2="0.09380000084638596" internalMotion3="0.1351999938488007")x"
        R"x( slowDriftAmount="0.06499999761581421" voiceVariation="0.1312000006437302"/></Parameters>)x";

    const TemporaryHome home;
    VeylithAudioProcessor processor;
    const auto block = StateBlockFraming::frame (text);
    processor.setStateInformation (block.getData(), (int) block.getSize());

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    EXPECT_EQ (StateBlockFraming::textOf (saved), text);

    // The values the texts name, as the compiler reads them.
    const auto& state = processor.getParameterState().state;
    EXPECT_PRED2 (sameBits, (double) state.getChildWithProperty ("id", "tone").getProperty ("value"), 0.09200000762939453);
    EXPECT_EQ (processor.getFloatParameter ("tone", -1.0f), 0.09200000762939453f);
    EXPECT_EQ (processor.getFloatParameter ("output", -1.0f), 0.999000072479248f);
    EXPECT_EQ (processor.getCurrentPreset().attack, 0.005005494691431522f);
    EXPECT_EQ (processor.getCurrentPreset().whiteNoiseMix, 0.01175999920815229f);
}
