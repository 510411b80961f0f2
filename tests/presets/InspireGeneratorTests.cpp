/*
 * Checks the preset generator from the outside: it fixes complete first records for chosen
 * requests and seeds, then generates thousands of records per category and tests invariants, value
 * ranges and rates. Each test calls generateInspiredPreset with a request, a seed, a name counter
 * passed by reference and the Quenra flag, then reads the resulting PresetRecord. The helpers
 * rebuild the variant from the name word and read settings by attribute name, so tests do not
 * depend on generator internals beyond InspireTables. The reference and rate tests rely on the
 * generator's draw order: the variant is its first draw, and a known category costs no draw.
 */
#include "InspireGenerator.h"
#include "ExpectedRecord.h"
#include "InspireTables.h"
#include "PresetRecordTable.h"
#include "QuenraReset.h"
#include "RecordComparison.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace
{
    // One fixed case: a request, seed and Quenra flag, plus the variant and the complete record
    // the generator must produce for them.
    struct ReferenceVector
    {
        // A factory category or "All Presets"; in the latter case the expected record names the
        // category that was actually drawn.
        const char* requestedCategory;
        // Passed to the generator unchanged and expected back in the record's seed attribute,
        // including values above 32 bits.
        juce::int64 seed;
        // When true, the Quenra reset runs on the result, so shared settings such as the macros
        // come back at their reset values.
        bool quenraOn;
        // Index 0..7 into the category's name words, compared with variantOf of the generated
        // record.
        int variant;
        // Parsed with juce::parseXML and compared field by field with expectRecordEquals, so every
        // attribute of the record is pinned.
        const char* expected;   // the whole record, first generated preset (counter 1)
    };

    // Eleven fixed cases. They cover a known category, a seed above 32 bits, Quenra on, "All
    // Presets" resolving to Ambient Pads with variant 5, and one case per category in which a
    // chance effect comes up on. Any change to draw order, to a table cell or to the finishing
    // limits changes these records. The Quenra case shows the reset values: macros at 0.5, many
    // amounts at 0.0.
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
        // Every category with the effect it switches on by chance on, so that its amount is drawn too.
        { "Cinematic Drones", 2718281830LL, false, 2,
            R"(<VEYLITH_PRESET name="Distant Engine 1" category="Cinematic Drones" veylith="0.2593305")"
            R"( drift="0.27513656" tone="0.37874082" motion="0.1495822" depth="0.6476447" width="0.87232685")"
            R"( space="0.93973553" air="0.09060426" warmth="0.7728766" infinite="0" breathe="0" chorus="1")"
            R"( ensemble="1" dimension="0" reverb="1" chorusAmount="0.4016111" ensembleAmount="0.24550545")"
            R"( dimensionAmount="0.0" reverbAmount="0.616128" sparkleAmount="0.22513084" glowAmount="0.105093874")"
            R"( seed="2718281830" waveType="0" osc2WaveType="3" osc2Coarse="-12" pulseWidth="0.4210239")"
            R"( pwmEnabled="0" osc1Fine="0.0" osc2Fine="0.0" oscMix="0.37966824" gain="0.8075987")"
            R"( softClipEnabled="1" attack="2.3533297" decay="3.5095048" sustain="0.9578566" release="6.116687")"
            R"( velocityToAmp="0.14652205" velocityToFilter="0.11542284" cutoff="825.5403" resonance="0.2648731")"
            R"( filterEnvAmount="0.19419257" filterDrive="0.29208177" filterKeyTrack="0.12529781" filterBypass="0")"
            R"( filterMode="0" filterModel="0" filterSlope="0" glideTime="0.0" whiteNoiseMix="0.01146612")"
            R"( pinkNoiseMix="0.06397895" noiseColor="0.3963544" noiseFilterCutoff="5429.883" unisonVoices="8")"
            R"( unisonSpread="18.141014" unisonPhaseWidth="0.6817894" unisonRandomPhaseEnabled="1")"
            R"( chorusRate="0.090941094" chorusDepth="0.3868075" chorusMix="0.23960194" delayEnabled="0")"
            R"( delayTime="0.5493784" delayFeedback="0.3287199" delayMix="0.0" reverbSize="0.8548361")"
            R"( reverbDamp="0.6431547" reverbMix="0.5775667" lfo1Rate="0.04527834" lfo1Depth="0.079639286")"
            R"( lfo1Target="4" lfo2Enabled="0" lfo2Rate="0.14070705" lfo2Depth="0.0" lfo2Target="0")"
            R"( auraCharacter="1" auraAmount="0.31796744" auraMorph="0.3590737" auraRate="0.0471729")"
            R"( harmonicGlowAmount="0.21040769" harmonicTilt="0.42856133" airTextureAmount="0.14355108")"
            R"( airTextureColor="0.65452975" env2Amount="0.24159569" env2Rate="0.29571453" env3Amount="0.24852863")"
            R"( env3Rate="0.25981393" internalMotion1="0.24633978" internalMotion2="0.15578204")"
            R"( internalMotion3="0.2764509" slowDriftAmount="0.12349758" voiceVariation="0.30111644"/>)" },
        { "Soft Keys", 31415927LL, false, 2,
            R"(<VEYLITH_PRESET name="Glass Key 1" category="Soft Keys" veylith="0.3394143" drift="0.16539794")"
            R"( tone="0.31441522" motion="0.058686703" depth="0.5339268" width="0.39529997" space="0.25296605")"
            R"( air="0.06596542" warmth="0.7274138" infinite="0" breathe="0" chorus="1" ensemble="0" dimension="0")"
            R"( reverb="1" chorusAmount="0.22123164" ensembleAmount="0.0" dimensionAmount="0.0")"
            R"( reverbAmount="0.32833156" sparkleAmount="0.15928894" glowAmount="0.30002087" seed="31415927")"
            R"( waveType="2" osc2WaveType="4" osc2Coarse="0" pulseWidth="0.52695036" pwmEnabled="0" osc1Fine="0.0")"
            R"( osc2Fine="0.0" oscMix="0.42882204" gain="0.7181961" softClipEnabled="1" attack="0.052962694")"
            R"( decay="0.9542582" sustain="0.69214517" release="0.7846837" velocityToAmp="0.27449948")"
            R"( velocityToFilter="0.13743946" cutoff="2268.3115" resonance="0.23618934" filterEnvAmount="0.26260632")"
            R"( filterDrive="0.05950606" filterKeyTrack="0.28861892" filterBypass="0" filterMode="0" filterModel="0")"
            R"( filterSlope="0" glideTime="0.0" whiteNoiseMix="0.006672847" pinkNoiseMix="0.02113757")"
            R"( noiseColor="0.34055626" noiseFilterCutoff="6674.904" unisonVoices="4" unisonSpread="11.254195")"
            R"( unisonPhaseWidth="0.5690348" unisonRandomPhaseEnabled="1" chorusRate="0.19616538")"
            R"( chorusDepth="0.43418372" chorusMix="0.20603123" delayEnabled="1" delayTime="0.42331016")"
            R"( delayFeedback="0.13768879" delayMix="0.13537307" reverbSize="0.5567523" reverbDamp="0.49001712")"
            R"( reverbMix="0.26426238" lfo1Rate="0.12200386" lfo1Depth="0.050978996" lfo1Target="4" lfo2Enabled="0")"
            R"( lfo2Rate="0.15463951" lfo2Depth="0.0" lfo2Target="0" auraCharacter="0" auraAmount="0.2791231")"
            R"( auraMorph="0.31827503" auraRate="0.0403964" harmonicGlowAmount="0.2234186" harmonicTilt="0.26879337")"
            R"( airTextureAmount="0.19077574" airTextureColor="0.6208049" env2Amount="0.36286116")"
            R"( env2Rate="0.45065194" env3Amount="0.23250832" env3Rate="0.17218204" internalMotion1="0.22362502")"
            R"( internalMotion2="0.21884964" internalMotion3="0.16727152" slowDriftAmount="0.18142268")"
            R"( voiceVariation="0.19399068"/>)" },
        { "Dream Plucks", 1618033989LL, false, 5,
            R"(<VEYLITH_PRESET name="Hollow Bell 1" category="Dream Plucks" veylith="0.4843115" drift="0.1740755")"
            R"( tone="0.6879436" motion="0.15510586" depth="0.26814526" width="0.73738647" space="0.7155923")"
            R"( air="0.06033236" warmth="0.6318809" infinite="0" breathe="0" chorus="1" ensemble="0" dimension="0")"
            R"( reverb="1" chorusAmount="0.27352473" ensembleAmount="0.0" dimensionAmount="0.0")"
            R"( reverbAmount="0.4632942" sparkleAmount="0.22820044" glowAmount="0.30391636" seed="1618033989")"
            R"( waveType="3" osc2WaveType="0" osc2Coarse="0" pulseWidth="0.50170076" pwmEnabled="0" osc1Fine="0.0")"
            R"( osc2Fine="0.0" oscMix="0.3666361" gain="0.7398975" softClipEnabled="1" attack="0.017739786")"
            R"( decay="0.2760578" sustain="0.42711276" release="2.442792" velocityToAmp="0.36522335")"
            R"( velocityToFilter="0.3678494" cutoff="3933.6106" resonance="0.32318428" filterEnvAmount="0.12099337")"
            R"( filterDrive="0.27367428" filterKeyTrack="0.37241656" filterBypass="0" filterMode="0" filterModel="0")"
            R"( filterSlope="0" glideTime="0.0" whiteNoiseMix="0.009353709" pinkNoiseMix="0.024327345")"
            R"( noiseColor="0.57994366" noiseFilterCutoff="11792.172" unisonVoices="1" unisonSpread="14.952658")"
            R"( unisonPhaseWidth="0.5944235" unisonRandomPhaseEnabled="1" chorusRate="0.125097")"
            R"( chorusDepth="0.5167902" chorusMix="0.17766105" delayEnabled="1" delayTime="0.25170037")"
            R"( delayFeedback="0.19261482" delayMix="0.19197026" reverbSize="0.709646" reverbDamp="0.67387867")"
            R"( reverbMix="0.34208876" lfo1Rate="0.050950706" lfo1Depth="0.076650776" lfo1Target="4" lfo2Enabled="0")"
            R"( lfo2Rate="0.14422855" lfo2Depth="0.0" lfo2Target="0" auraCharacter="2" auraAmount="0.3248948")"
            R"( auraMorph="0.25233456" auraRate="0.081056684" harmonicGlowAmount="0.20565577")"
            R"( harmonicTilt="0.2713881" airTextureAmount="0.20178284" airTextureColor="0.37098262")"
            R"( env2Amount="0.2287988" env2Rate="0.50088054" env3Amount="0.35671622" env3Rate="0.28995788")"
            R"( internalMotion1="0.15805987" internalMotion2="0.15555668" internalMotion3="0.25395954")"
            R"( slowDriftAmount="0.11141372" voiceVariation="0.18336232"/>)" },
        { "Wide Motion", 577215666LL, false, 5,
            R"(<VEYLITH_PRESET name="Aerial Gate 1" category="Wide Motion" veylith="0.32575703" drift="0.52237284")"
            R"( tone="0.35860634" motion="0.86419594" depth="0.5549702" width="0.955034" space="0.6564499")"
            R"( air="0.07673158" warmth="0.4589479" infinite="0" breathe="0" chorus="1" ensemble="1" dimension="1")"
            R"( reverb="1" chorusAmount="0.38431236" ensembleAmount="0.45876712" dimensionAmount="0.37590906")"
            R"( reverbAmount="0.5245147" sparkleAmount="0.19977646" glowAmount="0.39097425" seed="577215666")"
            R"( waveType="1" osc2WaveType="0" osc2Coarse="-12" pulseWidth="0.5162349" pwmEnabled="0" osc1Fine="0.0")"
            R"( osc2Fine="0.0" oscMix="0.5108646" gain="0.7657241" softClipEnabled="1" attack="1.4551733")"
            R"( decay="1.6232789" sustain="0.67739946" release="3.4304392" velocityToAmp="0.036324874")"
            R"( velocityToFilter="0.03151777" cutoff="3452.9182" resonance="0.27811998" filterEnvAmount="0.22317687")"
            R"( filterDrive="0.1823402" filterKeyTrack="0.25358206" filterBypass="0" filterMode="0" filterModel="0")"
            R"( filterSlope="0" glideTime="0.0" whiteNoiseMix="0.012384182" pinkNoiseMix="0.009033156")"
            R"( noiseColor="0.49021274" noiseFilterCutoff="10951.473" unisonVoices="8" unisonSpread="26.99321")"
            R"( unisonPhaseWidth="0.44209796" unisonRandomPhaseEnabled="1" chorusRate="0.17516786")"
            R"( chorusDepth="0.5192859" chorusMix="0.2522534" delayEnabled="0" delayTime="0.286996")"
            R"( delayFeedback="0.2856899" delayMix="0.0" reverbSize="0.8619853" reverbDamp="0.6713682")"
            R"( reverbMix="0.36139446" lfo1Rate="0.19774236" lfo1Depth="0.12728125" lfo1Target="1" lfo2Enabled="1")"
            R"( lfo2Rate="0.14178927" lfo2Depth="0.0721308" lfo2Target="1" auraCharacter="0" auraAmount="0.2616144")"
            R"( auraMorph="0.38430262" auraRate="0.08615923" harmonicGlowAmount="0.15042737")"
            R"( harmonicTilt="0.59234816" airTextureAmount="0.1989772" airTextureColor="0.34313476")"
            R"( env2Amount="0.37660348" env2Rate="0.33999437" env3Amount="0.29824862" env3Rate="0.4067645")"
            R"( internalMotion1="0.4088384" internalMotion2="0.24973541" internalMotion3="0.30684265")"
            R"( slowDriftAmount="0.26671183" voiceVariation="0.31882173"/>)" },
        { "Dark Space", 1414213567LL, false, 1,
            R"(<VEYLITH_PRESET name="Dark Glass 1" category="Dark Space" veylith="0.16263318" drift="0.4092567")"
            R"( tone="0.2730867" motion="0.14135256" depth="0.85444105" width="0.67702943" space="0.63185734")"
            R"( air="0.05972805" warmth="0.8262958" infinite="0" breathe="0" chorus="1" ensemble="1" dimension="0")"
            R"( reverb="1" chorusAmount="0.39786395" ensembleAmount="0.3757897" dimensionAmount="0.0")"
            R"( reverbAmount="0.47127008" sparkleAmount="0.15618956" glowAmount="0.16276568" seed="1414213567")"
            R"( waveType="1" osc2WaveType="4" osc2Coarse="7" pulseWidth="0.48439735" pwmEnabled="0" osc1Fine="0.0")"
            R"( osc2Fine="0.0" oscMix="0.36123967" gain="0.7938256" softClipEnabled="1" attack="3.513911")"
            R"( decay="1.1556824" sustain="0.89948696" release="3.8290074" velocityToAmp="0.14707938")"
            R"( velocityToFilter="0.0865142" cutoff="392.2992" resonance="0.19692197" filterEnvAmount="0.13369289")"
            R"( filterDrive="0.22220592" filterKeyTrack="0.38578874" filterBypass="0" filterMode="0" filterModel="0")"
            R"( filterSlope="0" glideTime="0.0" whiteNoiseMix="0.015417396" pinkNoiseMix="0.046284452")"
            R"( noiseColor="0.34849524" noiseFilterCutoff="3137.8364" unisonVoices="6" unisonSpread="13.126346")"
            R"( unisonPhaseWidth="0.4809516" unisonRandomPhaseEnabled="1" chorusRate="0.2262942")"
            R"( chorusDepth="0.40891695" chorusMix="0.2840726" delayEnabled="0" delayTime="0.44788727")"
            R"( delayFeedback="0.33137652" delayMix="0.0" reverbSize="0.94900477" reverbDamp="0.4753574")"
            R"( reverbMix="0.35950783" lfo1Rate="0.042850405" lfo1Depth="0.12217047" lfo1Target="4" lfo2Enabled="0")"
            R"( lfo2Rate="0.10294064" lfo2Depth="0.0" lfo2Target="0" auraCharacter="0" auraAmount="0.22574635")"
            R"( auraMorph="0.26841724" auraRate="0.08507595" harmonicGlowAmount="0.18577342")"
            R"( harmonicTilt="0.3933075" airTextureAmount="0.13769555" airTextureColor="0.6198286")"
            R"( env2Amount="0.21381763" env2Rate="0.28194976" env3Amount="0.21992257" env3Rate="0.13834703")"
            R"( internalMotion1="0.15417199" internalMotion2="0.17881757" internalMotion3="0.27315912")"
            R"( slowDriftAmount="0.21682827" voiceVariation="0.26322287"/>)" },
        { "Shimmer Textures", 1732050808LL, false, 3,
            R"(<VEYLITH_PRESET name="Prism Choir 1" category="Shimmer Textures" veylith="0.8366102")"
            R"( drift="0.3159141" tone="0.770083" motion="0.3082909" depth="0.62035185" width="0.6783442")"
            R"( space="0.6609996" air="0.14669481" warmth="0.15149532" infinite="0" breathe="0" chorus="1")"
            R"( ensemble="0" dimension="0" reverb="1" chorusAmount="0.25327858" ensembleAmount="0.0")"
            R"( dimensionAmount="0.0" reverbAmount="0.4333403" sparkleAmount="0.46013275" glowAmount="0.39145577")"
            R"( seed="1732050808" waveType="1" osc2WaveType="1" osc2Coarse="7" pulseWidth="0.49402383")"
            R"( pwmEnabled="0" osc1Fine="0.0" osc2Fine="0.0" oscMix="0.29556298" gain="0.7520531")"
            R"( softClipEnabled="1" attack="1.303285" decay="1.8098378" sustain="0.66145146" release="5.090078")"
            R"( velocityToAmp="0.016381947" velocityToFilter="0.1583534" cutoff="9033.787" resonance="0.10938283")"
            R"( filterEnvAmount="0.22393672" filterDrive="0.053107128" filterKeyTrack="0.33240962" filterBypass="0")"
            R"( filterMode="0" filterModel="0" filterSlope="1" glideTime="0.0" whiteNoiseMix="0.01051743")"
            R"( pinkNoiseMix="0.02537607" noiseColor="0.67286795" noiseFilterCutoff="7471.5674" unisonVoices="4")"
            R"( unisonSpread="22.433846" unisonPhaseWidth="0.5884935" unisonRandomPhaseEnabled="1")"
            R"( chorusRate="0.07718629" chorusDepth="0.3312391" chorusMix="0.31369227" delayEnabled="1")"
            R"( delayTime="0.5309142" delayFeedback="0.18473135" delayMix="0.14529099" reverbSize="0.84433866")"
            R"( reverbDamp="0.68362874" reverbMix="0.5477809" lfo1Rate="0.089386754" lfo1Depth="0.036794525")"
            R"( lfo1Target="4" lfo2Enabled="0" lfo2Rate="0.078151114" lfo2Depth="0.0" lfo2Target="0")"
            R"( auraCharacter="1" auraAmount="0.4159269" auraMorph="0.30556393" auraRate="0.06707019")"
            R"( harmonicGlowAmount="0.2608462" harmonicTilt="0.35165858" airTextureAmount="0.2088946")"
            R"( airTextureColor="0.60039747" env2Amount="0.23116007" env2Rate="0.21537809" env3Amount="0.37859157")"
            R"( env3Rate="0.14123724" internalMotion1="0.19862352" internalMotion2="0.2862261")"
            R"( internalMotion3="0.25835705" slowDriftAmount="0.12025889" voiceVariation="0.29007894"/>)" },
        { "Bass Atmospheres", 693147184LL, false, 0,
            R"(<VEYLITH_PRESET name="Solid Root 1" category="Bass Atmospheres" veylith="0.19126886")"
            R"( drift="0.32209504" tone="0.21078512" motion="0.23101807" depth="0.39875966" width="0.3806898")"
            R"( space="0.35296878" air="0.06653622" warmth="0.8200216" infinite="0" breathe="0" chorus="1")"
            R"( ensemble="0" dimension="1" reverb="1" chorusAmount="0.06611644" ensembleAmount="0.0")"
            R"( dimensionAmount="0.19665086" reverbAmount="0.3425504" sparkleAmount="0.03846233")"
            R"( glowAmount="0.2091217" seed="693147184" waveType="3" osc2WaveType="1" osc2Coarse="0")"
            R"( pulseWidth="0.46907723" pwmEnabled="0" osc1Fine="0.0" osc2Fine="0.0" oscMix="0.35946223")"
            R"( gain="0.7625332" softClipEnabled="1" attack="0.9295752" decay="1.7404356" sustain="0.86749804")"
            R"( release="1.5578343" velocityToAmp="0.15088888" velocityToFilter="0.108758725" cutoff="1610.4275")"
            R"( resonance="0.18746692" filterEnvAmount="0.22126241" filterDrive="0.48122117")"
            R"( filterKeyTrack="0.1365571" filterBypass="0" filterMode="0" filterModel="0" filterSlope="1")"
            R"( glideTime="0.0" whiteNoiseMix="0.0006751946" pinkNoiseMix="0.008479568" noiseColor="0.39460188")"
            R"( noiseFilterCutoff="3035.8452" unisonVoices="4" unisonSpread="10.8713665")"
            R"( unisonPhaseWidth="0.55327284" unisonRandomPhaseEnabled="1" chorusRate="0.09798293")"
            R"( chorusDepth="0.49838024" chorusMix="0.33652222" delayEnabled="0" delayTime="0.48092532")"
            R"( delayFeedback="0.17899568" delayMix="0.0" reverbSize="0.6199867" reverbDamp="0.6668454")"
            R"( reverbMix="0.21450338" lfo1Rate="0.07727397" lfo1Depth="0.08781637" lfo1Target="4" lfo2Enabled="0")"
            R"( lfo2Rate="0.09742779" lfo2Depth="0.0" lfo2Target="0" auraCharacter="3" auraAmount="0.20230013")"
            R"( auraMorph="0.32573467" auraRate="0.07172722" harmonicGlowAmount="0.14533195")"
            R"( harmonicTilt="0.32859427" airTextureAmount="0.10466467" airTextureColor="0.53104514")"
            R"( env2Amount="0.2212373" env2Rate="0.24601269" env3Amount="0.27551192" env3Rate="0.2588221")"
            R"( internalMotion1="0.21771866" internalMotion2="0.1597131" internalMotion3="0.1970841")"
            R"( slowDriftAmount="0.1462452" voiceVariation="0.21650667"/>)" },
    };

    // Finds a category's column in PresetCategories::factory by exact string match. That column is
    // the index used for InspireTables rows such as nameWords and drawOrders.
    size_t columnOf (const juce::String& category)
    {
        for (size_t i = 0; i < PresetCategories::factory.size(); ++i)
            if (category == PresetCategories::factory[i])
                return i;

        // Unknown names, "All Presets" included, map to the size of the factory list. Callers must
        // not index tables with this value.
        return PresetCategories::factory.size();
    }

    /** The variant index, read back from the name's word; -1 when the word is not the category's. */
    int variantOf (const PresetRecord& record)
    {
        // Every generated record carries a concrete category, so the column here is normally in
        // range.
        const auto column = columnOf (record.category);
        // Drops the last space and everything after it, so "End Title Drift 1" gives "End Title
        // Drift". The flags exclude the space and keep the match case sensitive.
        const auto word = record.name.upToLastOccurrenceOf (" ", false, false);

        // The column < 8 guard stops the sentinel column from indexing nameWords; an unknown
        // category falls through to -1. Comparison against all eight words of the column finds the
        // variant.
        for (int v = 0; v < 8 && column < 8; ++v)
            if (word == InspireTables::nameWords[column][v])
                return v;

        return -1;
    }

    /** A switch (as 0 or 1) or whole-number setting of a record, by its attribute name. */
    int wholeValueOf (const PresetRecord& record, const char* id)
    {
        // Stays 0 when no bool or int field has this attribute name, so a misspelt id silently
        // reads as 0.
        int value = 0;
        // Visits every field of the record with its attribute name. The generic lambda is
        // instantiated once per field type.
        forEachPresetField (record, [&] (const char* name, const auto& field)
        {
            using T = std::decay_t<decltype (field)>;

            // if constexpr compiles the cast only for bool and int fields, so float settings with
            // a matching name are never read as whole numbers.
            if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int>)
                if (std::strcmp (name, id) == 0)
                    value = (int) field;
        });
        return value;
    }

    /** Seeds spread over all 64 bits, so the upper half that only reaches the stored seed varies too. */
    juce::int64 seedNumber (int i)
    {
        // Casting to unsigned before multiplying makes the product wrap modulo 2^64 instead of
        // overflowing a signed value. Many results therefore turn negative once cast back to
        // int64. Using i + 1 makes i = 0 give the constant itself rather than seed 0.
        return (juce::int64) ((juce::uint64) (i + 1) * 0x9E3779B97F4A7C15ull);
    }

    /** Runs check on many generated records for every category name the editor may pass. */
    template <typename Check>
    void forManyRecords (bool quenraOn, Check&& check, int seedsPerCategory = 2000)
    {
        // The request list is the factory categories followed by "All Presets". With eight factory
        // names that is nine requests per seed index.
        std::vector<juce::String> requests (PresetCategories::factory.begin(), PresetCategories::factory.end());
        // "All Presets" lets the generator pick the category. Its records add to every category's
        // count in the statistical tests.
        requests.push_back ("All Presets");

        // Each request gets the same seed sequence, so a failure is reproducible from the printed
        // request and seed.
        for (auto& requested : requests)
        {
            // With the default 2000 seeds that makes 18000 records. Callers that only check
            // invariants pass fewer seeds to keep the run short.
            for (int i = 0; i < seedsPerCategory; ++i)
            {
                // A fresh counter per record makes every name end in " 1". It also keeps each
                // record independent of the others.
                int counter = 1;
                // Generates one record for this request and seed. The counter passed here is
                // advanced by the call.
                const auto record = generateInspiredPreset (requested, seedNumber (i), counter, quenraOn);
                // The seed is passed along so checks can compare it with r.seed or generate the
                // same record again.
                check (record, requested, seedNumber (i));
            }
        }
    }
}

// Iterates over the fixed reference cases and requires an exact match for each one.
TEST (InspireGenerator, ReproducesTheReferenceVectors)
{
    // A failed case does not stop the loop; the remaining vectors are still compared.
    for (auto& vector : referenceVectors)
    {
        // Labels any failure below with the requested category, since several vectors share a
        // category.
        SCOPED_TRACE (vector.requestedCategory);
        // The expected text must parse as a single XML element.
        const auto expected = juce::parseXML (vector.expected);
        // ASSERT ends the test on a parse failure, before the null element is dereferenced.
        ASSERT_NE (expected, nullptr);

        // Starting at 1 matches the " 1" suffix in every expected name.
        int counter = 1;
        // Generates the record for this vector's request, seed and Quenra flag.
        const auto record = generateInspiredPreset (vector.requestedCategory, vector.seed, counter, vector.quenraOn);

        // Checks the variant separately from the full record, so a failure shows whether the
        // variant draw moved.
        EXPECT_EQ (variantOf (record), vector.variant);
        // Each generated record must advance the counter by exactly one.
        EXPECT_EQ (counter, 2);
        // Compares every attribute of the expected element with the generated record.
        expectRecordEquals (record, *expected);
    }
}

// makeInspireSeed takes a millisecond time and a 32-bit system draw. Whole milliseconds go in the
// lower half, and the draw fills the upper half as an unsigned 32-bit pattern.
TEST (InspireGenerator, SeedCombinesWholeMillisecondsWithTheSystemDrawInTheUpperHalf)
{
    // milliseconds may carry a fraction and exceed 32 bits; draw is any int, negative values
    // included.
    struct Case { double milliseconds; int draw; juce::uint64 expected; };

    // Worked cases follow. 12345.9 ms with draw 0 gives 12345, so the fraction is dropped. Draw -1
    // becomes 0xFFFFFFFF in the upper half while 1000 ms stays 0x3E8 below it. A draw of
    // 0x80000000 does not sign-extend into the lower half. At 2^33 + 5 ms, the time's own upper
    // half (2) meets draw 1 to give 3 in the upper half.
    const Case cases[] {
        { 12345.9,              0,          12345ull },
        { 1000.0,               -1,         0xFFFFFFFF000003E8ull },
        { 0.0,                  0x01234567, 0x0123456700000000ull },
        { 8589934597.5,         1,          0x0000000300000005ull },   // 2^33 + 5 ms: bit 32 of both halves cancels
        { 4294967295.0,         (int) 0x80000000u, 0x80000000FFFFFFFFull },
    };

    // The cast lets a negative seed compare as its full bit pattern. The streamed milliseconds
    // label a failing case.
    for (auto& c : cases)
        EXPECT_EQ ((juce::uint64) makeInspireSeed (c.milliseconds, c.draw), c.expected) << c.milliseconds;
}

// The counter supplies the name's number and advances by one per call, whatever its starting
// value.
TEST (InspireGenerator, NamesAreNumberedByTheCounterWhichGoesUpByOne)
{
    // Starts away from 1 to show the number comes from the counter, not from a fixed suffix.
    int counter = 41;
    // Seed 12345 draws variant 0 for Ambient Pads, as the first reference vector shows, hence
    // "Dawn Veil".
    const auto first = generateInspiredPreset ("Ambient Pads", 12345, counter, false);
    EXPECT_EQ (first.name, "Dawn Veil 41");
    EXPECT_EQ (counter, 42);

    // Same seed, so the same name word; only the number differs, taken from the advanced counter.
    const auto second = generateInspiredPreset ("Ambient Pads", 12345, counter, false);
    EXPECT_EQ (second.name, "Dawn Veil 42");
    EXPECT_EQ (counter, 43);
}

// Checks that the first draw selects the name word and that the variant fixes filterSlope and, in
// some columns, the wave type. The draw is rebuilt with a separate juce::Random seeded the same
// way.
TEST (InspireGenerator, TheVariantDrawnPicksTheNameWordAndTheSettingsThatFollowIt)
{
    // The name words of each category by variant, written out here, and the wave type a variant fixes (-1: drawn).
    struct Column { const char* category; const char* words[8]; int waveType[8]; };

    // One column per factory category, in factory order. The word and wave-type tables are written
    // out here instead of read from InspireTables, so a table edit that moves words or waves fails
    // this test.
    const Column columns[] {
        { "Ambient Pads", { "Dawn Veil", "Warm Horizon", "Cloud Organ", "Glass Bloom", "Soft Cathedral", "Slow Lantern",
                            "Silver Breath", "Quiet Orbit" }, { 2, -1, -1, 2, -1, -1, 2, -1 } },
        { "Cinematic Drones", { "Sub Eclipse", "Black Choir", "Distant Engine", "Ashen Swell", "Tension Star", "Low Monolith",
                                "Frozen Signal", "End Title Drift" }, { -1, -1, -1, -1, -1, -1, -1, -1 } },
        { "Soft Keys", { "Felt Pearl", "Warm Reed", "Glass Key", "Soft Organ", "Hollow Mallet", "Velvet EP", "Dark Key",
                         "Moon Piano" }, { -1, -1, 2, -1, -1, -1, -1, -1 } },
        { "Dream Plucks", { "Close Drop", "Amber Echo", "Crystal Tap", "Muted Harp", "Neon Pluck", "Hollow Bell", "Dark Mallet",
                            "Long Ember" }, { -1, -1, -1, -1, -1, 3, -1, -1 } },
        { "Wide Motion", { "Filter Orbit", "Blue Pulse", "Pan Current", "Ribbon Drift", "Low Swirl", "Aerial Gate", "Tidal Sweep",
                           "Kaleido Wash" }, { -1, -1, -1, -1, -1, -1, -1, -1 } },
        { "Dark Space", { "No Light", "Dark Glass", "Underwater Field", "Ash Choir", "Voltage Cave", "Coal Pad", "Night Object",
                          "Black Lantern" }, { -1, -1, -1, -1, -1, -1, -1, -1 } },
        { "Shimmer Textures", { "Fine Mist", "Solar Haze", "Ice Particle", "Prism Choir", "Glitter Motion", "White Comet",
                                "Silver Veil", "Stellar Rain" }, { 2, -1, 2, -1, 2, -1, 2, -1 } },
        { "Bass Atmospheres", { "Solid Root", "Sub Fog", "Warm Foundation", "Moving Low Cloud", "Cavern Bass", "Transit Pulse",
                                "Deep Pressure", "Night Engine" }, { 3, 0, 3, 0, 3, 0, 3, 0 } },
    };

    // Each category is checked against its own word and wave list.
    for (auto& column : columns)
    {
        // Records which variants came up across the seeds, for the coverage check at the end.
        bool seen[8] {};

        // Two hundred seeds per category are used here.
        for (int i = 0; i < 200; ++i)
        {
            // A known category costs no draw, so the variant is the generator's first draw.
            const auto seed = seedNumber (i);
            // A Random built with the same seed yields the same sequence, so this gives the
            // generator's first draw independently of the generator. nextInt(8) returns 0..7.
            const auto v = juce::Random (seed).nextInt (8);
            // Marks this variant as exercised for the coverage check below.
            seen[v] = true;

            // A fresh counter keeps the name suffix at " 1".
            int counter = 1;
            const auto r = generateInspiredPreset (column.category, seed, counter, false);
            // The name must be the variant's word from the written-out table followed by the
            // counter's 1.
            EXPECT_EQ (r.name, juce::String (column.words[v]) + " 1");
            // Variants 0, 3 and 6 select slope 1 and every other variant selects 0, in every
            // category.
            EXPECT_EQ (r.filterSlope, (v == 0 || v == 3 || v == 6) ? 1 : 0) << r.name;

            // A -1 entry means the wave type is drawn for that variant, so only fixed entries are
            // compared.
            if (column.waveType[v] >= 0)
            {
                EXPECT_EQ (r.waveType, column.waveType[v]) << r.name;
            }
        }

        // All eight variants must appear within the 200 seeds, otherwise some name words and fixed
        // waves went untested.
        EXPECT_EQ (std::count (std::begin (seen), std::end (seen), true), 8) << column.category;
    }
}

// Checks the shape of InspireTables: each column's draw order must list exactly the settings that
// column may draw, each once. Every category-table setting must also have exactly one base value.
TEST (InspireGenerator, EveryCategoryColumnDrawsEachOfItsDrawnCellsOnceInItsDrawOrder)
{
    using namespace InspireTables;

    // Eight columns, matching the factory categories indexed below.
    for (size_t column = 0; column < 8; ++column)
    {
        // Failures below are labelled with the category's name.
        SCOPED_TRACE (PresetCategories::factory[column]);
        // drawOrders[column] is the sequence in which that category draws its settings.
        const auto& order = drawOrders[column];

        // Each category-table row is one setting with one cell per column.
        for (auto& row : categoryTable)
        {
            // Counts how often this row's setting appears in the column's draw order.
            const auto listed = std::count (order.begin(), order.end(), row.setting);
            // A cell that may draw must be listed once; a listed cell that cannot draw, or a
            // duplicate, would shift every later draw.
            EXPECT_EQ (listed, row.columns[column].mayDraw() ? 1 : 0);

            // Looks the row's setting up in baseBlock, which supplies the default value before any
            // category override.
            const auto inBase = std::count_if (std::begin (baseBlock), std::end (baseBlock),
                                               [&row] (const BaseRow& b) { return b.setting == row.setting; });
            // Exactly one base row per setting, so the base value a category starts from is
            // unambiguous. This check does not depend on the column, but it runs for each one.
            EXPECT_EQ (inBase, 1);
        }

        // The reverse direction: every setting in the draw order must belong to exactly one
        // category-table row, so no order entry lacks a cell.
        for (auto field : order)
            EXPECT_EQ (std::count_if (std::begin (categoryTable), std::end (categoryTable),
                                      [field] (const CategoryRow& row) { return row.setting == field; }), 1);
    }
}

// Settings that every result must keep fixed, the allowed tunings, and the naming rule, checked
// across all requests with Quenra both off and on.
TEST (InspireGenerator, EveryResultKeepsTheFixedSettingsAndTheTuningRule)
{
    // Quenra on must not break any of these rules.
    for (auto quenraOn : { false, true })
    {
        // 600 seeds per request are used here. ASSERT inside the lambda returns only from the
        // lambda, so a failure skips just that record.
        forManyRecords (quenraOn, [] (const PresetRecord& r, const juce::String& requested, juce::int64 seed)
        {
            // Recomputed from the name word; -1 would mean the word is not one of the category's.
            const auto v = variantOf (r);
            // "All Presets" must resolve to a factory category, never to itself.
            ASSERT_TRUE (isKnownCategory (r.category)) << requested << " " << seed;
            // A negative variant would index nameWords out of range on the next lines, so the
            // record is abandoned first.
            ASSERT_GE (v, 0) << r.name;

            // Only a concrete request pins the category; "All Presets" may yield any factory
            // category.
            if (isKnownCategory (requested))
            {
                EXPECT_EQ (r.category, requested);
            }

            // Ties the name back to the InspireTables word for this variant and the fresh counter.
            EXPECT_EQ (r.name, juce::String (InspireTables::nameWords[columnOf (r.category)][v]) + " 1");
            // The seed passed in is stored unchanged, all 64 bits of it.
            EXPECT_EQ (r.seed, seed);
            // These four switches must always come out off.
            EXPECT_FALSE (r.infinite || r.breathe || r.filterBypass || r.pwmEnabled);
            // And these four must always come out on.
            EXPECT_TRUE (r.chorus && r.reverb && r.softClipEnabled && r.unisonRandomPhaseEnabled);
            // Fine tuning of both oscillators stays at exactly zero.
            EXPECT_EQ (r.osc1Fine, 0.0f);
            EXPECT_EQ (r.osc2Fine, 0.0f);
            // Only an octave down, unison or a fifth up are allowed for the second oscillator.
            EXPECT_TRUE (r.osc2Coarse == -12 || r.osc2Coarse == 0 || r.osc2Coarse == 7) << r.osc2Coarse;
            // Filter mode and model stay at 0, and glide stays at zero.
            EXPECT_EQ (r.filterMode, 0);
            EXPECT_EQ (r.filterModel, 0);
            EXPECT_EQ (r.glideTime, 0.0f);
            // Same slope-by-variant rule as the variant test, here also under Quenra and for "All
            // Presets".
            EXPECT_EQ (r.filterSlope, (v == 0 || v == 3 || v == 6) ? 1 : 0) << r.name;

            // A delay that came up off must leave no mix behind.
            if (! r.delayEnabled)
            {
                EXPECT_EQ (r.delayMix, 0.0f) << r.name;
            }

            // The record invariants hold as generated: sanitising changes nothing.
            EXPECT_EQ (firstDifference (r, RecordTable::sanitised (r)), "") << r.name;
        }, 600);
    }
}

// For each record, every base setting must fit the cell that applies to it in this category. The
// value must also lie inside the finishing limits and the character bounds listed here.
TEST (InspireGenerator, EverySettingLiesWithinItsCellAndTheFinishingLimits)
{
    using namespace InspireTables;
    using Kind = Cell::Kind;

    // An inclusive range for one record field. onlyFor limits it to one category; nullptr applies
    // it to all categories.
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

    // Quenra off only, at the default 2000 seeds per request.
    forManyRecords (false, [&limits] (const PresetRecord& r, const juce::String&, juce::int64)
    {
        // The record's own category, which for "All Presets" requests is whatever the generator
        // drew.
        const auto column = columnOf (r.category);
        // The variant is used below to test each cell's variant mask.
        const auto v = variantOf (r);

        // Each base row names one setting and its default cell.
        for (auto& base : baseBlock)
        {
            // Starts from the base cell and replaces it with a category cell where one applies.
            auto cell = base.value;

            // A category cell applies unless its kind is keep. When the row has an onlyWhenOn
            // switch, the cell also applies only if that switch came up on in this record. If
            // several rows match the same setting, the last one wins.
            for (auto& row : categoryTable)
                if (row.setting == base.setting && row.columns[column].kind != Kind::keep
                     && (row.onlyWhenOn == nullptr || r.*(row.onlyWhenOn)))
                    cell = row.columns[column];

            // Reads the setting from the record through the row's field accessor.
            const auto value = base.setting.get (r);

            // Only the first numChoices entries of choices are valid; later slots are ignored.
            const auto choicesEnd = cell.choices.begin() + cell.numChoices;
            bool allowed = true;

            // A variant set in the mask forces the exact variantValue and takes precedence over
            // the cell's kind.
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

            // The name and value in the message locate the failing record.
            EXPECT_TRUE (allowed) << r.name << " value " << value;
        }

        // General and category limits are both checked, so a category must satisfy both. For
        // example, Bass Atmospheres air must lie in 0.05..0.11 and also in 0.05..0.15.
        for (auto& limit : limits)
        {
            // Read for every limit, although only matching limits are tested below.
            const auto value = limit.field.get (r);

            // A nullptr onlyFor means the limit applies to every category.
            if (limit.onlyFor == nullptr || r.category == limit.onlyFor)
            {
                EXPECT_TRUE (value >= limit.lo && value <= limit.hi) << r.name << " " << value;
            }
        }

        // Every character field must stay within 0..1.
        for (auto& character : characterFields)
            EXPECT_TRUE (r.*(character.setting) >= 0.0f && r.*(character.setting) <= 1.0f) << r.name;

        // auraCharacter is one of four values, 0 to 3.
        EXPECT_TRUE (r.auraCharacter >= 0 && r.auraCharacter <= 3);

        // When delay is on, its mix lies in 0.04..0.30; when it is off, the mix is exactly zero.
        EXPECT_TRUE (r.delayEnabled ? (r.delayMix >= 0.04f && r.delayMix <= 0.30f) : r.delayMix == 0.0f) << r.name;
    });
}

// Category-specific switch rules. Wide Motion forces its effects and LFO targets, Bass Atmospheres
// sets its wave by variant parity, and every other category keeps lfo1 on target 4 with lfo2 off.
TEST (InspireGenerator, WideMotionAndBassAtmospheresFollowTheirSwitchRules)
{
    // Counts Bass Atmospheres records and how many of them tune the second oscillator an octave
    // down.
    int bassCount = 0, bassOctaveDown = 0;

    // Quenra off, at the default 2000 seeds per request.
    forManyRecords (false, [&] (const PresetRecord& r, const juce::String&, juce::int64)
    {
        // Odd variants are 1, 3, 5 and 7; parity picks the LFO 1 target in Wide Motion and the
        // wave type in Bass Atmospheres.
        const auto oddWord = variantOf (r) % 2 == 1;

        if (r.category == "Wide Motion")
        {
            // Wide Motion always turns on ensemble, dimension and the second LFO.
            EXPECT_TRUE (r.ensemble && r.dimension && r.lfo2Enabled) << r.name;
            // LFO 2 always targets 1 in Wide Motion.
            EXPECT_EQ (r.lfo2Target, 1);
            // The reference vectors match: variants 3 and 5 there carry lfo1Target 1.
            EXPECT_EQ (r.lfo1Target, oddWord ? 1 : 4) << r.name;
            // Since both effects are always on here, their amounts must have been drawn above
            // zero.
            EXPECT_GT (r.ensembleAmount, 0.0f);
            EXPECT_GT (r.dimensionAmount, 0.0f);
        }
        else if (r.category == "Bass Atmospheres")
        {
            // Bass Atmospheres never turns ensemble on, and its amount stays at zero.
            EXPECT_FALSE (r.ensemble);
            EXPECT_EQ (r.ensembleAmount, 0.0f);
            // Even variants use wave 3 and odd ones wave 0, as the variant test's table also
            // lists.
            EXPECT_EQ (r.waveType, oddWord ? 0 : 3) << r.name;
            ++bassCount;
            // Each octave-down record adds one, for the ratio checked after the loop.
            bassOctaveDown += r.osc2Coarse == -12 ? 1 : 0;
        }
        else
        {
            // All other categories keep LFO 1 on target 4 and LFO 2 off.
            EXPECT_EQ (r.lfo1Target, 4) << r.name;
            EXPECT_FALSE (r.lfo2Enabled) << r.name;
        }

        // An effect that came up off keeps no amount.
        EXPECT_TRUE (r.ensemble || r.ensembleAmount == 0.0f) << r.name;
        // The same rule as the line above, applied to dimension.
        EXPECT_TRUE (r.dimension || r.dimensionAmount == 0.0f) << r.name;
    });

    // Guarantees enough samples for the ratio below to be meaningful.
    ASSERT_GT (bassCount, 2000);
    // About two thirds of bass records tune the second oscillator down an octave, within 0.02.
    EXPECT_NEAR ((double) bassOctaveDown / bassCount, 2.0 / 3.0, 0.02);
}

// Measures how often each category turns a switch on or picks a whole-number value. The rates are
// compared against chances written out from the category table.
TEST (InspireGenerator, EachCategoryComesUpWithItsSwitchesVoicesAndTuningsAtItsOwnChances)
{
    // The chances of the category table, written out here: how often a switch comes up on (1) or a whole-number
    // setting takes a value; an entry listed twice in a pick counts twice.
    struct Rate { const char* category; const char* setting; int value; double chance; };

    // Each entry gives a category, an attribute name, the value counted and its expected share of
    // that category's records. A chance of 0.0 is only bounded by the 0.04 tolerance, not required
    // to be exactly zero.
    const Rate rates[] {
        { "Ambient Pads",     "ensemble", 1, 0.46 },  { "Ambient Pads",     "dimension", 1, 0.36 },
        { "Ambient Pads",     "unisonVoices", 6, 0.45 },  { "Ambient Pads",     "osc2Coarse", 7, 1.0 / 3.0 },
        { "Ambient Pads",     "osc2Coarse", -12, 0.0 },
        { "Cinematic Drones", "ensemble", 1, 0.34 },  { "Cinematic Drones", "dimension", 1, 0.0 },
        { "Cinematic Drones", "unisonVoices", 6, 0.6 },   { "Cinematic Drones", "osc2Coarse", 7, 0.25 },
        { "Cinematic Drones", "osc2Coarse", -12, 0.25 },
        { "Soft Keys",        "delayEnabled", 1, 0.34 },  { "Soft Keys",        "ensemble", 1, 0.0 },
        { "Soft Keys",        "unisonVoices", 1, 0.7 },   { "Soft Keys",        "osc2Coarse", 7, 1.0 / 3.0 },
        { "Dream Plucks",     "delayEnabled", 1, 0.74 },  { "Dream Plucks",     "dimension", 1, 0.0 },
        { "Dream Plucks",     "unisonVoices", 1, 0.72 },  { "Dream Plucks",     "osc2Coarse", 7, 1.0 / 3.0 },
        { "Wide Motion",      "delayEnabled", 1, 0.0 },   { "Wide Motion",      "unisonVoices", 6, 0.3 },
        { "Wide Motion",      "osc2Coarse", 7, 0.25 },    { "Wide Motion",      "osc2Coarse", -12, 0.25 },
        { "Dark Space",       "ensemble", 1, 0.42 },  { "Dark Space",       "dimension", 1, 0.0 },
        { "Dark Space",       "unisonVoices", 6, 0.44 },  { "Dark Space",       "osc2Coarse", 7, 0.25 },
        { "Dark Space",       "osc2Coarse", -12, 0.25 },
        { "Shimmer Textures", "delayEnabled", 1, 0.54 },  { "Shimmer Textures", "ensemble", 1, 0.0 },
        { "Shimmer Textures", "unisonVoices", 4, 0.45 },  { "Shimmer Textures", "osc2Coarse", 7, 1.0 / 3.0 },
        { "Bass Atmospheres", "dimension", 1, 0.26 },  { "Bass Atmospheres", "delayEnabled", 1, 0.0 },
        { "Bass Atmospheres", "unisonVoices", 1, 0.72 },  { "Bass Atmospheres", "osc2Coarse", 7, 0.0 },
    };

    // Keyed by category and by setting plus value, for example "osc2Coarse -12", so two values of
    // one setting count separately.
    std::map<std::pair<juce::String, juce::String>, int> counts;
    // Counts records by the category produced, so "All Presets" records add to the category they
    // resolved to.
    std::map<juce::String, int> records;

    // Quenra off, at 2000 seeds per request.
    forManyRecords (false, [&] (const PresetRecord& r, const juce::String&, juce::int64)
    {
        // Counts every record, including those whose category has no listed rate.
        ++records[r.category];

        // A record can match several rates, one per listed setting and value.
        for (auto& rate : rates)
            if (r.category == rate.category && wholeValueOf (r, rate.setting) == rate.value)
                ++counts[{ rate.category, juce::String (rate.setting) + " " + juce::String (rate.value) }];
    });

    // About 2250 records a category: a chance off by 0.05 lies more than four standard deviations away.
    for (auto& rate : rates)
    {
        // Each category must get its own 2000 records plus a share of the "All Presets" ones;
        // fewer points to a broken category choice.
        ASSERT_GT (records[rate.category], 2000) << rate.category;
        // Looks up the count with the same key format used while counting; a rate never matched
        // reads 0.
        const auto count = counts[{ rate.category, juce::String (rate.setting) + " " + juce::String (rate.value) }];
        // At p = 0.5 and n = 2250, one standard deviation is about 0.0105, so the absolute
        // tolerance of 0.04 is close to four deviations.
        EXPECT_NEAR (count / (double) records[rate.category], rate.chance, 0.04)
            << rate.category << ": " << rate.setting << " " << rate.value;
    }
}

// Quenra must only overwrite the fields it resets. Every other field must match the record
// generated from the same request and seed with Quenra off, so the reset consumes and alters no
// draws.
TEST (InspireGenerator, QuenraVoicingResetsTheResultWithoutChangingWhatWasDrawn)
{
    // 300 seeds per request, each with Quenra on.
    forManyRecords (true, [] (const PresetRecord& r, const juce::String& requested, juce::int64 seed)
    {
        // A separate counter, so this second generation does not disturb the outer record's name.
        int counter = 1;
        // Same request and seed with Quenra off, giving the record before any reset.
        const auto plain = generateInspiredPreset (requested, seed, counter, false);

        // Every field that QuenraReset claims must hold its reset value.
        EXPECT_EQ (QuenraReset::firstFieldNotReset (r), "") << r.name;
        // Chorus and reverb stay on after the reset, as in every result.
        EXPECT_TRUE (r.chorus && r.reverb);

        // Walks both records field by field together.
        forEachPresetFieldPair (r, plain, [&] (const char* id, const auto& quenra, const auto& off)
        {
            // A field the reset does not write must equal the plain record's value.
            EXPECT_TRUE (QuenraReset::writes (id) || sameField (quenra, off)) << r.name << " " << id;
        });
    }, 300);
}
