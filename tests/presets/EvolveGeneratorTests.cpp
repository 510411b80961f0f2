/*
 * Tests generateEvolvedPreset, which takes a starting record, a fallback category, a juce::Random,
 * a name counter and a Quenra flag, and returns a nudged copy of the record. The tests pin exact
 * reference results, the resulting name and category, the per-category bounds from
 * getCategoryBounds, and how many random draws one step takes and in what order. They also cover
 * how values outside their bounds are pulled back, which fields may move at all, what the Quenra
 * voicing resets, how often switches flip and the aura changes, and that long chains stay valid.
 * Helpers build starting records, map member pointers to field names, and count draws by replaying
 * a Random from the same seed.
 */
#include "EvolveGenerator.h"
#include "ExpectedRecord.h"
#include "InspireGenerator.h"
#include "PresetRecordTable.h"
#include "QuenraReset.h"
#include "RecordComparison.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
    // The counter is a fresh local set to 1, so every result is named with 1. The Random is taken
    // by reference, so repeated calls continue one sequence and leave it where the step stopped,
    // which drawsBetween relies on.
    PresetRecord evolved (const PresetRecord& start, juce::Random& random, bool quenraOn = false)
    {
        int counter = 1;
        return generateEvolvedPreset (start, {}, random, counter, quenraOn);
    }

    // Seeds its own Random, so the result depends only on the start record, the seed and the
    // voicing.
    PresetRecord evolved (const PresetRecord& start, juce::int64 seed, bool quenraOn = false)
    {
        juce::Random random (seed);
        return evolved (start, random, quenraOn);
    }

    /** A record with every setting pushed to the low or high end of what a sound may hold. */
    PresetRecord extremeRecord (bool high, const juce::String& category)
    {
        PresetRecord record;
        // Every float, int and bool field is pushed far past any limit. Strings are left as they
        // are, since only those three types are assigned.
        forEachPresetField (record, [high] (const char*, auto& field)
        {
            using T = std::decay_t<decltype (field)>;

            if constexpr (std::is_same_v<T, float>)   field = high ? 1.0e9f : -1.0e9f;
            if constexpr (std::is_same_v<T, int>)     field = high ? 1000 : -1000;
            if constexpr (std::is_same_v<T, bool>)    field = high;
        });

        // sanitise turns the out-of-range values into legal ones. The category is set afterwards,
        // so the one given is the one kept.
        sanitise (record);
        record.category = category;
        return record;
    }

    /** Sounds Evolve may start from: generated ones in every category, the two extremes, and a user sound. */
    std::vector<PresetRecord> startingRecords()
    {
        std::vector<PresetRecord> starts;
        int counter = 1;

        // Six inspired records per factory category, with seeds 7919, 15838 and so on up to 47514.
        // The counter is shared, so their names keep counting up.
        for (auto* category : PresetCategories::factory)
            for (juce::int64 seed = 1; seed <= 6; ++seed)
                starts.push_back (generateInspiredPreset (category, seed * 7919, counter, false));

        // Low and high extremes for two factory categories and for User, which falls back to the
        // widest bounds.
        for (auto* category : { "Soft Keys", "Wide Motion", "User" })
        {
            starts.push_back (extremeRecord (false, category));
            starts.push_back (extremeRecord (true, category));
        }

        // A default record filed under User.
        PresetRecord user;
        user.category = "User";
        starts.push_back (user);
        return starts;
    }

    juce::String nameOf (float PresetRecord::* member)
    {
        // Finds a member's field name by visiting a probe record and comparing addresses. The
        // casts let one comparison serve fields of every type, and a member that
        // forEachPresetField never visits gives an empty string.
        PresetRecord probe;
        juce::String id;
        forEachPresetField (probe, [&] (const char* name, auto& field)
        {
            if ((const void*) &field == (const void*) &(probe.*member))
                id = name;
        });
        return id;
    }

    int drawsBetween (juce::int64 seed, const juce::Random& after)
    {
        // Replays a Random from the same seed one nextInt at a time until its state matches after,
        // and returns the number of draws between them. A draw here is one advance of the
        // generator, which nextInt, nextFloat and nextBool each make once in juce::Random. Zero
        // means no draw was taken. -1 means the state was not reached within 199 draws.
        juce::Random twin (seed);

        for (int draws = 0; draws < 200; ++draws, twin.nextInt())
            if (twin.getSeed() == after.getSeed())
                return draws;

        return -1;
    }
}

TEST (EvolveGenerator, ChainsFromAFreshRecordReproduceTheReferenceVectors)
{
    // Each chain starts from the fresh record in its category and evolves it `depth` times with one generator; the
    // results were worked out from the tables. Dark Space flips a switch and changes the aura on the way, Bass
    // Atmospheres turns its ensemble on after the first step (so the amount is revived), User falls back to the
    // widest bounds, and Wide Motion runs in the Quenra voicing.
    struct ReferenceVector
    {
        // Also the category of the fresh starting record.
        const char* category;
        juce::int64 seed;
        bool quenraOn;
        // The number of chained evolve steps, which also ends the expected name: depth 3 in Dark
        // Space gives Evolved Dark Space 3.
        int depth;
        // Compared after parsing, so the number formatting in the XML does not matter, only the
        // values.
        const char* expected;   // the whole record after the last step
    };

    const ReferenceVector referenceVectors[] {
        { "Soft Keys", 1001LL, false, 1,
            R"(<VEYLITH_PRESET name="Evolved Soft Keys 1" category="Soft Keys" veylith="0.28434736")"
            R"( drift="0.2819577" tone="0.47849575" motion="0.48633233" depth="0.49956366" width="0.46151972")"
            R"( space="0.44735765" air="0.49534893" warmth="0.55350995" infinite="0" breathe="0" chorus="1")"
            R"( ensemble="0" dimension="0" reverb="1" chorusAmount="0.3731224" ensembleAmount="0.0")"
            R"( dimensionAmount="0.0" reverbAmount="0.4229814" sparkleAmount="0.24712963" glowAmount="0.33237767")"
            R"( seed="1" waveType="0" osc2WaveType="2" osc2Coarse="0" pulseWidth="0.5235652" pwmEnabled="0")"
            R"( osc1Fine="0.0" osc2Fine="0.0" oscMix="0.4984275" gain="0.7880747" softClipEnabled="1" attack="1.35")"
            R"( decay="1.1945139" sustain="0.868648" release="3.0754132" velocityToAmp="0.0" velocityToFilter="0.0")"
            R"( cutoff="3448.2349" resonance="0.1362406" filterEnvAmount="0.113885134" filterDrive="0.30024213")"
            R"( filterKeyTrack="0.25233775" filterBypass="0" filterMode="0" filterModel="0" filterSlope="1")"
            R"( glideTime="0.0" whiteNoiseMix="0.02" pinkNoiseMix="0.04" noiseColor="0.5" noiseFilterCutoff="9e+03")"
            R"( unisonVoices="4" unisonSpread="15.45306" unisonPhaseWidth="0.42" unisonRandomPhaseEnabled="1")"
            R"( chorusRate="0.13065249" chorusDepth="0.42602766" chorusMix="0.23953143" delayEnabled="0")"
            R"( delayTime="0.46" delayFeedback="0.28" delayMix="0.12" reverbSize="0.79967916" reverbDamp="0.48")"
            R"( reverbMix="0.3013721" lfo1Rate="0.083992645" lfo1Depth="0.12344012" lfo1Target="4" lfo2Enabled="0")"
            R"( lfo2Rate="0.1" lfo2Depth="0.03" lfo2Target="0" auraCharacter="0" auraAmount="0.1307635")"
            R"( auraMorph="0.19466007" auraRate="0.053059384" harmonicGlowAmount="0.15285265")"
            R"( harmonicTilt="0.44264653" airTextureAmount="0.1725867" airTextureColor="0.39207205")"
            R"( env2Amount="0.20114772" env2Rate="0.32308257" env3Amount="0.18749899" env3Rate="0.16824323")"
            R"( internalMotion1="0.12961407" internalMotion2="0.11914994" internalMotion3="0.16744968")"
            R"( slowDriftAmount="0.09204228" voiceVariation="0.0966213"/>)" },
        { "Dark Space", 2026LL, false, 3,
            R"(<VEYLITH_PRESET name="Evolved Dark Space 3" category="Dark Space" veylith="0.20752041")"
            R"( drift="0.32239777" tone="0.49041703" motion="0.4364054" depth="0.5879751" width="0.5970002")"
            R"( space="0.5" air="0.4972171" warmth="0.52635074" infinite="0" breathe="0" chorus="1" ensemble="0")"
            R"( dimension="1" reverb="1" chorusAmount="0.4262452" ensembleAmount="0.0" dimensionAmount="0.1372576")"
            R"( reverbAmount="0.48559153" sparkleAmount="0.2117434" glowAmount="0.36775562" seed="1" waveType="0")"
            R"( osc2WaveType="2" osc2Coarse="0" pulseWidth="0.47582486" pwmEnabled="0" osc1Fine="0.0" osc2Fine="0.0")"
            R"( oscMix="0.5439173" gain="0.798993" softClipEnabled="1" attack="1.887822" decay="1.3751523")"
            R"( sustain="0.90006566" release="4.106546" velocityToAmp="0.0" velocityToFilter="0.0")"
            R"( cutoff="3032.5933" resonance="0.06932658" filterEnvAmount="0.17982644" filterDrive="0.2832497")"
            R"( filterKeyTrack="0.17871234" filterBypass="0" filterMode="0" filterModel="0" filterSlope="1")"
            R"( glideTime="0.0" whiteNoiseMix="0.02" pinkNoiseMix="0.04" noiseColor="0.5" noiseFilterCutoff="9e+03")"
            R"( unisonVoices="4" unisonSpread="13.93949" unisonPhaseWidth="0.42" unisonRandomPhaseEnabled="1")"
            R"( chorusRate="0.17032549" chorusDepth="0.4473542" chorusMix="0.25298294" delayEnabled="0")"
            R"( delayTime="0.46" delayFeedback="0.28" delayMix="0.12" reverbSize="0.7095705" reverbDamp="0.48")"
            R"( reverbMix="0.2843752" lfo1Rate="0.10823069" lfo1Depth="0.0713275" lfo1Target="4" lfo2Enabled="0")"
            R"( lfo2Rate="0.1" lfo2Depth="0.03" lfo2Target="0" auraCharacter="1" auraAmount="0.18842803")"
            R"( auraMorph="0.14417545" auraRate="0.021520529" harmonicGlowAmount="0.09483625")"
            R"( harmonicTilt="0.3947415" airTextureAmount="0.17835003" airTextureColor="0.39544985")"
            R"( env2Amount="0.15488245" env2Rate="0.110580996" env3Amount="0.115756094" env3Rate="0.16022208")"
            R"( internalMotion1="0.13705285" internalMotion2="0.12272014" internalMotion3="0.09775665")"
            R"( slowDriftAmount="0.15942019" voiceVariation="0.13574642"/>)" },
        { "User", 3003LL, false, 2,
            R"(<VEYLITH_PRESET name="Evolved Drift 2" category="All Presets" veylith="0.38187116" drift="0.23321985")"
            R"( tone="0.590982" motion="0.42874834" depth="0.5019001" width="0.4544356" space="0.56688")"
            R"( air="0.49049255" warmth="0.5594943" infinite="0" breathe="0" chorus="1" ensemble="0" dimension="0")"
            R"( reverb="1" chorusAmount="0.37059376" ensembleAmount="0.0" dimensionAmount="0.0")"
            R"( reverbAmount="0.41596335" sparkleAmount="0.3324872" glowAmount="0.22789899" seed="1" waveType="0")"
            R"( osc2WaveType="2" osc2Coarse="0" pulseWidth="0.4858482" pwmEnabled="0" osc1Fine="0.0" osc2Fine="0.0")"
            R"( oscMix="0.44330406" gain="0.7802627" softClipEnabled="1" attack="1.699358" decay="0.9710592")"
            R"( sustain="0.83794314" release="3.1218274" velocityToAmp="0.0" velocityToFilter="0.0")"
            R"( cutoff="2415.2148" resonance="0.13624802" filterEnvAmount="0.16512576" filterDrive="0.1093466")"
            R"( filterKeyTrack="0.24138665" filterBypass="0" filterMode="0" filterModel="0" filterSlope="1")"
            R"( glideTime="0.0" whiteNoiseMix="0.02" pinkNoiseMix="0.04" noiseColor="0.5" noiseFilterCutoff="9e+03")"
            R"( unisonVoices="4" unisonSpread="16.667925" unisonPhaseWidth="0.42" unisonRandomPhaseEnabled="1")"
            R"( chorusRate="0.12910874" chorusDepth="0.41040903" chorusMix="0.22667886" delayEnabled="0")"
            R"( delayTime="0.46" delayFeedback="0.28" delayMix="0.12" reverbSize="0.79655975" reverbDamp="0.48")"
            R"( reverbMix="0.3316927" lfo1Rate="0.039760385" lfo1Depth="0.11403063" lfo1Target="4" lfo2Enabled="0")"
            R"( lfo2Rate="0.1" lfo2Depth="0.03" lfo2Target="0" auraCharacter="0" auraAmount="0.13410096")"
            R"( auraMorph="0.22392344" auraRate="0.0494251" harmonicGlowAmount="0.119728394")"
            R"( harmonicTilt="0.42030483" airTextureAmount="0.19640544" airTextureColor="0.5902224")"
            R"( env2Amount="0.20024182" env2Rate="0.16064036" env3Amount="0.1945369" env3Rate="0.09202737")"
            R"( internalMotion1="0.21928017" internalMotion2="0.16717127" internalMotion3="0.13450696")"
            R"( slowDriftAmount="0.12977976" voiceVariation="0.10674943"/>)" },
        { "Bass Atmospheres", 4005LL, false, 6,
            R"(<VEYLITH_PRESET name="Evolved Bass Atmospheres 6" category="Bass Atmospheres" veylith="0.36621258")"
            R"( drift="0.13302462" tone="0.48632473" motion="0.56122005" depth="0.43203008" width="0.47877207")"
            R"( space="0.48171696" air="0.49249944" warmth="0.4819896" infinite="0" breathe="0" chorus="1")"
            R"( ensemble="1" dimension="0" reverb="1" chorusAmount="0.4298855" ensembleAmount="0.21908064")"
            R"( dimensionAmount="0.0" reverbAmount="0.39647222" sparkleAmount="0.24368265" glowAmount="0.21335033")"
            R"( seed="1" waveType="0" osc2WaveType="2" osc2Coarse="0" pulseWidth="0.49773255" pwmEnabled="0")"
            R"( osc1Fine="0.0" osc2Fine="0.0" oscMix="0.61555225" gain="0.73471516" softClipEnabled="1")"
            R"( attack="1.7525853" decay="0.60245204" sustain="0.8575659" release="2.0772414" velocityToAmp="0.0")"
            R"( velocityToFilter="0.0" cutoff="3046.9258" resonance="0.23073536" filterEnvAmount="0.18149972")"
            R"( filterDrive="0.16712372" filterKeyTrack="0.20189907" filterBypass="0" filterMode="0" filterModel="0")"
            R"( filterSlope="1" glideTime="0.0" whiteNoiseMix="0.02" pinkNoiseMix="0.04" noiseColor="0.5")"
            R"( noiseFilterCutoff="9e+03" unisonVoices="4" unisonSpread="12.255063" unisonPhaseWidth="0.42")"
            R"( unisonRandomPhaseEnabled="1" chorusRate="0.1822868" chorusDepth="0.43862486" chorusMix="0.21188164")"
            R"( delayEnabled="0" delayTime="0.46" delayFeedback="0.28" delayMix="0.12" reverbSize="0.7435956")"
            R"( reverbDamp="0.48" reverbMix="0.267492" lfo1Rate="0.035831578" lfo1Depth="0.06269145" lfo1Target="4")"
            R"( lfo2Enabled="0" lfo2Rate="0.1" lfo2Depth="0.03" lfo2Target="0" auraCharacter="0")"
            R"( auraAmount="0.3008828" auraMorph="0.21892476" auraRate="0.048314102")"
            R"( harmonicGlowAmount="0.026645435" harmonicTilt="0.6301368" airTextureAmount="0.19105436")"
            R"( airTextureColor="0.39140803" env2Amount="0.28718516" env2Rate="0.37416035" env3Amount="0.09960064")"
            R"( env3Rate="0.04" internalMotion1="0.0468522" internalMotion2="0.16451862")"
            R"( internalMotion3="0.010838484" slowDriftAmount="0.04952144" voiceVariation="0.09285259"/>)" },
        { "Wide Motion", 5005LL, true, 2,
            R"(<VEYLITH_PRESET name="Evolved Wide Motion 2" category="Wide Motion" veylith="0.5" drift="0.5")"
            R"( tone="0.5" motion="0.5" depth="0.5" width="0.5" space="0.5" air="0.5" warmth="0.5" infinite="0")"
            R"( breathe="0" chorus="1" ensemble="0" dimension="0" reverb="1" chorusAmount="0.0" ensembleAmount="0.0")"
            R"( dimensionAmount="0.0" reverbAmount="0.0" sparkleAmount="0.0" glowAmount="0.0" seed="1" waveType="0")"
            R"( osc2WaveType="2" osc2Coarse="0" pulseWidth="0.5097317" pwmEnabled="0" osc1Fine="0.0" osc2Fine="0.0")"
            R"( oscMix="0.4733697" gain="0.7743324" softClipEnabled="1" attack="1.5531958" decay="1.110414")"
            R"( sustain="0.88511455" release="3.2268717" velocityToAmp="0.0" velocityToFilter="0.0")"
            R"( cutoff="3858.5137" resonance="0.13165447" filterEnvAmount="0.18195866" filterDrive="0.25348166")"
            R"( filterKeyTrack="0.28688028" filterBypass="0" filterMode="0" filterModel="0" filterSlope="1")"
            R"( glideTime="0.0" whiteNoiseMix="0.02" pinkNoiseMix="0.04" noiseColor="0.5" noiseFilterCutoff="9e+03")"
            R"( unisonVoices="4" unisonSpread="14.0" unisonPhaseWidth="0.42" unisonRandomPhaseEnabled="1")"
            R"( chorusRate="0.15196308" chorusDepth="0.45020404" chorusMix="0.25688645" delayEnabled="0")"
            R"( delayTime="0.46" delayFeedback="0.28" delayMix="0.12" reverbSize="0.7318645" reverbDamp="0.48")"
            R"( reverbMix="0.27053487" lfo1Rate="0.065901" lfo1Depth="0.076612465" lfo1Target="4" lfo2Enabled="0")"
            R"( lfo2Rate="0.1" lfo2Depth="0.03" lfo2Target="0" auraCharacter="0" auraAmount="0.0" auraMorph="0.0")"
            R"( auraRate="0.018" harmonicGlowAmount="0.0" harmonicTilt="0.5" airTextureAmount="0.0")"
            R"( airTextureColor="0.44" env2Amount="0.0" env2Rate="0.26" env3Amount="0.0" env3Rate="0.15")"
            R"( internalMotion1="0.0" internalMotion2="0.0" internalMotion3="0.0" slowDriftAmount="0.0")"
            R"( voiceVariation="0.0"/>)" },
        // One step in each remaining category, so that every category's bounds are held.
        { "Ambient Pads", 6006LL, false, 1,
            R"(<VEYLITH_PRESET name="Evolved Ambient Pads 1" category="Ambient Pads" veylith="0.35608408")"
            R"( drift="0.2009579" tone="0.5309584" motion="0.5305008" depth="0.45216045" width="0.5124105")"
            R"( space="0.5209651" air="0.49315625" warmth="0.4413436" infinite="0" breathe="0" chorus="1")"
            R"( ensemble="0" dimension="0" reverb="1" chorusAmount="0.4034272" ensembleAmount="0.0")"
            R"( dimensionAmount="0.0" reverbAmount="0.49544287" sparkleAmount="0.22993162" glowAmount="0.23792246")"
            R"( seed="1" waveType="0" osc2WaveType="2" osc2Coarse="0" pulseWidth="0.5085682" pwmEnabled="0")"
            R"( osc1Fine="0.0" osc2Fine="0.0" oscMix="0.53790504" gain="0.7951535" softClipEnabled="1")"
            R"( attack="1.2711995" decay="0.9396093" sustain="0.8731626" release="2.7845063" velocityToAmp="0.0")"
            R"( velocityToFilter="0.0" cutoff="2919.55" resonance="0.15798621" filterEnvAmount="0.10236691")"
            R"( filterDrive="0.28289503" filterKeyTrack="0.27243328" filterBypass="0" filterMode="0" filterModel="0")"
            R"( filterSlope="1" glideTime="0.0" whiteNoiseMix="0.02" pinkNoiseMix="0.04" noiseColor="0.5")"
            R"( noiseFilterCutoff="9e+03" unisonVoices="4" unisonSpread="15.583899" unisonPhaseWidth="0.42")"
            R"( unisonRandomPhaseEnabled="1" chorusRate="0.18682367" chorusDepth="0.44845042" chorusMix="0.23853831")"
            R"( delayEnabled="0" delayTime="0.46" delayFeedback="0.28" delayMix="0.12" reverbSize="0.75386494")"
            R"( reverbDamp="0.48" reverbMix="0.32104397" lfo1Rate="0.08283497" lfo1Depth="0.09041163" lfo1Target="4")"
            R"( lfo2Enabled="0" lfo2Rate="0.1" lfo2Depth="0.03" lfo2Target="0" auraCharacter="0")"
            R"( auraAmount="0.20792565" auraMorph="0.20803952" auraRate="0.04324834" harmonicGlowAmount="0.14662111")"
            R"( harmonicTilt="0.57495624" airTextureAmount="0.10735604" airTextureColor="0.44620287")"
            R"( env2Amount="0.24468295" env2Rate="0.21203291" env3Amount="0.16621898" env3Rate="0.18853112")"
            R"( internalMotion1="0.14576292" internalMotion2="0.096866615" internalMotion3="0.15899783")"
            R"( slowDriftAmount="0.14428419" voiceVariation="0.078876525"/>)" },
        { "Cinematic Drones", 7007LL, false, 1,
            R"(<VEYLITH_PRESET name="Evolved Cinematic Drones 1" category="Cinematic Drones" veylith="0.37043142")"
            R"( drift="0.3127579" tone="0.45622844" motion="0.54036564" depth="0.4706798" width="0.5215626")"
            R"( space="0.51248544" air="0.5" warmth="0.49593496" infinite="0" breathe="0" chorus="1" ensemble="0")"
            R"( dimension="0" reverb="1" chorusAmount="0.40948817" ensembleAmount="0.0" dimensionAmount="0.0")"
            R"( reverbAmount="0.5099352" sparkleAmount="0.17049202" glowAmount="0.24303141" seed="1" waveType="0")"
            R"( osc2WaveType="2" osc2Coarse="0" pulseWidth="0.51556885" pwmEnabled="0" osc1Fine="0.0" osc2Fine="0.0")"
            R"( oscMix="0.5218005" gain="0.76656926" softClipEnabled="1" attack="1.2" decay="1.4855528")"
            R"( sustain="0.8697888" release="2.9842315" velocityToAmp="0.0" velocityToFilter="0.0")"
            R"( cutoff="3021.0955" resonance="0.18233533" filterEnvAmount="0.11606327" filterDrive="0.21542561")"
            R"( filterKeyTrack="0.2484524" filterBypass="0" filterMode="0" filterModel="0" filterSlope="1")"
            R"( glideTime="0.0" whiteNoiseMix="0.02" pinkNoiseMix="0.04" noiseColor="0.5" noiseFilterCutoff="9e+03")"
            R"( unisonVoices="4" unisonSpread="12.107481" unisonPhaseWidth="0.42" unisonRandomPhaseEnabled="1")"
            R"( chorusRate="0.1280579" chorusDepth="0.43293497" chorusMix="0.2663397" delayEnabled="0")"
            R"( delayTime="0.46" delayFeedback="0.28" delayMix="0.12" reverbSize="0.8047021" reverbDamp="0.48")"
            R"( reverbMix="0.3396179" lfo1Rate="0.07260343" lfo1Depth="0.08380593" lfo1Target="4" lfo2Enabled="0")"
            R"( lfo2Rate="0.1" lfo2Depth="0.03" lfo2Target="0" auraCharacter="0" auraAmount="0.18335809")"
            R"( auraMorph="0.1707154" auraRate="0.05568613" harmonicGlowAmount="0.16337481")"
            R"( harmonicTilt="0.48141816" airTextureAmount="0.114469916" airTextureColor="0.497029")"
            R"( env2Amount="0.21339" env2Rate="0.349823" env3Amount="0.16196299" env3Rate="0.1525887")"
            R"( internalMotion1="0.17299269" internalMotion2="0.11640995" internalMotion3="0.08530748")"
            R"( slowDriftAmount="0.054732565" voiceVariation="0.13532756"/>)" },
        { "Dream Plucks", 8008LL, false, 1,
            R"(<VEYLITH_PRESET name="Evolved Dream Plucks 1" category="Dream Plucks" veylith="0.38477877")"
            R"( drift="0.26455796" tone="0.4782535" motion="0.4616809" depth="0.48919913" width="0.5378026")"
            R"( space="0.5109499" air="0.4970212" warmth="0.5456095" infinite="0" breathe="0" chorus="1")"
            R"( ensemble="0" dimension="1" reverb="1" chorusAmount="0.31554914" ensembleAmount="0.0")"
            R"( dimensionAmount="0.23965484" reverbAmount="0.42442748" sparkleAmount="0.2510524")"
            R"( glowAmount="0.24814036" seed="1" waveType="0" osc2WaveType="2" osc2Coarse="0" pulseWidth="0.5225695")"
            R"( pwmEnabled="0" osc1Fine="0.0" osc2Fine="0.0" oscMix="0.50569606" gain="0.78798497")"
            R"( softClipEnabled="1" attack="1.347686" decay="1.2869041" sustain="0.86" release="3.1763954")"
            R"( velocityToAmp="0.0" velocityToFilter="0.0" cutoff="2488.9514" resonance="0.20668446")"
            R"( filterEnvAmount="0.12975962" filterDrive="0.3079562" filterKeyTrack="0.2244715" filterBypass="0")"
            R"( filterMode="0" filterModel="0" filterSlope="1" glideTime="0.0" whiteNoiseMix="0.02")"
            R"( pinkNoiseMix="0.04" noiseColor="0.5" noiseFilterCutoff="9e+03" unisonVoices="4")"
            R"( unisonSpread="14.0325" unisonPhaseWidth="0.42" unisonRandomPhaseEnabled="1" chorusRate="0.13929214")"
            R"( chorusDepth="0.41741952" chorusMix="0.29414105" delayEnabled="0" delayTime="0.46")"
            R"( delayFeedback="0.28" delayMix="0.12" reverbSize="0.7555393" reverbDamp="0.48" reverbMix="0.29160994")"
            R"( lfo1Rate="0.062371895" lfo1Depth="0.077200234" lfo1Target="4" lfo2Enabled="0" lfo2Rate="0.1")"
            R"( lfo2Depth="0.03" lfo2Target="0" auraCharacter="0" auraAmount="0.15879051" auraMorph="0.1333913")"
            R"( auraRate="0.032123923" harmonicGlowAmount="0.0901285" harmonicTilt="0.5878801")"
            R"( airTextureAmount="0.12158378" airTextureColor="0.34785518" env2Amount="0.18209703")"
            R"( env2Rate="0.28761306" env3Amount="0.15770699" env3Rate="0.11664626" internalMotion1="0.08022247")"
            R"( internalMotion2="0.13595328" internalMotion3="0.13161711" slowDriftAmount="0.06518094")"
            R"( voiceVariation="0.091778606"/>)" },
        { "Shimmer Textures", 9009LL, false, 1,
            R"(<VEYLITH_PRESET name="Evolved Shimmer Textures 1" category="Shimmer Textures" veylith="0.3991261")"
            R"( drift="0.21635799" tone="0.51115185" motion="0.4569427" depth="0.5077185" width="0.53373325")"
            R"( space="0.5025144" air="0.5" warmth="0.48008513" infinite="0" breathe="0" chorus="1" ensemble="0")"
            R"( dimension="1" reverb="1" chorusAmount="0.3216101" ensembleAmount="0.0" dimensionAmount="0.28317076")"
            R"( reverbAmount="0.43891975" sparkleAmount="0.19161281" glowAmount="0.25324932" seed="1" waveType="0")"
            R"( osc2WaveType="2" osc2Coarse="0" pulseWidth="0.47957006" pwmEnabled="0" osc1Fine="0.0" osc2Fine="0.0")"
            R"( oscMix="0.48959157" gain="0.7594008" softClipEnabled="1" attack="1.1186333" decay="1.3374695")"
            R"( sustain="0.88954085" release="3.376325" velocityToAmp="0.0" velocityToFilter="0.0")"
            R"( cutoff="2317.8013" resonance="0.13103357" filterEnvAmount="0.14345598" filterDrive="0.24048679")"
            R"( filterKeyTrack="0.2704906" filterBypass="0" filterMode="0" filterModel="0" filterSlope="1")"
            R"( glideTime="0.0" whiteNoiseMix="0.02" pinkNoiseMix="0.04" noiseColor="0.5" noiseFilterCutoff="9e+03")"
            R"( unisonVoices="4" unisonSpread="15.97702" unisonPhaseWidth="0.42" unisonRandomPhaseEnabled="1")"
            R"( chorusRate="0.15052637" chorusDepth="0.40190405" chorusMix="0.25194243" delayEnabled="0")"
            R"( delayTime="0.46" delayFeedback="0.28" delayMix="0.12" reverbSize="0.80637646" reverbDamp="0.48")"
            R"( reverbMix="0.30731627" lfo1Rate="0.10214036" lfo1Depth="0.12059454" lfo1Target="4" lfo2Enabled="0")"
            R"( lfo2Rate="0.1" lfo2Depth="0.03" lfo2Target="0" auraCharacter="0" auraAmount="0.13422295")"
            R"( auraMorph="0.1960672" auraRate="0.044561714" harmonicGlowAmount="0.106882185")"
            R"( harmonicTilt="0.49434203" airTextureAmount="0.12869765" airTextureColor="0.39868134")"
            R"( env2Amount="0.2508041" env2Rate="0.22540313" env3Amount="0.15345098" env3Rate="0.08070384")"
            R"( internalMotion1="0.10745224" internalMotion2="0.15549661" internalMotion3="0.17792675")"
            R"( slowDriftAmount="0.07562932" voiceVariation="0.14822966"/>)" },
    };

    for (auto& vector : referenceVectors)
    {
        SCOPED_TRACE (vector.category);
        // A string that fails to parse stops this vector before any comparison.
        const auto expected = juce::parseXML (vector.expected);
        ASSERT_NE (expected, nullptr);

        // One Random and one counter run through the whole chain. Each step continues the draw
        // sequence and the counter climbs by one per step, so with a start of 1 the last name
        // carries the depth.
        auto record = named ("Start", vector.category);
        juce::Random random (vector.seed);
        int counter = 1;

        for (int step = 0; step < vector.depth; ++step)
            record = generateEvolvedPreset (record, {}, random, counter, vector.quenraOn);

        // Every field is compared, including name and category. This is how the User chain is seen
        // ending as All Presets with the Drift name.
        expectRecordEquals (record, *expected);
    }
}

TEST (EvolveGenerator, NameAndCategoryFollowTheCapturedCategory)
{
    // captured is the starting record's category and fallback is the second argument.
    struct Case { const char* captured; const char* fallback; const char* category; const char* name; };

    // An exact factory category is kept and wins over the fallback, and the fallback is used only
    // when the captured category is empty. Anything else, including User, All Presets, a
    // wrong-case name or two empty strings, gives All Presets and the Drift name.
    const Case cases[] {
        { "Dark Space",   "",            "Dark Space",  "Evolved Dark Space 7" },
        { "Bass Atmospheres", "Soft Keys", "Bass Atmospheres", "Evolved Bass Atmospheres 7" },
        { "",             "Soft Keys",   "Soft Keys",   "Evolved Soft Keys 7" },
        { "User",         "Dark Space",  "All Presets", "Evolved Drift 7" },
        { "All Presets",  "",            "All Presets", "Evolved Drift 7" },
        { "dark space",   "",            "All Presets", "Evolved Drift 7" },
        { "",             "",            "All Presets", "Evolved Drift 7" },
    };

    for (auto& c : cases)
    {
        PresetRecord start;
        start.category = c.captured;
        juce::Random random (5);
        // The counter's value names the result and is then advanced by exactly one, whatever the
        // category.
        int counter = 7;

        const auto result = generateEvolvedPreset (start, c.fallback, random, counter, false);
        EXPECT_EQ (result.category, c.category) << c.captured;
        EXPECT_EQ (result.name, c.name) << c.captured;
        EXPECT_EQ (counter, 8);
    }
}

TEST (EvolveGenerator, CategoryBoundsMatchExactNamesAndFallBackToTheWidestTable)
{
    // pair(n) is the n-th lo/hi pair of a category's table, and these values belong to the exact
    // category names given.
    EXPECT_EQ (getCategoryBounds ("Soft Keys").pair (7).hi, 0.15f);
    EXPECT_EQ (getCategoryBounds ("Bass Atmospheres").pair (11).lo, 80.0f);
    EXPECT_EQ (getCategoryBounds ("Bass Atmospheres").pair (11).hi, 3200.0f);
    EXPECT_EQ (getCategoryBounds ("Shimmer Textures").pair (1).lo, 0.4f);

    // Any name that is not an exact factory category, including lower case and the empty string,
    // gets the widest table.
    for (auto* other : { "All Presets", "User", "soft keys", "" })
    {
        const auto bounds = getCategoryBounds (other);
        EXPECT_EQ (bounds.pair (7).lo, 0.005f) << other;
        EXPECT_EQ (bounds.pair (7).hi, 5.5f) << other;
        EXPECT_EQ (bounds.pair (12).hi, 40.0f) << other;
    }
}

TEST (EvolveGenerator, DrawsOncePerStepFlipAndChangeAndOnlyWhenAnAmountMustBeRevived)
{
    for (auto quietAmounts : { false, true })
    {
        for (juce::int64 seed = 1; seed <= 2000; ++seed)
        {
            PresetRecord start;
            // Categories alternate between Ambient Pads and User, and the switches follow the
            // seed's remainders mod 3 and mod 5, so all four on/off pairs occur across the 2000
            // seeds.
            start.category = seed % 2 == 0 ? "Ambient Pads" : "User";
            start.ensemble = seed % 3 == 0;
            start.dimension = seed % 5 == 0;
            // With amounts at 0.3, no switch ever needs reviving. At 0, every switch that ends on
            // costs one more draw.
            start.ensembleAmount = quietAmounts ? 0.0f : 0.3f;
            start.dimensionAmount = quietAmounts ? 0.0f : 0.3f;

            juce::Random random (seed);
            // The start is passed by value into evolved while random is shared, so random is left
            // exactly after this step's last draw.
            const auto result = evolved (start, random);

            // 35 steps, 16 character steps, two flips, the aura chance and its pick when it came true, and one
            // draw for each switch that ends on with an amount too small to hear.
            const auto auraChanged = result.auraCharacter != start.auraCharacter ? 1 : 0;
            // Worked count: 35 + 16 + 2 + 1 = 54 as the base, 55 when the aura changed, plus up to
            // two revivals in the quiet runs.
            const auto revived = quietAmounts ? (result.ensemble ? 1 : 0) + (result.dimension ? 1 : 0) : 0;
            EXPECT_EQ (drawsBetween (seed, random), 54 + auraChanged + revived) << seed;

            juce::Random quenraRandom (seed);
            // A fresh Random from the same seed, so the Quenra count is measured from the start of
            // the sequence.
            evolved (start, quenraRandom, true);
            // A Quenra step always takes 20 draws, as many as there are unstarred settings in the
            // next test's order list, so no flip, aura chance or revival is drawn in that voicing.
            EXPECT_EQ (drawsBetween (seed, quenraRandom), 20) << seed;
        }
    }
}

TEST (EvolveGenerator, StepsTakeTheirDrawsInTheirListedOrder)
{
    // The settings stepped, in the order they draw; the starred ones stay still in the Quenra voicing.
    const std::vector<std::pair<const char*, bool>> order {
        { "veylith", true }, { "drift", true }, { "tone", true }, { "motion", true }, { "depth", true },
        { "width", true }, { "space", true }, { "air", true }, { "warmth", true }, { "oscMix", false },
        { "gain", false }, { "pulseWidth", false }, { "attack", false }, { "decay", false }, { "sustain", false },
        { "release", false }, { "cutoff", false }, { "resonance", false }, { "filterEnvAmount", false },
        { "filterDrive", false }, { "filterKeyTrack", false }, { "unisonSpread", false }, { "chorusRate", false },
        { "chorusDepth", false }, { "chorusMix", false }, { "reverbSize", false }, { "reverbMix", false },
        { "chorusAmount", true }, { "ensembleAmount", true }, { "dimensionAmount", true }, { "reverbAmount", true },
        { "sparkleAmount", true }, { "glowAmount", true }, { "lfo1Rate", false }, { "lfo1Depth", false },
        { "auraAmount", true }, { "auraMorph", true }, { "auraRate", true }, { "harmonicGlowAmount", true },
        { "harmonicTilt", true }, { "airTextureAmount", true }, { "airTextureColor", true }, { "env2Amount", true },
        { "env2Rate", true }, { "env3Amount", true }, { "env3Rate", true }, { "internalMotion1", true },
        { "internalMotion2", true }, { "internalMotion3", true }, { "slowDriftAmount", true },
        { "voiceVariation", true },
    };

    // For each stepped setting: its member, its bounds and the size of one full step.
    struct Stepped { float PresetRecord::* field; float lo, hi, step; };
    std::map<juce::String, Stepped> stepped;
    // The Dark Space table, because the start record below is in Dark Space.
    const auto bounds = getCategoryBounds ("Dark Space");

    auto collect = [&] (const EvolveTables::Step& step)
    {
        using Kind = EvolveTables::Nudge::Kind;
        // Category-pair steps take their bounds from the Dark Space table, and the other kinds
        // carry their own.
        const auto pair = step.nudge.kind == Kind::categoryPair ? bounds.pair (step.nudge.pairNumber) : step.nudge.bounds;
        // A fixed step's size is its amount as given. Otherwise it is that fraction of the bounds'
        // width, so an amount of 0.05 over bounds 0.2 to 0.6 gives a step of 0.02.
        const auto size = step.nudge.kind == Kind::fixed ? step.nudge.amount : (pair.hi - pair.lo) * step.nudge.amount;
        stepped[nameOf (step.setting)] = { step.setting, pair.lo, pair.hi, size };
    };

    for (auto& step : EvolveTables::steps)           collect (step);
    for (auto& step : EvolveTables::characterSteps)  collect (step);

    // Every stepped setting starts in the middle of its bounds, so no step is clipped and each step's size and
    // direction give away the draw it took.
    PresetRecord start;
    start.category = "Dark Space";
    // Both switches start on, so their amounts are stepped rather than forced to zero, unless a
    // flip turns one off.
    start.ensemble = start.dimension = true;

    // Starting at the midpoint means even a full step of -1 or +1 stays inside the bounds, so no
    // result is clipped.
    for (auto& [id, s] : stepped)
        start.*(s.field) = 0.5f * (s.lo + s.hi);

    for (auto quenraOn : { false, true })
    {
        for (juce::int64 seed = 1; seed <= 50; ++seed)
        {
            const auto result = evolved (start, seed, quenraOn);
            // The twin replays the seed and takes one nextFloat per listed setting, skipping
            // starred ones in the Quenra voicing. Because it starts at the first draw, the steps
            // must take the sequence's opening draws in exactly this order, before any flip or
            // aura draw.
            juce::Random twin (seed);

            for (auto& [id, quenraSkips] : order)
            {
                if (quenraOn && quenraSkips)
                    continue;

                // Every listed name must come from one of the two step tables.
                ASSERT_EQ (stepped.count (id), 1u) << id;
                const auto& s = stepped[id];
                // The draw maps to a direction between -1 and 1. A draw of 0.75 gives 0.5, so the
                // setting must have moved up by half of its step.
                const auto direction = 2.0f * twin.nextFloat() - 1.0f;
                // A switch that flipped off has its amount forced to zero, so that amount's step
                // cannot be read back and is skipped.
                const auto switchedOff = (juce::String (id) == "ensembleAmount" && ! result.ensemble)
                                      || (juce::String (id) == "dimensionAmount" && ! result.dimension);

                EXPECT_TRUE (switchedOff || std::abs ((result.*(s.field) - start.*(s.field)) / s.step - direction) < 1.0e-3)
                    << id << " seed " << seed;
            }
        }
    }
}

TEST (EvolveGenerator, SettingsOutsideTheirBoundsAreBroughtBackAsFarAsTheirStepAllows)
{
    for (juce::int64 seed = 1; seed <= 3000; ++seed)
    {
        PresetRecord start;
        start.category = "Soft Keys";
        // chorusRate and chorusAmount start above their Soft Keys bounds, and attack starts at
        // 5.0.
        start.chorusRate = 2.0f;
        start.chorusAmount = 0.9f;
        start.attack = 5.0f;
        start.ensemble = true;
        // An ensemble amount of 0.02 is quiet enough to be revived while the switch stays on. A
        // dimension amount of 0.30 is not.
        start.ensembleAmount = 0.02f;
        start.dimension = true;
        start.dimensionAmount = 0.30f;

        const auto result = evolved (start, seed);
        // Fixed bounds pull the value straight onto their edge in one move: chorusRate ends at
        // 0.60 and chorusAmount at 0.75 whatever the draw.
        EXPECT_EQ (result.chorusRate, 0.60f);
        EXPECT_EQ (result.chorusAmount, 0.75f);
        // attack lies outside its range, and a range-based step moves it back by at most one step,
        // at most 0.0116 here, and never above its start.
        EXPECT_TRUE (result.attack >= 4.9884f && result.attack <= 5.0f) << result.attack;

        // A revived amount starts near 0.14; one that was loud enough keeps its ordinary step; off means none.
        EXPECT_TRUE (result.ensemble ? (result.ensembleAmount >= 0.10f && result.ensembleAmount <= 0.18f)
                                     : result.ensembleAmount == 0.0f) << result.ensembleAmount;
        EXPECT_TRUE (result.dimension ? (result.dimensionAmount >= 0.25f && result.dimensionAmount <= 0.35f)
                                      : result.dimensionAmount == 0.0f) << result.dimensionAmount;

        // Quenra still steps chorusRate, so it is clamped the same way, but chorusAmount is one of
        // the fields the reset sets to zero.
        const auto quenra = evolved (start, seed, true);
        EXPECT_EQ (quenra.chorusRate, 0.60f);
        EXPECT_EQ (quenra.chorusAmount, 0.0f);
    }
}

TEST (EvolveGenerator, EveryStepMovesAtMostOneStepWithinItsBoundsAndNothingElseMoves)
{
    using EvolveTables::Nudge;

    // Fields that other rules change after their step, or that Evolve sets outright; then every stepped field.
    juce::StringArray touched { "name", "category", "osc1Fine", "osc2Fine", "osc2Coarse", "oscMix", "ensemble",
                                "dimension", "ensembleAmount", "dimensionAmount", "auraCharacter", "infinite", "breathe" };

    // Every stepped field may also move. Every field outside touched must come through unchanged.
    for (auto& step : EvolveTables::steps)           touched.add (nameOf (step.setting));
    for (auto& step : EvolveTables::characterSteps)  touched.add (nameOf (step.setting));

    // Built once and reused for both voicings and all 60 seeds.
    const auto starts = startingRecords();

    for (auto quenraOn : { false, true })
    {
        for (auto& start : starts)
        {
            for (juce::int64 seed = 1; seed <= 60; ++seed)
            {
                const auto result = evolved (start, seed, quenraOn);
                // Bounds follow the result's category, which for User starts is All Presets. Both
                // names fall back to the widest table.
                const auto bounds = getCategoryBounds (result.category);

                auto check = [&] (const EvolveTables::Step& step)
                {
                    // Starred steps stay still in the Quenra voicing, so they are not checked
                    // here.
                    if (quenraOn && step.skippedInQuenra)
                        return;

                    const auto before = start.*(step.setting);
                    const auto after = result.*(step.setting);
                    // Fixed steps keep the table's bounds and amount unchanged, and a start
                    // outside them may jump straight onto them.
                    auto lo = step.nudge.bounds.lo, hi = step.nudge.bounds.hi, size = step.nudge.amount;

                    // For range-based steps, the allowed range is widened to include the start,
                    // because such a value is pulled back only one step at a time.
                    if (step.nudge.kind != Nudge::Kind::fixed)
                    {
                        if (step.nudge.kind == Nudge::Kind::categoryPair)
                        {
                            lo = bounds.pair (step.nudge.pairNumber).lo;
                            hi = bounds.pair (step.nudge.pairNumber).hi;
                        }

                        size = (hi - lo) * step.nudge.amount;
                        lo = std::min (lo, before);
                        hi = std::max (hi, before);
                    }

                    const auto id = nameOf (step.setting);
                    // Every stepped value must end inside its bounds, or inside the widened range
                    // when it started out of bounds.
                    EXPECT_TRUE (after >= lo && after <= hi) << id << " " << after << " " << result.name;

                    // A value that started outside fixed bounds lands on them at once, however far that is; the
                    // tuning rule and the amount rule may move these three again after their step.
                    const auto startedInside = before >= lo && before <= hi;
                    const auto ruledAfterwards = id == "oscMix" || id == "ensembleAmount" || id == "dimensionAmount";

                    if (ruledAfterwards)
                        return;

                    // The 1.0001 factor allows for float rounding in the step arithmetic. A start
                    // outside fixed bounds is exempt because it may jump.
                    EXPECT_TRUE (! startedInside || std::abs (after - before) <= size * 1.0001f)
                        << id << " " << before << " -> " << after;
                };

                for (auto& step : EvolveTables::steps)
                    check (step);

                if (quenraOn)
                    continue;   // the reset's own fields are checked with the reset

                for (auto& step : EvolveTables::characterSteps)
                    check (step);

                // Each field pair is visited by name, and any field not in touched must compare
                // equal with sameField.
                forEachPresetFieldPair (start, result, [&touched, &result] (const char* id, const auto& a, const auto& b)
                {
                    EXPECT_TRUE (touched.contains (id) || sameField (a, b)) << id << " moved in " << result.name;
                });
            }
        }
    }
}

TEST (EvolveGenerator, QuenraVoicingResetsTheResultAndNeverFlipsOrChangesTheAura)
{
    for (auto& start : startingRecords())
    {
        for (juce::int64 seed = 1; seed <= 100; ++seed)
        {
            // The Quenra voicing is applied to every kind of start, including the extremes.
            const auto result = evolved (start, seed, true);

            // firstFieldNotReset names the first field still off its reset value, or gives an
            // empty string when every one is reset.
            EXPECT_EQ (QuenraReset::firstFieldNotReset (result), "") << result.name;
            // No flip, no aura change in this voicing. harmonicTilt, env2Rate and seed are also
            // neither stepped nor reset.
            EXPECT_EQ (result.chorus, start.chorus);
            EXPECT_EQ (result.reverb, start.reverb);
            EXPECT_EQ (result.auraCharacter, start.auraCharacter);
            EXPECT_EQ (result.harmonicTilt, start.harmonicTilt);
            EXPECT_EQ (result.env2Rate, start.env2Rate);
            EXPECT_EQ (result.seed, start.seed);
        }
    }
}

TEST (EvolveGenerator, SwitchesFlipAndTheAuraChangesAtTheirCategoryRates)
{
    struct Case { const char* category; double flipChance; };

    // Flip chances per category. User flips at 0.08, the same rate as Ambient Pads, Cinematic
    // Drones and Dark Space.
    const Case cases[] {
        { "Soft Keys", 0.03 }, { "Dream Plucks", 0.03 }, { "Bass Atmospheres", 0.03 },
        { "Wide Motion", 0.05 }, { "Shimmer Textures", 0.05 },
        { "Ambient Pads", 0.08 }, { "Cinematic Drones", 0.08 }, { "Dark Space", 0.08 }, { "User", 0.08 },
    };

    constexpr int runs = 20000;
    // One Random shared by every run and case, so each run draws fresh numbers.
    juce::Random random (2024);

    for (auto& c : cases)
    {
        PresetRecord start;
        start.category = c.category;
        // Starting the aura at 2 shows where changes land among the other three values.
        start.auraCharacter = 2;
        int ensembleFlips = 0, dimensionFlips = 0, auraChanges = 0;
        // Counts of the resulting aura character, values 0 to 3. landed[2] also counts the runs
        // with no change.
        int landed[4] {};

        for (int i = 0; i < runs; ++i)
        {
            const auto result = evolved (start, random);
            ensembleFlips += result.ensemble != start.ensemble ? 1 : 0;
            dimensionFlips += result.dimension != start.dimension ? 1 : 0;
            auraChanges += result.auraCharacter != start.auraCharacter ? 1 : 0;
            ++landed[result.auraCharacter];
        }

        // At 3%, about 600 of the 20000 runs flip, and the 0.006 tolerance accepts between 480 and
        // 720.
        EXPECT_NEAR (ensembleFlips / (double) runs, c.flipChance, 0.006) << c.category;
        EXPECT_NEAR (dimensionFlips / (double) runs, c.flipChance, 0.006) << c.category;
        // The aura changes in about 6% of runs in every category, whatever its flip rate.
        EXPECT_NEAR (auraChanges / (double) runs, 0.06, 0.008) << c.category;

        // A change never lands on the current value, and it spreads evenly over the other three,
        // about a third each.
        for (int other : { 0, 1, 3 })
            EXPECT_NEAR (landed[other] / (double) auraChanges, 1.0 / 3.0, 0.06) << c.category << " " << other;
    }
}

TEST (EvolveGenerator, LongChainsStayPlayableSounds)
{
    // One Random runs through every chain and both voicings, so every step draws afresh.
    juce::Random random (77);

    for (auto quenraOn : { false, true })
    {
        // record is a copy, so each chain evolves its own start for ten steps, feeding each result
        // into the next step.
        for (auto record : startingRecords())
        {
            for (int step = 0; step < 10; ++step)
            {
                record = evolved (record, random, quenraOn);

                // After every step, both fine tunings are zero and the second oscillator's coarse
                // tuning is -12, 0 or 7.
                EXPECT_EQ (record.osc1Fine, 0.0f);
                EXPECT_EQ (record.osc2Fine, 0.0f);
                EXPECT_TRUE (record.osc2Coarse == -12 || record.osc2Coarse == 0 || record.osc2Coarse == 7);
                // oscMix stays between 0.18 and 0.68, or up to 0.72 when the coarse tuning is -12.
                EXPECT_TRUE (record.oscMix >= 0.18f && record.oscMix <= (record.osc2Coarse == -12 ? 0.72f : 0.68f));

                // The result must already be in sanitised form, so sanitising it changes no field.
                EXPECT_EQ (firstDifference (record, RecordTable::sanitised (record)), "") << record.name;
            }
        }
    }
}
