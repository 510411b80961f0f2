#pragma once

#include "UnisonWaveform.h"

/*  The data the render kernels share with the voice loop. For the length of a block the sixteen voices live in
    structure-of-arrays form, lane v of every array being voice v, so that the kernels advance eight voices per
    vector register, all of them in step sample by sample. Plain data with no functions, shared by the kernels
    of every instruction set. */
namespace RenderLanes
{
    constexpr int voices = 16;
    constexpr int maxUnisonLanes = 16;

    /** Samples per kernel call; a multiple of 4, so every stretch starts on a control step. */
    constexpr int stretchLength = 64;

    /** Block constants of the voice output stage (tone layers, tremolo, pan and side term). The last three
        fields are one voice's own; the kernels take those from the voice lanes instead. */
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
        float glowWobbleRate;                           // 0.22·internalMotion2 + 0.34, times the aura motion phase
        float glowAmp1, glowAmp2Base, glowAmp3Base, glowAmp5Base, glowAmp7, glowLevelBase;
        float glowDriftWeight;                          // 0.45·slowDriftAmount + 0.55
        float glowTiltBase;                             // 0.58·harmonicTilt + 0.26·A + 0.1·Dr′
        float glowEnvelopeGain, glowGate;               // 0.3·env3Amount + 0.56

        // air texture
        float airFollow1, airFollow2;                   // the corners of its two noise low-passes
        float airEnvelopeGain;                          // 0.26·env2Amount + 0.44
        float textureAmount, airColourGain;             // airColourGain = 0.05·col + 0.06

        // one voice's own
        bool voiceAuraOn;                               // its aura level m is above 0.0005
        float auraLevel;                                // m
        float panOffset;                                // (randomOffset + panOffset)·panSpread
    };

    /** Everything else the kernels need of the block: the record's settings and the block values. */
    struct BlockConstants
    {
        double sampleRate;
        double inverseSampleRate;                       // a voice's age grows by it each sample
        int unisonCount;
        UnisonWaveform osc1, osc2;
        float oscBlend;
        bool drive;                                     // driveNorm above 0
        float driveGain, driveNormaliser, driveNorm;

        bool driftWalkOn;
        float driftRate;                                // (0.00042·slowDriftAmount + 0.00004)·motionDepth
        float env2Rise, env3Rise;

        // control step
        float detuneSpread, fineSemitones;
        double osc2Ratio;
        float filterEnvAmount4;                         // 4·filterEnvAmount
        float env2Amount, env2CutoffWeight, motionCutoffWeight;
        bool velocityToFilter;
        bool driftInCutoff;                             // quenraMode off: drift and slow motion A move the cutoff
        float driftCutoffWeight;                        // slowDriftAmount (times 0.12·driftValue, then motionDepth)
        float motionDepth, internalMotion1;
        float resonanceCeiling;

        int filterModel, filterType;                    // filterType: 0 low-, 1 band-, 2 high-pass
        bool filterBypass, twoStages;

        bool layersOn;
        float unisonGain;
        VoiceOutputConstants output;
    };

    /** The voices' running state and their own constants for the block, lane v = voice v. */
    struct VoiceLanes
    {
        static constexpr int v = voices;

        // the voice's own constants
        alignas (32) double frequency[v] {};
        alignas (32) float pitchOffsetCents[v] {};
        alignas (32) int keyHeld[v] {};                  // all bits set while the key is held, else 0
        alignas (32) float cutoffBase[v] {};             // cutoff·cutoffScale·2^((note − 60)·filterKeyTrack / 12)
        alignas (32) float cutoffOffsetFactor[v] {};     // 1 + cutoffOffset
        alignas (32) float velocityCutoffFactor[v] {};   // 1 + 3·velocityToFilter·velocity
        alignas (32) float randomOffset[v] {};
        alignas (32) float auraPhaseShift[v] {};         // π·auraPhaseOffset
        alignas (32) int auraOn[v] {};                   // all bits set while its aura sounds, else 0
        alignas (32) float auraLevel[v] {};              // m
        alignas (32) float panOffset[v] {};              // (randomOffset + panOffset)·panSpread

        // layer phase increments; a layer that stands still has 0
        alignas (32) double subIncrement[v] {}, fifthIncrement[v] {}, textureIncrement[v] {}, glowIncrement[v] {};
        alignas (32) double auraMotionIncrement[v] {}, auraNIncrement[v] {}, auraMIncrement[v] {};
        bool layerIncrementsBelowCycle = true;

        // modulation
        alignas (32) float driftValue[v] {}, driftTarget[v] {};
        alignas (32) unsigned voiceSeed[v] {};
        alignas (32) float env2Level[v] {}, env3Level[v] {};

        // unison banks: lane i of voice k at i·voices + k
        alignas (32) double osc1Phases[maxUnisonLanes * v] {}, osc2Phases[maxUnisonLanes * v] {};
        alignas (32) double osc1Increments[maxUnisonLanes * v] {}, osc2Increments[maxUnisonLanes * v] {};
        bool incrementsBelowCycle = true;
        bool incrementsCurrent = false;                  // computed in this block for `incrementsPitch`
        float incrementsPitch = 0.0f;
        alignas (32) float currentPulseWidth[v] {};

        // filter control and state
        alignas (32) float currentCutoff[v] {}, currentResonance[v] {}, appliedCutoff[v] {}, appliedResonance[v] {};
        alignas (32) float filterCutoff[v] {}, filterResonance[v] {};   // the state-variable filters' settings
        alignas (32) float svfG[v] {}, svfR2[v] {}, svfH[v] {};
        alignas (32) float svf1S1[v] {}, svf1S2[v] {}, svf2S1[v] {}, svf2S2[v] {};
        alignas (32) float ladderStage[4][v] {};
        alignas (32) float ladderStageTanh[3][v] {};     // tanh (1.04·stage) of stages 1 to 3
        alignas (32) float ladderG[v] {}, ladderFeedback[v] {};
        alignas (32) float ladderCutoff[v] {}, ladderResonance[v] {};    // what those coefficients are for

        // envelopes (Envelope::State, value, rates, sustain), gate and amplitude
        alignas (32) int ampState[v] {}, filterState[v] {};
        alignas (32) float ampValue[v] {}, ampAttackRate[v] {}, ampDecayRate[v] {}, ampReleaseRate[v] {}, ampSustain[v] {};
        alignas (32) float filterValue[v] {}, filterAttackRate[v] {}, filterDecayRate[v] {}, filterReleaseRate[v] {}, filterSustain[v] {};
        alignas (32) float gateLevel[v] {}, gateTarget[v] {}, ampLevel[v] {};
        alignas (32) float velocityGain[v] {};           // velocityToAmp·velocity + 1 − velocityToAmp
        alignas (32) double age[v] {};
        unsigned sounding = 0;                           // bit v: voice v sounds
        unsigned freed = 0;                              // bit v: voice v freed itself in this block

        // layers and output
        alignas (32) double layerPhases[6][v] {};
        alignas (32) double texturePhase[v] {};
        alignas (32) float textureWalk[v] {}, textureState1[v] {}, textureState2[v] {};
        alignas (32) float dcInput[v] {}, dcOutput[v] {};
    };

    /** One stretch: what the pass across the voices prepared sample by sample, and the sums the kernel leaves. */
    struct StretchInputs
    {
        static constexpr int n = stretchLength;

        int count;                                       // samples in this stretch
        int firstSample;                                 // the block's index of sample 0
        unsigned rendering[n] {};                        // bit v: voice v renders this sample
        bool audible[n] {};                              // some voice is audible (for the sparkle)

        alignas (32) float ampEnvelope[n][voices] {};
        alignas (32) float filterEnvelope[n][voices] {};
        alignas (32) float ampLevel[n][voices] {};
        alignas (32) float noise[n][voices] {};          // noise and breath

        // what every voice shares at each sample
        float pitch[n] {}, pulseWidth[n] {}, lfoCutoff[n] {}, slowA[n] {}, slowB[n] {};
        float resonanceTarget[n] {};                     // at the control steps
        double slowPhaseB[n] {};

        // outputs: the voices' sums
        float left[n] {}, right[n] {};
    };

    /** The kernels one instruction set provides. */
    struct KernelFunctions
    {
        /** Fills in the coefficients and caches the voice lanes derive from their state (after a gather). */
        void (*prepareLanes) (const BlockConstants&, VoiceLanes&) noexcept;

        /** Sample by sample: both envelopes, gate and amplitude of every sounding voice, which voices render each
            sample (a voice renders the sample in which it frees itself) and whether any is audible. */
        void (*followEnvelopes) (const BlockConstants&, VoiceLanes&, StretchInputs&) noexcept;

        /** Runs every rendering voice through the stretch and leaves the sums in `left` and `right`. */
        void (*renderStretch) (const BlockConstants&, VoiceLanes&, StretchInputs&) noexcept;
    };
}
