/*
 * Fills a NoteDraws from one generator in a fixed sequence: layer phases, then for each unison
 * lane a bank-1 phase, a bank-2 phase and a discarded float, then the seed, the texture phase, a
 * discarded double and the variations.
 */
#include "NoteStart.h"

#include <juce_core/juce_core.h>

NoteDraws drawNote (juce::Random& random, float voiceVariation) noexcept
{
    // One draw per statement keeps the order defined.
    constexpr double twoPi = juce::MathConstants<double>::twoPi;
    NoteDraws d;

    for (auto& phase : d.layerPhases)
        phase = twoPi * random.nextDouble();

    for (int i = 0; i < maxUnisonLanes; ++i)
    {
        d.oscillatorPhases[0][i] = twoPi * random.nextDouble();
        d.oscillatorPhases[1][i] = twoPi * random.nextDouble();
        (void) random.nextFloat();
    }

    // nextInt (2147483646) gives 0..2147483645, so the seed lands in 1..2147483646 and is never
    // zero.
    d.seed = (std::uint32_t) (random.nextInt (2147483646) + 1);

    d.texturePhase = twoPi * random.nextDouble();
    (void) random.nextDouble();

    d.randomOffset = 2.0f * random.nextFloat() - 1.0f;

    const auto m = juce::jlimit (0.0f, 1.0f, voiceVariation);
    auto draw = [&random] { return 2.0f * random.nextFloat() - 1.0f; };

    // Each spread grows with m from a floor; at m = 0.12 the pitch spread is 5·0.12 + 0.5 = 1.1,
    // so the offset lies in −1.1..1.1 cents.
    d.pitchOffsetCents = draw() * (5.0f * m + 0.5f);
    d.panOffset        = draw() * (0.1f * m + 0.01f);
    d.cutoffOffset     = draw() * (0.055f * m + 0.005f);
    d.attackFactor     = 1.0f + draw() * (0.12f * m + 0.015f);
    d.releaseFactor    = 1.0f + draw() * (0.16f * m + 0.02f);
    d.auraPhaseOffset  = draw() * (0.24f * m + 0.02f);
    d.auraRateOffset   = draw() * (0.18f * m + 0.01f);

    d.driftValue = draw();
    d.driftTarget = draw();
    return d;
}
