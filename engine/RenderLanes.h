#pragma once

#include "UnisonWaveform.h"

/*  The data the render kernels exchange with the voice loop: one slot per active voice (structure of arrays,
    so eight voices fill one AVX register), and one pool of unison lanes per oscillator bank. Plain data with
    no functions, shared by the kernels of every instruction set. Arrays are padded so the kernels may read
    and write whole groups of eight. */
namespace RenderLanes
{
    constexpr int maxVoices = 16;
    constexpr int maxUnisonPool = 16 * 16;

    /** One oscillator bank of every active voice: phase of lane i of slot k at k·unisonCount + i. */
    struct UnisonPool
    {
        alignas (32) float phases[maxUnisonPool] {};
        alignas (32) float pulseWidths[maxUnisonPool] {};
        alignas (32) float values[maxUnisonPool] {};
    };

    /** Block and sample constants of the voice output stage. */
    struct VoiceOutputConstants
    {
        bool subOn, fifthOn, hazeOn, auraOn, glowOn, textureOn, filterShaping;
        float subLevel, fifthLevel;
        float shapingDrive, shapingMix;                 // post-filter shaping
        float tremoloDepth;                             // motionDepth·tremoloDepth
        float panDrift;                                 // 0.32·Dr′
        float sideWidth;                                // sideWidth + 0.09·internalMotion3·motionDepth
        float slowB;

        // aura: shapes and the constants of its two character oscillators
        int auraShapeN, auraShapeM;
        float auraJ, auraL, veylith;
        float auraMorph, auraMorphBase;                 // morph = (0.22·sway + auraMorphBase)·auraMorph
        float auraLevelBase;                            // 0.07·auraMorph + 0.08 + 0.05·G
        float blendCosKPi, blendSinKPi;                 // blend shape with b = auraL
        float shapedCosKPi, shapedSinKPi;               // shaped sine with b = auraL

        // glow
        float glowWobbleDepth;                          // 0.04·M′ + 0.04 + 0.04·Dr′
        float glowAmp1, glowAmp2Base, glowAmp3Base, glowAmp5Base, glowAmp7, glowLevelBase;
    };

    /** Per active voice: the inputs the voice loop gathers and the outputs the kernel leaves for it. */
    struct VoiceOutputLanes
    {
        alignas (32) float ampEnvelope[maxVoices] {};
        alignas (32) float ampLevel[maxVoices] {};
        alignas (32) float filtered[maxVoices] {};

        alignas (32) float subPhase[maxVoices] {};
        alignas (32) float fifthPhase[maxVoices] {};
        alignas (32) float fifthTriangleArgument[maxVoices] {};
        alignas (32) float fifthSawArgument[maxVoices] {};
        alignas (32) float hazeArgument[maxVoices] {};
        alignas (32) float hazeBody[maxVoices] {};       // hazeLevel·textureWalk

        alignas (32) float auraScale[maxVoices] {};      // env3 gain·m, 0 when the aura stood still
        alignas (32) float auraSwayArgument[maxVoices] {};
        alignas (32) float auraPhaseN[maxVoices] {};
        alignas (32) float auraPhaseM[maxVoices] {};

        alignas (32) float glowScale[maxVoices] {};      // env3 gain·h
        alignas (32) float glowTheta[maxVoices] {};
        alignas (32) float glowWobbleArgument[maxVoices] {};
        alignas (32) float glowD[maxVoices] {};
        alignas (32) float glowTilt[maxVoices] {};

        alignas (32) float airArgument[maxVoices] {};
        alignas (32) float airBody[maxVoices] {};        // everything of the air texture but its sine term

        alignas (32) float tremoloArgument[maxVoices] {};
        alignas (32) float panArgument[maxVoices] {};
        alignas (32) float panBase[maxVoices] {};

        // outputs
        alignas (32) float voiceSum[maxVoices] {};
        alignas (32) float pan[maxVoices] {};
        alignas (32) float side[maxVoices] {};
    };

    /** The kernels one instruction set provides. */
    struct KernelFunctions
    {
        void (*evaluateUnison) (const UnisonWaveform&, UnisonPool&, int count) noexcept;
        void (*applyDrive) (float* x, int count, float driveGain, float normaliser, float mix) noexcept;
        void (*renderVoiceOutputs) (const VoiceOutputConstants&, VoiceOutputLanes&, int count) noexcept;
    };
}

namespace RenderLanes
{
    /** The working arrays of one sample of the voice loop, kept by the engine so the loop never allocates. */
    struct Scratch
    {
        UnisonPool osc1, osc2;
        VoiceOutputLanes voices;
        alignas (32) float preFilter[maxVoices] {};
        int voiceIndex[maxVoices] {};
    };
}
