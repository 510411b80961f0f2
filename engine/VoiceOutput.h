#pragma once

#include "ToneLayers.h"
#include "VoiceLayout.h"

struct BlockValues;
struct PresetRecord;

/*  The end of a voice's sample: the tremolo on its filtered signal, the voice sum with the tone layers at its
    amplitude, the DC blocker, the equal-power pan that drifts with slow motion B, and the side term that widens
    the layers; each voice's share of the left and right sums. Per-sample formulas over any `Maths` policy;
    includes nothing with code outside the engine's own headers, so the kernels of every instruction set
    share it. */

struct VoiceOutputLanes
{
    alignas (64) float dcInput[numVoices] {}, dcOutput[numVoices] {};   // the DC blocker's last input and output

    // for the block
    alignas (64) float panBase[numVoices] {};     // (randomOffset + panOffset)·panSpread
};

struct VoiceOutputConstants
{
    float motionDepth, tremoloDepth;
    float panDrift;                                 // 0.32·drift, voiced
    float slowDriftAmount;
    float sideWidth;                                // sideWidth + 0.09·internalMotion3·motionDepth
    float unisonGain;
};

namespace VoiceOutput
{
    VoiceOutputConstants makeConstants (const BlockValues&, const PresetRecord&) noexcept;

    void prepareBlock (VoiceOutputLanes&, const float* randomOffsets, const float* panOffsets, const BlockValues&) noexcept;

    /** 1 + sin (randomOffset + texturePhase)·motionDepth·tremoloDepth, the sine of the motion phase after this
        sample's step. The plain maths take that sine, and its product, in double precision. */
    template <typename Maths>
    VEYLITH_INLINE typename Maths::Value tremolo (typename Maths::Value randomOffset, typename Maths::Phase texturePhase,
                                                  const VoiceOutputConstants& k) noexcept
    {
        if constexpr (Maths::plain)
            return (float) (1.0 + Maths::sinDouble ((double) randomOffset + texturePhase) * k.motionDepth * k.tremoloDepth);
        else
            return 1.0f + Maths::sin (randomOffset + Maths::narrow (texturePhase)) * (k.motionDepth * k.tremoloDepth);
    }

    /** A voice's share of the two sums, from its filtered signal, its layers, this sample's amplitude envelope
        value a and its amplitude. */
    template <typename Maths>
    VEYLITH_INLINE void shares (VoiceOutputLanes& o, int first, const VoiceOutputConstants& k, typename Maths::Value filtered,
                                const LayerValues<typename Maths::Value>& layers, typename Maths::Value a, typename Maths::Value amp,
                                typename Maths::Value randomOffset, typename Maths::Phase texturePhase, typename Maths::Value drift,
                                double slowPhaseB, float slowB, typename Maths::Value& left, typename Maths::Value& right) noexcept
    {
        const auto trem = tremolo<Maths> (randomOffset, texturePhase, k);
        const auto sum = (trem * filtered + a * layers.sub + 0.82f * a * layers.fifth + 0.68f * a * layers.haze
                          + layers.aura + layers.glow + layers.air) * amp;

        const auto y = sum - Maths::load (o.dcInput, first) + 0.995f * Maths::load (o.dcOutput, first);
        Maths::store (o.dcInput, first, sum);
        Maths::store (o.dcOutput, first, y);

        const auto pan = Maths::limit (-0.86f, 0.86f, k.panDrift * Maths::sin (Maths::sharedAngle (0.61, slowPhaseB, 2.3f * randomOffset))
                                                          + (Maths::load (o.panBase, first) + 0.08f * drift * k.slowDriftAmount));

        // The side term widens the layers: it goes to the left and comes off the right.
        const auto side = (0.58f * layers.fifth + 0.72f * layers.haze + 0.86f * layers.aura + 0.55f * layers.air
                           + 0.52f * layers.glow + 0.18f * slowB * filtered) * amp * k.sideWidth;

        left = (Maths::sqrt ((1.0f - pan) / 2.0f) * y + side) * k.unisonGain;
        right = (Maths::sqrt ((1.0f + pan) / 2.0f) * y - side) * k.unisonGain;
    }
}
