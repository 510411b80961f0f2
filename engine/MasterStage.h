#pragma once

#include <juce_core/juce_core.h>

/*  What happens to the sum of the voices and the sparkle once per sample: the master saturation, the optional soft
    clip and the master level, which follows the record's gain; the result is added into the output buffer. */
class MasterStage
{
public:
    /** The level jumps to `level`, with no glide (a new sound starts at its own gain). */
    void reset (float level) noexcept   { masterLevel = level; }

    /** Saturates one stereo sample, moves the level toward `gain` and adds the sample into the channels. */
    template <typename Maths>
    void process (float left, float right, float masterDrive, bool softClip, float gain,
                  float* const* channels, int numChannels, int index) noexcept
    {
        left = 0.97f * Maths::tanh (1.03f * masterDrive * left);
        right = 0.97f * Maths::tanh (1.03f * masterDrive * right);

        if (softClip)
        {
            left = 0.95f * Maths::tanh (1.04f * left);
            right = 0.95f * Maths::tanh (1.04f * right);
        }

        masterLevel += (gain - masterLevel) * 0.0015f;
        write (channels, numChannels, index, 1.18f * masterLevel, left, right);
    }

    float getLevel() const noexcept     { return masterLevel; }

private:
    /** Adds one stereo sample at gain g: a mono buffer takes the folded sum, extra channels the centre. */
    static void write (float* const* channels, int numChannels, int index, float g, float left, float right) noexcept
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

    float masterLevel = 0.78f;
};
