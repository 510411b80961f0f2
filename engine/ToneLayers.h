#pragma once

#include "BlockValues.h"
#include "NoiseSource.h"
#include "RenderLanes.h"
#include "Voice.h"
#include "WaveShapes.h"

/*  The six tone layers a voice adds beside its oscillators: sub-octave triangle, fifth stack, haze, aura,
    harmonic glow and air texture. They bypass the voice filter. A layer whose block switch is off costs
    nothing, and its phase stands still until it comes back on.

    One sample of the layers is two steps. `advance` moves the voice's phases, walks and random draws (in the
    order the sound depends on) and returns the arguments of every sine and shape. `evaluate` turns those into
    the layer values through the plain formulas; the vector kernel does the same for eight voices at once. */
namespace ToneLayers
{
    struct Values
    {
        float sub = 0.0f, fifth = 0.0f, haze = 0.0f, aura = 0.0f, glow = 0.0f, air = 0.0f;
    };

    /** What `evaluate` needs of one voice: phases and arguments taken in double precision, then converted. */
    struct Inputs
    {
        float subPhase = 0.0f;
        float fifthPhase = 0.0f, fifthTriangleArgument = 0.0f, fifthSawArgument = 0.0f;
        float hazeArgument = 0.0f, hazeBody = 0.0f;
        float auraScale = 0.0f, auraSwayArgument = 0.0f, auraPhaseN = 0.0f, auraPhaseM = 0.0f;
        float glowScale = 0.0f, glowTheta = 0.0f, glowWobbleArgument = 0.0f, glowD = 0.0f, glowTilt = 0.0f;
        float airArgument = 0.0f, airBody = 0.0f;
    };

    /** Per-block inputs shared by every voice. */
    struct Context
    {
        const BlockValues& block;
        const PresetRecord& record;
        double sampleRate;
        double radiansPerHz;       // 2π / sample rate
    };

    /** Adds an increment and wraps below 2π; the loop only matters when the increment is a cycle or more. */
    inline void advancePhase (double& phase, double increment) noexcept
    {
        phase += increment;

        while (phase >= juce::MathConstants<double>::twoPi)
            phase -= juce::MathConstants<double>::twoPi;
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

    /** The constants of the voice output stage for this block and sample (slowB changes every sample). */
    inline RenderLanes::VoiceOutputConstants makeConstants (const BlockValues& b, const PresetRecord& r, float slowB) noexcept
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
        k.shapingDrive = 0.6f * b.driveNorm + 0.85f;
        k.shapingMix = 0.4f * b.driveNorm + 0.15f;
        k.tremoloDepth = b.motionDepth * b.tremoloDepth;
        k.panDrift = 0.32f * Dr;
        k.sideWidth = b.sideWidth + 0.09f * r.internalMotion3 * b.motionDepth;
        k.slowB = slowB;

        k.auraShapeN = pair.n.shape;
        k.auraShapeM = pair.m.shape;
        k.auraJ = clamp01 (0.3f * T + 0.44f * A + 0.22f * V + 0.3f * G);
        k.auraL = clamp01 (0.62f * (1.0f - T) + 0.1f * V);
        k.veylith = V;
        k.auraMorph = r.auraMorph;
        k.auraMorphBase = 0.1f + 0.08f * Dr + 0.12f * slowB;
        k.auraLevelBase = 0.07f * r.auraMorph + 0.08f + 0.05f * G;
        k.blendCosKPi = std::cos ((0.16f * k.auraL + 0.28f) * WaveShapes::pi);
        k.blendSinKPi = std::sin ((0.16f * k.auraL + 0.28f) * WaveShapes::pi);
        k.shapedCosKPi = std::cos ((0.15f * k.auraL + 0.31f) * WaveShapes::pi);
        k.shapedSinKPi = std::sin ((0.15f * k.auraL + 0.31f) * WaveShapes::pi);

        k.glowWobbleDepth = 0.04f * M + 0.04f + 0.04f * Dr;
        k.glowAmp3Base = 0.08f * V + 0.16f;
        k.glowAmp2Base = 0.04f * V + 0.24f;
        k.glowAmp1 = 0.03f * (1.0f - T) + 0.03f;
        k.glowAmp5Base = 0.12f * A + 0.08f;
        k.glowAmp7 = 0.04f * A + 0.01f + 0.02f * Dr;
        k.glowLevelBase = 0.18f + 0.06f * G;
        return k;
    }

    /** One sample of the layers' state: phases, the haze walk, the aura, glow and air texture. */
    inline Inputs advance (Voice& voice, const Context& ctx, float slowB) noexcept
    {
        constexpr double fifthRatio = 1.4983070768766815;   // 2^(7/12)
        constexpr double pi = juce::MathConstants<double>::pi;
        const auto& b = ctx.block;
        const auto& r = ctx.record;
        const auto V = b.raw.veylith, T = b.raw.tone, A = b.raw.air, G = b.raw.glowAmount;
        const auto Dr = b.voiced.drift, M = b.voiced.motion;
        auto& phases = voice.layerPhases;
        Inputs in;

        if (b.subOn)
            advancePhase (phases[3], pi * voice.frequency / ctx.sampleRate);

        if (b.fifthOn)
            advancePhase (phases[2], fifthRatio * voice.frequency * ctx.radiansPerHz * (1.0 + 0.006 * slowB));

        if (b.layersOn)
            advancePhase (voice.texturePhase, (0.07f * M + 0.095f * Dr + 0.03f * r.internalMotion3) * b.motionDepth
                                                  * ctx.radiansPerHz * (1.0f + 0.35f * voice.auraRateOffset));

        if (b.textureOn || b.hazeOn)
            voice.textureWalk = 0.9965f * voice.textureWalk + 0.0035f * NoiseSource::nextWhiteNoise (voice.voiceSeed);

        in.subPhase = (float) phases[3];
        in.fifthPhase = (float) phases[2];
        in.fifthTriangleArgument = (float) (2.01 * phases[2] + 1.7);
        in.fifthSawArgument = (float) (0.503 * phases[2] + 0.9);
        in.hazeArgument = (float) (0.43 * voice.texturePhase + 2.0);
        in.hazeBody = b.hazeLevel * voice.textureWalk;

        if (b.auraOn)
        {
            // A voice whose own aura level is 0 or below returns early: its aura phases stand still.
            const auto h = 0.26f * V + r.auraAmount + 0.08f * A + 0.24f * G + 0.08f * voice.auraPhaseOffset;
            const auto m = juce::jmin (h, 1.0f);

            if (h >= 0.0f && m > 0.0005f)
            {
                const auto rate = juce::jlimit (0.004f, 0.45f, (1.3f * r.internalMotion2 + 0.65f + 0.4f * Dr + 0.18f * M)
                                                                   * r.auraRate * (1.0f + 0.2f * voice.auraRateOffset));
                advancePhase (phases[5], rate * ctx.radiansPerHz);

                const auto& pair = auraPair (r.auraCharacter);
                advancePhase (phases[0], pair.n.ratio * voice.frequency * ctx.radiansPerHz);
                advancePhase (phases[4], pair.m.ratio * voice.frequency * ctx.radiansPerHz);

                in.auraScale = ((0.42f * r.env3Amount + 0.48f) * voice.env3Level + 0.16f) * m;
                in.auraSwayArgument = (float) (0.9f * voice.driftValue + phases[5]);
                in.auraPhaseN = (float) phases[0];
                in.auraPhaseM = (float) (pi * voice.auraPhaseOffset + phases[4]);
            }
        }

        if (b.glowOn)
        {
            advancePhase (phases[1], voice.frequency * ctx.radiansPerHz);
            in.glowTheta = (float) phases[1];
            in.glowD = juce::jlimit (-1.0f, 1.0f, (0.45f * r.slowDriftAmount + 0.55f) * voice.driftValue + 0.85f * slowB);
            in.glowTilt = clamp01 (0.58f * r.harmonicTilt + 0.26f * A + 0.1f * Dr + 0.08f * in.glowD);
            // reads the aura's motion phase, which stands still while the aura does
            in.glowWobbleArgument = (float) (1.7f * voice.randomOffset + (0.22f * r.internalMotion2 + 0.34f) * phases[5]);
            in.glowScale = ((0.3f * r.env3Amount + 0.56f) * voice.env3Level + 0.1f) * b.glowGate;
        }

        if (b.textureOn)
        {
            const auto col = clamp01 (0.52f * r.airTextureColor + 0.3f * A + 0.08f * T + 0.22f * G);
            const auto noise = NoiseSource::nextWhiteNoise (voice.voiceSeed);   // after the haze draw
            voice.textureState1 += (noise - voice.textureState1) * (0.012f * col + 0.0018f + 0.0025f * M);
            voice.textureState2 += (voice.textureState1 - voice.textureState2) * (0.01f * col + 0.004f);

            in.airArgument = (float) (2.1f * voice.randomOffset + 0.47 * voice.texturePhase + 5.0f * slowB);
            in.airBody = (0.18f * voice.textureWalk + 0.82f * voice.textureState2)
                       * ((0.26f * r.env2Amount + 0.44f) * voice.env2Level + 0.14f) * b.textureAmount * (0.05f * col + 0.06f);
        }

        return in;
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
            out.haze = (0.7f + 0.3f * Maths::sin (in.hazeArgument)) * in.hazeBody;

        if (k.auraOn && in.auraScale != 0.0f)
        {
            const auto sway = 0.5f * Maths::sin (in.auraSwayArgument) + 0.5f;
            const auto morph = (0.22f * sway + k.auraMorphBase) * k.auraMorph;
            const auto vM = characterWave<Maths> (k.auraShapeM, in.auraPhaseM, (0.14f * sway + 0.86f) * k.auraJ, k.auraL, k.veylith);
            const auto vN = characterWave<Maths> (k.auraShapeN, in.auraPhaseN, k.auraJ, k.auraL, k.veylith);
            out.aura = (0.32f * vM + 0.68f * vN) * in.auraScale * (k.auraLevelBase + 0.025f * morph);
        }

        if (k.glowOn)
        {
            const auto theta = in.glowTheta, d = in.glowD, tilt = in.glowTilt;
            const auto wob = Maths::sin (in.glowWobbleArgument) * k.glowWobbleDepth;
            const auto sum = Maths::sin (3.0f * theta + 0.58f - 0.8f * wob) * (k.glowAmp3Base + 0.2f * wob)
                           + Maths::sin (2.0f * theta + 0.12f + wob) * (k.glowAmp2Base - 0.06f * tilt)
                           + Maths::sin (theta) * k.glowAmp1
                           + Maths::sin (5.0f * theta + 1.04f + 0.2f * d) * (k.glowAmp5Base + 0.06f * tilt)
                           + Maths::sin (7.0f * theta + 1.77f - 0.14f * d) * k.glowAmp7;
            out.glow = sum * in.glowScale * (0.08f * tilt + k.glowLevelBase);
        }

        if (k.textureOn)
            out.air = (0.28f * Maths::sin (in.airArgument) + 0.72f) * in.airBody;

        return out;
    }
}
