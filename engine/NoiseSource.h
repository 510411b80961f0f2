#pragma once

#include <juce_core/juce_core.h>

/*  The engine's random streams: one xorshift32 step serves the white noise (`noiseSeed`), the sparkle events
    (`sparkleSeed`) and each voice's own walks (`voiceSeed`); the pink noise filters the same white stream. */
namespace NoiseSource
{
    /** One xorshift32 step on the state; the low 24 bits mapped onto −1..1, both ends included. */
    inline float nextWhiteNoise (juce::uint32& state) noexcept
    {
        auto x = state;
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        state = x;
        return (float) (x & 0xFFFFFFu) / 8388607.5f - 1.0f;
    }

    /** Three one-pole filters over one white sample (Paul Kellet's economy pink), limited to −1..1. */
    inline float nextPinkNoise (juce::uint32& state, float (&pink)[3]) noexcept
    {
        const auto w = nextWhiteNoise (state);
        pink[0] = 0.99765f * pink[0] + 0.099046f * w;
        pink[1] = 0.963f * pink[1] + 0.2965164f * w;
        pink[2] = 0.57f * pink[2] + 1.0526913f * w;
        return juce::jlimit (-1.0f, 1.0f, 0.2f * (pink[0] + pink[1] + pink[2] + 0.1848f * w));
    }
}
