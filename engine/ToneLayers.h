#pragma once

#include "BlockValues.h"
#include "NoiseSource.h"
#include "PhaseWrap.h"
#include "RenderLanes.h"
#include "Voice.h"
#include "WaveShapes.h"

/*  The six tone layers a voice adds beside its oscillators: sub-octave triangle, fifth stack, haze, aura,
    harmonic glow and air texture. They bypass the voice filter. A layer whose block switch is off costs
    nothing, and its phase stands still until it comes back on.

    One sample of the layers is four steps. `advanceWalks` draws the haze and air noise from the voice's own
    stream (which the drift walk shares, so these keep their place in the sample), `advancePhases` moves the
    phases, `inputsOf` takes the arguments of every sine and shape, and `evaluate` turns those into the layer
    values through the plain formulas. The vector kernel does the same steps for many voices at once, with the
    constants and increments made here. */
namespace ToneLayers
{
    struct Values
    {
        float sub = 0.0f, fifth = 0.0f, haze = 0.0f, aura = 0.0f, glow = 0.0f, air = 0.0f;
    };

    /** What `evaluate` needs of one voice at one sample: phases and arguments taken in double precision, then
        converted, and the voice's walks and followers as they stand after this sample's step. */
    struct Inputs
    {
        float subPhase = 0.0f;
        float fifthPhase = 0.0f, fifthTriangleArgument = 0.0f, fifthSawArgument = 0.0f;
        float hazeArgument = 0.0f;
        float auraSwayArgument = 0.0f, auraPhaseN = 0.0f, auraPhaseM = 0.0f;
        float glowTheta = 0.0f, glowWobbleArgument = 0.0f;
        float airArgument = 0.0f;
        float textureWalk = 0.0f, textureState2 = 0.0f, driftValue = 0.0f, env2Level = 0.0f, env3Level = 0.0f, slowB = 0.0f;
    };

    /** Adds an increment and wraps below 2π. */
    inline void advancePhase (double& phase, double increment) noexcept
    {
        phase = PhaseWrap::wrap (phase + increment);
    }

    struct AuraInterval { int shape; double ratio; };
    struct AuraPair { AuraInterval n, m; };

    /** Oscillator N (weight 0.68) and M (weight 0.32) of the aura, by auraCharacter. */
    inline const AuraPair& auraPair (int character) noexcept
    {
        static constexpr AuraPair pairs[] = {
            { { 4, 2.0 },                  { 0, 1.0 } },
            { { 2, 1.0 },                  { 1, 0.5 } },
            { { 0, 1.3348398541700344 },   { 4, 2.0 } },     // 2^(5/12)
            { { 1, 1.4983070768766815 },   { 2, 2.0 } },     // 2^(7/12)
        };

        return pairs[juce::jlimit (0, 3, character)];
    }

    /** The block's constants of the layers and of the voice output stage (the voice's own fields are set by
        `setVoiceConstants`). */
    inline RenderLanes::VoiceOutputConstants makeConstants (const BlockValues& b, const PresetRecord& r) noexcept
    {
        const auto V = b.raw.veylith, T = b.raw.tone, A = b.raw.air, G = b.raw.glowAmount;
        const auto Dr = b.voiced.drift, M = b.voiced.motion;
        const auto& pair = auraPair (r.auraCharacter);

        RenderLanes::VoiceOutputConstants k {};
        k.subOn = b.subOn; k.fifthOn = b.fifthOn; k.hazeOn = b.hazeOn;
        k.auraOn = b.auraOn; k.glowOn = b.glowOn; k.textureOn = b.textureOn;
        k.filterShaping = ! r.filterBypass;
        k.subLevel = b.subLevel;
        k.fifthLevel = b.fifthLevel;
        k.hazeLevel = b.hazeLevel;
        k.shapingDrive = 0.6f * b.driveNorm + 0.85f;
        k.shapingMix = 0.4f * b.driveNorm + 0.15f;
        k.tremoloDepth = b.motionDepth * b.tremoloDepth;
        k.panDrift = 0.32f * Dr;
        k.panDriftWeight = 0.08f * r.slowDriftAmount;
        k.sideWidth = b.sideWidth + 0.09f * r.internalMotion3 * b.motionDepth;

        k.auraShapeN = pair.n.shape;
        k.auraShapeM = pair.m.shape;
        k.auraJ = clamp01 (0.3f * T + 0.44f * A + 0.22f * V + 0.3f * G);
        k.auraL = clamp01 (0.62f * (1.0f - T) + 0.1f * V);
        k.veylith = V;
        k.auraMorph = r.auraMorph;
        k.auraMorphBase = 0.1f + 0.08f * Dr;
        k.auraLevelBase = 0.07f * r.auraMorph + 0.08f + 0.05f * G;
        k.auraEnvelopeGain = 0.42f * r.env3Amount + 0.48f;
        k.blendCosKPi = std::cos ((0.16f * k.auraL + 0.28f) * WaveShapes::pi);
        k.blendSinKPi = std::sin ((0.16f * k.auraL + 0.28f) * WaveShapes::pi);
        k.shapedCosKPi = std::cos ((0.15f * k.auraL + 0.31f) * WaveShapes::pi);
        k.shapedSinKPi = std::sin ((0.15f * k.auraL + 0.31f) * WaveShapes::pi);

        k.glowWobbleDepth = 0.04f * M + 0.04f + 0.04f * Dr;
        k.glowWobbleRate = 0.22f * r.internalMotion2 + 0.34f;
        k.glowAmp3Base = 0.08f * V + 0.16f;
        k.glowAmp2Base = 0.04f * V + 0.24f;
        k.glowAmp1 = 0.03f * (1.0f - T) + 0.03f;
        k.glowAmp5Base = 0.12f * A + 0.08f;
        k.glowAmp7 = 0.04f * A + 0.01f + 0.02f * Dr;
        k.glowLevelBase = 0.18f + 0.06f * G;
        k.glowDriftWeight = 0.45f * r.slowDriftAmount + 0.55f;
        k.glowTiltBase = 0.58f * r.harmonicTilt + 0.26f * A + 0.1f * Dr;
        k.glowEnvelopeGain = 0.3f * r.env3Amount + 0.56f;
        k.glowGate = b.glowGate;

        const auto col = clamp01 (0.52f * r.airTextureColor + 0.3f * A + 0.08f * T + 0.22f * G);
        k.airFollow1 = 0.012f * col + 0.0018f + 0.0025f * M;
        k.airFollow2 = 0.01f * col + 0.004f;
        k.airEnvelopeGain = 0.26f * r.env2Amount + 0.44f;
        k.textureAmount = b.textureAmount;
        k.airColourGain = 0.05f * col + 0.06f;
        return k;
    }

    /** The voice's own part of the output constants: whether its aura sounds at all (its level includes its
        own variation) and its pan position before the drift. */
    inline void setVoiceConstants (RenderLanes::VoiceOutputConstants& k, const Voice& voice, const BlockValues& b,
                                   const PresetRecord& r) noexcept
    {
        const auto h = 0.26f * b.raw.veylith + r.auraAmount + 0.08f * b.raw.air + 0.24f * b.raw.glowAmount
                     + 0.08f * voice.auraPhaseOffset;
        k.auraLevel = juce::jmin (h, 1.0f);
        k.voiceAuraOn = b.auraOn && h >= 0.0f && k.auraLevel > 0.0005f;
        k.panOffset = (voice.randomOffset + voice.panOffset) * b.panSpread;
    }

    /** A voice's phase increments, for its frequency at the time. */
    struct Increments
    {
        double frequency;
        double sub, fifth, texture, glow, auraMotion, auraN, auraM;
    };

    inline Increments makeIncrements (const Voice& voice, double frequency, const BlockValues& b, const PresetRecord& r,
                                      double sampleRate, double radiansPerHz) noexcept
    {
        constexpr double fifthRatio = 1.4983070768766815;   // 2^(7/12)
        constexpr double pi = juce::MathConstants<double>::pi;
        const auto Dr = b.voiced.drift, M = b.voiced.motion;
        const auto& pair = auraPair (r.auraCharacter);
        const auto auraRate = juce::jlimit (0.004f, 0.45f, (1.3f * r.internalMotion2 + 0.65f + 0.4f * Dr + 0.18f * M)
                                                               * r.auraRate * (1.0f + 0.2f * voice.auraRateOffset));
        Increments inc;
        inc.frequency = frequency;
        inc.sub = pi * frequency / sampleRate;
        inc.fifth = fifthRatio * frequency * radiansPerHz;      // times (1 + 0.006·slowB) each sample
        inc.texture = (0.07f * M + 0.095f * Dr + 0.03f * r.internalMotion3) * b.motionDepth * radiansPerHz
                    * (1.0f + 0.35f * voice.auraRateOffset);
        inc.glow = frequency * radiansPerHz;
        inc.auraMotion = auraRate * radiansPerHz;
        inc.auraN = pair.n.ratio * frequency * radiansPerHz;
        inc.auraM = pair.m.ratio * frequency * radiansPerHz;
        return inc;
    }

    /** The haze walk, then the air texture's two noise low-passes: two draws from the voice's own stream. */
    inline void advanceWalks (Voice& voice, const RenderLanes::VoiceOutputConstants& k) noexcept
    {
        if (k.textureOn || k.hazeOn)
            voice.textureWalk = 0.9965f * voice.textureWalk + 0.0035f * NoiseSource::nextWhiteNoise (voice.voiceSeed);

        if (k.textureOn)
        {
            const auto noise = NoiseSource::nextWhiteNoise (voice.voiceSeed);
            voice.textureState1 += (noise - voice.textureState1) * k.airFollow1;
            voice.textureState2 += (voice.textureState1 - voice.textureState2) * k.airFollow2;
        }
    }

    /** One sample's step of every running layer phase. */
    inline void advancePhases (Voice& voice, const RenderLanes::VoiceOutputConstants& k, bool layersOn,
                               const Increments& inc, float slowB) noexcept
    {
        auto& phases = voice.layerPhases;

        if (k.subOn)
            advancePhase (phases[3], inc.sub);

        if (k.fifthOn)
            advancePhase (phases[2], inc.fifth * (1.0 + 0.006 * slowB));

        if (layersOn)
            advancePhase (voice.texturePhase, inc.texture);

        // A voice whose own aura level is 0 or below leaves the aura's phases standing.
        if (k.voiceAuraOn)
        {
            advancePhase (phases[5], inc.auraMotion);
            advancePhase (phases[0], inc.auraN);
            advancePhase (phases[4], inc.auraM);
        }

        if (k.glowOn)
            advancePhase (phases[1], inc.glow);
    }

    /** The arguments the layer formulas take from the phases; double-precision sums converted once. */
    struct PhaseArguments
    {
        float subPhase, fifthPhase, fifthTriangleArgument, fifthSawArgument, hazeArgument;
        float auraSwayArgument, auraPhaseN, auraPhaseM, glowTheta, glowWobbleArgument, airArgument;
    };

    /** The arguments at this sample, with the voice's drift as it stands at this sample. */
    inline PhaseArguments phaseArguments (const Voice& voice, const PresetRecord& r, float slowB, float driftValue) noexcept
    {
        constexpr double pi = juce::MathConstants<double>::pi;
        const auto& phases = voice.layerPhases;

        return { (float) phases[3],
                 (float) phases[2],
                 (float) (2.01 * phases[2] + 1.7),
                 (float) (0.503 * phases[2] + 0.9),
                 (float) (0.43 * voice.texturePhase + 2.0),
                 (float) (0.9f * driftValue + phases[5]),
                 (float) phases[0],
                 (float) (pi * voice.auraPhaseOffset + phases[4]),
                 (float) phases[1],
                 // reads the aura's motion phase, which stands still while the aura does
                 (float) (1.7f * voice.randomOffset + (0.22f * r.internalMotion2 + 0.34f) * phases[5]),
                 (float) (2.1f * voice.randomOffset + 0.47 * voice.texturePhase + 5.0f * slowB) };
    }

    inline Inputs inputsOf (const Voice& voice, const PresetRecord& r, float slowB) noexcept
    {
        const auto a = phaseArguments (voice, r, slowB, voice.driftValue);
        return { a.subPhase, a.fifthPhase, a.fifthTriangleArgument, a.fifthSawArgument, a.hazeArgument,
                 a.auraSwayArgument, a.auraPhaseN, a.auraPhaseM, a.glowTheta, a.glowWobbleArgument, a.airArgument,
                 voice.textureWalk, voice.textureState2, voice.driftValue, voice.env2Level, voice.env3Level, slowB };
    }

    /** The layer values from their inputs, by the plain formulas (0 for a layer that is off). */
    template <typename Maths>
    Values evaluate (const Inputs& in, const RenderLanes::VoiceOutputConstants& k) noexcept
    {
        using namespace WaveShapes;
        Values out;

        if (k.subOn)
            out.sub = triangleWave (in.subPhase) * k.subLevel;

        if (k.fifthOn)
            out.fifth = (0.1f * triangleWave (in.fifthTriangleArgument) + 0.22f * softSawWave<Maths> (in.fifthSawArgument)
                         + 0.62f * Maths::sin (in.fifthPhase)) * k.fifthLevel;

        if (k.hazeOn)
            out.haze = (0.7f + 0.3f * Maths::sin (in.hazeArgument)) * (k.hazeLevel * in.textureWalk);

        if (k.voiceAuraOn)
        {
            const auto sway = 0.5f * Maths::sin (in.auraSwayArgument) + 0.5f;
            const auto morph = (0.22f * sway + (k.auraMorphBase + 0.12f * in.slowB)) * k.auraMorph;
            const auto vM = characterWave<Maths> (k.auraShapeM, in.auraPhaseM, (0.14f * sway + 0.86f) * k.auraJ, k.auraL, k.veylith);
            const auto vN = characterWave<Maths> (k.auraShapeN, in.auraPhaseN, k.auraJ, k.auraL, k.veylith);
            const auto scale = (k.auraEnvelopeGain * in.env3Level + 0.16f) * k.auraLevel;
            out.aura = (0.32f * vM + 0.68f * vN) * scale * (k.auraLevelBase + 0.025f * morph);
        }

        if (k.glowOn)
        {
            const auto theta = in.glowTheta;
            const auto d = juce::jlimit (-1.0f, 1.0f, k.glowDriftWeight * in.driftValue + 0.85f * in.slowB);
            const auto tilt = clamp01 (k.glowTiltBase + 0.08f * d);
            const auto wob = Maths::sin (in.glowWobbleArgument) * k.glowWobbleDepth;
            const auto sum = Maths::sin (3.0f * theta + 0.58f - 0.8f * wob) * (k.glowAmp3Base + 0.2f * wob)
                           + Maths::sin (2.0f * theta + 0.12f + wob) * (k.glowAmp2Base - 0.06f * tilt)
                           + Maths::sin (theta) * k.glowAmp1
                           + Maths::sin (5.0f * theta + 1.04f + 0.2f * d) * (k.glowAmp5Base + 0.06f * tilt)
                           + Maths::sin (7.0f * theta + 1.77f - 0.14f * d) * k.glowAmp7;
            const auto scale = (k.glowEnvelopeGain * in.env3Level + 0.1f) * k.glowGate;
            out.glow = sum * scale * (0.08f * tilt + k.glowLevelBase);
        }

        if (k.textureOn)
        {
            const auto body = (0.18f * in.textureWalk + 0.82f * in.textureState2)
                            * (k.airEnvelopeGain * in.env2Level + 0.14f) * k.textureAmount * k.airColourGain;
            out.air = (0.28f * Maths::sin (in.airArgument) + 0.72f) * body;
        }

        return out;
    }
}
