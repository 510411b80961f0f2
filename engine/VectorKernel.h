#pragma once

#include "DoubleSine.h"
#include "VectorRender.h"
#include "VoiceChain.h"

/*  The vector render's kernels: the loops that run the voice chain (VoiceChain.h) for a register's width of
    voices at a time, each pass over the whole stretch before the next, so that successive samples of the
    oscillator banks, which read nothing else, overlap in the CPU.

    Written once over the `Maths` of an instruction set (LaneMaths<Isa>): each kernel translation unit includes
    this after its target pragma and instantiates it with an instruction-set policy of its own, so nothing
    compiled for one instruction set can be linked into another's callers. */
template <typename Maths>
struct VectorKernel
{
    using Value = typename Maths::Value;
    using Stretch = VectorRender::Stretch;
    static constexpr int width = Maths::width;
    static constexpr VoiceBits groupMask = (1u << width) - 1u;

    using Chain = VoiceChain<Maths>;

    static void beginBlock (VoiceUnits& voices) noexcept
    {
        voices.filter.template beginRender<Maths>();
    }

    static void followAmplitudes (VoiceUnits& voices, Stretch& in) noexcept
    {
        in.freed = 0;

        for (int n = 0; n < in.count; ++n)
        {
            const auto sounding = voices.core.getActive();
            VoiceBits audible = 0, faded = 0;
            in.rendering[n] = sounding;

            for (int first = 0; first < numVoices; first += width)
            {
                if (((sounding >> first) & groupMask) == 0)
                    continue;

                const auto step = Chain::amplitude (voices, first);
                Maths::store (in.envelope[n], first, step.envelope);
                Maths::store (in.ampLevel[n], first, step.ampLevel);
                audible |= Maths::bits (step.audible) << first;
                faded |= Maths::bits (step.faded) << first;
                voices.core.template age<Maths> (first, sounding);
            }

            in.audible[n] = (audible & sounding) != 0;
            in.freed |= faded & sounding;
            voices.core.stopSounding (faded & sounding);
        }
    }

    /** The control step's unison increments, for every rendering voice, where the pitch modulation has moved
        since they were last computed in this block. Without modulation they are the formula's own, as every block
        of a sound without it plays them; with it, the block's unmodulated increments, scaled. */
    static void stepIncrements (VoiceUnits& voices, VoiceBits rendering, float pitch, Stretch& in) noexcept
    {
        auto& oscillators = voices.oscillators;

        if (in.incrementsCurrent && in.incrementsPitch == pitch)
            return;

        in.incrementsCurrent = true;
        in.incrementsPitch = pitch;

        if (pitch == 0.0f)
        {
            bool belowCycle = true;

            for (auto bits = rendering; bits != 0; bits &= bits - 1)
            {
                const int voice = __builtin_ctz (bits);
                belowCycle = oscillators.template stepIncrements<Maths> (voice, voices.core.getFrequency (voice), pitch) && belowCycle;
            }

            in.incrementsBelowCycle = belowCycle;
            return;
        }

        auto* unmodulated = in.unmodulatedIncrements;

        // Worked out at the block's first modulated control step; only a sound with pitch modulation needs them.
        if (! in.unmodulatedCurrent)
        {
            bool belowCycle = true;

            for (int voice = 0; voice < numVoices; ++voice)
            {
                if ((rendering >> voice) & 1u)
                    belowCycle = oscillators.unmodulatedIncrements (unmodulated, voice, voices.core.getFrequency (voice)) && belowCycle;
                else
                    for (int i = 0; i < maxUnisonLanes; ++i)
                        unmodulated[i][voice] = 0.0;
            }

            in.unmodulatedCurrent = true;
            in.unmodulatedBelowCycle = belowCycle;
        }
        else
        {
            // A voice that has freed itself keeps the free voice's increments of 0 in the lanes computed along with it.
            for (auto bits = in.incrementsVoices & ~rendering; bits != 0; bits &= bits - 1)
                for (int i = 0; i < maxUnisonLanes; ++i)
                    unmodulated[i][__builtin_ctz (bits)] = 0.0;
        }

        in.incrementsVoices = rendering;
        in.incrementsBelowCycle = in.unmodulatedBelowCycle;
        const auto factor = UnisonOscillator::pitchFactor (pitch);

        for (int first = 0; first < numVoices; first += width)
            if (((rendering >> first) & groupMask) != 0)
                oscillators.template modulateIncrements<Maths> (unmodulated, factor, first);
    }

    static void renderStretch (VoiceUnits& voices, Stretch& in) noexcept
    {
        alignas (64) float leftShare[numVoices], rightShare[numVoices];
        alignas (64) float oscillators[stretchLength][numVoices];

        for (int n = 0; n < in.count; ++n)
        {
            const auto rendering = in.rendering[n];
            const auto& mod = in.modulation[n];

            if (isControlStep (in.firstSample + n) && rendering != 0)
                stepIncrements (voices, rendering, mod.lfo.pitch, in);

            for (int first = 0; first < numVoices; first += width)
                if (((rendering >> first) & groupMask) != 0)
                    Maths::store (oscillators[n], first, Chain::oscillators (voices, mod, in.incrementsBelowCycle, first));
        }

        for (int n = 0; n < in.count; ++n)
        {
            const auto rendering = in.rendering[n];
            const typename Chain::Shared shared { in.modulation[n], isControlStep (in.firstSample + n), in.resonanceTarget[n], rendering };

            for (int first = 0; first < numVoices; first += width)
            {
                if (((rendering >> first) & groupMask) == 0)
                    continue;

                Value left, right;
                Chain::voice (voices, shared, { Maths::load (in.envelope[n], first), Maths::load (in.ampLevel[n], first),
                                                Maths::load (oscillators[n], first), Maths::load (in.noise[n], first) },
                              first, left, right);
                Maths::store (leftShare, first, left);
                Maths::store (rightShare, first, right);
            }

            // Into the sums in voice order, as the plain render adds them.
            float left = 0.0f, right = 0.0f;

            for (auto bits = rendering; bits != 0; bits &= bits - 1)
            {
                const int voice = __builtin_ctz (bits);
                left += leftShare[voice];
                right += rightShare[voice];
            }

            in.left[n] = left;
            in.right[n] = right;
        }
    }

    static void fillNoise (NoiseStream& stream, ColourFilterSteps& colour, const NoisePlan& plan, const VoiceBits* rendering, int count,
                           float (*out)[numVoices]) noexcept
    {
        NoiseStretch::fill<Maths> (stream, colour, plan, rendering, count, out);
    }

    /** Sines in double precision, a register of doubles at a time (half as many lanes as of floats). */
    static void fillSines (const double* arguments, double* sines, int count) noexcept
    {
        DoubleSine::fill<width / 2> (arguments, sines, count);
    }

    static constexpr VectorRender::KernelFunctions functions { beginBlock, followAmplitudes, fillNoise, renderStretch, fillSines };
};
