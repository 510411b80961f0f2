/*  Eight-lane single-precision maths for the render kernels: the polynomials of FastMaths.h written with GCC
    vector extensions. Included only inside a kernel namespace (see KernelBaseline.cpp and KernelAvx2.cpp), so
    each instruction set gets its own copy; it includes nothing and calls no library function. The kernels are
    compiled without contracted multiply-adds, so the polynomials ask for them where the CPU has them. */

#define LANE_INLINE inline __attribute__ ((always_inline))

typedef float Lanes __attribute__ ((vector_size (32)));
typedef int LaneMask __attribute__ ((vector_size (32)));

/** a·b + c, fused where the instruction set has it (RENDER_KERNEL_AVX2: AVX2 with FMA). */
#if RENDER_KERNEL_AVX2
LANE_INLINE Lanes multiplyAdd (Lanes a, Lanes b, Lanes c)   { return __builtin_ia32_vfmaddps256 (a, b, c); }
#else
LANE_INLINE Lanes multiplyAdd (Lanes a, Lanes b, Lanes c)   { return a * b + c; }
#endif

LANE_INLINE Lanes splat (float x)            { return Lanes { x, x, x, x, x, x, x, x }; }
LANE_INLINE LaneMask splatInt (int x)        { return LaneMask { x, x, x, x, x, x, x, x }; }
LANE_INLINE Lanes load (const float* p)      { Lanes v; __builtin_memcpy (&v, p, sizeof (v)); return v; }
LANE_INLINE void store (float* p, Lanes v)   { __builtin_memcpy (p, &v, sizeof (v)); }
LANE_INLINE Lanes absolute (Lanes x)         { return (Lanes) ((LaneMask) x & splatInt (0x7fffffff)); }
LANE_INLINE Lanes toLanes (LaneMask x)       { return __builtin_convertvector (x, Lanes); }
LANE_INLINE LaneMask truncate (Lanes x)      { return __builtin_convertvector (x, LaneMask); }
typedef float HalfLanes __attribute__ ((vector_size (16)));

LANE_INLINE HalfLanes lowHalf (Lanes x)               { return __builtin_shufflevector (x, x, 0, 1, 2, 3); }
LANE_INLINE HalfLanes highHalf (Lanes x)              { return __builtin_shufflevector (x, x, 4, 5, 6, 7); }
LANE_INLINE Lanes joinHalves (HalfLanes low, HalfLanes high)   { return __builtin_shufflevector (low, high, 0, 1, 2, 3, 4, 5, 6, 7); }

/** a < b ? a : b and a > b ? a : b, lane by lane (b where either is NaN), which is exactly what the CPU's min
    and max instructions do; written as a choice, the compiler spends a compare and a blend on each. */
#if RENDER_KERNEL_AVX2
LANE_INLINE Lanes minimum (Lanes a, Lanes b) { return __builtin_ia32_minps256 (a, b); }
LANE_INLINE Lanes maximum (Lanes a, Lanes b) { return __builtin_ia32_maxps256 (a, b); }
#else
LANE_INLINE Lanes minimum (Lanes a, Lanes b) { return joinHalves (__builtin_ia32_minps (lowHalf (a), lowHalf (b)), __builtin_ia32_minps (highHalf (a), highHalf (b))); }
LANE_INLINE Lanes maximum (Lanes a, Lanes b) { return joinHalves (__builtin_ia32_maxps (lowHalf (a), lowHalf (b)), __builtin_ia32_maxps (highHalf (a), highHalf (b))); }
#endif

LANE_INLINE Lanes limit (float lo, float hi, Lanes x) { return minimum (maximum (x, splat (lo)), splat (hi)); }

/** Bit j set where lane j of the mask is set. */
LANE_INLINE unsigned laneBits (LaneMask m)
{
    const Lanes x = (Lanes) m;
    return (unsigned) __builtin_ia32_movmskps (lowHalf (x)) | ((unsigned) __builtin_ia32_movmskps (highHalf (x)) << 4);
}

/** Correctly rounded like std::sqrt, in two halves so that the same code serves SSE2 and AVX. */
LANE_INLINE Lanes squareRoot (Lanes x)
{
    return joinHalves (__builtin_ia32_sqrtps (lowHalf (x)), __builtin_ia32_sqrtps (highHalf (x)));
}

LANE_INLINE Lanes floorLanes (Lanes x)
{
   #if RENDER_KERNEL_AVX2
    return __builtin_ia32_roundps256 (x, 0x09);   // toward −∞, without raising the inexact flag
   #else
    const Lanes t = toLanes (truncate (x));   // SSE2 has no rounding instruction; phases are far below 2³¹
    return t > x ? t - splat (1.0f) : t;
   #endif
}

LANE_INLINE Lanes fraction (Lanes x)         { return x - floorLanes (x); }

/** x = k·π + r, k the nearest whole number, |r| ≤ π/2 (FastMaths::reduceByPi); `odd` has the sign bit set
    where k is odd, since sin and cos change sign with each π. */
LANE_INLINE Lanes reduceByPi (Lanes x, LaneMask& odd)
{
    const Lanes shifted = x * splat (0.318309886183790671538f) + splat (12582912.0f);
    odd = (LaneMask) shifted << 31;
    const Lanes k = shifted - splat (12582912.0f);
    return multiplyAdd (k, splat (-1.509957990978376432e-7f),
                        multiplyAdd (k, splat (-9.67502593994140625e-4f), multiplyAdd (k, splat (-3.140625f), x)));
}

/** sin r and cos r on |r| ≤ π/2, the polynomials of FastMaths::sineOfReduced and cosineOfReduced. */
LANE_INLINE Lanes sineOfReduced (Lanes r, Lanes z)
{
    const Lanes p = multiplyAdd (multiplyAdd (multiplyAdd (splat (2.5998695e-06f), z, splat (-0.000198065318f)), z,
                                              splat (0.00833301619f)), z, splat (-0.166666567f));
    return multiplyAdd (p * z, r, r);
}

LANE_INLINE Lanes cosineOfReduced (Lanes z)
{
    const Lanes p = multiplyAdd (multiplyAdd (multiplyAdd (splat (-2.61921627e-07f), z, splat (2.4769226e-05f)), z,
                                              splat (-0.00138885679f)), z, splat (0.0416666567f));
    return multiplyAdd (p * z, z, multiplyAdd (splat (-0.5f), z, splat (1.0f)));
}

LANE_INLINE void sinCos (Lanes x, Lanes& s, Lanes& c)
{
    LaneMask odd;
    const Lanes r = reduceByPi (x, odd);
    const Lanes z = r * r;
    s = (Lanes) ((LaneMask) sineOfReduced (r, z) ^ odd);
    c = (Lanes) ((LaneMask) cosineOfReduced (z) ^ odd);
}

LANE_INLINE Lanes sine (Lanes x)
{
    LaneMask odd;
    const Lanes r = reduceByPi (x, odd);
    return (Lanes) ((LaneMask) sineOfReduced (r, r * r) ^ odd);
}

/** x·P(x²) / Q(x²), the rational of FastMaths::tanh. */
LANE_INLINE Lanes tangentRational (Lanes x)
{
    const Lanes z = x * x;
    const Lanes p = multiplyAdd (multiplyAdd (multiplyAdd (multiplyAdd (splat (1.33832811e-08f), z, splat (2.0635176e-05f)), z,
                                                           splat (0.00349742267f)), z, splat (0.133826599f)), z, splat (1.0f));
    const Lanes q = multiplyAdd (multiplyAdd (multiplyAdd (multiplyAdd (splat (7.78985907e-07f), z, splat (0.000328845694f)), z,
                                                           splat (0.0258842316f)), z, splat (0.467159808f)), z, splat (1.0f));
    return x * p / q;
}

/** tanh x: the rational, limited to ±1 beyond where it holds. */
LANE_INLINE Lanes hyperbolicTangent (Lanes x)
{
    return limit (-1.0f, 1.0f, tangentRational (limit (-9.02f, 9.02f, x)));
}

/** hyperbolicTangent of an argument within ±3, as the waveform shapes' weighted sums are: there neither limit
    acts (the rational stays below 0.9951 for every float up to 3), so leaving them out changes no bit. */
LANE_INLINE Lanes moderateTangent (Lanes x)
{
    return tangentRational (x);
}

//==============================================================================
// The waveform shapes, from the sine and cosine of the phase.
constexpr float inverseTwoPi = 0.159154943091895335768883763372514362f;
constexpr float pi = 3.14159265358979323846f;

LANE_INLINE Lanes triangleWave (Lanes phi)
{
    return splat (1.0f) - splat (4.0f) * absolute (fraction (phi * splat (inverseTwoPi)) - splat (0.5f));
}

/** The soft saw 0.12·sin 2φ + 0.58·sin φ + (0.16/3)·sin 3φ + 0.025·sin 4φ from s = sin φ and c = cos φ: with
    sin 2φ = 2sc, sin 3φ = s(3 − 4s²) and sin 4φ = 4sc(1 − 2s²) it is s·(0.74 − (0.64/3)·s²) + sc·(0.34 − 0.2·s²). */
LANE_INLINE Lanes softSawFromSinCos (Lanes s, Lanes c)
{
    const Lanes ss = s * s;
    return multiplyAdd (s, multiplyAdd (splat (-0.64f / 3.0f), ss, splat (0.74f)), s * c * multiplyAdd (splat (-0.2f), ss, splat (0.34f)));
}

LANE_INLINE Lanes softSawWave (Lanes phi)
{
    Lanes s, c;
    sinCos (phi, s, c);
    return softSawFromSinCos (s, c);
}

/** tanh (1.7·(sin φ − 0.42·sin (φ + kπ))) with cos kπ and sin kπ given. */
LANE_INLINE Lanes shapedFromSinCos (Lanes s, Lanes c, float cosKPi, float sinKPi)
{
    // 1.7·(s − 0.42·(s·cos kπ + c·sin kπ)), gathered by s and c; |s·cos kπ + c·sin kπ| ≤ 1 keeps it within ±2.42
    return moderateTangent (multiplyAdd (s, splat (1.7f * (1.0f - 0.42f * cosKPi)), c * splat (-1.7f * 0.42f * sinKPi)));
}

LANE_INLINE float clampUnit (float x)   { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }
