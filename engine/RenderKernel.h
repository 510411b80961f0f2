/*  The render's vector kernel: every voice through a stretch of samples, all voices in step, eight voices to a
    vector register. Each voice's steps keep the order of the plain render (VoiceRender.cpp) wherever one reads
    what another writes; the oscillator banks, which read nothing else, run ahead over the whole stretch.

    Included by one translation unit per instruction set after RENDER_KERNEL_NAMESPACE is defined, so every
    copy has its own names and nothing compiled for AVX2 can leak into the baseline path. Those translation
    units are compiled without contracted multiply-adds, so every step that is plain arithmetic (modulation,
    control step, filters, followers, DC blocker, the sums in voice order) gives the plain render's bits; only
    the sines and tanh and the wave shapes built on them (LaneMaths.h, with explicit multiply-adds) differ,
    by rounding. */

#ifndef RENDER_KERNEL_NAMESPACE
 #error "define RENDER_KERNEL_NAMESPACE before including RenderKernel.h"
#endif

// The eight-lane type never crosses a call boundary (every function taking it is inlined), so its ABI does not matter.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "FilterCoefficients.h"
#include "PhaseWrap.h"

namespace RENDER_KERNEL_NAMESPACE
{
namespace
{
    #include "LaneMaths.h"

    /** One unison lane's value, for a wave type fixed when compiling so that a bank's lanes run without a
        branch between them. */
    template <UnisonWave wave>
    LANE_INLINE Lanes unisonValue (const UnisonWaveform& form, Lanes phi, Lanes pulseWidths)
    {
        const Lanes one = splat (1.0f);

        // The switch is on the template parameter, so each instantiation keeps only its own case
        // and all eight lanes of a bank run the same straight path; silent, and any value no case
        // names, reaches the zero at the end.
        switch (wave)
        {
            case UnisonWave::classicSine:      return sine (phi);
            // The test is >=, so a lane whose sine is exactly zero, as at φ = 0, reads +1.
            case UnisonWave::classicSquare:    return sine (phi) >= splat (0.0f) ? one : -one;
            // With t = fraction (φ/2π) in 0..1, the value is 1 − 2·|2t − 1|: t = 0 gives −1, t =
            // 0.25 gives 0, t = 0.5 gives +1, and it falls back towards −1 as t nears 1.
            case UnisonWave::classicTriangle:  return one - splat (2.0f) * absolute (splat (2.0f) * fraction (phi * splat (inverseTwoPi)) - one);
            // The ramp runs from −1 at φ = 0 through 0 at φ = π to just under +1 before the phase
            // wraps.
            case UnisonWave::classicSaw:       return splat (2.0f) * fraction (phi * splat (inverseTwoPi)) - one;

            case UnisonWave::classicPulse:
                // The width is held to 0.05..0.95 before the test, so a width of 0.3 gives +1 for
                // the first 30 % of the cycle and −1 for the rest, and a width of 0.01 acts as
                // 0.05.
                return fraction (phi * splat (inverseTwoPi)) < limit (0.05f, 0.95f, pulseWidths) ? one : -one;

            case UnisonWave::blend:
            {
                // tanh (0.86·(sine + triangle + soft saw + shaped, weighted)), with 0.86 and the weights folded
                // into the soft saw's polynomial in s and c (softSawFromSinCos); the sum stays within ±1.6
                const float g = 0.86f, w = form.softSawWeight;
                Lanes s, c;
                sinCos (phi, s, c);
                const Lanes ss = s * s;
                // sinePart is s·(a·s² + b), with a carrying the soft saw's cubic term and b the
                // sine weight plus the soft saw's linear term, both already times 0.86.
                const Lanes sinePart = s * multiplyAdd (splat (g * w * (-0.64f / 3.0f)), ss, splat (g * (form.sineWeight + 0.74f * w)));
                const Lanes cosinePart = s * c * multiplyAdd (splat (g * w * -0.2f), ss, splat (g * w * 0.34f));
                // One sincos feeds the sine, soft-saw and shaped parts, so the blend costs a
                // single sincos per lane.
                const Lanes sum = multiplyAdd (splat (g * form.triangleWeight), triangleWave (phi), sinePart + cosinePart);
                return moderateTangent (multiplyAdd (splat (g * form.shapedWeight), shapedFromSinCos (s, c, form.cosKPi, form.sinKPi), sum));
            }

            // The gain is applied after the shape, so the shape itself stays unscaled and
            // form.gain alone sets the level.
            case UnisonWave::softSaw:   return softSawWave (phi) * splat (form.gain);
            case UnisonWave::triangle:  return triangleWave (phi) * splat (form.gain);

            case UnisonWave::shapedSine:
            {
                Lanes s, c;
                sinCos (phi, s, c);
                return shapedFromSinCos (s, c, form.cosKPi, form.sinKPi) * splat (form.gain);
            }

            case UnisonWave::shapedPulse:
            {
                // The second sine is the same wave shifted by width·π, so a width of 0.5 shifts it
                // by π/2; the difference of the two is then bounded by moderateTangent.
                const Lanes shifted = sine (phi + pulseWidths * splat (pi));
                return moderateTangent (splat (1.7f) * (sine (phi) - splat (0.42f) * shifted)) * splat (form.gain);
            }

            case UnisonWave::silent:
                break;
        }

        return splat (0.0f);
    }

    /** The aura's character oscillators: a varies per voice, b and c are the block's. */
    LANE_INLINE Lanes characterWave (int shape, Lanes phi, Lanes a, const RenderLanes::VoiceOutputConstants& k)
    {
        // Both b and c are scalars for the whole block and are splatted as needed; only a differs
        // from lane to lane.
        const float b = k.auraL, c = k.veylith;

        switch (shape)
        {
            // The level follows a: a = 0 gives 0.74 and a = 1 gives 1.1.
            case 1:  return softSawWave (phi) * (splat (0.36f) * a + splat (0.74f));
            // The level is fixed for the block: b = 0 gives 0.82 and b = 1 gives 1.04.
            case 2:  return triangleWave (phi) * splat (0.22f * b + 0.82f);

            case 3:
            {
                Lanes s, co;
                sinCos (phi, s, co);
                return shapedFromSinCos (s, co, k.shapedCosKPi, k.shapedSinKPi) * splat (0.3f * c + 0.58f);
            }

            case 4:
            {
                // organ: sin φ from the half-angle sincos the soft saw needs anyway; the sum stays within ±1.1
                Lanes sh, ch;
                // Since sin φ = 2·sin (φ/2)·cos (φ/2), one sincos of the half angle yields both
                // sin φ and the half-angle pair that softSawFromSinCos takes.
                sinCos (phi * splat (0.5f), sh, ch);
                const Lanes s = splat (2.0f) * sh * ch;
                // triangleWave (phi + phi) runs at twice the phase, so this term sits an octave
                // above the other two.
                return moderateTangent (splat (0.16f) * triangleWave (phi + phi) + splat (0.42f) * softSawFromSinCos (sh, ch)
                                          + splat (0.52f) * s);
            }

            // Every shape other than 1 to 4 lands here, including 0 and any out-of-range value.
            default:
            {
                Lanes s, co;
                sinCos (phi, s, co);
                // l = 0.74·a held to 0..1, so any a at or above about 1.35 gives the same mix. As
                // l goes from 0 to 1, the sine weight falls from 0.62 to 0.42 and the soft saw's
                // weight rises from 0.18 to 0.54.
                const Lanes l = limit (0.0f, 1.0f, splat (0.74f) * a);
                const Lanes sum = (splat (0.62f) - splat (0.2f) * l) * s
                                + splat (0.2f * clampUnit (0.72f * b) + 0.28f) * triangleWave (phi)
                                + (splat (0.36f) * l + splat (0.18f)) * softSawFromSinCos (s, co)
                                + splat (0.18f * clampUnit (0.58f * c)) * shapedFromSinCos (s, co, k.blendCosKPi, k.blendSinKPi);
                return moderateTangent (splat (0.86f) * sum);   // within ±1.6, as the unison blend
            }
        }
    }

    //==============================================================================
    // Eight voices' double-precision values (phases), as two halves of four.
    typedef double Doubles __attribute__ ((vector_size (32)));
    // This is the type a comparison of two Doubles yields: all ones in each true lane, zero in
    // each false one.
    typedef long long DoubleMask __attribute__ ((vector_size (32)));
    // Eight 32-bit generator states, one per voice of the octet.
    typedef unsigned Words __attribute__ ((vector_size (32)));

    constexpr double twoPiDouble = PhaseWrap::twoPi;

    // Every function taking a Wide steps both halves together, so lane j of the octet is always
    // low[j] for j < 4 and high[j − 4] otherwise.
    struct Wide
    {
        Doubles low, high;
    };

    LANE_INLINE Doubles splatDouble (double x)    { return Doubles { x, x, x, x }; }
    LANE_INLINE Wide wide (double x)              { return { splatDouble (x), splatDouble (x) }; }
    LANE_INLINE Wide operator+ (Wide a, Wide b)   { return { a.low + b.low, a.high + b.high }; }
    LANE_INLINE Wide operator* (Wide a, Wide b)   { return { a.low * b.low, a.high * b.high }; }

    LANE_INLINE Wide loadWide (const double* p)
    {
        Wide w;
        // Copying through __builtin_memcpy makes no alignment claim on p, so p may point at any
        // voice index, and it keeps the load clear of aliasing rules.
        __builtin_memcpy (&w.low, p, sizeof (Doubles));
        __builtin_memcpy (&w.high, p + 4, sizeof (Doubles));
        return w;
    }

    LANE_INLINE void storeWide (double* p, Wide w)
    {
        __builtin_memcpy (p, &w.low, sizeof (Doubles));
        __builtin_memcpy (p + 4, &w.high, sizeof (Doubles));
    }

    /** To single precision, as the plain render converts its double phases and arguments. */
    LANE_INLINE Lanes narrow (Wide w)
    {
        // Each half turns into four floats, and the two halves are joined low first, so lane j of
        // the result is voice first + j, as in every other Lanes value.
        return joinHalves (__builtin_convertvector (w.low, HalfLanes), __builtin_convertvector (w.high, HalfLanes));
    }

    LANE_INLINE Doubles wrapOnce (Doubles p)
    {
        // The mask is all ones where the phase has reached 2π. ANDed with the bits of 2π it yields
        // 2π in those lanes and 0.0 elsewhere, so there is no branch: 6.4 becomes about 0.117 and
        // 6.0 stays as it is.
        const DoubleMask beyond = p >= splatDouble (twoPiDouble);
        // Only one 2π comes off. This is enough only while the phase was below 2π and the
        // increment is too, so that the sum stays below 4π; the belowCycle flag guards this.
        return p - (Doubles) (beyond & (DoubleMask) splatDouble (twoPiDouble));
    }

    /** A phase step: add the increment, then take 2π off once, all lanes together, or lane by lane through the
        scalar wrap when the increments of the block can reach a cycle (a note near the sample rate). */
    LANE_INLINE Wide stepPhase (Wide p, Wide increment, bool belowCycle)
    {
        p = p + increment;

        // belowCycle comes from stepUnisonIncrements or from layerIncrementsBelowCycle, which
        // cover every increment of the block, so taking the fast path here is decided once for all
        // lanes.
        if (belowCycle)
            return { wrapOnce (p.low), wrapOnce (p.high) };

        // The slow path hands each of the eight lanes to PhaseWrap::wrap in turn, so a lane whose
        // increment reaches a whole cycle or more is still brought back into range.
        for (int i = 0; i < 4; ++i)
        {
            p.low[i] = PhaseWrap::wrap (p.low[i]);
            p.high[i] = PhaseWrap::wrap (p.high[i]);
        }

        return p;
    }

    LANE_INLINE Words loadWords (const unsigned* p)   { Words w; __builtin_memcpy (&w, p, sizeof (w)); return w; }
    LANE_INLINE void storeWords (unsigned* p, Words w) { __builtin_memcpy (p, &w, sizeof (w)); }
    LANE_INLINE LaneMask loadMask (const int* p)       { LaneMask m; __builtin_memcpy (&m, p, sizeof (m)); return m; }

    /** One xorshift32 step of each voice's own generator. */
    LANE_INLINE Words xorshift (Words x)
    {
        // Shifts of 13, 17 and 5 make the xorshift32 step. A state of zero maps to zero, so a
        // voice seeded with zero keeps drawing the same value.
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return x;
    }

    /** The low 24 bits of a generator state onto −1..1. */
    LANE_INLINE Lanes whiteNoise (Words x)
    {
        // The low 24 bits run from 0 to 16777215; dividing by 8388607.5 maps them onto 0..2 and
        // the subtraction onto −1..1. A word of 0 gives −1 and 16777215 gives +1. The
        // reinterpretation as signed is harmless because the masked values are below 2^24, and
        // floats hold them exactly.
        return toLanes ((LaneMask) (x & 0xFFFFFFu)) / splat (8388607.5f) - splat (1.0f);
    }

    LANE_INLINE Lanes select (LaneMask m, Lanes a, Lanes b)   { return m ? a : b; }

    //==============================================================================
    /** The voices one kernel step works on: eight consecutive lanes starting at `first`. */
    struct Octet
    {
        int first;
        // Bits not set mark lanes that are still loaded and stored by the vector steps, but that
        // forEachRendering skips and renderStretch leaves out of its sums.
        unsigned rendering;        // bit j: voice first + j renders this sample
    };

    /** Calls f with each rendering lane's index. */
    template <typename Function>
    LANE_INLINE void forEachRendering (Octet o, Function&& f)
    {
        // `bits &= bits - 1` clears the lowest set bit, and __builtin_ctz gives its index, so the
        // lanes come in rising order. For example, rendering 0b00100101 visits first + 0, first +
        // 2 and first + 5.
        for (unsigned bits = o.rendering; bits != 0; bits &= bits - 1)
            f (o.first + __builtin_ctz (bits));
    }

    /** The drift walk and the two gate followers. */
    LANE_INLINE void modulate (const RenderLanes::BlockConstants& k, RenderLanes::VoiceLanes& v, Octet o)
    {
        const int f = o.first;

        // When the walk is off, drift values, targets and seeds stay as they are, so the cutoff,
        // glow and pan terms that read driftValue see a constant.
        if (k.driftWalkOn)
        {
            Lanes value = load (v.driftValue + f), target = load (v.driftTarget + f);
            Words seed = loadWords (v.voiceSeed + f);
            // A new target is drawn only in lanes whose value is within 0.015 of the old one. Such
            // a lane's seed advances once, and the other lanes keep both seed and target.
            const LaneMask near = absolute (target - value) < splat (0.015f);
            const Words next = xorshift (seed);
            seed = near ? next : seed;
            target = select (near, whiteNoise (next), target);
            // Each sample the value closes driftRate of its gap to the target. For example, with a
            // rate of 0.01, a value of 0 and a target of 0.5, the value becomes 0.005.
            value += splat (k.driftRate) * (target - value);
            store (v.driftValue + f, value);
            store (v.driftTarget + f, target);
            storeWords (v.voiceSeed + f, seed);
        }

        // keyHeld is read as a lane mask, so the held lanes must hold all ones for select to pick
        // the rising branch.
        const LaneMask held = loadMask (v.keyHeld + f);
        const Lanes e2 = load (v.env2Level + f), e3 = load (v.env3Level + f);
        // While the key is held the follower rises towards 1 at env2Rise; once it is released it
        // falls towards 0 at 0.22 of that rate. From 0.5 with a rise of 0.1, held gives 0.55 and
        // released gives 0.489.
        store (v.env2Level + f, select (held, e2 + (splat (1.0f) - e2) * splat (k.env2Rise),
                                              e2 + (splat (0.0f) - e2) * splat (0.22f) * splat (k.env2Rise)));
        store (v.env3Level + f, select (held, e3 + (splat (1.0f) - e3) * splat (k.env3Rise),
                                              e3 + (splat (0.0f) - e3) * splat (0.16f) * splat (k.env3Rise)));
    }

    /** The control step's unison increments, for every rendering voice: only when the pitch modulation has
        moved since they were last computed in this block (the rest of their inputs hold still in a block). */
    void stepUnisonIncrements (const RenderLanes::BlockConstants& k, RenderLanes::VoiceLanes& v, unsigned rendering, float pitchModulation)
    {
        // The cache holds only while nothing has cleared incrementsCurrent and the pitch
        // modulation is the same float as last time. Any change at all, however small, recomputes
        // every rendering voice.
        if (v.incrementsCurrent && v.incrementsPitch == pitchModulation)
            return;

        // The pitch modulation is clamped to ±0.07 before it joins the offset. The offset is then
        // divided by 12 on the way into exp2, which makes these units semitones.
        const auto pitch = pitchModulation < -0.07f ? -0.07f : (0.07f < pitchModulation ? 0.07f : pitchModulation);
        const auto n = k.unisonCount;
        bool belowCycle = true;

        for (unsigned bits = rendering; bits != 0; bits &= bits - 1)
        {
            const int voice = __builtin_ctz (bits);

            for (int i = 0; i < n; ++i)
            {
                // The unison lanes are spread evenly over −1..1: n = 3 gives −1, 0 and 1, and a
                // single lane sits at 0.
                const auto position = n >= 2 ? 2.0 * i / (n - 1) - 1.0 : 0.0;
                const auto offset = (float) (position * k.detuneSpread / 1200.0) + v.pitchOffsetCents[voice] / 100.0f
                                  + k.fineSemitones + pitch;
                // The offset is in semitones, so an offset of 12 gives a ratio of 2 and −12 gives
                // 0.5.
                const auto ratio = __builtin_exp2f (offset / 12.0f);
                // This is the increment in radians per sample: a 440 Hz voice at ratio 1 and a
                // rate of 48000 steps by about 0.0576.
                const auto increment = (double) ratio * v.frequency[voice] * twoPiDouble / k.sampleRate;
                // Unison lane i of every voice lies in one run of RenderLanes::voices doubles, so
                // eight consecutive voices of a lane load as one Wide in unisonBankOf.
                v.osc1Increments[i * RenderLanes::voices + voice] = increment;
                v.osc2Increments[i * RenderLanes::voices + voice] = increment * k.osc2Ratio;
                // A single increment of either bank at or past 2π sends every phase of the block
                // through the scalar wrap, because the flag is shared.
                belowCycle = belowCycle && increment < twoPiDouble && increment * k.osc2Ratio < twoPiDouble;
            }
        }

        v.incrementsCurrent = true;
        v.incrementsPitch = pitchModulation;
        v.incrementsBelowCycle = belowCycle;
    }

    /** The control step's cutoff and resonance: targets, smoothing, and new coefficients where they moved. */
    LANE_INLINE void stepFilterControls (const RenderLanes::BlockConstants& k, RenderLanes::VoiceLanes& v,
                                         const RenderLanes::StretchInputs& in, int n, Octet o)
    {
        const int f = o.first;
        const Lanes env2 = load (v.env2Level + f);

        // The cutoff is the base scaled by the filter envelope, the per-voice offset factor and
        // the env2 follower that modulate has just updated for this sample.
        Lanes c = load (v.cutoffBase + f) * (splat (1.0f) + splat (k.filterEnvAmount4) * load (in.filterEnvelope[n] + f))
                * load (v.cutoffOffsetFactor + f) * (splat (1.0f) + env2 * splat (k.env2Amount) * splat (k.env2CutoffWeight));

        if (k.velocityToFilter)
            c *= load (v.velocityCutoffFactor + f);

        Lanes m = splat (in.lfoCutoff[n]);

        if (k.driftInCutoff)
            m += splat (0.12f) * load (v.driftValue + f) * splat (k.driftCutoffWeight) * splat (k.motionDepth)
               + splat (0.18f * in.slowA[n] * k.internalMotion1 * k.motionDepth);

        // The modulated target is held to 20..20000 Hz before the smoothing step below.
        c = limit (20.0f, 20000.0f, c * (splat (1.0f) + m + splat (in.slowB[n] * k.motionCutoffWeight)));

        // The cutoff moves 1 % of the way to its target on each control step, that is every fourth
        // sample. From 1000 towards 2000 it goes to 1010.
        const Lanes cutoff = limit (20.0f, 20000.0f, load (v.currentCutoff + f) + (c - load (v.currentCutoff + f)) * splat (0.01f));
        const Lanes resonance = limit (0.01f, k.resonanceCeiling, load (v.currentResonance + f)
                                                                  + (splat (in.resonanceTarget[n]) - load (v.currentResonance + f)) * splat (0.01f));
        store (v.currentCutoff + f, cutoff);
        store (v.currentResonance + f, resonance);

        // Coefficients are redone only when the cutoff has moved more than 0.5 Hz, or the
        // resonance more than 0.0025, from the values last applied. Slow drifts therefore build up
        // until they cross the threshold, and are not lost between samples.
        const LaneMask cutoffMoved = absolute (cutoff - load (v.appliedCutoff + f)) > splat (0.5f);
        const LaneMask resonanceMoved = absolute (resonance - load (v.appliedResonance + f)) > splat (0.0025f);
        const LaneMask moved = cutoffMoved | resonanceMoved;

        // Both state-variable filters of a voice carry the same settings, so one set of coefficients serves them.
        forEachRendering (o, [&] (int voice)
        {
            const int j = voice - f;

            if (moved[j] == 0)
                return;

            // Only the setting that moved is taken into the filter's stored values, so a
            // resonance-only change reuses the last applied cutoff.
            if (cutoffMoved[j] != 0)
            {
                // Below about 41 kHz a 20 kHz cutoff would pass Nyquist and blow the filter up.
                const auto safe = 0.49f * (float) k.sampleRate;
                // The cutoff is capped at 0.49 of the sample rate. At 32000 Hz that cap is 15680,
                // so a 20000 Hz target is applied as 15680; at 48000 Hz it is 23520 and never
                // bites.
                v.filterCutoff[voice] = safe < cutoff[j] ? safe : cutoff[j];
            }

            if (resonanceMoved[j] != 0)
                v.filterResonance[voice] = resonance[j];

            const auto coefficients = FilterCoefficients::stateVariable (v.filterCutoff[voice], v.filterResonance[voice], k.sampleRate);
            v.svfG[voice] = coefficients.g;
            v.svfR2[voice] = coefficients.R2;
            v.svfH[voice] = coefficients.h;
        });

        // The applied values advance only in the lanes that moved, keeping the comparison above
        // against the last coefficients actually used.
        store (v.appliedCutoff + f, select (cutoffMoved, cutoff, load (v.appliedCutoff + f)));
        store (v.appliedResonance + f, select (resonanceMoved, resonance, load (v.appliedResonance + f)));

        // The ladder takes the smoothed cutoff and resonance directly, without the 0.49 cap, and
        // its coefficients are redone on any exact change instead of at a threshold.
        if (k.filterModel != 0)
        {
            forEachRendering (o, [&] (int voice)
            {
                if (v.ladderCutoff[voice] == v.currentCutoff[voice] && v.ladderResonance[voice] == v.currentResonance[voice])
                    return;

                const auto coefficients = FilterCoefficients::ladder (v.currentCutoff[voice], v.currentResonance[voice], k.sampleRate);
                v.ladderG[voice] = coefficients.g;
                v.ladderFeedback[voice] = coefficients.feedback;
                v.ladderCutoff[voice] = v.currentCutoff[voice];
                v.ladderResonance[voice] = v.currentResonance[voice];
            });
        }
    }

    /** One oscillator bank: the mean of its lanes (summed in lane order), each taken at its phase, which then
        steps. The pulse-width follower steps once per lane before that lane's value. */
    template <UnisonWave wave>
    LANE_INLINE Lanes unisonBankOf (const RenderLanes::BlockConstants& k, const UnisonWaveform& form, double* phases,
                                    const double* increments, bool belowCycle, Lanes& pulseWidth, Lanes pulseTarget, int f)
    {
        // Only the two pulse shapes read the width, so the follower step is compiled out of every
        // other bank.
        constexpr bool pulse = wave == UnisonWave::classicPulse || wave == UnisonWave::shapedPulse;
        const int n = k.unisonCount;
        Lanes sum = splat (0.0f);

        for (int i = 0; i < n; ++i)
        {
            const int lane = i * RenderLanes::voices + f;
            const Wide phase = loadWide (phases + lane);

            if constexpr (pulse)
                pulseWidth += (pulseTarget - pulseWidth) * splat (0.0025f);

            // Each lane is read at its phase before the step, so the first sample uses the stored
            // phases unchanged.
            sum += unisonValue<wave> (form, narrow (phase), pulseWidth);
            storeWide (phases + lane, stepPhase (phase, loadWide (increments + lane), belowCycle));
        }

        // The mean divides by the lane count, so the bank's level does not grow with the number of
        // unison lanes.
        return sum / splat ((float) n);
    }

    LANE_INLINE Lanes unisonBank (const RenderLanes::BlockConstants& k, const UnisonWaveform& form, double* phases,
                                  const double* increments, bool belowCycle, Lanes& pulseWidth, Lanes pulseTarget, int f)
    {
        // Each case instantiates unisonBankOf for one wave, so the switch on the block's wave is
        // taken once per bank, not once per lane.
        #define VEYLITH_BANK(wave) case UnisonWave::wave: \
            return unisonBankOf<UnisonWave::wave> (k, form, phases, increments, belowCycle, pulseWidth, pulseTarget, f);

        switch (form.wave)
        {
            VEYLITH_BANK (classicSine)  VEYLITH_BANK (classicSquare)  VEYLITH_BANK (classicTriangle)
            VEYLITH_BANK (classicSaw)   VEYLITH_BANK (classicPulse)   VEYLITH_BANK (blend)
            VEYLITH_BANK (softSaw)      VEYLITH_BANK (triangle)       VEYLITH_BANK (shapedSine)
            VEYLITH_BANK (shapedPulse)  VEYLITH_BANK (silent)
        }

        #undef VEYLITH_BANK
        // This is reached only for a wave value no case names.
        return splat (0.0f);
    }

    /** JUCE's state-variable filter, step for step. */
    LANE_INLINE Lanes stateVariableFilter (Lanes x, Lanes g, Lanes R2, Lanes h, float* s1Lanes, float* s2Lanes, int type)
    {
        const Lanes s1 = load (s1Lanes), s2 = load (s2Lanes);
        // This is the high-pass output of the two-integrator loop, using the previous sample's
        // states s1 and s2.
        const Lanes yHP = h * (x - s1 * (g + R2) - s2);
        const Lanes yBP = yHP * g + s1;
        // yHP·g + yBP equals 2·yBP − s1, the trapezoidal update of the first integrator; s2 below
        // gets the same treatment.
        store (s1Lanes, yHP * g + yBP);
        const Lanes yLP = yBP * g + s2;
        store (s2Lanes, yBP * g + yLP);
        // Type 1 gives the band-pass, type 2 the high-pass, and any other type the low-pass.
        return type == 1 ? yBP : (type == 2 ? yHP : yLP);
    }

    /** The saturating four-stage ladder; tanh (1.04·stage) of stages 1 to 3 carries over from the last sample. */
    LANE_INLINE Lanes ladder (Lanes x, RenderLanes::VoiceLanes& v, int f)
    {
        const Lanes g = load (v.ladderG + f);
        Lanes s1 = load (v.ladderStage[0] + f), s2 = load (v.ladderStage[1] + f);
        Lanes s3 = load (v.ladderStage[2] + f), s4 = load (v.ladderStage[3] + f);
        const Lanes t1 = load (v.ladderStageTanh[0] + f), t2 = load (v.ladderStageTanh[1] + f), t3 = load (v.ladderStageTanh[2] + f);
        // Stage 4's tanh is not stored, so it is computed here from last sample's s4 before s4
        // moves.
        const Lanes t4 = hyperbolicTangent (splat (1.04f) * s4);

        // The feedback comes from last sample's s4, and the sum is saturated at 1.18 before it
        // enters stage 1.
        const Lanes u = hyperbolicTangent (splat (1.18f) * (x - load (v.ladderFeedback + f) * s4));
        // Each stage moves by g times the difference between the tanh of the stage driving it and
        // its own tanh from the previous sample.
        s1 += (u - t1) * g;
        const Lanes n1 = hyperbolicTangent (splat (1.04f) * s1);
        s2 += (n1 - t2) * g;
        const Lanes n2 = hyperbolicTangent (splat (1.04f) * s2);
        s3 += (n2 - t3) * g;
        const Lanes n3 = hyperbolicTangent (splat (1.04f) * s3);
        s4 += (n3 - t4) * g;

        // The new tanh of stages 1 to 3 is stored as it stands, and it serves as t1 to t3 on the
        // next sample, so each is computed once per sample.
        store (v.ladderStage[0] + f, s1);  store (v.ladderStageTanh[0] + f, n1);
        store (v.ladderStage[1] + f, s2);  store (v.ladderStageTanh[1] + f, n2);
        store (v.ladderStage[2] + f, s3);  store (v.ladderStageTanh[2] + f, n3);
        store (v.ladderStage[3] + f, s4);
        return hyperbolicTangent (splat (0.96f) * s4);
    }

    /** Both oscillator banks, mixed. */
    LANE_INLINE Lanes oscillatorMix (const RenderLanes::BlockConstants& k, RenderLanes::VoiceLanes& v,
                                     const RenderLanes::StretchInputs& in, int n, int f)
    {
        // A single pulse-width value is carried through both banks and stored once, after the
        // second.
        Lanes pulseWidth = load (v.currentPulseWidth + f);
        // The target is clamped to 0.05..0.95, so the follower in unisonBankOf only heads for
        // widths inside the range classicPulse allows.
        const auto target = in.pulseWidth[n] < 0.05f ? 0.05f : (0.95f < in.pulseWidth[n] ? 0.95f : in.pulseWidth[n]);
        const Lanes o1 = unisonBank (k, k.osc1, v.osc1Phases, v.osc1Increments, v.incrementsBelowCycle, pulseWidth, splat (target), f);
        const Lanes o2 = unisonBank (k, k.osc2, v.osc2Phases, v.osc2Increments, v.incrementsBelowCycle, pulseWidth, splat (target), f);
        store (v.currentPulseWidth + f, pulseWidth);

        // This is a crossfade scaled by 0.85: an oscBlend of 0.25 gives 0.85·(0.25·o2 + 0.75·o1).
        return splat (0.85f) * (o2 * splat (k.oscBlend) + o1 * splat (1.0f - k.oscBlend));
    }

    /** Noise, drive, filter and post-filter shaping of the oscillators: the voice's filtered signal. */
    LANE_INLINE Lanes filteredSignal (const RenderLanes::BlockConstants& k, RenderLanes::VoiceLanes& v,
                                      const RenderLanes::StretchInputs& in, int n, int f, Lanes oscillators)
    {
        // The noise is added before the 0.75 scaling, so both sources pass through drive and
        // filter together.
        Lanes x = splat (0.75f) * (load (in.noise[n] + f) + oscillators);

        // The signal is moved towards the normalised tanh by 0.65·driveNorm. At a driveNorm of 1
        // the result is 0.35·x plus 0.65 of the shaped value.
        if (k.drive)
            x += (hyperbolicTangent (splat (k.driveGain) * x) * splat (k.driveNormaliser) - x) * splat (0.65f) * splat (k.driveNorm);

        // A bypassed filter also skips the post-filter shaping below.
        if (k.filterBypass)
            return x;

        Lanes y;

        if (k.filterModel != 0)
        {
            y = ladder (x, v, f);
        }
        else
        {
            const Lanes g = load (v.svfG + f), R2 = load (v.svfR2 + f), h = load (v.svfH + f);
            y = stateVariableFilter (x, g, R2, h, v.svf1S1 + f, v.svf1S2 + f, k.filterType);

            // The second stage shares the first's coefficients but has its own svf2 states.
            if (k.twoStages)
                y = stateVariableFilter (y, g, R2, h, v.svf2S1 + f, v.svf2S2 + f, k.filterType);
        }

        const auto& out = k.output;
        // The output blends towards tanh by shapingMix: 0 returns y unchanged, and 1 returns tanh
        // (shapingDrive·y).
        return y + (hyperbolicTangent (splat (out.shapingDrive) * y) - y) * splat (out.shapingMix);
    }

    /** The haze walk, then the air texture's noise low-passes: two draws from each voice's own generator. */
    LANE_INLINE void advanceWalks (const RenderLanes::VoiceOutputConstants& k, RenderLanes::VoiceLanes& v, int f)
    {
        // With both layers off, no draw is taken, so the seed sequence a voice sees depends on
        // which layers are on.
        if (! k.textureOn && ! k.hazeOn)
            return;

        // The first draw feeds the walk whenever either layer is on, and the haze and the air body
        // both read it.
        Words seed = xorshift (loadWords (v.voiceSeed + f));
        // This is a leaky average that keeps 0.9965 of the old value and mixes in 0.0035 of fresh
        // noise each sample.
        store (v.textureWalk + f, splat (0.9965f) * load (v.textureWalk + f) + splat (0.0035f) * whiteNoise (seed));

        if (k.textureOn)
        {
            seed = xorshift (seed);
            // Two one-pole low-passes are chained: state1 follows the noise at airFollow1, and
            // state2 follows state1 at airFollow2.
            const Lanes state1 = load (v.textureState1 + f) + (whiteNoise (seed) - load (v.textureState1 + f)) * splat (k.airFollow1);
            store (v.textureState1 + f, state1);
            store (v.textureState2 + f, load (v.textureState2 + f) + (state1 - load (v.textureState2 + f)) * splat (k.airFollow2));
        }

        // The seed is stored after one or two draws, so the drift walk in modulate continues from
        // here on the next sample.
        storeWords (v.voiceSeed + f, seed);
    }

    /** One step of every running layer phase. */
    LANE_INLINE void advanceLayerPhases (const RenderLanes::BlockConstants& k, RenderLanes::VoiceLanes& v, float slowB, int f)
    {
        const auto& out = k.output;
        // One flag covers every layer increment of the block, so any phase at or past 2π sends
        // them all through the scalar wrap.
        const bool below = v.layerIncrementsBelowCycle;
        auto step = [&] (double* phase, const double* increment, Wide scale)
        {
            storeWide (phase + f, stepPhase (loadWide (phase + f), loadWide (increment + f) * scale, below));
        };

        if (out.subOn)    step (v.layerPhases[3], v.subIncrement, wide (1.0));
        // The fifth's increment is scaled per sample by slowB: a slowB of 1 steps it 0.6 % faster.
        if (out.fifthOn)  step (v.layerPhases[2], v.fifthIncrement, wide (1.0 + 0.006 * slowB));
        if (k.layersOn)   step (v.texturePhase, v.textureIncrement, wide (1.0));

        if (out.auraOn)
        {
            // layerPhases[5] is stepped only while the aura is on, yet the glow's wobble also
            // reads it, so with the aura off the wobble's phase holds still.
            step (v.layerPhases[5], v.auraMotionIncrement, wide (1.0));
            step (v.layerPhases[0], v.auraNIncrement, wide (1.0));
            step (v.layerPhases[4], v.auraMIncrement, wide (1.0));
        }

        if (out.glowOn)   step (v.layerPhases[1], v.glowIncrement, wide (1.0));
    }

    /** The six layers, tremolo, voice sum, DC blocker, pan and side term; each voice's share of the two sums. */
    LANE_INLINE void voiceOutput (const RenderLanes::BlockConstants& bk, RenderLanes::VoiceLanes& v,
                                  const RenderLanes::StretchInputs& in, int n, int f, Lanes filtered,
                                  float* leftShare, float* rightShare)
    {
        const auto& k = bk.output;
        const Lanes zero = splat (0.0f);
        const Lanes slowB = splat (in.slowB[n]);
        const Lanes drift = load (v.driftValue + f);
        const Lanes walk = load (v.textureWalk + f);
        const Lanes env3 = load (v.env3Level + f);
        // Each double phase converted once; the arguments built from them differ from the plain render's
        // double-precision sums by rounding only.
        const Lanes texturePhase = narrow (loadWide (v.texturePhase + f));
        const Lanes randomOffset = load (v.randomOffset + f);

        // The sub reads its phase as it stands after advanceLayerPhases has stepped it for this
        // sample.
        const Lanes sub = k.subOn ? triangleWave (narrow (loadWide (v.layerPhases[3] + f))) * splat (k.subLevel) : zero;

        Lanes fifth = zero;

        if (k.fifthOn)
        {
            const Lanes phase = narrow (loadWide (v.layerPhases[2] + f));
            // The fifth is the sum of three partials at 1, 2.01 and 0.503 times its phase,
            // weighted 0.62, 0.1 and 0.22.
            fifth = (splat (0.1f) * triangleWave (multiplyAdd (splat (2.01f), phase, splat (1.7f)))
                     + splat (0.22f) * softSawWave (multiplyAdd (splat (0.503f), phase, splat (0.9f)))
                     + splat (0.62f) * sine (phase)) * splat (k.fifthLevel);
        }

        // The haze's level comes from the texture walk, and its wobble swings between 0.4 and 1
        // times that level.
        const Lanes haze = k.hazeOn ? (splat (0.7f) + splat (0.3f) * sine (multiplyAdd (splat (0.43f), texturePhase, splat (2.0f))))
                                      * (splat (k.hazeLevel) * walk)
                                    : zero;

        Lanes aura = zero;

        if (k.auraOn)
        {
            const Lanes motion = narrow (loadWide (v.layerPhases[5] + f));
            // sway lies in 0..1, moving with the motion phase and the voice's drift.
            const Lanes sway = splat (0.5f) * sine (multiplyAdd (splat (0.9f), drift, motion)) + splat (0.5f);
            const Lanes morph = (splat (0.22f) * sway + (splat (k.auraMorphBase) + splat (0.12f) * slowB)) * splat (k.auraMorph);
            // The M oscillator's phase is shifted per voice, and its a follows sway; the N
            // oscillator gets auraJ unscaled.
            const Lanes vM = characterWave (k.auraShapeM, load (v.auraPhaseShift + f) + narrow (loadWide (v.layerPhases[4] + f)),
                                            (splat (0.14f) * sway + splat (0.86f)) * splat (k.auraJ), k);
            const Lanes vN = characterWave (k.auraShapeN, narrow (loadWide (v.layerPhases[0] + f)), splat (k.auraJ), k);
            const Lanes scale = (splat (k.auraEnvelopeGain) * env3 + splat (0.16f)) * load (v.auraLevel + f);
            // The per-voice auraOn mask zeroes the layer in voices that have it off, even while
            // the block's aura is on.
            aura = select (loadMask (v.auraOn + f), (splat (0.32f) * vM + splat (0.68f) * vN) * scale * (splat (k.auraLevelBase) + splat (0.025f) * morph), zero);
        }

        Lanes glow = zero;

        if (k.glowOn)
        {
            const Lanes theta = narrow (loadWide (v.layerPhases[1] + f));
            // d is held to −1..1, and tilt to 0..1 around glowTiltBase, moving 0.08 per unit of d.
            const Lanes d = limit (-1.0f, 1.0f, splat (k.glowDriftWeight) * drift + splat (0.85f) * slowB);
            const Lanes tilt = limit (0.0f, 1.0f, splat (k.glowTiltBase) + splat (0.08f) * d);
            const Lanes wobbleArgument = multiplyAdd (splat (k.glowWobbleRate), narrow (loadWide (v.layerPhases[5] + f)),
                                                      splat (1.7f) * randomOffset);
            const Lanes wob = sine (wobbleArgument) * splat (k.glowWobbleDepth);

            // Partials at 1, 2, 3, 5 and 7 times theta are summed. The wobble shifts the phases of
            // the 2nd and 3rd and sets the 3rd's amplitude; d shifts the phases of the 5th and
            // 7th.
            const Lanes sum = sine (splat (3.0f) * theta + splat (0.58f) - splat (0.8f) * wob) * (splat (k.glowAmp3Base) + splat (0.2f) * wob)
                            + sine (splat (2.0f) * theta + splat (0.12f) + wob) * (splat (k.glowAmp2Base) - splat (0.06f) * tilt)
                            + sine (theta) * splat (k.glowAmp1)
                            + sine (splat (5.0f) * theta + splat (1.04f) + splat (0.2f) * d) * (splat (k.glowAmp5Base) + splat (0.06f) * tilt)
                            + sine (splat (7.0f) * theta + splat (1.77f) - splat (0.14f) * d) * splat (k.glowAmp7);

            const Lanes scale = (splat (k.glowEnvelopeGain) * env3 + splat (0.1f)) * splat (k.glowGate);
            glow = sum * scale * (splat (0.08f) * tilt + splat (k.glowLevelBase));
        }

        Lanes air = zero;

        if (k.textureOn)
        {
            // The air body mixes the texture walk with the twice-filtered noise and follows the
            // env2 level, with a floor of 0.14.
            const Lanes body = (splat (0.18f) * walk + splat (0.82f) * load (v.textureState2 + f))
                             * (splat (k.airEnvelopeGain) * load (v.env2Level + f) + splat (0.14f)) * splat (k.textureAmount) * splat (k.airColourGain);
            const Lanes argument = multiplyAdd (splat (0.47f), texturePhase, splat (2.1f) * randomOffset) + splat (5.0f) * slowB;
            air = (splat (0.28f) * sine (argument) + splat (0.72f)) * body;
        }

        const Lanes a = load (in.ampEnvelope[n] + f);
        const Lanes amp = load (in.ampLevel[n] + f);
        // The tremolo swings 1 ± tremoloDepth and is applied to the filtered signal only.
        const Lanes tremolo = splat (1.0f) + sine (randomOffset + texturePhase) * splat (k.tremoloDepth);
        // The amp envelope a scales the sub, fifth and haze. The aura, glow and air already follow
        // env2 or env3, so they are not scaled by a; amp scales everything.
        const Lanes sum = (tremolo * filtered + a * sub + splat (0.82f) * a * fifth + splat (0.68f) * a * haze + aura + glow + air) * amp;

        // The DC blocker computes y = x − previous x + 0.995·previous y, so a constant input
        // decays by 0.5 % per sample towards zero.
        const Lanes y = sum - load (v.dcInput + f) + splat (0.995f) * load (v.dcOutput + f);
        store (v.dcInput + f, sum);
        store (v.dcOutput + f, y);

        // slowPhaseB is scaled in double and only then narrowed, and the voice's random offset
        // turns each voice to its own point of the pan sweep.
        const Lanes panArgument = splat ((float) (0.61 * in.slowPhaseB[n])) + splat (2.3f) * randomOffset;
        // The pan is held to ±0.86, so neither channel's gain ever reaches zero.
        const Lanes pan = limit (-0.86f, 0.86f, splat (k.panDrift) * sine (panArgument)
                                                    + (load (v.panOffset + f) + splat (k.panDriftWeight) * drift));
        const Lanes side = (splat (0.58f) * fifth + splat (0.72f) * haze + splat (0.86f) * aura + splat (0.55f) * air
                            + splat (0.52f) * glow + splat (0.18f) * slowB * filtered) * amp * splat (k.sideWidth);

        // The pan law is equal power: a pan of 0 gives about 0.707 on each side, and 0.86 gives
        // about 0.265 left and 0.964 right. The side term is added on the left and taken off on
        // the right.
        store (leftShare, (squareRoot ((splat (1.0f) - pan) / splat (2.0f)) * y + side) * splat (bk.unisonGain));
        store (rightShare, (squareRoot ((splat (1.0f) + pan) / splat (2.0f)) * y - side) * splat (bk.unisonGain));
    }
    /** One getNextSample step of eight Envelopes (Envelope.h) in their lanes: each stage's step, chosen by
        the lane's state. */
    LANE_INLINE Lanes stepEnvelope (int* stateLanes, float* valueLanes, const float* attackRate, const float* decayRate,
                                    const float* releaseRate, const float* sustainLanes)
    {
        // The numbering of the states must match the values Envelope.h stores in the state lanes.
        enum { idle, attack, decay, sustain, release };
        const LaneMask state = loadMask (stateLanes);
        const Lanes value = load (valueLanes), level = load (sustainLanes), zero = splat (0.0f), one = splat (1.0f);

        // All three candidate moves are computed for every lane, and the lane's state picks one
        // below, so there is no branch between lanes.
        const Lanes rising = value + load (attackRate);
        const Lanes falling = value - load (decayRate);
        const Lanes releasing = value - load (releaseRate);
        const LaneMask isAttack = state == splatInt (attack), isDecay = state == splatInt (decay);
        const LaneMask isSustain = state == splatInt (sustain), isRelease = state == splatInt (release);
        // An attack that reaches 1 is held at exactly 1, a decay at the sustain level, and a
        // release at 0.
        const LaneMask attackDone = isAttack & (rising >= one);
        const LaneMask decayDone = isDecay & (falling <= level);
        const LaneMask releaseDone = isRelease & (releasing <= zero);

        Lanes next = value;                                                    // idle: nothing moves
        next = select (isAttack, select (attackDone, one, rising), next);
        next = select (isDecay, select (decayDone, level, falling), next);
        // A sustaining lane reads the level each sample, so a change to the sustain setting takes
        // effect at once.
        next = select (isSustain, level, next);
        next = select (isRelease, select (releaseDone, zero, releasing), next);

        LaneMask nextState = state;
        // A finished attack goes on to decay only where the decay rate is positive; a rate of zero
        // goes straight to sustain.
        nextState = attackDone ? (load (decayRate) > zero ? splatInt (decay) : splatInt (sustain)) : nextState;
        nextState = decayDone ? splatInt (sustain) : nextState;
        nextState = releaseDone ? splatInt (idle) : nextState;

        store (valueLanes, next);
        __builtin_memcpy (stateLanes, &nextState, sizeof (nextState));
        // The output is tested against the state before this step, so an idle lane gives 0. A
        // release that lands on idle in this step gives the 0 that releaseDone wrote: 0.01 with a
        // rate of 0.02 ends at 0.
        return select (state == splatInt (idle), zero, next);
    }
} // namespace

// The ladder reads the tanh of stages 1 to 3 from ladderStageTanh, so these are rebuilt here from
// the stored stages, for every voice whether sounding or not. When the ladder model is chosen, its
// coefficients are also set from the smoothed cutoff and resonance, and the cached values that
// stepFilterControls compares against are brought level with them.
static void prepareLanes (const RenderLanes::BlockConstants& k, RenderLanes::VoiceLanes& v) noexcept
{
    for (int f = 0; f < RenderLanes::voices; f += 8)
        for (int stage = 0; stage < 3; ++stage)
            store (v.ladderStageTanh[stage] + f, hyperbolicTangent (splat (1.04f) * load (v.ladderStage[stage] + f)));

    if (k.filterModel != 0)
    {
        for (int voice = 0; voice < RenderLanes::voices; ++voice)
        {
            const auto coefficients = FilterCoefficients::ladder (v.currentCutoff[voice], v.currentResonance[voice], k.sampleRate);
            v.ladderG[voice] = coefficients.g;
            v.ladderFeedback[voice] = coefficients.feedback;
            v.ladderCutoff[voice] = v.currentCutoff[voice];
            v.ladderResonance[voice] = v.currentResonance[voice];
        }
    }
}

// Steps every sounding voice's two envelopes, gate and amp followers once per sample of the
// stretch. Per-sample envelope and amp values go into the inputs for renderStretch, and voices
// that have gone quiet are moved from sounding to freed.
static void followEnvelopes (const RenderLanes::BlockConstants& k, RenderLanes::VoiceLanes& v, RenderLanes::StretchInputs& in) noexcept
{
    enum { idle = 0 };

    for (int n = 0; n < in.count; ++n)
    {
        // sounding is read afresh each sample, so a voice freed at the end of one sample is
        // skipped from the next.
        const unsigned sounding = v.sounding;
        unsigned audible = 0, faded = 0;
        // The rendering mask is taken before the free test, so a voice freed at sample n still
        // renders sample n.
        in.rendering[n] = sounding;

        for (int f = 0; f < RenderLanes::voices; f += 8)
        {
            if (((sounding >> f) & 0xFFu) == 0)
                continue;

            const Lanes a = stepEnvelope (v.ampState + f, v.ampValue + f, v.ampAttackRate + f, v.ampDecayRate + f,
                                          v.ampReleaseRate + f, v.ampSustain + f);
            const Lanes filter = stepEnvelope (v.filterState + f, v.filterValue + f, v.filterAttackRate + f, v.filterDecayRate + f,
                                               v.filterReleaseRate + f, v.filterSustain + f);

            // The gate closes 0.08 % of its gap per sample, and the amp level below closes 0.2 %
            // of its gap. For example, an amp level of 0 with a target of 1 becomes 0.002.
            const Lanes gate = limit (0.0f, 1.0f, load (v.gateLevel + f) + (load (v.gateTarget + f) - load (v.gateLevel + f)) * splat (0.0008f));
            const Lanes amp = limit (0.0f, 1.0f, load (v.ampLevel + f)
                                                 + (load (v.velocityGain + f) * a * gate - load (v.ampLevel + f)) * splat (0.002f));
            store (v.gateLevel + f, gate);
            store (v.ampLevel + f, amp);
            store (in.ampEnvelope[n] + f, a);
            store (in.filterEnvelope[n] + f, filter);
            store (in.ampLevel[n] + f, amp);

            // The free test: once both envelopes are idle the gate closes, and a voice that has faded is freed.
            const LaneMask ampActive = loadMask (v.ampState + f) != splatInt (idle);
            const LaneMask bothIdle = ~ampActive & (loadMask (v.filterState + f) == splatInt (idle));
            // Once both envelopes are idle, the gate's target is set to zero, and the gate above
            // fades from there on later samples.
            store (v.gateTarget + f, select (bothIdle, splat (0.0f), load (v.gateTarget + f)));
            const LaneMask isAudible = (amp > splat (0.0008f)) | ampActive;
            // A voice is freed only when both envelopes are idle and its amp level is under
            // 0.0005, which takes the slow fade of gate and amp to get there.
            const LaneMask isFaded = bothIdle & (absolute (amp) < splat (0.0005f));

            // laneBits puts lane j at bit j, and the shift by f moves it to the voice's own bit.
            audible |= laneBits (isAudible) << f;
            faded |= laneBits (isFaded) << f;

            // The age advances for all eight lanes of any octet with a sounding voice.
            storeWide (v.age + f, loadWide (v.age + f) + wide (k.inverseSampleRate));
        }

        // The sample counts as audible if any voice sounding at its start is audible.
        in.audible[n] = (audible & sounding) != 0;
        v.freed |= faded & sounding;
        v.sounding = sounding & ~faded;
    }
}

static void renderStretch (const RenderLanes::BlockConstants& k, RenderLanes::VoiceLanes& v, RenderLanes::StretchInputs& in) noexcept
{
    // The shares are indexed by voice, and only rendering voices' entries are read back into the
    // sums.
    alignas (32) float leftShare[RenderLanes::voices], rightShare[RenderLanes::voices];
    // Only the octets rendering at sample n are written, and the second pass reads exactly those,
    // because it skips the same octets.
    alignas (32) float oscillators[RenderLanes::stretchLength][RenderLanes::voices];

    // The oscillator banks first, for the whole stretch: they read nothing the rest of a voice's sample writes,
    // and apart from them one sample's maths hangs on the last, so kept apart the samples overlap in the CPU.
    for (int n = 0; n < in.count; ++n)
    {
        const unsigned rendering = in.rendering[n];

        // Control steps fall on every fourth sample counted from firstSample, so the cadence
        // carries over between stretches: a stretch starting at 6 has them at n = 2, 6, and so on.
        if ((in.firstSample + n) % 4 == 0 && rendering != 0)
            stepUnisonIncrements (k, v, rendering, in.pitch[n]);

        for (int first = 0; first < RenderLanes::voices; first += 8)
            if (((rendering >> first) & 0xFFu) != 0)
                store (oscillators[n] + first, oscillatorMix (k, v, in, n, first));
    }

    for (int n = 0; n < in.count; ++n)
    {
        const unsigned rendering = in.rendering[n];
        const bool controlStep = (in.firstSample + n) % 4 == 0;

        for (int first = 0; first < RenderLanes::voices; first += 8)
        {
            const Octet o { first, (rendering >> first) & 0xFFu };

            if (o.rendering == 0)
                continue;

            // Each step reads what the one before it stored for this sample: the filter controls
            // read the env2 and drift just moved, and the output reads the walks and layer phases
            // just stepped.
            modulate (k, v, o);

            if (controlStep)
                stepFilterControls (k, v, in, n, o);

            const Lanes filtered = filteredSignal (k, v, in, n, first, load (oscillators[n] + first));
            advanceWalks (k.output, v, first);
            advanceLayerPhases (k, v, in.slowB[n], first);
            voiceOutput (k, v, in, n, first, filtered, leftShare + first, rightShare + first);
        }

        // Into the sums in voice order, as the plain render adds them.
        float left = 0.0f, right = 0.0f;

        // Float addition does not reassociate, so the shares are added in rising voice order for
        // the sums to match the plain render bit for bit.
        for (unsigned bits = rendering; bits != 0; bits &= bits - 1)
        {
            const int voice = __builtin_ctz (bits);
            left += leftShare[voice];
            right += rightShare[voice];
        }

        in.left[n] = left;
        in.right[n] = right;
    }
}

// A namespace-scope const has internal linkage by default; the extern declaration gives each
// instruction set's table external linkage so it can be reached from outside this translation
// unit.
extern const RenderLanes::KernelFunctions kernelFunctions;
// The table holds the three entry points of this instruction set's copy.
const RenderLanes::KernelFunctions kernelFunctions { prepareLanes, followEnvelopes, renderStretch };
} // namespace RENDER_KERNEL_NAMESPACE
