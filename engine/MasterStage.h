#pragma once

#include "BlockValues.h"
#include "NoiseSource.h"
#include "PhaseWrap.h"
#include "WaveShapes.h"

/*  What happens to the voice sum once per sample: the randomly timed, bell-like sparkle events on top, then
    the master saturation, the optional soft clip and the master level, written into the output buffer. */
namespace MasterStage
{
    /** The engine's sparkle members, gathered for the duration of a block. */
    struct Sparkle
    {
        double& phase;
        double& increment;
        float& level;
        float& pan;
        int& countdown;
        juce::uint32& seed;
    };

    /** Schedules and sounds the sparkle for one sample; adds its tone into left and right. */
    template <typename Maths>
    void renderSparkle (Sparkle sparkle, const BlockValues& b, bool audible, float slowB, double sampleRate,
                        float& left, float& right) noexcept
    {
        constexpr double twoPi = juce::MathConstants<double>::twoPi;

        if (! audible)
        {
            // Sparkles stop with the voices; the first one after a quiet spell waits at least 0.1 s.
            sparkle.level = 0.0f;
            sparkle.countdown = juce::jmax (sparkle.countdown, (int) (0.1 * sampleRate));
            return;
        }

        if (b.sparkleTarget <= 0.001f)
            return;   // an event in progress is held, neither sounding nor decaying

        const auto s = b.sparkleTarget;
        bool schedule = true;

        if (sparkle.countdown > 0)
            schedule = --sparkle.countdown == 0;

        if (schedule)
        {
            const auto c = s * s * s;
            const auto base = 3.6f - 1.2f * s;
            const auto r1 = std::abs (NoiseSource::nextWhiteNoise (sparkle.seed));
            const auto density = 1.8f * c * b.raw.motion + 10.0f * c + 0.1f + 1.2f * c * b.raw.drift;
            sparkle.countdown = juce::jmax (64, (int) ((sampleRate / density) * (r1 * (0.62f - base) + base)));

            if (r1 > 0.72f - 0.46f * c)
            {
                const auto r2 = std::abs (NoiseSource::nextWhiteNoise (sparkle.seed));
                const auto r3 = std::abs (NoiseSource::nextWhiteNoise (sparkle.seed));
                const auto r4 = std::abs (NoiseSource::nextWhiteNoise (sparkle.seed));
                const auto r5 = NoiseSource::nextWhiteNoise (sparkle.seed);

                sparkle.increment = ((double) (r2 * b.sparkleSpan) + 2400.0) * twoPi / sampleRate;
                sparkle.phase = r3 * twoPi;
                sparkle.level = juce::jlimit (0.0f, 0.14f, (0.11f * r4 + 0.05f) * s);
                sparkle.pan = r5 * b.sparklePanSpread;
            }
        }

        if (sparkle.level <= 0.00001f)
            return;

        sparkle.phase = PhaseWrap::wrap (sparkle.phase + (1.0 + 0.01 * slowB) * sparkle.increment);

        const auto grain = NoiseSource::nextWhiteNoise (sparkle.seed);
        const auto phi = sparkle.phase;
        const auto psi = 0.503 * phi + 1.1;
        const auto tone = (0.1f * WaveShapes::softSawWave<Maths> (psi) + 0.18f * Maths::sin ((float) (2.013 * phi + 0.7))
                           + 0.72f * Maths::sin ((float) phi) + 0.16f * grain) * sparkle.level * 0.42f;

        left += std::sqrt ((1.0f - sparkle.pan) / 2.0f) * tone;
        right += std::sqrt ((1.0f + sparkle.pan) / 2.0f) * tone;

        sparkle.level *= juce::jlimit (0.985f, 0.9994f, 0.003f * s + b.sparkleDecayBase);
    }

    /** Master saturation, then the optional soft clip. */
    template <typename Maths>
    void saturate (float& left, float& right, float masterDrive, bool softClip) noexcept
    {
        left = 0.97f * Maths::tanh (1.03f * masterDrive * left);
        right = 0.97f * Maths::tanh (1.03f * masterDrive * right);

        if (softClip)
        {
            left = 0.95f * Maths::tanh (1.04f * left);
            right = 0.95f * Maths::tanh (1.04f * right);
        }
    }

    /** Adds one stereo sample at gain g: a mono buffer takes the folded sum, extra channels the centre. */
    inline void write (float* const* channels, int numChannels, int index, float g, float left, float right) noexcept
    {
        if (numChannels == 1)
        {
            channels[0][index] += 0.7071f * g * (left + right);
            return;
        }

        channels[0][index] += g * left;
        channels[1][index] += g * right;

        for (int ch = 2; ch < numChannels; ++ch)
            channels[ch][index] += 0.5f * g * (left + right);
    }
}
