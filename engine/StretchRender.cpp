/*
 * Renders a block of all sixteen-or-so voice slots as lanes rather than voice by voice. It fills
 * the block's constants, copies each voice's running state, filter coefficients and envelope state
 * into per-voice lane arrays, and then runs the block in stretches through the kernel functions.
 * Each stretch goes through four steps in order: the global modulators sample by sample, the
 * envelopes (which mark the rendering voices), the shared noise for those voices, and the kernel's
 * render. The lane sums then pass through the sparkle and the master stage. At the end the lanes
 * are copied back into the voices, and forEachRunningField gives both copy directions the same
 * field list.
 */
#include "StretchRender.h"
#include "FastMaths.h"
#include "ToneLayers.h"
#include "VoiceSteps.h"

namespace StretchRender
{
namespace
{
    using namespace VoiceSteps;
    using RenderLanes::voices;
    using RenderLanes::maxUnisonLanes;

    // Values that stay fixed for every voice over the block, read once from the preset record, the
    // block values and the shared context, so the kernels need not read them per sample.
    RenderLanes::BlockConstants makeConstants (const RenderUnits& units, const BlockValues& b) noexcept
    {
        const auto& r = units.preset;
        const auto ctx = makeContext (units, b);

        RenderLanes::BlockConstants k {};
        k.sampleRate = units.sampleRate;
        k.inverseSampleRate = 1.0 / units.sampleRate;
        k.unisonCount = b.unisonCount;
        k.osc1 = ctx.osc1.form;
        k.osc2 = ctx.osc2.form;
        k.oscBlend = b.oscBlend;
        k.drive = b.driveNorm > 0.0f;
        k.driveGain = b.driveGain;
        k.driveNormaliser = b.driveNormaliser;
        k.driveNorm = b.driveNorm;

        k.driftWalkOn = b.driftWalkOn;
        // For example, slowDriftAmount 0.5 and motionDepth 1 give (0.00042 * 0.5 + 0.00004) * 1 =
        // 0.00025.
        k.driftRate = (0.00042f * r.slowDriftAmount + 0.00004f) * b.motionDepth;
        k.env2Rise = b.env2Rise;
        k.env3Rise = b.env3Rise;

        k.detuneSpread = b.detuneSpread;
        k.fineSemitones = b.fineSemitones;
        k.osc2Ratio = b.osc2Ratio;
        // The filter envelope amount is scaled by 4 once here instead of at every use.
        k.filterEnvAmount4 = 4.0f * r.filterEnvAmount;
        k.env2Amount = r.env2Amount;
        k.env2CutoffWeight = b.env2CutoffWeight;
        k.motionCutoffWeight = b.motionCutoffWeight;
        k.velocityToFilter = r.velocityToFilter > 0.0f;
        // Drift moves the cutoff only outside the classic context.
        k.driftInCutoff = ! ctx.classic;
        k.driftCutoffWeight = r.slowDriftAmount;
        k.motionDepth = b.motionDepth;
        k.internalMotion1 = r.internalMotion1;
        k.resonanceCeiling = b.resonanceCeiling;

        using FilterType = juce::dsp::StateVariableTPTFilterType;
        // The filter type of voice 0's first filter stands for every lane.
        const auto type = units.voices[0].filter1.getType();
        k.filterModel = r.filterModel;
        // Coded as 0 low-pass, 1 band-pass, 2 high-pass; any other type falls to 0.
        k.filterType = type == FilterType::bandpass ? 1 : type == FilterType::highpass ? 2 : 0;
        k.filterBypass = r.filterBypass;
        k.twoStages = r.filterSlope == 1;

        k.layersOn = b.layersOn;
        k.unisonGain = b.unisonGain;
        k.output = ToneLayers::makeConstants (b, r);
        return k;
    }

    /** Calls copy (voice field, lane field) for every part of a voice's running state that its lanes carry
        as they are, so that taking the voices into their lanes and putting them back cover the same fields. */
    template <typename VoiceType, typename LaneSet, typename Copy>
    void forEachRunningField (VoiceType& voice, LaneSet& lanes, int v, Copy&& copy) noexcept
    {
        copy (voice.driftValue, lanes.driftValue[v]);
        copy (voice.driftTarget, lanes.driftTarget[v]);
        copy (voice.voiceSeed, lanes.voiceSeed[v]);
        copy (voice.env2Level, lanes.env2Level[v]);
        copy (voice.env3Level, lanes.env3Level[v]);

        // Unison slot i of voice v sits at i * voices + v, so the same slot of all voices is
        // contiguous; every slot up to maxUnisonLanes is copied, used or not.
        for (int i = 0; i < maxUnisonLanes; ++i)
        {
            copy (voice.osc1Phases[(size_t) i], lanes.osc1Phases[i * voices + v]);
            copy (voice.osc2Phases[(size_t) i], lanes.osc2Phases[i * voices + v]);
            copy (voice.osc1Increments[(size_t) i], lanes.osc1Increments[i * voices + v]);
            copy (voice.osc2Increments[(size_t) i], lanes.osc2Increments[i * voices + v]);
        }

        copy (voice.currentPulseWidth, lanes.currentPulseWidth[v]);
        copy (voice.currentCutoff, lanes.currentCutoff[v]);
        copy (voice.currentResonance, lanes.currentResonance[v]);
        copy (voice.appliedCutoff, lanes.appliedCutoff[v]);
        copy (voice.appliedResonance, lanes.appliedResonance[v]);

        // The ladder stages and the layer phases are per-stage and per-layer arrays indexed
        // [stage][v] and [layer][v], so they are not laid out like the unison slots.
        for (size_t stage = 0; stage < 4; ++stage)
            copy (voice.ladderStages[stage], lanes.ladderStage[stage][v]);

        for (size_t layer = 0; layer < 6; ++layer)
            copy (voice.layerPhases[layer], lanes.layerPhases[layer][v]);

        copy (voice.texturePhase, lanes.texturePhase[v]);
        copy (voice.textureWalk, lanes.textureWalk[v]);
        copy (voice.textureState1, lanes.textureState1[v]);
        copy (voice.textureState2, lanes.textureState2[v]);
        copy (voice.dcInput, lanes.dcInput[v]);
        copy (voice.dcOutput, lanes.dcOutput[v]);
        copy (voice.gateLevel, lanes.gateLevel[v]);
        copy (voice.gateTarget, lanes.gateTarget[v]);
        copy (voice.ampLevel, lanes.ampLevel[v]);
        copy (voice.age, lanes.age[v]);
    }

    /** The voices into their lanes, with the constants they keep for the block. */
    void gather (const RenderUnits& units, const BlockValues& b, RenderLanes::VoiceLanes& lanes) noexcept
    {
        constexpr double pi = juce::MathConstants<double>::pi;
        const auto& r = units.preset;
        const auto ctx = makeContext (units, b);
        const auto baseConstants = ToneLayers::makeConstants (b, r);
        bool layersBelowCycle = true;

        for (int v = 0; v < voices; ++v)
        {
            const auto& voice = units.voices[(size_t) v];

            lanes.frequency[v] = voice.frequency;
            lanes.pitchOffsetCents[v] = voice.pitchOffsetCents;
            // -1 has every bit set, so the flag can serve directly as a lane mask; 0 clears it.
            lanes.keyHeld[v] = voice.keyHeld ? -1 : 0;
            lanes.cutoffBase[v] = r.cutoff * b.cutoffScale * keyTrackFactor (voice, ctx);
            lanes.cutoffOffsetFactor[v] = 1.0f + voice.cutoffOffset;
            lanes.velocityCutoffFactor[v] = 1.0f + 3.0f * r.velocityToFilter * voice.velocity;
            lanes.randomOffset[v] = voice.randomOffset;
            // The aura phase offset is held in units of pi and becomes radians here.
            lanes.auraPhaseShift[v] = (float) (pi * voice.auraPhaseOffset);

            // Each voice starts from the block's shared tone constants, and ToneLayers fills in
            // its own; only the aura switch, aura level and pan offset are kept in lanes.
            auto k = baseConstants;
            ToneLayers::setVoiceConstants (k, voice, b, r);
            lanes.auraOn[v] = k.voiceAuraOn ? -1 : 0;
            lanes.auraLevel[v] = k.auraLevel;
            lanes.panOffset[v] = k.panOffset;

            // A layer that stands still steps by 0, which leaves its phase exactly where it is.
            const auto inc = ToneLayers::makeIncrements (voice, voice.frequency, b, r, ctx.sampleRate, ctx.radiansPerHz);
            lanes.subIncrement[v] = b.subOn ? inc.sub : 0.0;
            lanes.fifthIncrement[v] = b.fifthOn ? inc.fifth : 0.0;
            lanes.textureIncrement[v] = b.layersOn ? inc.texture : 0.0;
            lanes.glowIncrement[v] = b.glowOn ? inc.glow : 0.0;
            lanes.auraMotionIncrement[v] = k.voiceAuraOn ? inc.auraMotion : 0.0;
            lanes.auraNIncrement[v] = k.voiceAuraOn ? inc.auraN : 0.0;
            lanes.auraMIncrement[v] = k.voiceAuraOn ? inc.auraM : 0.0;

            // Only active voices count. layersBelowCycle stays true only if every layer increment
            // of every active voice is below twoPi, with the fifth tested after scaling by 1.005.
            if (voice.active)
                for (const auto increment : { inc.sub, inc.fifth * 1.005, inc.texture, inc.glow, inc.auraMotion, inc.auraN, inc.auraM })
                    layersBelowCycle = layersBelowCycle && increment < twoPi;

            // The copy runs voice to lane here; scatter runs the same field list lane to voice.
            forEachRunningField (voice, lanes, v, [] (const auto& field, auto& lane) { lane = field; });

            // Settings and coefficients come from filter1 alone; scatter gives filter2 the same
            // ones, while each filter keeps its own state.
            lanes.filterCutoff[v] = voice.filter1.getCutoffFrequency();
            lanes.filterResonance[v] = voice.filter1.getResonance();
            const auto coefficients = voice.filter1.getCoefficients();
            lanes.svfG[v] = coefficients.g;
            lanes.svfR2[v] = coefficients.R2;
            lanes.svfH[v] = coefficients.h;
            const auto state1 = voice.filter1.getState(), state2 = voice.filter2.getState();
            lanes.svf1S1[v] = state1.s1;
            lanes.svf1S2[v] = state1.s2;
            lanes.svf2S1[v] = state2.s1;
            lanes.svf2S2[v] = state2.s2;

            // The rates and sustain go to lanes for the block, but scatter writes back only each
            // envelope's state and value.
            const auto amp = voice.ampEnvelope.getRunning(), filter = voice.filterEnvelope.getRunning();
            lanes.ampState[v] = (int) amp.state;
            lanes.ampValue[v] = amp.value;
            lanes.ampAttackRate[v] = amp.attackRate;
            lanes.ampDecayRate[v] = amp.decayRate;
            lanes.ampReleaseRate[v] = amp.releaseRate;
            lanes.ampSustain[v] = amp.sustain;
            lanes.filterState[v] = (int) filter.state;
            lanes.filterValue[v] = filter.value;
            lanes.filterAttackRate[v] = filter.attackRate;
            lanes.filterDecayRate[v] = filter.decayRate;
            lanes.filterReleaseRate[v] = filter.releaseRate;
            lanes.filterSustain[v] = filter.sustain;
            // Blends between full level and velocity: velocityToAmp 0.5 and velocity 0.8 give 0.5
            // * 0.8 + 0.5 = 0.9.
            lanes.velocityGain[v] = r.velocityToAmp * voice.velocity + (1.0f - r.velocityToAmp);
        }

        // Bit v is set for each active voice; freed collects the bits of voices that end during
        // the block and starts empty.
        lanes.sounding = 0;
        lanes.freed = 0;

        for (int v = 0; v < voices; ++v)
            if (units.voices[(size_t) v].active)
                lanes.sounding |= 1u << v;

        lanes.layerIncrementsBelowCycle = layersBelowCycle;
        lanes.incrementsBelowCycle = false;    // until the first control step has looked at them
        // Also false until the kernels have brought the increments up to date.
        lanes.incrementsCurrent = false;
    }

    /** The running state of the voices still sounding back into the voices; a voice that freed itself during
        the block is reset, and has aged by the sample in which it did. */
    void scatter (const RenderUnits& units, const RenderLanes::VoiceLanes& lanes, double inverseSampleRate) noexcept
    {
        for (int v = 0; v < voices; ++v)
        {
            auto& voice = units.voices[(size_t) v];

            // A freed voice's lanes are not copied back. The reset clears it, and the added age is
            // the sample on which it freed itself.
            if ((lanes.freed & (1u << v)) != 0)
            {
                voice.reset();
                voice.age += inverseSampleRate;
                continue;
            }

            // A voice that was inactive for the whole block is left untouched.
            if (! voice.active)
                continue;

            // Only the stage and current value go back, because each envelope's rates and sustain
            // did not change during the block.
            voice.ampEnvelope.setRunning ((Envelope::State) lanes.ampState[v], lanes.ampValue[v]);
            voice.filterEnvelope.setRunning ((Envelope::State) lanes.filterState[v], lanes.filterValue[v]);
            forEachRunningField (voice, lanes, v, [] (auto& field, const auto& lane) { field = lane; });

            // The same settings give the same coefficients the kernel ran with.
            voice.filter1.setCutoffAndResonance (lanes.filterCutoff[v], lanes.filterResonance[v]);
            // The copy must follow filter1's update so that filter2 takes the new coefficients. It
            // keeps filter2's state, and the two setState calls then restore both states from the
            // lanes.
            voice.filter2.copySettingsFrom (voice.filter1);
            voice.filter1.setState ({ lanes.svf1S1[v], lanes.svf1S2[v] });
            voice.filter2.setState ({ lanes.svf2S1[v], lanes.svf2S2[v] });
        }
    }

    /** The global modulators of every sample of the stretch, and the resonance target of each control step
        (the same for every voice). */
    void modulate (const RenderUnits& units, const BlockContext& ctx, RenderLanes::StretchInputs& in) noexcept
    {
        for (int n = 0; n < in.count; ++n)
        {
            // The control grid counts from the start of the block, not of the stretch, so a
            // control step falls every fourth sample across stretch boundaries: firstSample 8 with
            // n = 0 is one, and n = 1 is not.
            const bool controlStep = (in.firstSample + n) % 4 == 0;
            const auto mod = units.modulators.advance (ctx.block, units.preset, controlStep);
            in.pitch[n] = mod.lfo.pitch;
            in.pulseWidth[n] = mod.lfo.pulseWidth;
            in.lfoCutoff[n] = mod.lfo.cutoff;
            in.slowA[n] = mod.slowA;
            in.slowB[n] = mod.slowB;
            in.slowPhaseB[n] = mod.slowPhaseB;
            // The resonance target is worked out only on control steps and is 0 on the others.
            in.resonanceTarget[n] = controlStep ? resonanceTarget (ctx, mod) : 0.0f;
        }
    }
}

bool render (const RenderUnits& units, Scratch& s, const RenderLanes::KernelFunctions& kernels, const BlockValues& b,
             float* const* channels, int numChannels, int numSamples) noexcept
{
    // Gliding would move the increments every sample; nothing starts a glide, so leave it to the plain render.
    for (const auto& voice : units.voices)
        if (voice.active && voice.frequency != voice.targetFrequency)
            return false;

    // The stretch inputs are reused for every stretch of the block and overwritten each time.
    auto& in = s.stretch;
    const auto& r = units.preset;
    const auto ctx = makeContext (units, b);
    // The noise plan is made once per block and used for every stretch.
    const auto noisePlan = SharedNoise::planFor (r, b);
    // The constants and the gathered lanes must both exist before the kernels prepare their lanes.
    s.constants = makeConstants (units, b);
    gather (units, b, s.lanes);
    kernels.prepareLanes (s.constants, s.lanes);

    // Each stretch covers at most stretchLength samples, and the last takes whatever remains. With
    // a stretch length of 64, for example, a 150-sample block runs as 64, 64 and 22.
    for (int start = 0; start < numSamples; start += RenderLanes::stretchLength)
    {
        in.count = juce::jmin (RenderLanes::stretchLength, numSamples - start);
        in.firstSample = start;

        modulate (units, ctx, in);
        // This must come before the noise fill, because it writes in.rendering, which decides
        // which voices take noise samples on each sample.
        kernels.followEnvelopes (s.constants, s.lanes, in);
        units.noise.fillStretch (noisePlan, in.rendering, in.count, in.noise);
        kernels.renderStretch (s.constants, s.lanes, in);

        for (int n = 0; n < in.count; ++n)
        {
            // The sparkle adds its tone onto the summed voices, and the master stage writes the
            // result into the channels at the sample's place in the block.
            auto left = in.left[n], right = in.right[n];
            units.sparkle.process<FastMaths> (b, in.audible[n], in.slowB[n], left, right);
            units.master.process<FastMaths> (left, right, b.masterDrive, r.softClipEnabled, r.gain, channels, numChannels, start + n);
        }
    }

    // The state goes back into the voices only once, after the last stretch.
    scatter (units, s.lanes, s.constants.inverseSampleRate);
    return true;
}
}
