/*
 * Tests computeBlockValues, which turns macro values, a preset record and a sample rate into
 * per-block values, at edge settings. The first test uses centred macros with quenraMode on, then
 * varies veylith with quenraMode off and air with no record texture. The second sets unison counts
 * and second-oscillator tunings in the record and checks the unison gain and the frequency ratio
 * they produce.
 */
#include "BlockValues.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (BlockValues, VoicingEdgesFromTheMacros)
{
    PresetRecord r;
    r.oscMix = 0.99f;

    MacroValues centred;
    centred.veylith = centred.drift = centred.tone = centred.motion = centred.depth = 0.5f;
    centred.width = centred.space = centred.air = centred.warmth = 0.5f;
    centred.glowAmount = 0.6f;
    centred.quenraMode = true;

    const auto q = computeBlockValues (centred, r, 48000.0);
    EXPECT_FLOAT_EQ (q.oscBlend, 0.94f);
    EXPECT_FLOAT_EQ (q.detuneSpread, r.unisonSpread);
    EXPECT_EQ (q.motionDepth, 0.0f);
    EXPECT_FLOAT_EQ (q.cutoffScale, 1.0f);
    EXPECT_EQ (q.subLevel, 0.0f);
    EXPECT_EQ (q.hazeLevel, 0.0f);
    // The fifth's level is 0.042 scaled by the glowAmount of 0.6.
    EXPECT_FLOAT_EQ (q.fifthLevel, 0.042f * 0.6f);
    EXPECT_FALSE (q.breathOn);
    EXPECT_EQ (q.bite, 0.0f);

    auto plain = centred;
    plain.quenraMode = false;
    plain.veylith = 0.3f;
    // With quenraMode off, a veylith of 0.3 gives 2^(1.12 × 0.3) ≈ 1.262, where the centred
    // quenraMode case gave exactly 1.0.
    EXPECT_NEAR (computeBlockValues (plain, r, 48000.0).cutoffScale, std::exp2 (1.12f * 0.3f), 1.0e-6f);

    MacroValues airy;
    airy.air = 0.2f;
    r.airTextureAmount = 0.0f;
    EXPECT_NEAR (computeBlockValues (airy, r, 48000.0).textureAmount, 0.062f, 1.0e-6f);
}

TEST (BlockValues, RecordEdges)
{
    // The expected gains fit 0.7 / √voices with 0 voices counted as 1: 0.7 / √4 = 0.35 and 0.7 /
    // √16 = 0.175.
    struct Case { int unisonVoices; int coarse; float fine; float unisonGain; double osc2Ratio; };

    const Case cases[] = {
        { 0,  -6, 0.0f,   0.7f,   std::pow (2.0, -1.0) },       // −6 snaps to −12 on a tie
        { 16, 12, 0.0f,   0.175f, std::pow (2.0, 7.0 / 12.0) },  // +12 snaps to +7
        { 1,   3, 50.0f,  0.7f,   1.0 },                         // 3.5 stays 0
        { 4,   0, 0.0f,   0.35f,  1.0 },
    };

    for (const auto& c : cases)
    {
        PresetRecord r;
        r.unisonVoices = c.unisonVoices;
        r.osc2Coarse = c.coarse;
        r.osc2Fine = c.fine;

        // Default macros, so only the record fields set above vary between the cases.
        const auto b = computeBlockValues (MacroValues {}, r, 44100.0);
        EXPECT_FLOAT_EQ (b.unisonGain, c.unisonGain) << c.unisonVoices;
        EXPECT_NEAR (b.osc2Ratio, c.osc2Ratio, 1.0e-12) << c.coarse << " " << c.fine;
    }
}
