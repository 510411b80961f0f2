/*
 * Prepares the six tone layers for each block and each note. makeConstants reduces the block's
 * macros and the preset record to the fixed numbers that the per-sample formulas in the header
 * read. beginBlock stores those numbers, then works out for each voice its aura level, aura on
 * flag, aura phase shift and every phase increment. startVoice seeds a voice's phases and random
 * offsets from the note's draws, and reset zeroes them. beginBlock reads those offsets, so a note
 * shapes the block's aura level and rates only once startVoice has run before it.
 */
#include "ToneLayers.h"
#include "BlockValues.h"
#include "NoteStart.h"
#include "VoiceUnits.h"

namespace
{
    // shape is the character index passed on to the aura's oscillator, and ratio multiplies the
    // voice frequency to give that oscillator's increment.
    struct AuraInterval { int shape; double ratio; };
    struct AuraPair { AuraInterval n, m; };

    /** Oscillator N (weight 0.68) and M (weight 0.32) of the aura, by auraCharacter. */
    const AuraPair& auraPair (int character) noexcept
    {
        // There is one row per aura character. M always sits at the note, an octave below or an
        // octave above, while N takes the octave, the note, the fourth or the fifth.
        static constexpr AuraPair pairs[] = {
            { { 4, 2.0 },                  { 0, 1.0 } },
            { { 2, 1.0 },                  { 1, 0.5 } },
            { { 0, 1.3348398541700344 },   { 4, 2.0 } },     // 2^(5/12)
            { { 1, 1.4983070768766815 },   { 2, 2.0 } },     // 2^(7/12)
        };

        // Out-of-range characters clamp to the nearest row, so character 7 reads row 3 and
        // character −1 reads row 0.
        return pairs[juce::jlimit (0, 3, character)];
    }
}

ToneLayers::Constants ToneLayers::makeConstants (const BlockValues& b, const PresetRecord& r) noexcept
{
    // veylith, tone, air and glow as the parameters stand; drift and motion in their voiced forms
    const auto veylith = b.raw.veylith, tone = b.raw.tone, air = b.raw.air, glow = b.raw.glowAmount;
    const auto drift = b.voiced.drift, motion = b.voiced.motion;
    const auto& pair = auraPair (r.auraCharacter);

    Constants k {};
    k.subOn = b.subOn; k.fifthOn = b.fifthOn; k.hazeOn = b.hazeOn;
    k.auraOn = b.auraOn; k.glowOn = b.glowOn; k.textureOn = b.textureOn;
    k.layersOn = b.layersOn;
    k.subLevel = b.subLevel;
    k.fifthLevel = b.fifthLevel;
    k.hazeLevel = b.hazeLevel;

    k.auraShapeN = pair.n.shape;
    k.auraShapeM = pair.m.shape;
    // This is clamped to 0..1. For example, tone 0.5, air 0.5, veylith 0 and glow 1 give 0.15 +
    // 0.22 + 0 + 0.3 = 0.67.
    k.auraJ = clamp01 (0.3f * tone + 0.44f * air + 0.22f * veylith + 0.3f * glow);
    // This is high for dark tones: tone 0 with veylith 0.5 gives 0.62 + 0.05 = 0.67, and tone 1
    // with veylith 0 gives 0.
    k.auraL = clamp01 (0.62f * (1.0f - tone) + 0.1f * veylith);
    k.veylith = veylith;
    // Both shifts derive from auraL alone, so the N and M character oscillators share them.
    k.auraBlendShift = WaveShapes::shiftOf (WaveShapes::blendShift (k.auraL));
    k.auraShapedShift = WaveShapes::shiftOf (WaveShapes::shapedShift (k.auraL));
    k.auraMorph = r.auraMorph;
    k.auraMorphBase = 0.1f + 0.08f * drift;
    k.auraLevelBase = 0.07f * r.auraMorph + 0.08f + 0.05f * glow;
    k.auraEnvelopeGain = 0.42f * r.env3Amount + 0.48f;

    k.glowWobbleDepth = 0.04f * motion + 0.04f + 0.04f * drift;
    k.glowWobbleRate = 0.22f * r.internalMotion2 + 0.34f;
    k.glowAmp3Base = 0.08f * veylith + 0.16f;
    k.glowAmp2Base = 0.04f * veylith + 0.24f;
    k.glowAmp1 = 0.03f * (1.0f - tone) + 0.03f;
    k.glowAmp5Base = 0.12f * air + 0.08f;
    k.glowAmp7 = 0.04f * air + 0.01f + 0.02f * drift;
    k.glowLevelBase = 0.18f + 0.06f * glow;
    k.glowDriftWeight = 0.45f * r.slowDriftAmount + 0.55f;
    k.glowTiltBase = 0.58f * r.harmonicTilt + 0.26f * air + 0.1f * drift;
    k.glowEnvelopeGain = 0.3f * r.env3Amount + 0.56f;
    k.glowGate = b.glowGate;

    // The air texture's colour is clamped to 0..1. It sets both low-pass corners and the colour
    // gain, so a brighter colour lets more of the noise through.
    const auto col = clamp01 (0.52f * r.airTextureColor + 0.3f * air + 0.08f * tone + 0.22f * glow);
    k.airFollow1 = 0.012f * col + 0.0018f + 0.0025f * motion;
    k.airFollow2 = 0.01f * col + 0.004f;
    k.airEnvelopeGain = 0.26f * r.env2Amount + 0.44f;
    k.textureAmount = b.textureAmount;
    k.airColourGain = 0.05f * col + 0.06f;
    return k;
}

void ToneLayers::beginBlock (const VoiceBlock& block) noexcept
{
    using P = Lanes;
    constexpr double pi = juce::MathConstants<double>::pi;
    constexpr double fifthRatio = 1.4983070768766815;   // 2^(7/12)
    const auto& b = block.values;
    const auto& r = block.record;
    const auto& voices = block.voices.getLanes();
    const auto sampleRate = b.sampleRate;
    const auto radiansPerHz = PhaseWrap::twoPi / sampleRate;
    const auto drift = b.voiced.drift, motion = b.voiced.motion;
    const auto& pair = auraPair (r.auraCharacter);
    auto& l = lanes;
    // Starts true. Any active voice with an increment of a full cycle or more clears it.
    bool belowCycle = true;
    k = makeConstants (b, r);

    for (int voice = 0; voice < numVoices; ++voice)
    {
        const auto frequency = voices.frequency[voice];
        const auto auraPhaseOffset = l.auraPhaseOffset[voice], auraRateOffset = l.auraRateOffset[voice];

        // The voice's own aura level includes its own variation.
        const auto h = 0.26f * b.raw.veylith + r.auraAmount + 0.08f * b.raw.air + 0.24f * b.raw.glowAmount + 0.08f * auraPhaseOffset;
        // The level is capped at 1 but not bounded below, so a negative h stays negative and fails
        // the test on the next line.
        l.auraLevel[voice] = juce::jmin (h, 1.0f);
        const bool auraSounds = b.auraOn && h >= 0.0f && l.auraLevel[voice] > 0.0005f;
        // −1 has every bit set, so the mask evaluate loads selects the aura value for this voice,
        // and 0 selects zero.
        l.auraOn[voice] = auraSounds ? -1 : 0;
        l.auraPhaseShift[voice] = pi * auraPhaseOffset;

        // The rate is in hertz, as radiansPerHz shows. With internalMotion2, drift and motion at
        // 0, auraRate 1 and no offset, it is 0.65, which clamps to 0.45.
        const auto auraRate = juce::jlimit (0.004f, 0.45f, (1.3f * r.internalMotion2 + 0.65f + 0.4f * drift + 0.18f * motion)
                                                               * r.auraRate * (1.0f + 0.2f * auraRateOffset));

        // A layer that stands still steps by 0, which leaves its phase exactly where it is.
        l.increments[P::sub][voice] = b.subOn ? pi * frequency / sampleRate : 0.0;
        l.increments[P::fifth][voice] = b.fifthOn ? fifthRatio * frequency * radiansPerHz : 0.0;     // times (1 + 0.006·slowB) each sample
        l.textureIncrement[voice] = b.layersOn ? (0.07f * motion + 0.095f * drift + 0.03f * r.internalMotion3) * b.motionDepth * radiansPerHz
                                                 * (1.0f + 0.35f * auraRateOffset)
                                               : 0.0;
        l.increments[P::glow][voice] = b.glowOn ? frequency * radiansPerHz : 0.0;
        l.increments[P::auraMotion][voice] = auraSounds ? auraRate * radiansPerHz : 0.0;
        l.increments[P::auraN][voice] = auraSounds ? pair.n.ratio * frequency * radiansPerHz : 0.0;
        l.increments[P::auraM][voice] = auraSounds ? pair.m.ratio * frequency * radiansPerHz : 0.0;

        // Only active voices decide the flag. The fifth's increment is taken at 1.005 times to
        // leave room for the 1 + 0.006·slowB scale that advancePhases applies.
        if ((voices.active & (1u << voice)) != 0)
            for (const auto increment : { l.increments[P::sub][voice], l.increments[P::fifth][voice] * 1.005, l.textureIncrement[voice],
                                          l.increments[P::glow][voice], l.increments[P::auraMotion][voice], l.increments[P::auraN][voice],
                                          l.increments[P::auraM][voice] })
                belowCycle = belowCycle && increment < PhaseWrap::twoPi;
    }

    // There is one flag for all voices, so a single active voice over a cycle sends every phase
    // step in advancePhases down the general path.
    l.incrementsBelowCycle = belowCycle;
}

void ToneLayers::startVoice (int voice, const NoteStart& start) noexcept
{
    auto& l = lanes;

    // Each of the numPhases layer phases starts where the note's draws put it.
    for (int phase = 0; phase < Lanes::numPhases; ++phase)
        l.phases[phase][voice] = start.draws.layerPhases[phase];

    l.texturePhase[voice] = start.draws.texturePhase;
    // Walk and low-pass states start at 0, and haze and air both scale with them, so those layers
    // rise from silence as the walk builds.
    l.textureWalk[voice] = l.textureState1[voice] = l.textureState2[voice] = 0.0f;
    // These offsets only take effect at the next beginBlock, which reads them for the aura level,
    // phase shift and rates.
    l.auraPhaseOffset[voice] = start.draws.auraPhaseOffset;
    l.auraRateOffset[voice] = start.draws.auraRateOffset;
}

void ToneLayers::reset (int voice) noexcept
{
    auto& l = lanes;

    for (auto& phase : l.phases)
        phase[voice] = 0.0;

    l.texturePhase[voice] = 0.0;
    l.textureWalk[voice] = l.textureState1[voice] = l.textureState2[voice] = 0.0f;
    // The offsets go back to 0, so the next block's aura level, rates and phase shift for this
    // voice carry no per-voice variation.
    l.auraPhaseOffset[voice] = l.auraRateOffset[voice] = 0.0f;
}
