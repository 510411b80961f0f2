#include "InspireGenerator.h"
#include "InspireTables.h"
#include "PresetRecordTable.h"
#include "QuenraReset.h"
#include "RecordComparison.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
    struct ReferenceVector
    {
        const char* requestedCategory;
        juce::int64 seed;
        bool quenraOn;
        int variant;
        const char* expected;   // the whole record, first generated preset (counter 1)
    };

    const ReferenceVector referenceVectors[] {
        { "Ambient Pads", 12345LL, false, 0,
            R"(<VEYLITH_PRESET name="Dawn Veil 1" category="Ambient Pads" veylith="0.3598124384880066")"
            R"( drift="0.2772056460380554" tone="0.6061575412750244" motion="0.08984854817390442" depth="0.6157732009887695")"
            R"( width="0.7117683887481689" space="0.7423684597015381" air="0.07766059786081314" warmth="0.6564095020294189")"
            R"( infinite="0" breathe="0" chorus="1" ensemble="0" dimension="1" reverb="1" chorusAmount="0.3010993003845215")"
            R"( ensembleAmount="0.0" dimensionAmount="0.2746776938438416" reverbAmount="0.4043274521827698")"
            R"( sparkleAmount="0.1206503137946129" glowAmount="0.2610842287540436" seed="12345" waveType="2" osc2WaveType="4")"
            R"( osc2Coarse="7" pulseWidth="0.4561104774475098" pwmEnabled="0" osc1Fine="0.0" osc2Fine="0.0")"
            R"( oscMix="0.5188478231430054" gain="0.7821071743965149" softClipEnabled="1" attack="2.001990795135498")"
            R"( decay="2.871594667434692" sustain="0.7713432312011719" release="3.499725341796875")"
            R"( velocityToAmp="0.07579798996448517" velocityToFilter="0.04684437438845634" cutoff="2899.41552734375")"
            R"( resonance="0.1388941407203674" filterEnvAmount="0.2323718667030334" filterDrive="0.2649500668048859")"
            R"( filterKeyTrack="0.2128919959068298" filterBypass="0" filterMode="0" filterModel="0" filterSlope="1")"
            R"( glideTime="0.0" whiteNoiseMix="0.004434127826243639" pinkNoiseMix="0.0205896869301796")"
            R"( noiseColor="0.5033133625984192" noiseFilterCutoff="9288.396484375" unisonVoices="6")"
            R"( unisonSpread="19.93937110900879" unisonPhaseWidth="0.5933547019958496" unisonRandomPhaseEnabled="1")"
            R"( chorusRate="0.289767324924469" chorusDepth="0.4052028656005859" chorusMix="0.1766687035560608")"
            R"( delayEnabled="0" delayTime="0.3460661172866821" delayFeedback="0.354926586151123" delayMix="0.0")"
            R"( reverbSize="0.8014817237854004" reverbDamp="0.6940963268280029" reverbMix="0.3462796807289124")"
            R"( lfo1Rate="0.0310991145670414" lfo1Depth="0.04733828082680702" lfo1Target="4" lfo2Enabled="0")"
            R"( lfo2Rate="0.1130339801311493" lfo2Depth="0.0" lfo2Target="0" auraCharacter="1")"
            R"( auraAmount="0.2426788210868835" auraMorph="0.3180567622184753" auraRate="0.08438047021627426")"
            R"( harmonicGlowAmount="0.2120500504970551" harmonicTilt="0.4842790365219116")"
            R"( airTextureAmount="0.1024486795067787" airTextureColor="0.3929480314254761" env2Amount="0.2735242545604706")"
            R"( env2Rate="0.2374154031276703" env3Amount="0.3521881699562073" env3Rate="0.2111868411302567")"
            R"( internalMotion1="0.1180415004491806" internalMotion2="0.1684770584106445")"
            R"( internalMotion3="0.2863835394382477" slowDriftAmount="0.1653655469417572" voiceVariation="0.272629052400589"/>)" },
        { "Bass Atmospheres", 81985529216486895LL, false, 3,
            R"(<VEYLITH_PRESET name="Moving Low Cloud 1" category="Bass Atmospheres" veylith="0.2358763515949249")"
            R"( drift="0.09610609710216522" tone="0.2077293694019318" motion="0.08622106164693832" depth="0.6401671171188354")"
            R"( width="0.4274876415729523" space="0.2009741961956024" air="0.06998197734355927" warmth="0.8017675876617432")"
            R"( infinite="0" breathe="0" chorus="1" ensemble="0" dimension="0" reverb="1" chorusAmount="0.1451193690299988")"
            R"( ensembleAmount="0.0" dimensionAmount="0.0" reverbAmount="0.2341505885124207")"
            R"( sparkleAmount="0.1092707067728043" glowAmount="0.115517795085907" seed="81985529216486895" waveType="0")"
            R"( osc2WaveType="0" osc2Coarse="0" pulseWidth="0.4953175187110901" pwmEnabled="0" osc1Fine="0.0" osc2Fine="0.0")"
            R"( oscMix="0.2176119387149811" gain="0.6594583988189697" softClipEnabled="1" attack="0.1560515463352203")"
            R"( decay="1.758041858673096" sustain="0.9556143283843994" release="1.872677445411682")"
            R"( velocityToAmp="0.09165039658546448" velocityToFilter="0.1292240470647812" cutoff="698.12255859375")"
            R"( resonance="0.136913537979126" filterEnvAmount="0.06347011029720306" filterDrive="0.3848130106925964")"
            R"( filterKeyTrack="0.2359903752803802" filterBypass="0" filterMode="0" filterModel="0" filterSlope="1")"
            R"( glideTime="0.0" whiteNoiseMix="0.0007382199401035905" pinkNoiseMix="0.01667756773531437")"
            R"( noiseColor="0.6436126232147217" noiseFilterCutoff="1904.806884765625" unisonVoices="1")"
            R"( unisonSpread="1.075981855392456" unisonPhaseWidth="0.4910335540771484" unisonRandomPhaseEnabled="1")"
            R"( chorusRate="0.2799472510814667" chorusDepth="0.3731614053249359" chorusMix="0.259261816740036")"
            R"( delayEnabled="0" delayTime="0.4707373380661011" delayFeedback="0.1723921000957489" delayMix="0.0")"
            R"( reverbSize="0.4459715783596039" reverbDamp="0.3591107726097107" reverbMix="0.1188488379120827")"
            R"( lfo1Rate="0.06511279940605164" lfo1Depth="0.0861595943570137" lfo1Target="4" lfo2Enabled="0")"
            R"( lfo2Rate="0.1713128387928009" lfo2Depth="0.0" lfo2Target="0" auraCharacter="3")"
            R"( auraAmount="0.2001434862613678" auraMorph="0.2044551819562912" auraRate="0.07340922951698303")"
            R"( harmonicGlowAmount="0.1789480596780777" harmonicTilt="0.5682695508003235")"
            R"( airTextureAmount="0.119999997317791" airTextureColor="0.3796428740024567" env2Amount="0.1950311064720154")"
            R"( env2Rate="0.5015428066253662" env3Amount="0.2100944966077805" env3Rate="0.1351576149463654")"
            R"( internalMotion1="0.1362642496824265" internalMotion2="0.2180195450782776")"
            R"( internalMotion3="0.2637363076210022" slowDriftAmount="0.07113394141197205")"
            R"( voiceVariation="0.1929475963115692"/>)" },
        { "Wide Motion", 987654321LL, true, 3,
            R"(<VEYLITH_PRESET name="Ribbon Drift 1" category="Wide Motion" veylith="0.5" drift="0.5" tone="0.5" motion="0.5")"
            R"( depth="0.5" width="0.5" space="0.5" air="0.5" warmth="0.5" infinite="0" breathe="0" chorus="1" ensemble="0")"
            R"( dimension="0" reverb="1" chorusAmount="0.0" ensembleAmount="0.0" dimensionAmount="0.0" reverbAmount="0.0")"
            R"( sparkleAmount="0.0" glowAmount="0.0" seed="987654321" waveType="1" osc2WaveType="4" osc2Coarse="0")"
            R"( pulseWidth="0.4212551116943359" pwmEnabled="0" osc1Fine="0.0" osc2Fine="0.0" oscMix="0.5069029331207275")"
            R"( gain="0.7244002223014832" softClipEnabled="1" attack="1.162874460220337" decay="1.766676187515259")"
            R"( sustain="0.5283079743385315" release="1.656270027160645" velocityToAmp="0.08414711058139801")"
            R"( velocityToFilter="0.1058011278510094" cutoff="3873.25537109375" resonance="0.3768684864044189")"
            R"( filterEnvAmount="0.07394441962242126" filterDrive="0.2551864385604858" filterKeyTrack="0.2756941318511963")"
            R"( filterBypass="0" filterMode="0" filterModel="0" filterSlope="1" glideTime="0.0")"
            R"( whiteNoiseMix="0.01532157696783543" pinkNoiseMix="0.02684560418128967" noiseColor="0.3866487741470337")"
            R"( noiseFilterCutoff="13181.544921875" unisonVoices="8" unisonSpread="32.13043975830078")"
            R"( unisonPhaseWidth="0.6301379203796387" unisonRandomPhaseEnabled="1" chorusRate="0.09757159650325775")"
            R"( chorusDepth="0.5062541961669922" chorusMix="0.2170874327421188" delayEnabled="0")"
            R"( delayTime="0.2801665961742401" delayFeedback="0.2294240593910217" delayMix="0.0")"
            R"( reverbSize="0.8177537322044373" reverbDamp="0.6520246267318726" reverbMix="0.2612389922142029")"
            R"( lfo1Rate="0.2242125868797302" lfo1Depth="0.1748044788837433" lfo1Target="1" lfo2Enabled="1")"
            R"( lfo2Rate="0.1706517338752747" lfo2Depth="0.06316784769296646" lfo2Target="1" auraCharacter="3")"
            R"( auraAmount="0.0" auraMorph="0.0" auraRate="0.01799999922513962" harmonicGlowAmount="0.0")"
            R"( harmonicTilt="0.5055336356163025" airTextureAmount="0.0" airTextureColor="0.4280280470848083")"
            R"( env2Amount="0.0" env2Rate="0.3964248597621918" env3Amount="0.0" env3Rate="0.1928585767745972")"
            R"( internalMotion1="0.0" internalMotion2="0.0" internalMotion3="0.0" slowDriftAmount="0.0" voiceVariation="0.0"/>)" },
        { "All Presets", 42LL, false, 5,
            R"(<VEYLITH_PRESET name="Slow Lantern 1" category="Ambient Pads" veylith="0.6310430765151978")"
            R"( drift="0.1884094774723053" tone="0.5542278289794922" motion="0.231195330619812" depth="0.6248469948768616")"
            R"( width="0.6645772457122803" space="0.8962019681930542" air="0.09278234839439392" warmth="0.5693305134773254")"
            R"( infinite="0" breathe="0" chorus="1" ensemble="0" dimension="1" reverb="1" chorusAmount="0.467639148235321")"
            R"( ensembleAmount="0.0" dimensionAmount="0.2705386579036713" reverbAmount="0.5136942863464355")"
            R"( sparkleAmount="0.239453598856926" glowAmount="0.2424295544624329" seed="42" waveType="0" osc2WaveType="4")"
            R"( osc2Coarse="0" pulseWidth="0.485475093126297" pwmEnabled="0" osc1Fine="0.0" osc2Fine="0.0")"
            R"( oscMix="0.4829943180084229" gain="0.7988361120223999" softClipEnabled="1" attack="2.422893762588501")"
            R"( decay="2.267760276794434" sustain="0.7833739519119263" release="5.683996677398682")"
            R"( velocityToAmp="0.04922441765666008" velocityToFilter="0.1180007457733154" cutoff="1615.941162109375")"
            R"( resonance="0.1434802263975143" filterEnvAmount="0.1418386399745941" filterDrive="0.09494937211275101")"
            R"( filterKeyTrack="0.1984130293130875" filterBypass="0" filterMode="0" filterModel="0" filterSlope="0")"
            R"( glideTime="0.0" whiteNoiseMix="0.009505313821136951" pinkNoiseMix="0.02612942457199097")"
            R"( noiseColor="0.6185300946235657" noiseFilterCutoff="7449.0888671875" unisonVoices="8")"
            R"( unisonSpread="26.2744140625" unisonPhaseWidth="0.4621427357196808" unisonRandomPhaseEnabled="1")"
            R"( chorusRate="0.2610287964344025" chorusDepth="0.2830893695354462" chorusMix="0.1605231314897537")"
            R"( delayEnabled="0" delayTime="0.327447772026062" delayFeedback="0.2203351259231567" delayMix="0.0")"
            R"( reverbSize="0.7584590315818787" reverbDamp="0.4068706333637238" reverbMix="0.3167680203914642")"
            R"( lfo1Rate="0.03383979573845863" lfo1Depth="0.1130641400814056" lfo1Target="4" lfo2Enabled="0")"
            R"( lfo2Rate="0.06650997698307037" lfo2Depth="0.0" lfo2Target="0" auraCharacter="1")"
            R"( auraAmount="0.3826274871826172" auraMorph="0.3191080987453461" auraRate="0.069222092628479")"
            R"( harmonicGlowAmount="0.2210827469825745" harmonicTilt="0.3900348246097565")"
            R"( airTextureAmount="0.1320515871047974" airTextureColor="0.5370146036148071" env2Amount="0.2093981802463531")"
            R"( env2Rate="0.3360467851161957" env3Amount="0.374586820602417" env3Rate="0.3183181285858154")"
            R"( internalMotion1="0.1807793825864792" internalMotion2="0.1548565030097961")"
            R"( internalMotion3="0.3270854949951172" slowDriftAmount="0.1003947928547859" voiceVariation="0.2808340787887573"/>)" },
    };

    /** Every field equals the attribute of the same name; a float must be the float nearest the stored text. */
    void expectRecordEquals (const PresetRecord& record, const juce::XmlElement& expected)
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

    size_t columnOf (const juce::String& category)
    {
        for (size_t i = 0; i < PresetCategories::factory.size(); ++i)
            if (category == PresetCategories::factory[i])
                return i;

        return PresetCategories::factory.size();
    }

    /** The variant index, read back from the name's word; -1 when the word is not the category's. */
    int variantOf (const PresetRecord& record)
    {
        const auto column = columnOf (record.category);
        const auto word = record.name.upToLastOccurrenceOf (" ", false, false);

        for (int v = 0; v < 8 && column < 8; ++v)
            if (word == InspireTables::nameWords[column][v])
                return v;

        return -1;
    }

    /** Seeds spread over all 64 bits, so the upper half that only reaches the stored seed varies too. */
    juce::int64 seedNumber (int i)
    {
        return (juce::int64) ((juce::uint64) (i + 1) * 0x9E3779B97F4A7C15ull);
    }

    /** Runs check on many generated records for every category name the editor may pass. */
    template <typename Check>
    void forManyRecords (bool quenraOn, Check&& check, int seedsPerCategory = 2000)
    {
        std::vector<juce::String> requests (PresetCategories::factory.begin(), PresetCategories::factory.end());
        requests.push_back ("All Presets");

        for (auto& requested : requests)
        {
            for (int i = 0; i < seedsPerCategory; ++i)
            {
                int counter = 1;
                const auto record = generateInspiredPreset (requested, seedNumber (i), counter, quenraOn);
                check (record, requested, seedNumber (i));
            }
        }
    }
}

TEST (InspireGenerator, ReproducesTheReferenceVectors)
{
    for (auto& vector : referenceVectors)
    {
        SCOPED_TRACE (vector.requestedCategory);
        const auto expected = juce::parseXML (vector.expected);
        ASSERT_NE (expected, nullptr);

        int counter = 1;
        const auto record = generateInspiredPreset (vector.requestedCategory, vector.seed, counter, vector.quenraOn);

        EXPECT_EQ (variantOf (record), vector.variant);
        EXPECT_EQ (counter, 2);
        expectRecordEquals (record, *expected);
    }
}

TEST (InspireGenerator, SeedCombinesWholeMillisecondsWithTheSystemDrawInTheUpperHalf)
{
    struct Case { double milliseconds; int draw; juce::uint64 expected; };

    const Case cases[] {
        { 12345.9,              0,          12345ull },
        { 1000.0,               -1,         0xFFFFFFFF000003E8ull },
        { 0.0,                  0x01234567, 0x0123456700000000ull },
        { 8589934597.5,         1,          0x0000000300000005ull },   // 2^33 + 5 ms: bit 32 of both halves cancels
        { 4294967295.0,         (int) 0x80000000u, 0x80000000FFFFFFFFull },
    };

    for (auto& c : cases)
        EXPECT_EQ ((juce::uint64) makeInspireSeed (c.milliseconds, c.draw), c.expected) << c.milliseconds;
}

TEST (InspireGenerator, NamesAreNumberedByTheCounterWhichGoesUpByOne)
{
    int counter = 41;
    const auto first = generateInspiredPreset ("Ambient Pads", 12345, counter, false);
    EXPECT_EQ (first.name, "Dawn Veil 41");
    EXPECT_EQ (counter, 42);

    const auto second = generateInspiredPreset ("Ambient Pads", 12345, counter, false);
    EXPECT_EQ (second.name, "Dawn Veil 42");
    EXPECT_EQ (counter, 43);
}

TEST (InspireGenerator, EveryCategoryColumnDrawsEachOfItsDrawnCellsOnceInItsDrawOrder)
{
    using namespace InspireTables;

    for (size_t column = 0; column < 8; ++column)
    {
        SCOPED_TRACE (PresetCategories::factory[column]);
        const auto& order = drawOrders[column];

        for (auto& row : categoryTable)
        {
            const auto listed = std::count (order.begin(), order.end(), row.setting);
            EXPECT_EQ (listed, row.columns[column].mayDraw() ? 1 : 0);

            const auto inBase = std::count_if (std::begin (baseBlock), std::end (baseBlock),
                                               [&row] (const BaseRow& b) { return b.setting == row.setting; });
            EXPECT_EQ (inBase, 1);
        }

        for (auto field : order)
            EXPECT_EQ (std::count_if (std::begin (categoryTable), std::end (categoryTable),
                                      [field] (const CategoryRow& row) { return row.setting == field; }), 1);
    }
}

TEST (InspireGenerator, EveryResultKeepsTheFixedSettingsAndTheTuningRule)
{
    for (auto quenraOn : { false, true })
    {
        forManyRecords (quenraOn, [] (const PresetRecord& r, const juce::String& requested, juce::int64 seed)
        {
            const auto v = variantOf (r);
            ASSERT_TRUE (isKnownCategory (r.category)) << requested << " " << seed;
            ASSERT_GE (v, 0) << r.name;

            if (isKnownCategory (requested))
            {
                EXPECT_EQ (r.category, requested);
            }

            EXPECT_EQ (r.name, juce::String (InspireTables::nameWords[columnOf (r.category)][v]) + " 1");
            EXPECT_EQ (r.seed, seed);
            EXPECT_FALSE (r.infinite || r.breathe || r.filterBypass || r.pwmEnabled);
            EXPECT_TRUE (r.chorus && r.reverb && r.softClipEnabled && r.unisonRandomPhaseEnabled);
            EXPECT_EQ (r.osc1Fine, 0.0f);
            EXPECT_EQ (r.osc2Fine, 0.0f);
            EXPECT_TRUE (r.osc2Coarse == -12 || r.osc2Coarse == 0 || r.osc2Coarse == 7) << r.osc2Coarse;
            EXPECT_EQ (r.filterMode, 0);
            EXPECT_EQ (r.filterModel, 0);
            EXPECT_EQ (r.glideTime, 0.0f);
            EXPECT_EQ (r.filterSlope, (v == 0 || v == 3 || v == 6) ? 1 : 0) << r.name;

            if (! r.delayEnabled)
            {
                EXPECT_EQ (r.delayMix, 0.0f) << r.name;
            }

            // The record invariants hold as generated: sanitising changes nothing.
            EXPECT_EQ (firstDifference (r, RecordTable::sanitised (r)), "") << r.name;
        }, 600);
    }
}

TEST (InspireGenerator, EverySettingLiesWithinItsCellAndTheFinishingLimits)
{
    using namespace InspireTables;
    using Kind = Cell::Kind;

    struct Limit { RecordField field; float lo, hi; const char* onlyFor; };

    // The finishing stage's limits and the character bounds, per category where they differ.
    const Limit limits[] {
        { &PresetRecord::air,                0.05f,  0.15f,   nullptr },
        { &PresetRecord::gain,               0.60f,  0.88f,   nullptr },
        { &PresetRecord::whiteNoiseMix,      0.0f,   0.035f,  nullptr },
        { &PresetRecord::pinkNoiseMix,       0.0f,   0.075f,  nullptr },
        { &PresetRecord::noiseFilterCutoff,  1800.0f, 16000.0f, nullptr },
        { &PresetRecord::reverbMix,          0.06f,  0.58f,   nullptr },
        { &PresetRecord::reverbAmount,       0.16f,  0.68f,   nullptr },
        { &PresetRecord::delayFeedback,      0.08f,  0.58f,   nullptr },
        { &PresetRecord::lfo1Depth,          0.0f,   0.28f,   nullptr },
        { &PresetRecord::lfo2Depth,          0.0f,   0.12f,   nullptr },
        { &PresetRecord::auraRate,           0.008f, 0.22f,   nullptr },
        { &PresetRecord::air,                0.05f,  0.11f,   "Bass Atmospheres" },
        { &PresetRecord::cutoff,             180.0f, 2800.0f, "Bass Atmospheres" },
        { &PresetRecord::reverbMix,          0.08f,  0.34f,   "Bass Atmospheres" },
        { &PresetRecord::reverbAmount,       0.18f,  0.44f,   "Bass Atmospheres" },
        { &PresetRecord::sparkleAmount,      0.0f,   0.22f,   "Bass Atmospheres" },
        { &PresetRecord::glowAmount,         0.04f,  0.34f,   "Bass Atmospheres" },
        { &PresetRecord::auraAmount,         0.02f,  0.26f,   "Bass Atmospheres" },
        { &PresetRecord::harmonicGlowAmount, 0.02f,  0.22f,   "Bass Atmospheres" },
        { &PresetRecord::airTextureAmount,   0.0f,   0.12f,   "Bass Atmospheres" },
        { &PresetRecord::air,                0.10f,  0.15f,   "Shimmer Textures" },
        { &PresetRecord::sparkleAmount,      0.34f,  0.72f,   "Shimmer Textures" },
        { &PresetRecord::glowAmount,         0.28f,  0.70f,   "Shimmer Textures" },
        { &PresetRecord::harmonicGlowAmount, 0.16f,  0.42f,   "Shimmer Textures" },
        { &PresetRecord::airTextureAmount,   0.12f,  0.34f,   "Shimmer Textures" },
        { &PresetRecord::attack,             0.005f, 0.28f,   "Soft Keys" },
        { &PresetRecord::space,              0.18f,  0.72f,   "Soft Keys" },
        { &PresetRecord::reverbMix,          0.10f,  0.40f,   "Soft Keys" },
        { &PresetRecord::attack,             0.005f, 0.28f,   "Dream Plucks" },
        { &PresetRecord::space,              0.18f,  0.72f,   "Dream Plucks" },
        { &PresetRecord::reverbMix,          0.10f,  0.40f,   "Dream Plucks" },
        { &PresetRecord::airTextureAmount,   0.03f,  0.22f,   "Dark Space" },
        { &PresetRecord::harmonicTilt,       0.18f,  0.48f,   "Dark Space" },
    };

    forManyRecords (false, [&limits] (const PresetRecord& r, const juce::String&, juce::int64)
    {
        const auto column = columnOf (r.category);
        const auto v = variantOf (r);

        for (auto& base : baseBlock)
        {
            auto cell = base.value;

            for (auto& row : categoryTable)
                if (row.setting == base.setting && row.columns[column].kind != Kind::keep
                     && (row.onlyWhenOn == nullptr || r.*(row.onlyWhenOn)))
                    cell = row.columns[column];

            const auto value = base.setting.get (r);

            const auto choicesEnd = cell.choices.begin() + cell.numChoices;
            bool allowed = true;

            if ((cell.variantMask & (1u << v)) != 0)
                allowed = value == cell.variantValue;
            else if (cell.kind == Kind::fixed)
                allowed = value == cell.lo;
            else if (cell.kind == Kind::range)
                allowed = value >= cell.lo && value <= cell.hi;
            else if (cell.kind == Kind::either)
                allowed = value == cell.lo || value == cell.hi;
            else if (cell.kind == Kind::oneOf)
                allowed = std::find (cell.choices.begin(), choicesEnd, (int) value) != choicesEnd;

            EXPECT_TRUE (allowed) << r.name << " value " << value;
        }

        for (auto& limit : limits)
        {
            const auto value = limit.field.get (r);

            if (limit.onlyFor == nullptr || r.category == limit.onlyFor)
            {
                EXPECT_TRUE (value >= limit.lo && value <= limit.hi) << r.name << " " << value;
            }
        }

        for (auto& character : characterFields)
            EXPECT_TRUE (r.*(character.setting) >= 0.0f && r.*(character.setting) <= 1.0f) << r.name;

        EXPECT_TRUE (r.auraCharacter >= 0 && r.auraCharacter <= 3);

        EXPECT_TRUE (r.delayEnabled ? (r.delayMix >= 0.04f && r.delayMix <= 0.30f) : r.delayMix == 0.0f) << r.name;
    });
}

TEST (InspireGenerator, WideMotionAndBassAtmospheresFollowTheirSwitchRules)
{
    int bassCount = 0, bassOctaveDown = 0;

    forManyRecords (false, [&] (const PresetRecord& r, const juce::String&, juce::int64)
    {
        const auto oddWord = variantOf (r) % 2 == 1;

        if (r.category == "Wide Motion")
        {
            EXPECT_TRUE (r.ensemble && r.dimension && r.lfo2Enabled) << r.name;
            EXPECT_EQ (r.lfo2Target, 1);
            EXPECT_EQ (r.lfo1Target, oddWord ? 1 : 4) << r.name;
            EXPECT_GT (r.ensembleAmount, 0.0f);
            EXPECT_GT (r.dimensionAmount, 0.0f);
        }
        else if (r.category == "Bass Atmospheres")
        {
            EXPECT_FALSE (r.ensemble);
            EXPECT_EQ (r.ensembleAmount, 0.0f);
            EXPECT_EQ (r.waveType, oddWord ? 0 : 3) << r.name;
            ++bassCount;
            bassOctaveDown += r.osc2Coarse == -12 ? 1 : 0;
        }
        else
        {
            EXPECT_EQ (r.lfo1Target, 4) << r.name;
            EXPECT_FALSE (r.lfo2Enabled) << r.name;
        }

        // An effect that came up off keeps no amount.
        EXPECT_TRUE (r.ensemble || r.ensembleAmount == 0.0f) << r.name;
        EXPECT_TRUE (r.dimension || r.dimensionAmount == 0.0f) << r.name;
    });

    ASSERT_GT (bassCount, 2000);
    EXPECT_NEAR ((double) bassOctaveDown / bassCount, 2.0 / 3.0, 0.02);
}

TEST (InspireGenerator, QuenraVoicingResetsTheResultWithoutChangingWhatWasDrawn)
{
    forManyRecords (true, [] (const PresetRecord& r, const juce::String& requested, juce::int64 seed)
    {
        int counter = 1;
        const auto plain = generateInspiredPreset (requested, seed, counter, false);

        EXPECT_EQ (QuenraReset::firstFieldNotReset (r), "") << r.name;
        EXPECT_TRUE (r.chorus && r.reverb);

        forEachPresetFieldPair (r, plain, [&] (const char* id, const auto& quenra, const auto& off)
        {
            EXPECT_TRUE (QuenraReset::writes (id) || sameField (quenra, off)) << r.name << " " << id;
        });
    }, 300);
}
