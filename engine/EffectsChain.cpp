#include "EffectsChain.h"
#include "BlockValues.h"

#include <cmath>

namespace
{
    /*  What the effects take from the parameters in one block. The effects have their own voicing forms:
        with Quenra voicing every macro they use is bipolar and clipped at 0, which is not the same as the
        render's forms of drift and width. Kept small so it can move next to the render's block values. */
    struct EffectsBlockValues
    {
        bool quenra;
        float motion, drift, width, space, air;                   // raw macros
        float motionX, driftX, widthX, spaceX;                    // voicing-adjusted
        bool chorusOn, ensembleOn, dimensionOn, reverbOn;         // switches
        float chorusAmount, ensembleAmount, dimensionAmount, reverbAmount;   // switched amounts c, e, d, r

        static EffectsBlockValues read (const ParameterValues& params, const PresetRecord& record) noexcept
        {
            EffectsBlockValues v;

            v.quenra = params.isOn (Param::quenraMode, false);
            v.drift  = params.get (Param::drift,  record.drift);
            v.motion = params.get (Param::motion, record.motion);
            v.width  = params.get (Param::width,  record.width);
            v.space  = params.get (Param::space,  record.space);
            v.air    = params.get (Param::air,    record.air);

            const auto aC = params.get (Param::chorusAmount,    record.chorusAmount);
            const auto aE = params.get (Param::ensembleAmount,  record.ensembleAmount);
            const auto aD = params.get (Param::dimensionAmount, record.dimensionAmount);
            const auto aR = params.get (Param::reverbAmount,    record.reverbAmount);

            v.chorusOn    = params.isOn (Param::chorus,    record.chorus);
            v.ensembleOn  = params.isOn (Param::ensemble,  record.ensemble);
            v.dimensionOn = params.isOn (Param::dimension, record.dimension);
            v.reverbOn    = params.isOn (Param::reverb,    record.reverb);

            // A switched-on amount always lies in its stage's window, so a switch never does nothing.
            v.chorusAmount    = v.chorusOn    ? juce::jmin (0.52f, juce::jmax (0.32f, aC)) : 0.0f;
            v.ensembleAmount  = v.ensembleOn  ? juce::jmin (0.46f, juce::jmax (0.28f, aE)) : 0.0f;
            v.dimensionAmount = v.dimensionOn ? juce::jmin (0.42f, juce::jmax (0.24f, aD)) : 0.0f;
            v.reverbAmount    = v.reverbOn    ? aR : 0.0f;

            auto adjusted = [&v] (float x) { return v.quenra ? juce::jmax (0.0f, bipolar (x)) : x; };
            v.motionX = adjusted (v.motion);
            v.driftX  = adjusted (v.drift);
            v.widthX  = adjusted (v.width);
            v.spaceX  = adjusted (v.space);

            return v;
        }
    };

    /** out = (1 - mix) * dry + mix * wet, in place on the dry samples. */
    void crossfade (float* dry, const float* wet, int numSamples, float mix) noexcept
    {
        const auto dryGain = 1.0f - mix;

        for (int i = 0; i < numSamples; ++i)
            dry[i] = dryGain * dry[i] + mix * wet[i];
    }
}

//==============================================================================
void EffectsChain::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    preparedBlockSize = (int) juce::jmax ((juce::uint32) 1, spec.maximumBlockSize);

    // The chorus always runs on the two channels of the wet buffer, whatever the output bus carries.
    modulationChorus.prepare ({ sampleRate, (juce::uint32) preparedBlockSize, 2 });
    modulationChorus.reset();

    // Each echo line carries one channel of the output, on its own channel 0: a second channel would only
    // double the memory the line clears at every preset change.
    const juce::dsp::ProcessSpec echoSpec { sampleRate, (juce::uint32) preparedBlockSize, 1 };
    echoLineLeft.prepare (echoSpec);
    echoLineLeft.reset();
    echoLineRight.prepare (echoSpec);
    echoLineRight.reset();

    if (wetBuffer.getNumChannels() != 2 || wetBuffer.getNumSamples() != preparedBlockSize)
        wetBuffer.setSize (2, preparedBlockSize, false, false, true);

    // The reverb's shortest all-pass line has no length below about 200 Hz, and its comb sizes overflow
    // an int above about 1.3 MHz.
    reverbUnit.reset();
    reverbUnit.setSampleRate (juce::jlimit (200.0, 1.0e6, sampleRate));
}

void EffectsChain::reset() noexcept
{
    modulationChorus.reset();
    echoLineLeft.reset();
    echoLineRight.reset();
    reverbUnit.reset();
}

void EffectsChain::updateFromPreset (const PresetRecord& record) noexcept
{
    modulationChorus.setRate (record.chorusRate);
    modulationChorus.setDepth (record.chorusDepth);
    modulationChorus.setMix (1.0f);

    reverbSettings.roomSize = record.reverbSize;
    reverbSettings.damping = record.reverbDamp;
    reverbSettings.wetLevel = 1.0f;
    reverbSettings.dryLevel = 0.0f;
    reverbSettings.width = 1.0f;
    reverbSettings.freezeMode = 0.0f;
    reverbUnit.setParameters (reverbSettings);
}

//==============================================================================
void EffectsChain::process (juce::AudioBuffer<float>& buffer, const PresetRecord& record,
                            const ParameterValues& params) noexcept
{
    const int n = buffer.getNumSamples();
    const int k = juce::jmin (buffer.getNumChannels(), 2);

    // The chorus cannot run past the block size it was prepared for, and the wet buffer holds one slice.
    // Until prepared the units hold no memory to run in.
    const int sliceLength = juce::jmin (preparedBlockSize, wetBuffer.getNumSamples());

    if (n < 1 || k < 1 || sliceLength < 1)
        return;

    const auto v = EffectsBlockValues::read (params, record);
    const auto c = v.chorusAmount, e = v.ensembleAmount, d = v.dimensionAmount, r = v.reverbAmount;

    const bool modOn = (v.quenra && v.chorusOn && record.chorusMix > 0.001f) || c > 0.01f || e > 0.01f || d > 0.01f;
    const bool revOn = v.quenra ? ((v.reverbOn && record.reverbMix > 0.001f) || r > 0.01f || d > 0.01f)
                                : r > 0.01f;
    const bool echoOn = record.delayEnabled || d > 0.01f;

    // Modulation
    const auto modulationMix = juce::jlimit (0.0f, 0.78f,
        v.quenra ? 0.18f * c + (v.chorusOn ? record.chorusMix : 0.0f) + 0.18f * e + 0.1f * d + 0.05f * v.widthX
                 : (record.chorusMix + 0.1f) * c + 0.18f * e + 0.1f * d + 0.07f * v.width);

    const bool modulationRuns = modOn && modulationMix > 0.001f && k == 2;

    if (modulationRuns)
    {
        modulationChorus.setRate (juce::jlimit (0.03f, 0.95f, 0.15f * v.motionX + 0.07f * v.driftX + record.chorusRate));
        modulationChorus.setDepth (juce::jlimit (0.05f, 0.95f, 0.14f * c + record.chorusDepth + 0.18f * e
                                                                 + 0.09f * d + 0.09f * v.driftX));
        modulationChorus.setCentreDelay (juce::jlimit (1.0f, 20.0f, 9.0f * v.widthX + 7.0f + 4.0f * d));
        modulationChorus.setFeedback (juce::jlimit (0.0f, 0.22f, 0.13f * d + 0.06f));
        modulationChorus.setMix (1.0f);
    }

    // Echo
    const auto echoMix = juce::jlimit (0.0f, 0.34f,
        v.quenra ? 0.08f * d + (record.delayEnabled ? record.delayMix : 0.0f) + 0.035f * v.spaceX
                 : 0.08f * d + record.delayMix + 0.035f * v.space);

    const bool echoRuns = echoOn && echoMix > 0.001f;

    if (! modulationRuns && ! echoRuns && ! (revOn && k == 2))
        return;

    float echoFeedback = 0.0f;

    if (echoRuns)
    {
        const auto seconds = record.delayEnabled ? record.delayTime : 0.22f * v.spaceX + 0.34f;
        const auto delayLeft = juce::jlimit (1.0f, 191999.0f, (float) sampleRate * seconds);
        const auto delayRight = delayLeft * juce::jlimit (0.86f, 1.14f, 0.94f + 0.12f * v.widthX);

        echoLineLeft.setDelay (delayLeft);
        echoLineRight.setDelay (juce::jmin (delayRight, (float) maxEchoSamples));   // the line's capacity
        echoFeedback = juce::jlimit (0.05f, 0.62f, 0.1f * d + record.delayFeedback);
    }

    // Reverb
    const auto air = v.quenra ? juce::jlimit (0.0f, 1.0f, v.air) : v.air;
    reverbSettings.roomSize = juce::jlimit (0.18f, 0.98f, 0.08f * v.spaceX + record.reverbSize);
    reverbSettings.damping = juce::jlimit (0.12f, 0.88f, 0.12f * (1.0f - air) + record.reverbDamp);
    reverbSettings.wetLevel = 1.0f;
    reverbSettings.dryLevel = 0.0f;
    reverbSettings.width = juce::jlimit (0.25f, 1.0f, 0.55f + 0.45f * v.widthX);
    reverbSettings.freezeMode = 0.0f;
    reverbUnit.setParameters (reverbSettings);

    const auto reverbMix = juce::jlimit (0.0f, 0.7f,
        v.quenra ? 0.22f * r + (v.reverbOn ? record.reverbMix : 0.0f) + 0.045f * d + 0.08f * v.spaceX
                 : (0.11f * v.space + record.reverbMix) * r + 0.045f * d);

    const bool reverbRuns = revOn && reverbMix > 0.001f && k == 2;

    // Every stage is causal and keeps its state per sample, so running the whole chain slice by slice gives
    // the same output as running each stage over the block. Slices never exceed the prepared block size,
    // which the chorus cannot process past and which the wet buffer holds.
    auto* left = buffer.getWritePointer (0);
    auto* right = k == 2 ? buffer.getWritePointer (1) : nullptr;
    auto* wetLeft = wetBuffer.getWritePointer (0);
    auto* wetRight = wetBuffer.getWritePointer (1);

    for (int start = 0; start < n; start += sliceLength)
    {
        const int length = juce::jmin (sliceLength, n - start);
        auto* sliceLeft = left + start;
        auto* sliceRight = right != nullptr ? right + start : nullptr;

        if (modulationRuns)
        {
            juce::FloatVectorOperations::copy (wetLeft, sliceLeft, length);
            juce::FloatVectorOperations::copy (wetRight, sliceRight, length);

            auto wetBlock = juce::dsp::AudioBlock<float> (wetBuffer).getSubBlock (0, (size_t) length);
            modulationChorus.process (juce::dsp::ProcessContextReplacing<float> (wetBlock));

            crossfade (sliceLeft, wetLeft, length, modulationMix);
            crossfade (sliceRight, wetRight, length, modulationMix);
        }

        if (echoRuns)
        {
            for (int i = 0; i < length; ++i)
            {
                const auto x = sliceLeft[i];
                const auto y = echoLineLeft.popSample (0);
                echoLineLeft.pushSample (0, std::tanh (echoFeedback * y + x));
                sliceLeft[i] = x + echoMix * y;

                if (sliceRight != nullptr)
                {
                    const auto xr = sliceRight[i];
                    const auto yr = echoLineRight.popSample (0);
                    echoLineRight.pushSample (0, std::tanh (echoFeedback * yr + xr));
                    sliceRight[i] = xr + echoMix * yr;
                }
            }
        }

        if (reverbRuns)
        {
            juce::FloatVectorOperations::copy (wetLeft, sliceLeft, length);
            juce::FloatVectorOperations::copy (wetRight, sliceRight, length);

            reverbUnit.processStereo (wetLeft, wetRight, length);

            crossfade (sliceLeft, wetLeft, length, reverbMix);
            crossfade (sliceRight, wetRight, length, reverbMix);
        }
    }
}
