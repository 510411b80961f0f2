#pragma once

#include "ToneLayers.h"
#include "VoiceLayout.h"

struct BlockValues;
struct NoteStart;
struct PresetRecord;
struct VoiceBlock;

/*  The end of a voice's sample: the tremolo on its filtered signal, the voice sum with the tone layers at its
    amplitude, the DC blocker, the equal-power pan that drifts with slow motion B, and the side term that widens
    the layers; each voice's share of the left and right sums. Per-sample formulas over any `Maths` policy;
    includes nothing with code outside the engine's own headers, so the kernels of every instruction set
    share it. */
class VoiceOutput
{
public:
    struct Lanes
    {
        alignas (64) float dcInput[numVoices] {}, dcOutput[numVoices] {};   // the DC blocker's last input and output
        alignas (64) float panOffset[numVoices] {};                          // the voice's own variation

        // for the block
        alignas (64) float panBase[numVoices] {};     // (randomOffset + panOffset)·panSpread
    };

    struct Constants
    {
        float motionDepth, tremoloDepth;
        float panDrift;                                 // 0.32·drift, voiced
        float slowDriftAmount;
        float sideWidth;                                // sideWidth + 0.09·internalMotion3·motionDepth
        float unisonGain;
    };

    void beginBlock (const VoiceBlock&) noexcept;
    void startVoice (int voice, const NoteStart&) noexcept;
    void reset (int voice) noexcept;

    /** The voices' shares of the two sums (see shares). */
    template <typename Maths>
    VEYLITH_INLINE void process (int first, typename Maths::Value filtered, const LayerValues<typename Maths::Value>& layers,
                                 typename Maths::Value envelope, typename Maths::Value amp, typename Maths::Value randomOffset,
                                 typename Maths::Phase motionPhase, typename Maths::Value drift, double slowPhaseB, float slowB,
                                 typename Maths::Value& left, typename Maths::Value& right) noexcept
    {
        shares<Maths> (lanes, first, k, filtered, layers, envelope, amp, randomOffset, motionPhase, drift, slowPhaseB, slowB, left, right);
    }

    const Lanes& getLanes() const noexcept    { return lanes; }

    //==============================================================================
    // The formulas, over any lanes and constants.

    static Constants makeConstants (const BlockValues&, const PresetRecord&) noexcept;

    /** 1 + sin (randomOffset + motionPhase)·motionDepth·tremoloDepth, the sine of the motion phase after this
        sample's step. The plain maths take that sine, and its product, in double precision. */
    template <typename Maths>
    static VEYLITH_INLINE typename Maths::Value tremolo (typename Maths::Value randomOffset, typename Maths::Phase motionPhase,
                                                         const Constants& k) noexcept
    {
        if constexpr (Maths::plain)
            return (float) (1.0 + Maths::sinDouble ((double) randomOffset + motionPhase) * k.motionDepth * k.tremoloDepth);
        else
            return 1.0f + Maths::sin (randomOffset + Maths::narrow (motionPhase)) * (k.motionDepth * k.tremoloDepth);
    }

    /** A voice's share of the two sums, from its filtered signal, its layers, this sample's envelope value a and its
        amplitude. */
    template <typename Maths>
    static VEYLITH_INLINE void shares (Lanes& o, int first, const Constants& k, typename Maths::Value filtered,
                                       const LayerValues<typename Maths::Value>& layers, typename Maths::Value a, typename Maths::Value amp,
                                       typename Maths::Value randomOffset, typename Maths::Phase motionPhase, typename Maths::Value drift,
                                       double slowPhaseB, float slowB, typename Maths::Value& left, typename Maths::Value& right) noexcept
    {
        const auto trem = tremolo<Maths> (randomOffset, motionPhase, k);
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

private:
    Lanes lanes;
    Constants k {};
};
