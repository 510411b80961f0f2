#pragma once

#include "VoiceLayout.h"

#include <cstdint>

/*  The engine's random streams: one xorshift32 step serves the white noise (SharedNoise), the sparkle events
    (Sparkle) and each voice's own walks (its seed lane); the pink noise filters the same white stream. The step
    and its mapping onto −1..1 are written once over any `Maths` policy, so that a voice's stream steps the
    same in every render. Includes nothing with code: the kernels of every instruction set share it. */
namespace NoiseSource
{
    /** One xorshift32 step, of one state or of a state per lane. */
    template <typename Words>
    constexpr VEYLITH_INLINE Words stepOf (Words x) noexcept
    {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return x;
    }

    constexpr VEYLITH_INLINE std::uint32_t step (std::uint32_t x) noexcept   { return stepOf (x); }

    /** A state's low 24 bits (or each lane's) mapped onto −1..1, both ends included. */
    template <typename Value, typename Words>
    VEYLITH_INLINE Value whiteFromBits (Words x) noexcept
    {
        const auto low = x & 0xFFFFFFu;     // exact as a float, and as a signed integer

        if constexpr (sizeof (Words) == sizeof (std::uint32_t))
            return (float) low / 8388607.5f - 1.0f;
        else
            return __builtin_convertvector ((decltype (low < low)) low, Value) / 8388607.5f - 1.0f;
    }

    template <typename Maths>
    VEYLITH_INLINE typename Maths::Value whiteOf (typename Maths::Words x) noexcept
    {
        return whiteFromBits<typename Maths::Value> (x);
    }

    /** One step of each lane's state, and its white-noise value. */
    template <typename Maths>
    VEYLITH_INLINE typename Maths::Value nextWhiteOf (typename Maths::Words& state) noexcept
    {
        state = stepOf (state);
        return whiteOf<Maths> (state);
    }

    /** One step on the state, and its white-noise value. */
    VEYLITH_INLINE float nextWhiteNoise (std::uint32_t& state) noexcept
    {
        state = step (state);
        return whiteFromBits<float> (state);
    }

    /** Three one-pole filters over one white sample (Paul Kellet's economy pink), limited to −1..1. */
    VEYLITH_INLINE float pinkFromWhite (float w, float (&pink)[3]) noexcept
    {
        pink[0] = 0.99765f * pink[0] + 0.099046f * w;
        pink[1] = 0.963f * pink[1] + 0.2965164f * w;
        pink[2] = 0.57f * pink[2] + 1.0526913f * w;
        const auto sum = 0.2f * (pink[0] + pink[1] + pink[2] + 0.1848f * w);
        const auto aboveFloor = -1.0f < sum ? sum : -1.0f;
        return aboveFloor < 1.0f ? aboveFloor : 1.0f;
    }

    /** pinkFromWhite over `count` white values in a row, four at a time. Each of the three one-pole filters
        p[k] = a·p[k − 1] + b·w[k] runs as a prefix scan (p[k] from the four inputs up to k and the state before
        them, with the powers of a), so the values differ from the one-by-one filter by rounding only. */
    VEYLITH_INLINE void pinkStretch (float (&pink)[3], const float* white, float* out, int count) noexcept
    {
        typedef float Four __attribute__ ((vector_size (16)));
        static constexpr float a[3] = { 0.99765f, 0.963f, 0.57f };
        static constexpr float b[3] = { 0.099046f, 0.2965164f, 1.0526913f };
        const Four zero {};
        int i = 0;

        for (; i + 4 <= count; i += 4)
        {
            Four w;
            __builtin_memcpy (&w, white + i, sizeof (w));
            Four sum = w * 0.1848f;

            for (int k = 0; k < 3; ++k)
            {
                const float a1 = a[k], a2 = a1 * a1, a3 = a2 * a1, a4 = a2 * a2;
                Four x = w * b[k];
                x += a1 * __builtin_shufflevector (zero, x, 0, 4, 5, 6);     // x[j] + a·x[j − 1]
                x += a2 * __builtin_shufflevector (zero, x, 0, 1, 4, 5);     // then + a²·(the two before)
                x += Four { a1, a2, a3, a4 } * pink[k];                          // and the state before the four
                pink[k] = x[3];
                sum += x;
            }

            const Four p = 0.2f * sum;
            const Four limited = p < -1.0f ? Four {} - 1.0f : (p > 1.0f ? Four {} + 1.0f : p);
            __builtin_memcpy (out + i, &limited, sizeof (limited));
        }

        for (; i < count; ++i)
            out[i] = pinkFromWhite (white[i], pink);
    }

    /** A fixed number of xorshift32 steps at once. A step only shifts and XORs bits, so `steps` steps of a
        state are the XOR of `steps` steps of each of its bytes alone, which a table holds: exactly that many
        calls of step, with four independent look-ups in place of a chain of dependent shifts. */
    template <int steps>
    class JumpTable
    {
    public:
        constexpr JumpTable() noexcept
        {
            for (int byte = 0; byte < 4; ++byte)
            {
                for (std::uint32_t value = 0; value < 256; ++value)
                {
                    auto x = value << (8 * byte);

                    for (int i = 0; i < steps; ++i)
                        x = step (x);

                    table[byte][value] = x;
                }
            }
        }

        VEYLITH_INLINE std::uint32_t operator() (std::uint32_t x) const noexcept
        {
            return table[0][x & 0xFFu] ^ table[1][(x >> 8) & 0xFFu] ^ table[2][(x >> 16) & 0xFFu] ^ table[3][x >> 24];
        }

    private:
        std::uint32_t table[4][256] {};
    };

    inline constexpr JumpTable<4> fourSteps {};
    inline constexpr JumpTable<16> sixteenSteps {};

    /** The next `count` white-noise values of the state, the same as `count` calls of nextWhiteNoise. `links`
        is working memory of at least count / 4 + 4 entries. */
    VEYLITH_INLINE void fillWhiteNoise (std::uint32_t& state, float* values, std::uint32_t* links, int count) noexcept
    {
        typedef std::uint32_t Four __attribute__ ((vector_size (16)));
        typedef float FourValues __attribute__ ((vector_size (16)));
        const int groups = count / 4;

        // links[j] is the state before group j of four. The one chain that cannot run in parallel jumps sixteen
        // steps per look-up; the links between its stops then follow, independently of each other's stops.
        links[0] = state;

        for (int j = 0; j + 4 <= groups; j += 4)
            links[j + 4] = sixteenSteps (links[j]);

        for (int j = 0; j < groups; j += 4)
            for (int i = 1; i < 4 && j + i <= groups; ++i)
                links[j + i] = fourSteps (links[j + i - 1]);

        for (int j = groups + 1; j < groups + 4; ++j)
            links[j] = 0;

        // The states inside four groups at once, turned so that each group's four states lie together.

        for (int j = 0; j < groups; j += 4)
        {
            Four link, next;
            __builtin_memcpy (&link, links + j, sizeof (link));
            __builtin_memcpy (&next, links + j + 1, sizeof (next));
            const Four a = stepOf (link), b = stepOf (a), c = stepOf (b);
            const Four t0 = __builtin_shufflevector (a, b, 0, 4, 1, 5), t1 = __builtin_shufflevector (a, b, 2, 6, 3, 7);
            const Four t2 = __builtin_shufflevector (c, next, 0, 4, 1, 5), t3 = __builtin_shufflevector (c, next, 2, 6, 3, 7);
            const Four group[4] = { __builtin_shufflevector (t0, t2, 0, 1, 4, 5), __builtin_shufflevector (t0, t2, 2, 3, 6, 7),
                                    __builtin_shufflevector (t1, t3, 0, 1, 4, 5), __builtin_shufflevector (t1, t3, 2, 3, 6, 7) };

            for (int i = 0; i < 4 && j + i < groups; ++i)
            {
                const auto white = whiteFromBits<FourValues> (group[i]);
                __builtin_memcpy (values + 4 * (j + i), &white, sizeof (white));
            }
        }

        auto x = links[groups];

        for (int i = 4 * groups; i < count; ++i)
        {
            values[i] = nextWhiteNoise (x);
        }

        state = x;
    }
}
