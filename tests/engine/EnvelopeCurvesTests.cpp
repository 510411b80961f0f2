/*
 * Checks the EnvelopeCurves mappings between normalised 0 to 1 values and attack, decay and
 * release times and sustain level. It uses fixed points, clamping of out-of-range input (for
 * example -1 gives 0.005 and 12 s gives 1) and round trips through each inverse.
 */
#include "EnvelopeCurves.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST (EnvelopeCurves, MapTheEndsAndMiddles)
{
    using namespace EnvelopeCurves;
    struct Case { float (*curve) (float); float in, out; };
    const Case cases[] = {
        { normalisedToAttack, 0.0f, 0.005f }, { normalisedToAttack, 0.25f, 0.3484375f }, { normalisedToAttack, 0.5f, 1.37875f },
        { normalisedToAttack, 1.0f, 5.5f },   { normalisedToAttack, -1.0f, 0.005f },     { normalisedToAttack, 2.0f, 5.5f },
        { normalisedToDecay, 0.0f, 0.035f },  { normalisedToDecay, 0.25f, 0.4170395f },  { normalisedToDecay, 0.5f, 1.412253f },
        { normalisedToDecay, 0.75f, 2.950967f }, { normalisedToDecay, 1.0f, 5.0f },
        { normalisedToSustain, 0.0f, 0.02f }, { normalisedToSustain, 0.5f, 0.51f },       { normalisedToSustain, 1.0f, 1.0f },
        { normalisedToRelease, 0.0f, 0.08f }, { normalisedToRelease, 0.25f, 0.6375f },    { normalisedToRelease, 0.5f, 2.31f },
        { normalisedToRelease, 1.0f, 9.0f },
        { attackToNormalised, 1.35f, 0.4947403f }, { decayToNormalised, 1.2f, 0.4567508f },
        { sustainToNormalised, 0.86f, 0.8571429f }, { releaseToNormalised, 3.2f, 0.5914184f },
        { attackToNormalised, 0.001f, 0.0f },  { releaseToNormalised, 12.0f, 1.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (c.curve (c.in), c.out, 2.0e-6f * std::max (1.0f, c.out)) << "input " << c.in;
}

TEST (EnvelopeCurves, InversesRoundTripOverEachRange)
{
    using namespace EnvelopeCurves;
    struct Pair { float (*forward) (float); float (*inverse) (float); float lo, hi; };
    const Pair pairs[] = {
        { normalisedToAttack, attackToNormalised, 0.005f, 5.5f }, { normalisedToDecay, decayToNormalised, 0.035f, 5.0f },
        { normalisedToSustain, sustainToNormalised, 0.02f, 1.0f }, { normalisedToRelease, releaseToNormalised, 0.08f, 9.0f },
    };

    for (const auto& p : pairs)
        for (int i = 0; i <= 100; ++i)
        {
            // 101 evenly spaced points, including both ends of each range.
            const auto x = p.lo + (p.hi - p.lo) * (float) i / 100.0f;
            // The tolerance is scaled by x, so it tightens toward the short end, for example to
            // 5e-8 at attack 0.005.
            EXPECT_NEAR (p.forward (p.inverse (x)), x, 1.0e-5f * x) << x;
        }
}
