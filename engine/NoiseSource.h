#pragma once

#include <juce_core/juce_core.h>

/*  The engine's random streams: one xorshift32 step serves the white noise (`noiseSeed`), the sparkle events
    (`sparkleSeed`) and each voice's own walks (`voiceSeed`); the pink noise filters the same white stream. */
namespace NoiseSource
{
    /** One xorshift32 step. */
    constexpr juce::uint32 step (juce::uint32 x) noexcept
    {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return x;
    }

    /** A state's low 24 bits mapped onto −1..1, both ends included. */
    inline float whiteFromState (juce::uint32 x) noexcept
    {
        return (float) (x & 0xFFFFFFu) / 8388607.5f - 1.0f;
    }

    /** One step on the state, and its white-noise value. */
    inline float nextWhiteNoise (juce::uint32& state) noexcept
    {
        state = step (state);
        return whiteFromState (state);
    }

    /** Three one-pole filters over one white sample (Paul Kellet's economy pink), limited to −1..1. */
    inline float pinkFromWhite (float w, float (&pink)[3]) noexcept
    {
        pink[0] = 0.99765f * pink[0] + 0.099046f * w;
        pink[1] = 0.963f * pink[1] + 0.2965164f * w;
        pink[2] = 0.57f * pink[2] + 1.0526913f * w;
        return juce::jlimit (-1.0f, 1.0f, 0.2f * (pink[0] + pink[1] + pink[2] + 0.1848f * w));
    }

    inline float nextPinkNoise (juce::uint32& state, float (&pink)[3]) noexcept
    {
        return pinkFromWhite (nextWhiteNoise (state), pink);
    }

    /** Four xorshift32 steps at once. A step only shifts and XORs bits, so four steps of a state are the XOR of
        four steps of each of its bytes alone, which a table holds: exactly step (step (step (step (x)))), with
        four independent look-ups in place of twelve dependent shifts. */
    class FourSteps
    {
    public:
        constexpr FourSteps() noexcept
        {
            for (int byte = 0; byte < 4; ++byte)
            {
                for (juce::uint32 value = 0; value < 256; ++value)
                {
                    auto x = value << (8 * byte);

                    for (int i = 0; i < 4; ++i)
                        x = step (x);

                    table[byte][value] = x;
                }
            }
        }

        juce::uint32 operator() (juce::uint32 x) const noexcept
        {
            return table[0][x & 0xFFu] ^ table[1][(x >> 8) & 0xFFu] ^ table[2][(x >> 16) & 0xFFu] ^ table[3][x >> 24];
        }

    private:
        juce::uint32 table[4][256] {};
    };

    inline constexpr FourSteps fourSteps {};

    /** The next `count` white-noise values of the state, the same as `count` calls of nextWhiteNoise. `states`
        is working memory of at least `count` entries. */
    inline void fillWhiteNoise (juce::uint32& state, float* values, juce::uint32* states, int count) noexcept
    {
        auto x = state;
        int i = 0;

        // The chain from one state to the next runs through the table; the three states between hang off it.
        for (; i + 4 <= count; i += 4)
        {
            const auto next = fourSteps (x);
            states[i] = step (x);
            states[i + 1] = step (states[i]);
            states[i + 2] = step (states[i + 1]);
            states[i + 3] = next;
            x = next;
        }

        for (; i < count; ++i)
            states[i] = x = step (x);

        state = x;

        for (i = 0; i < count; ++i)
            values[i] = whiteFromState (states[i]);
    }
}
