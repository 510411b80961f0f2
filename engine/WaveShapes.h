#pragma once

#include "VoiceLayout.h"

/*  The waveform shapes the oscillators, the aura, the fifth stack and the sparkle share, over any `Maths` policy:
    a Value of phases (radians, already in single precision) gives a Value of samples.

    Where `Maths::plain` is set each shape is evaluated as its formula is written, sine by sine. The fast maths
    evaluate the same shape from one sine-cosine pair of the phase, which differs only by rounding: with s = sin φ
    and c = cos φ, sin 2φ = 2sc, sin 3φ = s(3 − 4s²), sin 4φ = 4sc(1 − 2s²) and sin (φ + kπ) = s·cos kπ + c·sin kπ.
    Includes nothing: the kernels of every instruction set share it. */
namespace WaveShapes
{
    constexpr float pi = 3.14159265358979323846f;
    constexpr float inverseTwoPi = 0.159154943091895335768883763372514362f;

    /** The phase shift kπ of a shaped sine, fixed for a block: k, and its cosine and sine for the fast form. */
    struct Shift
    {
        float k = 0.0f, cosKPi = 1.0f, sinKPi = 0.0f;
    };

    VEYLITH_INLINE Shift shiftOf (float k)   { return { k, __builtin_cosf (k * pi), __builtin_sinf (k * pi) }; }

    /** −1 at phase 0, +1 at half a cycle; any phase, also below 0, gives a value within ±1. */
    template <typename Maths>
    VEYLITH_INLINE typename Maths::Value triangle (typename Maths::Value phi)
    {
        return 1.0f - 4.0f * Maths::abs (Maths::fraction (phi * inverseTwoPi) - 0.5f);
    }

    /** 0.12·sin 2φ + 0.58·sin φ + (0.16/3)·sin 3φ + 0.025·sin 4φ, from s = sin φ and c = cos φ:
        s·(0.74 − (0.64/3)·s²) + sc·(0.34 − 0.2·s²). */
    template <typename Maths>
    VEYLITH_INLINE typename Maths::Value softSawFromSinCos (typename Maths::Value s, typename Maths::Value c)
    {
        const auto ss = s * s;
        return Maths::multiplyAdd (s, Maths::multiplyAdd (Maths::splat (-0.64f / 3.0f), ss, Maths::splat (0.74f)),
                                   s * c * Maths::multiplyAdd (Maths::splat (-0.2f), ss, Maths::splat (0.34f)));
    }

    template <typename Maths>
    VEYLITH_INLINE typename Maths::Value softSaw (typename Maths::Value phi)
    {
        if constexpr (Maths::plain)
        {
            return 0.12f * Maths::sin (2.0f * phi) + 0.58f * Maths::sin (phi)
                 + (0.16f / 3.0f) * Maths::sin (3.0f * phi) + 0.025f * Maths::sin (4.0f * phi);
        }
        else
        {
            typename Maths::Value s, c;
            Maths::sinCos (phi, s, c);
            return softSawFromSinCos<Maths> (s, c);
        }
    }

    /** tanh (1.7·(sin φ − 0.42·sin (φ + shift·π))), the shift per lane (the pulse width of the shaped pulse). */
    template <typename Maths>
    VEYLITH_INLINE typename Maths::Value shapedSine (typename Maths::Value phi, typename Maths::Value shift)
    {
        return Maths::moderateTanh (1.7f * (Maths::sin (phi) - 0.42f * Maths::sin (phi + shift * pi)));
    }

    /** The shaped sine for a shift fixed for the block: 1.7·(s − 0.42·(s·cos kπ + c·sin kπ)), gathered by s and c,
        which stays within ±2.42. */
    template <typename Maths>
    VEYLITH_INLINE typename Maths::Value shapedFromSinCos (typename Maths::Value s, typename Maths::Value c, const Shift& shift)
    {
        return Maths::moderateTanh (Maths::multiplyAdd (s, Maths::splat (1.7f * (1.0f - 0.42f * shift.cosKPi)),
                                                        c * Maths::splat (-1.7f * 0.42f * shift.sinKPi)));
    }

    template <typename Maths>
    VEYLITH_INLINE typename Maths::Value shapedSine (typename Maths::Value phi, const Shift& shift)
    {
        if constexpr (Maths::plain)
        {
            return shapedSine<Maths> (phi, shift.k);
        }
        else
        {
            typename Maths::Value s, c;
            Maths::sinCos (phi, s, c);
            return shapedFromSinCos<Maths> (s, c, shift);
        }
    }

    /** The weights of the blend's four shapes: sine, triangle, soft saw and shaped sine. */
    template <typename Value>
    struct BlendMix
    {
        Value sine, triangle, softSaw, shaped;
    };

    /** The blend's weights from its brightness a (per lane), darkness b and bite c. */
    template <typename Maths>
    VEYLITH_INLINE BlendMix<typename Maths::Value> blendMix (typename Maths::Value a, float b, float c)
    {
        const auto l = Maths::limit (0.0f, 1.0f, 0.74f * a);
        return { 0.62f - 0.2f * l, 0.2f * Maths::limit (0.0f, 1.0f, Maths::splat (0.72f * b)) + 0.28f, 0.36f * l + 0.18f,
                 0.18f * Maths::limit (0.0f, 1.0f, Maths::splat (0.58f * c)) };
    }

    /** The blend's shaped sine shifts by (0.16·b + 0.28)π; the lone shaped sine by (0.15·b + 0.31)π. */
    VEYLITH_INLINE float blendShift (float darkness)     { return 0.16f * darkness + 0.28f; }
    VEYLITH_INLINE float shapedShift (float darkness)    { return 0.15f * darkness + 0.31f; }

    /** tanh (0.86·(sine + triangle + soft saw + shaped sine, weighted)), the weights the same in every lane (a
        bank's, fixed for the block) or each lane's own (the aura's). */
    template <typename Maths, typename Weight>
    VEYLITH_INLINE typename Maths::Value blend (typename Maths::Value phi, const BlendMix<Weight>& w, const Shift& shift)
    {
        if constexpr (Maths::plain)
        {
            return Maths::tanh (0.86f * (w.sine * Maths::sin (phi) + w.triangle * triangle<Maths> (phi)
                                         + w.softSaw * softSaw<Maths> (phi) + w.shaped * shapedSine<Maths> (phi, shift)));
        }
        else
        {
            // 0.86 and the weights folded into the soft saw's polynomial in s and c; the sum stays within ±1.6
            using Value = typename Maths::Value;
            const float g = 0.86f;
            Value s, c;
            Maths::sinCos (phi, s, c);
            const Value ss = s * s;
            const auto gw = g * w.softSaw;
            const Value sinePart = s * Maths::multiplyAdd (Maths::splat (gw * (-0.64f / 3.0f)), ss, Maths::splat (g * (w.sine + 0.74f * w.softSaw)));
            const Value cosinePart = s * c * Maths::multiplyAdd (Maths::splat (gw * -0.2f), ss, Maths::splat (gw * 0.34f));
            const Value sum = Maths::multiplyAdd (Maths::splat (g * w.triangle), triangle<Maths> (phi), sinePart + cosinePart);
            return Maths::moderateTanh (Maths::multiplyAdd (Maths::splat (g * w.shaped), shapedFromSinCos<Maths> (s, c, shift), sum));
        }
    }

    /** tanh (0.16·triangle (2φ) + 0.42·softSaw (φ/2) + 0.52·sin φ); the sum stays within ±1.1. */
    template <typename Maths>
    VEYLITH_INLINE typename Maths::Value organ (typename Maths::Value phi)
    {
        if constexpr (Maths::plain)
        {
            return Maths::tanh (0.16f * triangle<Maths> (phi + phi) + 0.42f * softSaw<Maths> (phi * 0.5f) + 0.52f * Maths::sin (phi));
        }
        else
        {
            // sin φ from the half-angle pair the soft saw needs anyway
            typename Maths::Value sh, ch;
            Maths::sinCos (phi * 0.5f, sh, ch);
            return Maths::moderateTanh (0.16f * triangle<Maths> (phi + phi) + 0.42f * softSawFromSinCos<Maths> (sh, ch)
                                        + 0.52f * (2.0f * sh * ch));
        }
    }

    /** The character shapes for brightness a, darkness b and bite c: 0 blend, 1 soft saw, 2 triangle, 3 shaped sine,
        4 organ; a shape outside 0..4 takes the nearest. `blendShift` and `shapedShift` are those of darkness b. */
    template <typename Maths>
    VEYLITH_INLINE typename Maths::Value character (int shape, typename Maths::Value phi, typename Maths::Value a, float b, float c,
                                                    const Shift& blendShiftOfB, const Shift& shapedShiftOfB)
    {
        switch (shape < 0 ? 0 : (shape > 4 ? 4 : shape))
        {
            case 1:  return softSaw<Maths> (phi) * (0.36f * a + 0.74f);
            case 2:  return triangle<Maths> (phi) * (0.22f * b + 0.82f);
            case 3:  return shapedSine<Maths> (phi, shapedShiftOfB) * (0.3f * c + 0.58f);
            case 4:  return organ<Maths> (phi);
            default: return blend<Maths> (phi, blendMix<Maths> (a, b, c), blendShiftOfB);
        }
    }
}
