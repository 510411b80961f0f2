#pragma once

#include "NoiseSource.h"
#include "PhaseWrap.h"
#include "VoiceLayout.h"
#include "WaveShapes.h"

struct BlockValues;
struct NoteStart;
struct PresetRecord;
struct VoiceBlock;

/*  The six tone layers a voice adds beside its oscillators: sub-octave triangle, fifth stack, haze, aura,
    harmonic glow and air texture. They bypass the voice filter. A layer whose block switch is off costs nothing,
    and its phase stands still until it comes back on.

    One sample of the layers is three steps: `advanceWalks` draws the haze and air noise from the voice's own
    stream (after the drift walk, which shares it), `advancePhases` moves the phases, and `evaluate` gives the
    layer values. Per-sample formulas over any `Maths` policy; includes nothing
    with code outside the engine's own headers, so the kernels of every instruction set share it. */

/** One sample of the six layers (0 for a layer that is off). */
template <typename Value>
struct LayerValues
{
    Value sub, fifth, haze, aura, glow, air;
};

class ToneLayers
{
public:
    /** The layers' running state, and what each voice keeps of them for the block. */
    struct Lanes
    {
    /** The layers' phases, in radians. */
        enum Phase { auraN, glow, fifth, sub, auraM, auraMotion, numPhases };

        alignas (64) double phases[numPhases][numVoices] {};
        alignas (64) double texturePhase[numVoices] {};       // the voice's motion phase
        alignas (64) float textureWalk[numVoices] {};         // low-passed noise walk of the haze and the air
        alignas (64) float textureState1[numVoices] {}, textureState2[numVoices] {};   // the air's noise low-passes
        alignas (64) float auraPhaseOffset[numVoices] {}, auraRateOffset[numVoices] {};  // the voice's own variations

        // For the block: each phase's increment (0 where the phase stands still) and whether all stay below a cycle;
        // whether the voice's own aura sounds, its level m, and its phase shift π·auraPhaseOffset.
        alignas (64) double increments[numPhases][numVoices] {};
        alignas (64) double textureIncrement[numVoices] {};
        bool incrementsBelowCycle = true;
        alignas (64) int auraOn[numVoices] {};
        alignas (64) float auraLevel[numVoices] {};
        alignas (64) double auraPhaseShift[numVoices] {};
    };

    /** The block's constants of the layers. Of the macros, veylith, tone, air and glow enter as the parameters
        stand and drift and motion in their voiced forms (BlockValues::voiced). */
    struct Constants
    {
        bool subOn, fifthOn, hazeOn, auraOn, glowOn, textureOn, layersOn;
        float subLevel, fifthLevel, hazeLevel;

        // aura: the shapes and constants of its two character oscillators
        int auraShapeN, auraShapeM;
        float auraJ, auraL, veylith;
        WaveShapes::Shift auraBlendShift, auraShapedShift;
        float auraMorph, auraMorphBase;                 // morph = (0.22·sway + auraMorphBase + 0.12·slowB)·auraMorph
        float auraLevelBase;                            // 0.07·auraMorph + 0.08 + 0.05·glow
        float auraEnvelopeGain;                         // 0.42·env3Amount + 0.48

        // glow
        float glowWobbleDepth;                          // 0.04·motion + 0.04 + 0.04·drift
        float glowWobbleRate;                           // 0.22·internalMotion2 + 0.34, times the aura's motion phase
        float glowAmp1, glowAmp2Base, glowAmp3Base, glowAmp5Base, glowAmp7, glowLevelBase;
        float glowDriftWeight;                          // 0.45·slowDriftAmount + 0.55
        float glowTiltBase;                             // 0.58·harmonicTilt + 0.26·air + 0.1·drift
        float glowEnvelopeGain, glowGate;               // 0.3·env3Amount + 0.56

        // air texture
        float airFollow1, airFollow2;                   // the corners of its two noise low-passes
        float airEnvelopeGain;                          // 0.26·env2Amount + 0.44
        float textureAmount, airColourGain;             // airColourGain = 0.05·col + 0.06
    };

    void beginBlock (const VoiceBlock&) noexcept;
    void startVoice (int voice, const NoteStart&) noexcept;
    void reset (int voice) noexcept;

    /** One sample of the layers of the voices from `first`: their walks draw from the voices' streams `seeds`, their
        phases step, and their values follow from the voices' drift, key followers 2 and 3 and random offsets. */
    template <typename Maths>
    VEYLITH_INLINE LayerValues<typename Maths::Value> process (int first, typename Maths::Words& seeds, typename Maths::Value drift,
                                                               typename Maths::Value follower2, typename Maths::Value follower3,
                                                               typename Maths::Value randomOffset, float slowB) noexcept
    {
        advanceWalks<Maths> (lanes, seeds, first, k);
        advancePhases<Maths> (lanes, first, k, slowB);
        return evaluate<Maths> (lanes, first, k, drift, follower2, follower3, randomOffset, slowB);
    }

    /** The voices' motion phase after this sample's step, which the tremolo reads. */
    template <typename Maths>
    VEYLITH_INLINE typename Maths::Phase motionPhase (int first) const noexcept    { return Maths::loadPhase (lanes.texturePhase, first); }

    const Lanes& getLanes() const noexcept    { return lanes; }

    //==============================================================================
    // The formulas, over any lanes and constants.

    static Constants makeConstants (const BlockValues&, const PresetRecord&) noexcept;

    //==============================================================================
    /** The haze walk, then the air texture's two noise low-passes: two draws from each voice's stream. */
    template <typename Maths>
    static VEYLITH_INLINE void advanceWalks (Lanes& l, typename Maths::Words& seeds, int first, const Constants& k) noexcept
    {
        if (! k.textureOn && ! k.hazeOn)
            return;

        Maths::store (l.textureWalk, first, 0.9965f * Maths::load (l.textureWalk, first) + 0.0035f * NoiseSource::nextWhiteOf<Maths> (seeds));

        if (k.textureOn)
        {
            const auto noise = NoiseSource::nextWhiteOf<Maths> (seeds);
            const auto state1 = Maths::load (l.textureState1, first);
            const auto nextState1 = state1 + (noise - state1) * k.airFollow1;
            const auto state2 = Maths::load (l.textureState2, first);
            Maths::store (l.textureState1, first, nextState1);
            Maths::store (l.textureState2, first, state2 + (nextState1 - state2) * k.airFollow2);
        }
    }

    template <typename Maths>
    static VEYLITH_INLINE void stepPhase (double* phase, const double* increment, double scale, bool belowCycle, int first) noexcept
    {
        Maths::storePhase (phase, first, Maths::stepPhase (Maths::loadPhase (phase, first), Maths::loadPhase (increment, first) * scale,
                                                           belowCycle));
    }

    /** One sample's step of every running phase; the fifth's pitch follows slow motion B. */
    template <typename Maths>
    static VEYLITH_INLINE void advancePhases (Lanes& l, int first, const Constants& k, float slowB) noexcept
    {
        using P = Lanes;
        const bool below = l.incrementsBelowCycle;

        if (k.subOn)      stepPhase<Maths> (l.phases[P::sub], l.increments[P::sub], 1.0, below, first);
        if (k.fifthOn)    stepPhase<Maths> (l.phases[P::fifth], l.increments[P::fifth], 1.0 + 0.006 * slowB, below, first);
        if (k.layersOn)   stepPhase<Maths> (l.texturePhase, l.textureIncrement, 1.0, below, first);

        // A voice whose own aura is silent has increments of 0, which leave its aura's phases standing.
        if (k.auraOn)
        {
            stepPhase<Maths> (l.phases[P::auraMotion], l.increments[P::auraMotion], 1.0, below, first);
            stepPhase<Maths> (l.phases[P::auraN], l.increments[P::auraN], 1.0, below, first);
            stepPhase<Maths> (l.phases[P::auraM], l.increments[P::auraM], 1.0, below, first);
        }

        if (k.glowOn)     stepPhase<Maths> (l.phases[P::glow], l.increments[P::glow], 1.0, below, first);
    }

    /** The layer values at this sample, from the phases after their step and the voice's drift, key followers
        and walks as they stand. */
    template <typename Maths>
    static VEYLITH_INLINE LayerValues<typename Maths::Value> evaluate (const Lanes& l, int first, const Constants& k,
                                                                typename Maths::Value drift, typename Maths::Value follower2,
                                                                typename Maths::Value follower3, typename Maths::Value randomOffset,
                                                                float slowB) noexcept
    {
        using namespace WaveShapes;
        using P = Lanes;
        const auto zero = Maths::splat (0.0f);
        const auto walk = Maths::load (l.textureWalk, first);
        const auto texturePhase = Maths::loadPhase (l.texturePhase, first);

        LayerValues<typename Maths::Value> out { zero, zero, zero, zero, zero, zero };

        if (k.subOn)
            out.sub = triangle<Maths> (Maths::narrow (Maths::loadPhase (l.phases[P::sub], first))) * k.subLevel;

        if (k.fifthOn)
        {
            // the fifth above the note, with a slightly sharp octave above it and an octave below it
            const auto fifth = Maths::loadPhase (l.phases[P::fifth], first);
            out.fifth = (0.1f * triangle<Maths> (Maths::angle (2.01, fifth, 1.7)) + 0.22f * softSaw<Maths> (Maths::angle (0.503, fifth, 0.9))
                         + 0.62f * Maths::sin (Maths::narrow (fifth))) * k.fifthLevel;
        }

        if (k.hazeOn)
            out.haze = (0.7f + 0.3f * Maths::sin (Maths::angle (0.43, texturePhase, 2.0))) * (k.hazeLevel * walk);

        if (k.auraOn)
        {
            const auto sway = 0.5f * Maths::sin (Maths::angleWith (1.0, Maths::loadPhase (l.phases[P::auraMotion], first), 0.9f * drift)) + 0.5f;
            const auto morph = (0.22f * sway + (k.auraMorphBase + 0.12f * slowB)) * k.auraMorph;
            const auto vM = character<Maths> (k.auraShapeM, Maths::angleShifted (1.0, Maths::loadPhase (l.phases[P::auraM], first), Maths::loadPhase (l.auraPhaseShift, first)),
                                              (0.14f * sway + 0.86f) * k.auraJ, k.auraL, k.veylith, k.auraBlendShift, k.auraShapedShift);
            const auto vN = character<Maths> (k.auraShapeN, Maths::narrow (Maths::loadPhase (l.phases[P::auraN], first)), Maths::splat (k.auraJ), k.auraL, k.veylith,
                                              k.auraBlendShift, k.auraShapedShift);
            const auto scale = (k.auraEnvelopeGain * follower3 + 0.16f) * Maths::load (l.auraLevel, first);
            out.aura = Maths::select (Maths::loadMask (l.auraOn, first), (0.32f * vM + 0.68f * vN) * scale * (k.auraLevelBase + 0.025f * morph), zero);
        }

        if (k.glowOn)
        {
            const auto theta = Maths::narrow (Maths::loadPhase (l.phases[P::glow], first));
            const auto d = Maths::limit (-1.0f, 1.0f, k.glowDriftWeight * drift + 0.85f * slowB);
            const auto tilt = Maths::limit (0.0f, 1.0f, k.glowTiltBase + 0.08f * d);
            // reads the aura's motion phase, which stands still while the aura does
            const auto wob = Maths::sin (Maths::angleWith (k.glowWobbleRate, Maths::loadPhase (l.phases[P::auraMotion], first), 1.7f * randomOffset)) * k.glowWobbleDepth;
            const auto sum = Maths::sin (3.0f * theta + 0.58f - 0.8f * wob) * (k.glowAmp3Base + 0.2f * wob)
                           + Maths::sin (2.0f * theta + 0.12f + wob) * (k.glowAmp2Base - 0.06f * tilt)
                           + Maths::sin (theta) * k.glowAmp1
                           + Maths::sin (5.0f * theta + 1.04f + 0.2f * d) * (k.glowAmp5Base + 0.06f * tilt)
                           + Maths::sin (7.0f * theta + 1.77f - 0.14f * d) * k.glowAmp7;
            const auto scale = (k.glowEnvelopeGain * follower3 + 0.1f) * k.glowGate;
            out.glow = sum * scale * (0.08f * tilt + k.glowLevelBase);
        }

        if (k.textureOn)
        {
            const auto body = (0.18f * walk + 0.82f * Maths::load (l.textureState2, first))
                            * (k.airEnvelopeGain * follower2 + 0.14f) * k.textureAmount * k.airColourGain;
            const auto argument = Maths::angleWith (0.47, texturePhase, 2.1f * randomOffset, Maths::splat (5.0f * slowB));
            out.air = (0.28f * Maths::sin (argument) + 0.72f) * body;
        }

        return out;
    }

private:
    Lanes lanes;
    Constants k {};
};
