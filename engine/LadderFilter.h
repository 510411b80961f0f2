#pragma once

#include "FilterCoefficients.h"

#include <array>
#include <cmath>

/*  The voice's saturating four-stage ladder, always a low-pass, by its plain algorithm (nine tanh per sample),
    its stages held in the voice's `ladderStages`. The vector kernel runs the same stages for eight voices at
    once and carries tanh (1.04·s) of stages 1 to 3 over from one sample to the next. */
namespace LadderFilter
{
    inline float process (float x, float cutoff, float resonance, double sampleRate, std::array<float, 4>& s) noexcept
    {
        const auto c = FilterCoefficients::ladder (cutoff, resonance, sampleRate);
        const auto u = std::tanh (1.18f * (x - c.feedback * s[3]));
        s[0] += (u - std::tanh (1.04f * s[0])) * c.g;
        s[1] += (std::tanh (1.04f * s[0]) - std::tanh (1.04f * s[1])) * c.g;
        s[2] += (std::tanh (1.04f * s[1]) - std::tanh (1.04f * s[2])) * c.g;
        s[3] += (std::tanh (1.04f * s[2]) - std::tanh (1.04f * s[3])) * c.g;
        return std::tanh (0.96f * s[3]);
    }
}
