#pragma once

#include "PhaseWrap.h"
#include "VoiceLayout.h"

/*  The maths of the vector render, written once over the width of its lanes. The per-sample formulas take it
    as their `Maths` policy (PlainMaths.h is the other one): a Value holds one float per voice of the lanes it
    works on, a Phase one double, a Mask one comparison, a Words one generator state.

    An instruction-set policy (`Isa`) gives the lane types of its width and the few operations whose best
    instruction differs between instruction sets: multiply-add, minimum and maximum, floor, square root,
    conversions, the bits of a mask, and the parts its doubles come in. Everything else is written here once:
    sine, cosine and tanh by polynomials (a Cody-Waite reduction by π, minimax polynomials within 1.2e-7 of sin
    and cos, a minimax rational within 3e-7 of tanh), the phase steps, and the arguments the sines take from
    the phases.
    LaneMaths<ScalarIsa> (`FastMaths`) is the same maths one value at a time, for the stages of the vector
    render that are not per voice.

    Includes nothing of the standard library or JUCE, so that the kernel of each instruction set can include it
    after its target pragma. The kernels are compiled without contracted multiply-adds: the polynomials ask for
    them where the instruction set has them, and every other step gives the plain render's bits. */

/** The vector types of `lanes` lanes, for an instruction-set policy to build on; GCC splits a type wider than the
    instruction set's registers. A comparison gives all bits set in a lane where it holds. */
template <int lanes>
struct LaneTypes
{
    static constexpr int width = lanes;
    typedef float Floats __attribute__ ((vector_size (4 * lanes)));
    typedef int Ints __attribute__ ((vector_size (4 * lanes)));
    typedef unsigned Words __attribute__ ((vector_size (4 * lanes)));
    using Mask = Ints;
};

/** The doubles for the lanes of a register of floats (twice its size), as two halves, each a register of doubles
    or itself two halves. GCC handles a vector of doubles wider than the registers poorly (it compares it lane by
    lane and moves it through memory), and an array of parts alike, so the halves are named. */
template <typename Half>
struct DoubleHalves
{
    Half low, high;

    friend VEYLITH_INLINE DoubleHalves operator+ (const DoubleHalves& a, const DoubleHalves& b)   { return { a.low + b.low, a.high + b.high }; }
    friend VEYLITH_INLINE DoubleHalves operator* (const DoubleHalves& a, double scale)             { return { a.low * scale, a.high * scale }; }
};

/** Loads and stores of doubles, half by half (a copy of the whole would go through memory in pieces that the
    halves could not be read back from at once). */
template <typename Doubles>
VEYLITH_INLINE void loadDoubles (Doubles& x, const double* p)    { __builtin_memcpy (&x, p, sizeof (x)); }

template <typename Doubles>
VEYLITH_INLINE void storeDoubles (double* p, const Doubles& x)   { __builtin_memcpy (p, &x, sizeof (x)); }

template <typename Half>
VEYLITH_INLINE void loadDoubles (DoubleHalves<Half>& x, const double* p)
{
    loadDoubles (x.low, p);
    loadDoubles (x.high, p + sizeof (Half) / sizeof (double));
}

template <typename Half>
VEYLITH_INLINE void storeDoubles (double* p, const DoubleHalves<Half>& x)
{
    storeDoubles (p, x.low);
    storeDoubles (p + sizeof (Half) / sizeof (double), x.high);
}

/** limit taken off each lane that has reached it. */
template <typename Doubles>
VEYLITH_INLINE Doubles subtractWhereReached (Doubles x, double limit)
{
    using Mask = decltype (x >= x);
    return x - (Doubles) ((Mask) (x >= limit) & (Mask) (limit - Doubles {}));
}

template <typename Half>
VEYLITH_INLINE DoubleHalves<Half> subtractWhereReached (const DoubleHalves<Half>& x, double limit)
{
    return { subtractWhereReached (x.low, limit), subtractWhereReached (x.high, limit) };
}

/** Each lane through the full phase wrap. */
template <typename Doubles>
VEYLITH_INLINE Doubles wrappedOneByOne (Doubles x)
{
    for (int i = 0; i < (int) (sizeof (Doubles) / sizeof (double)); ++i)
        x[i] = PhaseWrap::wrap (x[i]);

    return x;
}

template <typename Half>
VEYLITH_INLINE DoubleHalves<Half> wrappedOneByOne (const DoubleHalves<Half>& x)
{
    return { wrappedOneByOne (x.low), wrappedOneByOne (x.high) };
}

/** One lane: plain scalars, with the multiply-add left unfused. */
struct ScalarIsa
{
    static constexpr int width = 1;
    using Floats = float;
    using Ints = int;
    using Mask = bool;
    using Words = unsigned;
    using Doubles = double;

    static VEYLITH_INLINE float multiplyAdd (float a, float b, float c)   { return a * b + c; }
    static VEYLITH_INLINE float minimum (float a, float b)                { return a < b ? a : b; }
    static VEYLITH_INLINE float maximum (float a, float b)                { return a > b ? a : b; }
    static VEYLITH_INLINE float floor (float x)                           { return __builtin_floorf (x); }
    static VEYLITH_INLINE float squareRoot (float x)                      { return __builtin_sqrtf (x); }
    static VEYLITH_INLINE float toFloats (int x)                          { return (float) x; }
    static VEYLITH_INLINE float narrow (double x)                         { return (float) x; }
    static VEYLITH_INLINE unsigned bits (bool m)                          { return m ? 1u : 0u; }
};

template <typename Isa>
struct LaneMaths
{
    static constexpr bool plain = false;
    static constexpr int width = Isa::width;

    using Value = typename Isa::Floats;
    using Ints = typename Isa::Ints;
    using Mask = typename Isa::Mask;
    using Words = typename Isa::Words;
    using Phase = typename Isa::Doubles;

    static_assert (numVoices % width == 0, "a register takes a whole number of voices");

    //==============================================================================
    // Memory: the lanes of voices first .. first + width − 1 of a per-voice array.
    template <typename T>
    static VEYLITH_INLINE T loadAs (const void* p)              { T x; __builtin_memcpy (&x, p, sizeof (x)); return x; }
    template <typename T>
    static VEYLITH_INLINE void storeAs (void* p, T x)           { __builtin_memcpy (p, &x, sizeof (x)); }

    static VEYLITH_INLINE Value load (const float* lanes, int first)            { return loadAs<Value> (lanes + first); }
    static VEYLITH_INLINE void store (float* lanes, int first, Value x)         { storeAs (lanes + first, x); }
    static VEYLITH_INLINE Phase loadPhase (const double* lanes, int first)      { Phase x; loadDoubles (x, lanes + first); return x; }
    static VEYLITH_INLINE void storePhase (double* lanes, int first, Phase x)   { storeDoubles (lanes + first, x); }
    static VEYLITH_INLINE Words loadWords (const unsigned* lanes, int first)    { return loadAs<Words> (lanes + first); }
    static VEYLITH_INLINE void storeWords (unsigned* lanes, int first, Words x) { storeAs (lanes + first, x); }
    static VEYLITH_INLINE Ints loadInts (const int* lanes, int first)           { return loadAs<Ints> (lanes + first); }
    static VEYLITH_INLINE void storeInts (int* lanes, int first, Ints x)        { storeAs (lanes + first, x); }

    /** A per-voice flag stored as all bits set (on) or none. */
    static VEYLITH_INLINE Mask loadMask (const int* lanes, int first)           { return (Mask) loadInts (lanes, first); }

    //==============================================================================
    /** x in every lane; lanes already are themselves. */
    template <typename T>
    static VEYLITH_INLINE Value splat (T x)                      { return x - Value {}; }
    static VEYLITH_INLINE Ints splatInts (int x)                 { return x - Ints {}; }

    static VEYLITH_INLINE Value select (Mask m, Value a, Value b)   { return m ? a : b; }
    static VEYLITH_INLINE Ints selectInts (Mask m, Ints a, Ints b)  { return m ? a : b; }
    static VEYLITH_INLINE Words selectWords (Mask m, Words a, Words b) { return m ? a : b; }
    static VEYLITH_INLINE Mask andNot (Mask a, Mask b)              { return a & ~b; }
    static VEYLITH_INLINE unsigned bits (Mask m)                    { return Isa::bits (m); }

    static VEYLITH_INLINE Value multiplyAdd (Value a, Value b, Value c) { return Isa::multiplyAdd (a, b, c); }
    static VEYLITH_INLINE Value min (Value a, Value b)               { return Isa::minimum (a, b); }
    static VEYLITH_INLINE Value max (Value a, Value b)               { return Isa::maximum (a, b); }
    static VEYLITH_INLINE Value limit (float lo, float hi, Value x)  { return min (max (x, splat (lo)), splat (hi)); }
    static VEYLITH_INLINE Value floor (Value x)                      { return Isa::floor (x); }
    static VEYLITH_INLINE Value fraction (Value x)                   { return x - floor (x); }
    static VEYLITH_INLINE Value sqrt (Value x)                       { return Isa::squareRoot (x); }
    static VEYLITH_INLINE Value toValue (Ints x)                     { return Isa::toFloats (x); }
    static VEYLITH_INLINE Value narrow (Phase x)                     { return Isa::narrow (x); }

    static VEYLITH_INLINE Value abs (Value x)
    {
        const Words magnitude = loadAs<Words> (&x) & 0x7fffffffu;
        return loadAs<Value> (&magnitude);
    }

    //==============================================================================
    // Sine and cosine.

    /** x = k·π + r with k the nearest whole number and |r| ≤ π/2. sin and cos change sign with each π, so
        `oddSign` has the sign bit set where k is odd. π comes in three parts, the first two short enough that k
        times them is exact for the render's |k| < 2^15. */
    static VEYLITH_INLINE Value reduceByPi (Value x, Words& oddSign)
    {
        const Value shifted = x * 0.318309886183790671538f + 12582912.0f;   // adding 1.5·2^23 rounds to a whole number
        oddSign = loadAs<Words> (&shifted) << 31;
        const Value k = shifted - 12582912.0f;
        return multiplyAdd (k, splat (-1.509957990978376432e-7f),
                            multiplyAdd (k, splat (-9.67502593994140625e-4f), multiplyAdd (k, splat (-3.140625f), x)));
    }

    /** sin r = r + r³·S(r²) and cos r = 1 − r²/2 + r⁴·C(r²) on |r| ≤ π/2, z = r². */
    static VEYLITH_INLINE Value sineOfReduced (Value r, Value z)
    {
        const Value p = multiplyAdd (multiplyAdd (multiplyAdd (splat (2.5998695e-06f), z, splat (-0.000198065318f)), z,
                                                  splat (0.00833301619f)), z, splat (-0.166666567f));
        return multiplyAdd (p * z, r, r);
    }

    static VEYLITH_INLINE Value cosineOfReduced (Value z)
    {
        const Value p = multiplyAdd (multiplyAdd (multiplyAdd (splat (-2.61921627e-07f), z, splat (2.4769226e-05f)), z,
                                                  splat (-0.00138885679f)), z, splat (0.0416666567f));
        return multiplyAdd (p * z, z, multiplyAdd (splat (-0.5f), z, splat (1.0f)));
    }

    static VEYLITH_INLINE Value flipSign (Value x, Words sign)
    {
        const Words flipped = loadAs<Words> (&x) ^ sign;
        return loadAs<Value> (&flipped);
    }

    static VEYLITH_INLINE void sinCos (Value x, Value& s, Value& c)
    {
        Words odd;
        const Value r = reduceByPi (x, odd);
        const Value z = r * r;
        s = flipSign (sineOfReduced (r, z), odd);
        c = flipSign (cosineOfReduced (z), odd);
    }

    static VEYLITH_INLINE Value sin (Value x)
    {
        Words odd;
        const Value r = reduceByPi (x, odd);
        return flipSign (sineOfReduced (r, r * r), odd);
    }

    //==============================================================================
    // tanh.

    /** x·P(x²) / Q(x²), within 3e-7 of tanh for |x| ≤ 9.02. */
    static VEYLITH_INLINE Value tangentRational (Value x)
    {
        const Value z = x * x;
        const Value p = multiplyAdd (multiplyAdd (multiplyAdd (multiplyAdd (splat (1.33832811e-08f), z, splat (2.0635176e-05f)), z,
                                                               splat (0.00349742267f)), z, splat (0.133826599f)), z, splat (1.0f));
        const Value q = multiplyAdd (multiplyAdd (multiplyAdd (multiplyAdd (splat (7.78985907e-07f), z, splat (0.000328845694f)), z,
                                                               splat (0.0258842316f)), z, splat (0.467159808f)), z, splat (1.0f));
        return x * p / q;
    }

    /** The rational, limited to ±1 beyond where it holds (tanh rounds to ±1 there), so it saturates exactly and
        never gives not-a-number for a finite input. */
    static VEYLITH_INLINE Value tanh (Value x)
    {
        return limit (-1.0f, 1.0f, tangentRational (limit (-9.02f, 9.02f, x)));
    }

    /** tanh of an argument within ±3, as the waveform shapes' bounded sums are: there neither limit acts (the
        rational stays below 0.9951 for every float up to 3), so leaving them out changes no bit. */
    static VEYLITH_INLINE Value moderateTanh (Value x)
    {
        return tangentRational (x);
    }

    //==============================================================================
    // Phases, in double precision, and the single-precision arguments the sines take from them.

    /** A phase step: add the increment, then take 2π off once. When the block's increments can reach a cycle
        (a note near the sample rate), each lane goes through the full wrap instead. */
    static VEYLITH_INLINE Phase stepPhase (Phase p, Phase increment, bool belowCycle)
    {
        p = p + increment;

        if constexpr (width == 1)
            return belowCycle ? (p >= PhaseWrap::twoPi ? p - PhaseWrap::twoPi : p) : PhaseWrap::wrap (p);
        else
            return belowCycle ? subtractWhereReached (p, PhaseWrap::twoPi) : wrappedOneByOne (p);
    }

    /** scale·phase + offset as the argument of a sine: the phase narrows first, the rest runs in single precision. */
    static VEYLITH_INLINE Value angle (double scale, Phase phase, double offset)
    {
        return multiplyAdd (splat ((float) scale), narrow (phase), splat ((float) offset));
    }

    static VEYLITH_INLINE Value angleWith (double scale, Phase phase, Value offset)
    {
        return multiplyAdd (splat ((float) scale), narrow (phase), offset);
    }

    static VEYLITH_INLINE Value angleWith (double scale, Phase phase, Value offset, Value extra)
    {
        return angleWith (scale, phase, offset) + extra;
    }

    /** scale·phase + shift with a shift in double precision. */
    static VEYLITH_INLINE Value angleShifted (double scale, Phase phase, Phase shift)
    {
        return multiplyAdd (splat ((float) scale), narrow (phase), narrow (shift));
    }

    /** scale·phase + offset for a phase every voice shares. */
    static VEYLITH_INLINE Value sharedAngle (double scale, double phase, Value offset)
    {
        return splat ((float) (scale * phase)) + offset;
    }
};

/** The lane maths one value at a time. */
using FastMaths = LaneMaths<ScalarIsa>;
