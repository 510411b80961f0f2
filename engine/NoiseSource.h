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

    /** A fixed number of xorshift32 steps at once. A step only shifts and XORs bits, so `steps` steps of a
        state are the XOR of `steps` steps of each of its bytes alone, which a table holds: exactly that many
        calls of step, with four independent look-ups in place of a chain of dependent shifts. */
    template <int steps>
    class JumpTable
    {
    public:
        constexpr JumpTable() noexcept
        {
            // A long jump is made of sixteen-step jumps, which keeps the work done while compiling within what
            // compilers allow a constant expression.
            if constexpr (steps > 16 && steps % 16 == 0)
                fill (JumpTable<16> {}, steps / 16);
            else
                fill ([] (std::uint32_t x) { return step (x); }, steps);
        }

        constexpr VEYLITH_INLINE std::uint32_t operator() (std::uint32_t x) const noexcept
        {
            return table[0][x & 0xFFu] ^ table[1][(x >> 8) & 0xFFu] ^ table[2][(x >> 16) & 0xFFu] ^ table[3][x >> 24];
        }

    private:
        std::uint32_t table[4][256] {};

        /** Every entry: its byte of a state moved on by `times` calls of `stride`. */
        template <typename Stride>
        constexpr void fill (const Stride& stride, int times) noexcept
        {
            for (int byte = 0; byte < 4; ++byte)
            {
                for (std::uint32_t value = 0; value < 256; ++value)
                {
                    auto x = value << (8 * byte);

                    for (int i = 0; i < times; ++i)
                        x = stride (x);

                    table[byte][value] = x;
                }
            }
        }
    };

    /** The table of `steps` steps, one per instruction set's copy of the code that reads it. */
    template <int steps>
    inline constexpr JumpTable<steps> jump {};

    /** Working memory that fillWhiteNoise needs for `count` values. */
    constexpr int whiteLinks (int count) noexcept   { return count / 4 + 17; }

    /** The xorshift32 states of a tile of white noise, `lanes` by `lanes`, their values, and the interleaves
        that turn the tile's rows into its columns: lanes 0, 1, ... of a and b in turn, from the first half of
        each (zipLow) or from the second (zipHigh). */
    template <int lanes>
    struct WhiteTile;

    template <>
    struct WhiteTile<4>
    {
        typedef std::uint32_t Words __attribute__ ((vector_size (16)));
        typedef float Values __attribute__ ((vector_size (16)));
        template <typename W> static VEYLITH_INLINE W zipLow (W a, W b)    { return __builtin_shufflevector (a, b, 0, 4, 1, 5); }
        template <typename W> static VEYLITH_INLINE W zipHigh (W a, W b)   { return __builtin_shufflevector (a, b, 2, 6, 3, 7); }
    };

    template <>
    struct WhiteTile<8>
    {
        typedef std::uint32_t Words __attribute__ ((vector_size (32)));
        typedef float Values __attribute__ ((vector_size (32)));
        template <typename W> static VEYLITH_INLINE W zipLow (W a, W b)    { return __builtin_shufflevector (a, b, 0, 8, 1, 9, 2, 10, 3, 11); }
        template <typename W> static VEYLITH_INLINE W zipHigh (W a, W b)   { return __builtin_shufflevector (a, b, 4, 12, 5, 13, 6, 14, 7, 15); }
    };

    template <>
    struct WhiteTile<16>
    {
        typedef std::uint32_t Words __attribute__ ((vector_size (64)));
        typedef float Values __attribute__ ((vector_size (64)));

        template <typename W>
        static VEYLITH_INLINE W zipLow (W a, W b)
        {
            return __builtin_shufflevector (a, b, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
        }

        template <typename W>
        static VEYLITH_INLINE W zipHigh (W a, W b)
        {
            return __builtin_shufflevector (a, b, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
        }
    };

    /** A tile's rows into its columns: log2 (lanes) rounds of interleaving row i with row i + lanes / 2. */
    template <int lanes>
    VEYLITH_INLINE void transpose (typename WhiteTile<lanes>::Words (&rows)[(unsigned) lanes]) noexcept
    {
        using Tile = WhiteTile<lanes>;

        for (int round = 1; round < lanes; round *= 2)
        {
            typename Tile::Words next[(unsigned) lanes];

            for (int i = 0; i < lanes / 2; ++i)
            {
                next[2 * i] = Tile::template zipLow<typename Tile::Words> (rows[i], rows[i + lanes / 2]);
                next[2 * i + 1] = Tile::template zipHigh<typename Tile::Words> (rows[i], rows[i + lanes / 2]);
            }

            for (int i = 0; i < lanes; ++i)
                rows[i] = next[i];
        }
    }

    /** The next `count` white-noise values of the state, the same as `count` calls of nextWhiteNoise, `lanes` by
        `lanes` at a time. `links` is working memory of at least whiteLinks (count) entries. */
    template <int lanes>
    VEYLITH_INLINE void fillWhiteNoise (std::uint32_t& state, float* values, std::uint32_t* links, int count) noexcept
    {
        using Tile = WhiteTile<lanes>;
        using Words = typename Tile::Words;
        using Values = typename Tile::Values;
        constexpr int tile = lanes * lanes;
        const int tiles = (count + tile - 1) / tile, rest = count % tile;

        if (count == 0)
            return;

        // links[i] is the state before row i of `lanes` values. The one chain that cannot run in parallel jumps a
        // tile per look-up; the rows' links inside each tile then follow, independently of the other tiles.
        links[0] = state;

        for (int t = 1; t <= tiles; ++t)
            links[t * lanes] = jump<tile> (links[(t - 1) * lanes]);

        for (int t = 0; t < tiles; ++t)
            for (int i = t * lanes + 1; i < (t + 1) * lanes; ++i)
                links[i] = jump<lanes> (links[i - 1]);

        for (int t = 0; t < tiles; ++t)
        {
            // Every row a step at a time, side by side; step k of every row then lies in one register, so the
            // registers turn into the rows' values in order.
            Words x;
            __builtin_memcpy (&x, links + t * lanes, sizeof (x));
            Words rows[(unsigned) lanes];

            for (auto& row : rows)
                row = x = stepOf<Words> (x);

            transpose<lanes> (rows);

            if (t + 1 < tiles || rest == 0)
            {
                for (int i = 0; i < lanes; ++i)
                {
                    const auto white = whiteFromBits<Values, Words> (rows[i]);
                    __builtin_memcpy (values + t * tile + i * lanes, &white, sizeof (white));
                }

                continue;
            }

            std::uint32_t last[(unsigned) tile];
            __builtin_memcpy (last, rows, sizeof (last));

            for (int i = 0; i < rest; ++i)
                values[t * tile + i] = whiteFromBits<float> (last[i]);

            state = last[rest - 1];
            return;
        }

        state = links[tiles * lanes];
    }

    /** Each group of four lanes shifted up by one or two lanes within the group, with 0 shifted in. */
    template <int by, typename Values>
    VEYLITH_INLINE Values shiftedInFours (Values x) noexcept
    {
        static_assert (by == 1 || by == 2);
        const Values zero {};

        if constexpr (sizeof (Values) == 16)
            return by == 1 ? __builtin_shufflevector (zero, x, 0, 4, 5, 6) : __builtin_shufflevector (zero, x, 0, 1, 4, 5);
        else if constexpr (sizeof (Values) == 32)
            return by == 1 ? __builtin_shufflevector (zero, x, 0, 8, 9, 10, 0, 12, 13, 14)
                           : __builtin_shufflevector (zero, x, 0, 0, 8, 9, 0, 0, 12, 13);
        else
            return by == 1 ? __builtin_shufflevector (zero, x, 0, 16, 17, 18, 0, 20, 21, 22, 0, 24, 25, 26, 0, 28, 29, 30)
                           : __builtin_shufflevector (zero, x, 0, 0, 16, 17, 0, 0, 20, 21, 0, 0, 24, 25, 0, 0, 28, 29);
    }

    /** pinkFromWhite over `count` white values in a row, in groups of four, `lanes` values to a register. Each of
        the three one-pole filters p[k] = a·p[k − 1] + b·w[k] runs as a prefix scan (p[k] from the four inputs up
        to k and the state before them, with the powers of a), so the values differ from the one-by-one filter by
        rounding only; every width gives the same bits. Only the states before the groups form a chain, a
        multiply and an add per group, taken one lane at a time. */
    template <int lanes = 4>
    VEYLITH_INLINE void pinkStretch (float (&pink)[3], const float* white, float* out, int count) noexcept
    {
        using Values = typename WhiteTile<lanes>::Values;
        static constexpr float a[3] = { 0.99765f, 0.963f, 0.57f };
        static constexpr float b[3] = { 0.099046f, 0.2965164f, 1.0526913f };
        constexpr int groups = lanes / 4;
        float state[3] = { pink[0], pink[1], pink[2] };
        Values powers[3], group;

        for (int j = 0; j < lanes; ++j)
            group[j] = (float) (j / 4);

        for (int k = 0; k < 3; ++k)
        {
            const float a1 = a[k], a2 = a1 * a1, a3 = a2 * a1, a4 = a2 * a2;

            for (int j = 0; j < lanes; ++j)
                powers[k][j] = j % 4 == 0 ? a1 : (j % 4 == 1 ? a2 : (j % 4 == 2 ? a3 : a4));
        }

        int i = 0;

        for (; i + lanes <= count; i += lanes)
        {
            Values w;
            __builtin_memcpy (&w, white + i, sizeof (w));
            Values sum = w * 0.1848f;

            for (int k = 0; k < 3; ++k)
            {
                const float a1 = a[k], a2 = a1 * a1;
                Values x = w * b[k];
                x += a1 * shiftedInFours<1> (x);     // x[j] + a·x[j − 1]
                x += a2 * shiftedInFours<2> (x);     // then + a²·(the two before)

                // and the state before each group: the one before the register, then the last lane of each group
                // in turn, that lane's sum taken alone
                Values before = Values {} + state[k];

                for (int g = 0; g < groups; ++g)
                {
                    if (g > 0)
                        before = group == (float) g ? Values {} + state[k] : before;

                    state[k] = x[4 * g + 3] + powers[k][3] * state[k];
                }

                x += powers[k] * before;
                sum += x;
            }

            const Values p = 0.2f * sum;
            const Values limited = p < -1.0f ? Values {} - 1.0f : (p > 1.0f ? Values {} + 1.0f : p);
            __builtin_memcpy (out + i, &limited, sizeof (limited));
        }

        for (int k = 0; k < 3; ++k)
            pink[k] = state[k];

        if constexpr (lanes > 4)
        {
            pinkStretch<4> (pink, white + i, out + i, count - i);
        }
        else
        {
            for (; i < count; ++i)
                out[i] = pinkFromWhite (white[i], pink);
        }
    }
}
