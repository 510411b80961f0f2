#pragma once

#include "DoubleSine.h"
#include "StretchRender.h"
#include "VoiceLanes.h"

/*  The vector render's kernels: the loops that run the voices' per-sample formulas for a register's width of
    voices at a time, all of them in step sample by sample. Each voice's steps keep the plain render's order
    wherever one reads what another writes; the oscillator banks, which read nothing else, run ahead over the
    whole stretch, so that successive samples overlap in the CPU.

    Written once over the `Maths` of an instruction set (LaneMaths<Isa>): each kernel translation unit includes
    this after its target pragma and instantiates it with an instruction-set policy of its own, so nothing
    compiled for one instruction set can be linked into another's callers. */
template <typename Maths>
struct VectorKernel
{
    using Value = typename Maths::Value;
    using Stretch = StretchRender::Stretch;
    static constexpr int width = Maths::width;
    static constexpr VoiceBits groupMask = (1u << width) - 1u;

    static void prepareBlock (const VoiceConstants& k, VoiceLanes& voices) noexcept
    {
        VoiceFilter::prepareLadder<Maths> (voices.filter, k.filter);
    }

    static void followAmplitudes (const VoiceConstants& k, VoiceLanes& voices, Stretch& in) noexcept
    {
        in.freed = 0;

        double inverseSampleRates[(unsigned) width];

        for (auto& x : inverseSampleRates)
            x = k.inverseSampleRate;

        const auto ageStep = Maths::loadPhase (inverseSampleRates, 0);

        for (int n = 0; n < in.count; ++n)
        {
            const auto sounding = voices.active;
            VoiceBits audible = 0, faded = 0;
            in.rendering[n] = sounding;

            for (int first = 0; first < numVoices; first += width)
            {
                if (((sounding >> first) & groupMask) == 0)
                    continue;

                const auto step = followAmplitude<Maths> (voices.envelope, voices.gates, first);
                Maths::store (in.envelope[n], first, step.envelope);
                Maths::store (in.ampLevel[n], first, step.ampLevel);
                audible |= Maths::bits (step.audible) << first;
                faded |= Maths::bits (step.faded) << first;

                // Free voices do not age: a register of voices that all sound ages at once, any other voice by voice.
                if (((sounding >> first) & groupMask) == groupMask)
                    Maths::storePhase (voices.age, first, Maths::loadPhase (voices.age, first) + ageStep);
                else
                    for (auto bits = sounding & (groupMask << first); bits != 0; bits &= bits - 1)
                        voices.age[__builtin_ctz (bits)] += k.inverseSampleRate;
            }

            in.audible[n] = (audible & sounding) != 0;
            in.freed |= faded & sounding;
            voices.active = sounding & ~faded;
        }
    }

    /** The control step's unison increments, for every rendering voice, where the pitch modulation has moved
        since they were last computed in this block. Without modulation they are the formula's own, as every block
        of a sound without it plays them; with it, the block's unmodulated increments, scaled. */
    static void stepIncrements (const VoiceConstants& k, VoiceLanes& voices, VoiceBits rendering, float pitch, Stretch& in) noexcept
    {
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
                belowCycle = UnisonOscillator::stepIncrements<Maths> (voices.oscillators, voice, voices.frequency[voice],
                                                                      voices.pitchOffsetCents[voice], k.oscillators, pitch)
                          && belowCycle;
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
                    belowCycle = UnisonOscillator::unmodulatedIncrements (unmodulated, voice, voices.frequency[voice],
                                                                          voices.pitchOffsetCents[voice], k.oscillators) && belowCycle;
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
                UnisonOscillator::modulateIncrements<Maths> (voices.oscillators, unmodulated, k.oscillators, factor, first);
    }

    static void renderStretch (const VoiceConstants& k, VoiceLanes& voices, Stretch& in) noexcept
    {
        alignas (64) float leftShare[numVoices], rightShare[numVoices];
        alignas (64) float oscillators[stretchLength][numVoices];

        // The oscillator banks first, for the whole stretch: they read nothing the rest of a voice's sample writes,
        // and apart from them one sample's maths hangs on the last, so kept apart the samples overlap in the CPU.
        for (int n = 0; n < in.count; ++n)
        {
            const auto rendering = in.rendering[n];
            const auto& mod = in.modulation[n];

            if (isControlStep (in.firstSample + n) && rendering != 0)
                stepIncrements (k, voices, rendering, mod.lfo.pitch, in);

            for (int first = 0; first < numVoices; first += width)
                if (((rendering >> first) & groupMask) != 0)
                    Maths::store (oscillators[n], first, UnisonOscillator::mix<Maths> (k.oscillators, voices.oscillators, in.incrementsBelowCycle,
                                                                                       mod.lfo.pulseWidth, first));
        }

        for (int n = 0; n < in.count; ++n)
        {
            const auto rendering = in.rendering[n];
            const auto& mod = in.modulation[n];
            const bool controlStep = isControlStep (in.firstSample + n);

            for (int first = 0; first < numVoices; first += width)
            {
                if (((rendering >> first) & groupMask) == 0)
                    continue;

                walkDrift<Maths> (voices.drift, voices.seed, first, k.drift);
                followGates<Maths> (voices.gates, voices.keyHeld, first, k.gates);

                if (controlStep)
                    VoiceFilter::controlStep<Maths> (voices.filter, voices.gates, voices.drift, first, rendering, k.filter, mod, in.resonanceTarget[n],
                                                     Maths::load (in.envelope[n], first));

                const auto filtered = VoiceFilter::filteredSignal<Maths> (voices.filter, first, k.filter, Maths::load (in.noise[n], first),
                                                                          Maths::load (oscillators[n], first));
                ToneLayers::advanceWalks<Maths> (voices.layers, voices.seed, first, k.layers);
                ToneLayers::advancePhases<Maths> (voices.layers, first, k.layers, mod.slowB);

                const auto drift = Maths::load (voices.drift.value, first);
                const auto randomOffset = Maths::load (voices.randomOffset, first);
                const auto layers = ToneLayers::evaluate<Maths> (voices.layers, first, k.layers, drift, Maths::load (voices.gates.env2Level, first),
                                                                 Maths::load (voices.gates.env3Level, first), randomOffset, mod.slowB);
                Value left, right;
                VoiceOutput::shares<Maths> (voices.output, first, k.output, filtered, layers, Maths::load (in.envelope[n], first),
                                            Maths::load (in.ampLevel[n], first), randomOffset, Maths::loadPhase (voices.layers.texturePhase, first),
                                            drift, mod.slowPhaseB, mod.slowB, left, right);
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

    static void fillNoise (NoiseStream& stream, LowpassSteps& colour, const NoisePlan& plan, const VoiceBits* rendering, int count,
                           float (*out)[numVoices]) noexcept
    {
        NoiseStretch::fill<Maths> (stream, colour, plan, rendering, count, out);
    }

    /** Sines in double precision, a register of doubles at a time (half as many lanes as of floats). */
    static void fillSines (const double* arguments, double* sines, int count) noexcept
    {
        DoubleSine::fill<width / 2> (arguments, sines, count);
    }

    static constexpr StretchRender::KernelFunctions functions { prepareBlock, followAmplitudes, fillNoise, renderStretch, fillSines };
};
