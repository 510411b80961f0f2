#include "VectorRender.h"
#include "LaneMaths.h"
#include "RenderUnits.h"

namespace VectorRender
{
namespace
{
    /** The shared modulators of every sample of the stretch, and the resonance target of each control step (the
        same for every voice). */
    void modulate (const RenderUnits& units, const KernelFunctions& kernels, const BlockValues& b, Stretch& in) noexcept
    {
        units.modulators.advanceStretch (b, units.preset, in.firstSample, in.count, in.modulation, kernels.fillSines);

        for (int n = 0; n < in.count; ++n)
        {
            const bool controlStep = isControlStep (in.firstSample + n);
            in.resonanceTarget[n] = controlStep ? units.voices.filter.resonanceTarget (in.modulation[n]) : 0.0f;
        }
    }
}

void render (const RenderUnits& units, const KernelFunctions& kernels, Stretch& in, const BlockValues& b, float* const* channels,
             int numChannels, int numSamples) noexcept
{
    const auto& r = units.preset;
    auto& voices = units.voices;
    const auto noisePlan = SharedNoise::planFor (r, b);

    kernels.beginBlock (voices);
    in.incrementsCurrent = false;
    in.unmodulatedCurrent = false;
    in.incrementsBelowCycle = false;    // until the first control step has looked at them

    for (int start = 0; start < numSamples; start += Stretch::length)
    {
        in.count = juce::jmin (Stretch::length, numSamples - start);
        in.firstSample = start;

        modulate (units, kernels, b, in);
        kernels.followAmplitudes (voices, in);
        units.noise.fillStretch (noisePlan, in.rendering, in.count, in.noise, kernels.fillNoise);
        kernels.renderStretch (voices, in);

        // A voice that freed itself is reset, and has aged by the sample in which it did.
        for (auto bits = in.freed; bits != 0; bits &= bits - 1)
        {
            const int voice = __builtin_ctz (bits);
            voices.reset (voice);
            voices.core.ageVoice (voice);
        }

        for (int n = 0; n < in.count; ++n)
        {
            auto left = in.left[n], right = in.right[n];
            units.sparkle.process<FastMaths> (b, in.audible[n], in.modulation[n].slowB, left, right);
            units.master.process<FastMaths> (left, right, b.masterDrive, r.softClipEnabled, r.gain, channels, numChannels, start + n);
        }
    }
}
}
