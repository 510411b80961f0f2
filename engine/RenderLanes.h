#pragma once

#include "UnisonWaveform.h"

/*  The data the render kernels exchange with the voice loop. The vector render takes one voice at a time
    through a stretch of consecutive samples, so every array here holds one voice's values sample by sample
    (structure of arrays: eight samples fill one AVX register). Plain data with no functions, shared by the
    kernels of every instruction set. Arrays are padded so the kernels may read and write whole groups of eight. */
namespace RenderLanes
{
    /** Samples a voice renders in one go: a multiple of 8 (one vector) and of 4 (the control step). */
    constexpr int stretchLength = 64;
    constexpr int maxUnisonLanes = 16;

    /** One oscillator bank of a voice over a stretch: unison lane i at sample n sits at i·stretchLength + n.
        The voice loop fills in the phases (and pulse widths); the kernel replaces each phase by its wave value. */
    struct UnisonPool
    {
        alignas (32) float lanes[maxUnisonLanes * stretchLength] {};
        alignas (32) float pulseWidths[maxUnisonLanes * stretchLength] {};
    };

    /** The oscillator mix and the drive stage before the voice filter. */
    struct PreFilterConstants
    {
        int lanes;                                      // unisonCount
        float oscBlend;
        bool drive;                                     // driveNorm above 0
        float driveGain, driveNormaliser, driveMix;     // driveMix = 0.65·driveNorm
    };

    /** Block constants of the voice output stage, and the few that are the voice's own. */
    struct VoiceOutputConstants
    {
        bool subOn, fifthOn, hazeOn, auraOn, glowOn, textureOn, filterShaping;
        float subLevel, fifthLevel, hazeLevel;
        float shapingDrive, shapingMix;                 // post-filter shaping
        float tremoloDepth;                             // motionDepth·tremoloDepth
        float panDrift;                                 // 0.32·Dr′
        float panDriftWeight;                           // 0.08·slowDriftAmount
        float sideWidth;                                // sideWidth + 0.09·internalMotion3·motionDepth

        // aura: shapes and the constants of its two character oscillators
        int auraShapeN, auraShapeM;
        float auraJ, auraL, veylith;
        float auraMorph, auraMorphBase;                 // morph = (0.22·sway + auraMorphBase + 0.12·slowB)·auraMorph
        float auraLevelBase;                            // 0.07·auraMorph + 0.08 + 0.05·G
        float auraEnvelopeGain;                         // 0.42·env3Amount + 0.48
        float blendCosKPi, blendSinKPi;                 // blend shape with b = auraL
        float shapedCosKPi, shapedSinKPi;               // shaped sine with b = auraL

        // glow
        float glowWobbleDepth;                          // 0.04·M′ + 0.04 + 0.04·Dr′
        float glowAmp1, glowAmp2Base, glowAmp3Base, glowAmp5Base, glowAmp7, glowLevelBase;
        float glowDriftWeight;                          // 0.45·slowDriftAmount + 0.55
        float glowTiltBase;                             // 0.58·harmonicTilt + 0.26·A + 0.1·Dr′
        float glowEnvelopeGain, glowGate;               // 0.3·env3Amount + 0.56

        // air texture
        float airFollow1, airFollow2;                   // the corners of its two noise low-passes
        float airEnvelopeGain;                          // 0.26·env2Amount + 0.44
        float textureAmount, airColourGain;             // airColourGain = 0.05·col + 0.06

        // the voice's own
        bool voiceAuraOn;                               // its aura level m is above 0.0005
        float auraLevel;                                // m
        float panOffset;                                // (randomOffset + panOffset)·panSpread
    };

    /** One voice over a stretch: the inputs the voice loop gathers per sample and the outputs the kernel leaves. */
    struct VoiceOutputLanes
    {
        static constexpr int n = stretchLength;

        alignas (32) float ampEnvelope[n] {};
        alignas (32) float ampLevel[n] {};
        alignas (32) float filtered[n] {};
        alignas (32) float slowB[n] {};

        alignas (32) float driftValue[n] {};
        alignas (32) float env2Level[n] {};
        alignas (32) float env3Level[n] {};
        alignas (32) float textureWalk[n] {};
        alignas (32) float textureState2[n] {};

        alignas (32) float subPhase[n] {};
        alignas (32) float fifthPhase[n] {};
        alignas (32) float fifthTriangleArgument[n] {};
        alignas (32) float fifthSawArgument[n] {};
        alignas (32) float hazeArgument[n] {};
        alignas (32) float auraSwayArgument[n] {};
        alignas (32) float auraPhaseN[n] {};
        alignas (32) float auraPhaseM[n] {};
        alignas (32) float glowTheta[n] {};
        alignas (32) float glowWobbleArgument[n] {};
        alignas (32) float airArgument[n] {};
        alignas (32) float tremoloArgument[n] {};
        alignas (32) float panArgument[n] {};

        // outputs
        alignas (32) float voiceSum[n] {};
        alignas (32) float gainLeft[n] {};              // equal-power pan gains
        alignas (32) float gainRight[n] {};
        alignas (32) float side[n] {};
    };

    /** The kernels one instruction set provides; `length` counts samples of the stretch. */
    struct KernelFunctions
    {
        /** Samples first..last−1 of a bank whose increments hold still: each lane's phase (single precision)
            into its row of the pool, then its step (double precision, wrapped below 2π). */
        void (*advanceUnisonPhases) (double* phases, const double* increments, int lanes, UnisonPool&, int first, int last) noexcept;
        void (*evaluateUnison) (const UnisonWaveform&, UnisonPool&, int lanes, int length) noexcept;
        void (*mixBeforeFilter) (const PreFilterConstants&, const UnisonPool& osc1, const UnisonPool& osc2,
                                 const float* noise, float* x, int length) noexcept;
        void (*renderVoiceOutputs) (const VoiceOutputConstants&, VoiceOutputLanes&, int length) noexcept;
    };
}
