/*  The render's vector kernels, each along one voice's stretch of samples: the unison phases (four lanes at a
    time, in double precision), and eight samples at a time the unison waveforms, the oscillator mix with the
    drive stage, and the voice output stage (post-filter shaping, tone layers, tremolo, pan and side term).

    Included by one translation unit per instruction set after RENDER_KERNEL_NAMESPACE is defined, so every
    copy has its own names and nothing compiled for AVX2 can leak into the baseline path. Each formula here is
    the one the plain scalar render (VoiceRender.cpp, ExactMaths) evaluates; the differences are rounding. */

#ifndef RENDER_KERNEL_NAMESPACE
 #error "define RENDER_KERNEL_NAMESPACE before including RenderKernel.h"
#endif

// The eight-lane type never crosses a call boundary (every function taking it is inlined), so its ABI does not matter.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace RENDER_KERNEL_NAMESPACE
{
namespace
{
    #include "LaneMaths.h"

    LANE_INLINE Lanes evaluateUnisonLanes (const UnisonWaveform& form, Lanes phi, const float* pulseWidths)
    {
        const Lanes one = splat (1.0f);

        switch (form.wave)
        {
            case UnisonWave::classicSine:      return sine (phi);
            case UnisonWave::classicSquare:    return sine (phi) >= splat (0.0f) ? one : -one;
            case UnisonWave::classicTriangle:  return one - splat (2.0f) * absolute (splat (2.0f) * fraction (phi * splat (inverseTwoPi)) - one);
            case UnisonWave::classicSaw:       return splat (2.0f) * fraction (phi * splat (inverseTwoPi)) - one;

            case UnisonWave::classicPulse:
                return fraction (phi * splat (inverseTwoPi)) < limit (0.05f, 0.95f, load (pulseWidths)) ? one : -one;

            case UnisonWave::blend:
            {
                Lanes s, c;
                sinCos (phi, s, c);
                const Lanes sum = splat (form.sineWeight) * s + splat (form.triangleWeight) * triangleWave (phi)
                                + splat (form.softSawWeight) * softSawFromSinCos (s, c)
                                + splat (form.shapedWeight) * shapedFromSinCos (s, c, form.cosKPi, form.sinKPi);
                return hyperbolicTangent (splat (0.86f) * sum);
            }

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
                const Lanes shifted = sine (phi + load (pulseWidths) * splat (pi));
                return hyperbolicTangent (splat (1.7f) * (sine (phi) - splat (0.42f) * shifted)) * splat (form.gain);
            }

            case UnisonWave::silent:
                break;
        }

        return splat (0.0f);
    }

    /** The aura's character oscillators: a varies per voice, b and c are the block's. */
    LANE_INLINE Lanes characterWave (int shape, Lanes phi, Lanes a, const RenderLanes::VoiceOutputConstants& k)
    {
        const float b = k.auraL, c = k.veylith;

        switch (shape)
        {
            case 1:  return softSawWave (phi) * (splat (0.36f) * a + splat (0.74f));
            case 2:  return triangleWave (phi) * splat (0.22f * b + 0.82f);

            case 3:
            {
                Lanes s, co;
                sinCos (phi, s, co);
                return shapedFromSinCos (s, co, k.shapedCosKPi, k.shapedSinKPi) * splat (0.3f * c + 0.58f);
            }

            case 4:
            {
                // organ: sin φ from the half-angle sincos the soft saw needs anyway
                Lanes sh, ch;
                sinCos (phi * splat (0.5f), sh, ch);
                const Lanes s = splat (2.0f) * sh * ch;
                return hyperbolicTangent (splat (0.16f) * triangleWave (phi + phi) + splat (0.42f) * softSawFromSinCos (sh, ch)
                                          + splat (0.52f) * s);
            }

            default:
            {
                Lanes s, co;
                sinCos (phi, s, co);
                const Lanes l = limit (0.0f, 1.0f, splat (0.74f) * a);
                const Lanes sum = (splat (0.62f) - splat (0.2f) * l) * s
                                + splat (0.2f * clampUnit (0.72f * b) + 0.28f) * triangleWave (phi)
                                + (splat (0.36f) * l + splat (0.18f)) * softSawFromSinCos (s, co)
                                + splat (0.18f * clampUnit (0.58f * c)) * shapedFromSinCos (s, co, k.blendCosKPi, k.blendSinKPi);
                return hyperbolicTangent (splat (0.86f) * sum);
            }
        }
    }
    typedef double Doubles __attribute__ ((vector_size (32)));
    typedef float Quad __attribute__ ((vector_size (16)));
    typedef long long DoubleMask __attribute__ ((vector_size (32)));

    constexpr double twoPiDouble = 6.283185307179586476925286766559;

    /** One step of four unison phases: the increment, then one subtraction of 2π (enough while every
        increment and every phase stays below 2π, which the kernel checks first). */
    LANE_INLINE Doubles stepPhases (Doubles p, Doubles increments)
    {
        p += increments;
        const DoubleMask beyond = p >= Doubles { twoPiDouble, twoPiDouble, twoPiDouble, twoPiDouble };
        return p - (Doubles) (beyond & (DoubleMask) Doubles { twoPiDouble, twoPiDouble, twoPiDouble, twoPiDouble });
    }

    /** Four samples of four lanes, turned so that each lane's four samples lie together. */
    LANE_INLINE void storeTransposed (Quad a, Quad b, Quad c, Quad d, float* rows, int lanesInGroup)
    {
        typedef int Pick __attribute__ ((vector_size (16)));
        const Quad t0 = __builtin_shuffle (a, b, Pick { 0, 4, 1, 5 });
        const Quad t1 = __builtin_shuffle (a, b, Pick { 2, 6, 3, 7 });
        const Quad t2 = __builtin_shuffle (c, d, Pick { 0, 4, 1, 5 });
        const Quad t3 = __builtin_shuffle (c, d, Pick { 2, 6, 3, 7 });
        const Quad lane[4] = { __builtin_shuffle (t0, t2, Pick { 0, 1, 4, 5 }), __builtin_shuffle (t0, t2, Pick { 2, 3, 6, 7 }),
                               __builtin_shuffle (t1, t3, Pick { 0, 1, 4, 5 }), __builtin_shuffle (t1, t3, Pick { 2, 3, 6, 7 }) };

        for (int j = 0; j < lanesInGroup; ++j)
            __builtin_memcpy (rows + j * RenderLanes::stretchLength, &lane[j], sizeof (Quad));
    }
} // namespace

void advanceUnisonPhases (double* phases, const double* increments, int lanes, RenderLanes::UnisonPool& pool,
                          int first, int last) noexcept
{
    const Doubles cycle { twoPiDouble, twoPiDouble, twoPiDouble, twoPiDouble };

    for (int group = 0; group < lanes; group += 4)
    {
        const int inGroup = lanes - group < 4 ? lanes - group : 4;
        float* rows = pool.lanes + group * RenderLanes::stretchLength;
        Doubles p {}, step {};

        if (inGroup == 4)
        {
            __builtin_memcpy (&p, phases + group, sizeof (p));
            __builtin_memcpy (&step, increments + group, sizeof (step));
        }
        else
        {
            for (int j = 0; j < inGroup; ++j)
            {
                p[j] = phases[group + j];
                step[j] = increments[group + j];
            }
        }

        const DoubleMask farOut = (step >= cycle) | (p >= cycle);

        if ((farOut[0] | farOut[1] | farOut[2] | farOut[3]) != 0)
        {
            // An increment of a cycle or more (a note near the sample rate) takes the plain lane-by-lane steps.
            for (int j = 0; j < inGroup; ++j)
            {
                auto& phase = phases[group + j];

                for (int n = first; n < last; ++n)
                {
                    rows[j * RenderLanes::stretchLength + n] = (float) phase;
                    phase += increments[group + j];

                    while (phase >= twoPiDouble)
                        phase -= twoPiDouble;
                }
            }

            continue;
        }

        int n = first;

        for (; n + 4 <= last; n += 4)
        {
            const Quad a = __builtin_convertvector (p, Quad);   p = stepPhases (p, step);
            const Quad b = __builtin_convertvector (p, Quad);   p = stepPhases (p, step);
            const Quad c = __builtin_convertvector (p, Quad);   p = stepPhases (p, step);
            const Quad d = __builtin_convertvector (p, Quad);   p = stepPhases (p, step);
            storeTransposed (a, b, c, d, rows + n, inGroup);
        }

        for (; n < last; ++n)
        {
            const Quad a = __builtin_convertvector (p, Quad);
            p = stepPhases (p, step);

            for (int j = 0; j < inGroup; ++j)
                rows[j * RenderLanes::stretchLength + n] = a[j];
        }

        if (inGroup == 4)
            __builtin_memcpy (phases + group, &p, sizeof (p));
        else
            for (int j = 0; j < inGroup; ++j)
                phases[group + j] = p[j];
    }
}

void evaluateUnison (const UnisonWaveform& form, RenderLanes::UnisonPool& pool, int lanes, int length) noexcept
{
    for (int lane = 0; lane < lanes; ++lane)
    {
        const auto row = lane * RenderLanes::stretchLength;

        for (int first = row; first < row + length; first += 8)
            store (pool.lanes + first, evaluateUnisonLanes (form, load (pool.lanes + first), pool.pulseWidths + first));
    }
}

void mixBeforeFilter (const RenderLanes::PreFilterConstants& k, const RenderLanes::UnisonPool& osc1,
                      const RenderLanes::UnisonPool& osc2, const float* noise, float* x, int length) noexcept
{
    const Lanes lanes = splat ((float) k.lanes);

    for (int first = 0; first < length; first += 8)
    {
        // each bank's mean, its lanes summed in order
        Lanes sum1 = load (osc1.lanes + first), sum2 = load (osc2.lanes + first);

        for (int lane = 1; lane < k.lanes; ++lane)
        {
            sum1 += load (osc1.lanes + lane * RenderLanes::stretchLength + first);
            sum2 += load (osc2.lanes + lane * RenderLanes::stretchLength + first);
        }

        const Lanes o1 = sum1 / lanes, o2 = sum2 / lanes;
        Lanes v = splat (0.75f) * (load (noise + first) + splat (0.85f) * (o2 * splat (k.oscBlend) + o1 * splat (1.0f - k.oscBlend)));

        if (k.drive)
            v += (hyperbolicTangent (splat (k.driveGain) * v) * splat (k.driveNormaliser) - v) * splat (k.driveMix);

        store (x + first, v);
    }
}

void renderVoiceOutputs (const RenderLanes::VoiceOutputConstants& k, RenderLanes::VoiceOutputLanes& v, int length) noexcept
{
    const Lanes zero = splat (0.0f);

    for (int first = 0; first < length; first += 8)
    {
        auto in = [first] (const float* array) { return load (array + first); };

        Lanes f = in (v.filtered);

        if (k.filterShaping)
            f += (hyperbolicTangent (splat (k.shapingDrive) * f) - f) * splat (k.shapingMix);

        const Lanes slowB = in (v.slowB);
        const Lanes walk = in (v.textureWalk);
        const Lanes drift = in (v.driftValue);

        const Lanes sub = k.subOn ? triangleWave (in (v.subPhase)) * splat (k.subLevel) : zero;

        const Lanes fifth = k.fifthOn ? (splat (0.1f) * triangleWave (in (v.fifthTriangleArgument))
                                         + splat (0.22f) * softSawWave (in (v.fifthSawArgument))
                                         + splat (0.62f) * sine (in (v.fifthPhase))) * splat (k.fifthLevel)
                                      : zero;

        const Lanes haze = k.hazeOn ? (splat (0.7f) + splat (0.3f) * sine (in (v.hazeArgument))) * (splat (k.hazeLevel) * walk) : zero;

        Lanes aura = zero;

        if (k.voiceAuraOn)
        {
            const Lanes sway = splat (0.5f) * sine (in (v.auraSwayArgument)) + splat (0.5f);
            const Lanes morph = (splat (0.22f) * sway + (splat (k.auraMorphBase) + splat (0.12f) * slowB)) * splat (k.auraMorph);
            const Lanes vM = characterWave (k.auraShapeM, in (v.auraPhaseM), (splat (0.14f) * sway + splat (0.86f)) * splat (k.auraJ), k);
            const Lanes vN = characterWave (k.auraShapeN, in (v.auraPhaseN), splat (k.auraJ), k);
            const Lanes scale = (splat (k.auraEnvelopeGain) * in (v.env3Level) + splat (0.16f)) * splat (k.auraLevel);
            aura = (splat (0.32f) * vM + splat (0.68f) * vN) * scale * (splat (k.auraLevelBase) + splat (0.025f) * morph);
        }

        Lanes glow = zero;

        if (k.glowOn)
        {
            const Lanes theta = in (v.glowTheta);
            const Lanes d = limit (-1.0f, 1.0f, splat (k.glowDriftWeight) * drift + splat (0.85f) * slowB);
            const Lanes tilt = limit (0.0f, 1.0f, splat (k.glowTiltBase) + splat (0.08f) * d);
            const Lanes wob = sine (in (v.glowWobbleArgument)) * splat (k.glowWobbleDepth);

            const Lanes sum = sine (splat (3.0f) * theta + splat (0.58f) - splat (0.8f) * wob) * (splat (k.glowAmp3Base) + splat (0.2f) * wob)
                            + sine (splat (2.0f) * theta + splat (0.12f) + wob) * (splat (k.glowAmp2Base) - splat (0.06f) * tilt)
                            + sine (theta) * splat (k.glowAmp1)
                            + sine (splat (5.0f) * theta + splat (1.04f) + splat (0.2f) * d) * (splat (k.glowAmp5Base) + splat (0.06f) * tilt)
                            + sine (splat (7.0f) * theta + splat (1.77f) - splat (0.14f) * d) * splat (k.glowAmp7);

            const Lanes scale = (splat (k.glowEnvelopeGain) * in (v.env3Level) + splat (0.1f)) * splat (k.glowGate);
            glow = sum * scale * (splat (0.08f) * tilt + splat (k.glowLevelBase));
        }

        Lanes air = zero;

        if (k.textureOn)
        {
            const Lanes body = (splat (0.18f) * walk + splat (0.82f) * in (v.textureState2))
                             * (splat (k.airEnvelopeGain) * in (v.env2Level) + splat (0.14f)) * splat (k.textureAmount * k.airColourGain);
            air = (splat (0.28f) * sine (in (v.airArgument)) + splat (0.72f)) * body;
        }

        const Lanes a = in (v.ampEnvelope);
        const Lanes amp = in (v.ampLevel);
        const Lanes tremolo = splat (1.0f) + sine (in (v.tremoloArgument)) * splat (k.tremoloDepth);
        const Lanes pan = limit (-0.86f, 0.86f, splat (k.panDrift) * sine (in (v.panArgument))
                                                    + (splat (k.panOffset) + splat (k.panDriftWeight) * drift));

        store (v.voiceSum + first, (tremolo * f + a * sub + splat (0.82f) * a * fifth + splat (0.68f) * a * haze + aura + glow + air) * amp);
        store (v.gainLeft + first, squareRoot ((splat (1.0f) - pan) * splat (0.5f)));
        store (v.gainRight + first, squareRoot ((splat (1.0f) + pan) * splat (0.5f)));
        store (v.side + first, (splat (0.58f) * fifth + splat (0.72f) * haze + splat (0.86f) * aura + splat (0.55f) * air
                                + splat (0.52f) * glow + splat (0.18f) * slowB * f) * amp * splat (k.sideWidth));
    }
}

extern const RenderLanes::KernelFunctions kernelFunctions;
const RenderLanes::KernelFunctions kernelFunctions { advanceUnisonPhases, evaluateUnison, mixBeforeFilter, renderVoiceOutputs };
} // namespace RENDER_KERNEL_NAMESPACE
