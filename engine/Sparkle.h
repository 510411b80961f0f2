#pragma once

#include "BlockValues.h"
#include "NoiseSource.h"
#include "PhaseWrap.h"
#include "WaveShapes.h"

/*  Randomly timed, bell-like events above the voices: a partial set with a faint noise grain that rings out
    exponentially. They are scheduled only while some voice is audible, from their own random stream. */
class Sparkle
{
public:
    static constexpr juce::uint32 seedStart = 0x13579BDFu;

    /** No event, the schedule due at once, and the stream restarted from `seed`. */
    void reset (juce::uint32 newSeed) noexcept
    {
        phase = increment = 0.0;
        level = pan = 0.0f;
        countdown = 0;
        seed = newSeed;
    }

    /** Whether an event still rings loud enough to be heard. */
    bool isRinging() const noexcept         { return level > 0.00001f; }

    /** Schedules and sounds one sample; adds the event's tone into left and right. */
    template <typename Maths>
    void process (const BlockValues& b, bool audible, float slowB, float& left, float& right) noexcept
    {
        constexpr double twoPi = PhaseWrap::twoPi;
        const auto sampleRate = b.sampleRate;

        if (! audible)
        {
            // Sparkles stop with the voices; the first one after a quiet spell waits at least 0.1 s.
            level = 0.0f;
            countdown = juce::jmax (countdown, (int) (0.1 * sampleRate));
            return;
        }

        if (b.sparkleTarget <= 0.001f)
            return;   // an event in progress is held, neither sounding nor decaying

        const auto s = b.sparkleTarget;
        bool schedule = true;

        if (countdown > 0)
            schedule = --countdown == 0;

        if (schedule)
        {
            const auto c = s * s * s;
            const auto base = 3.6f - 1.2f * s;
            const auto r1 = std::abs (NoiseSource::nextWhiteNoise (seed));
            const auto density = 1.8f * c * b.raw.motion + 10.0f * c + 0.1f + 1.2f * c * b.raw.drift;
            countdown = juce::jmax (64, (int) ((sampleRate / density) * (r1 * (0.62f - base) + base)));

            if (r1 > 0.72f - 0.46f * c)
            {
                const auto r2 = std::abs (NoiseSource::nextWhiteNoise (seed));
                const auto r3 = std::abs (NoiseSource::nextWhiteNoise (seed));
                const auto r4 = std::abs (NoiseSource::nextWhiteNoise (seed));
                const auto r5 = NoiseSource::nextWhiteNoise (seed);

                increment = ((double) (r2 * b.sparkleSpan) + 2400.0) * twoPi / sampleRate;
                phase = r3 * twoPi;
                level = juce::jlimit (0.0f, 0.14f, (0.11f * r4 + 0.05f) * s);
                pan = r5 * b.sparklePanSpread;
            }
        }

        if (! isRinging())
            return;

        phase = PhaseWrap::wrap (phase + (1.0 + 0.01 * slowB) * increment);

        const auto grain = NoiseSource::nextWhiteNoise (seed);
        const auto psi = 0.503 * phase + 1.1;
        const auto tone = (0.1f * WaveShapes::softSaw<Maths> ((float) psi) + 0.18f * Maths::sin ((float) (2.013 * phase + 0.7))
                           + 0.72f * Maths::sin ((float) phase) + 0.16f * grain) * level * 0.42f;

        left += std::sqrt ((1.0f - pan) / 2.0f) * tone;
        right += std::sqrt ((1.0f + pan) / 2.0f) * tone;

        level *= juce::jlimit (0.985f, 0.9994f, 0.003f * s + b.sparkleDecayBase);
    }

    float getLevel() const noexcept         { return level; }
    double getPhase() const noexcept        { return phase; }
    int getCountdown() const noexcept       { return countdown; }
    juce::uint32 getSeed() const noexcept   { return seed; }

private:
    double phase = 0.0, increment = 0.0;
    float level = 0.0f, pan = 0.0f;
    int countdown = 0;
    juce::uint32 seed = seedStart;
};
