/*
 * Sets up a voice's two unison oscillator banks. beginBlock reduces the block values and preset
 * record to constants, and makeWaveform turns each bank's wave type into the wave to play plus its
 * gain, shift or blend weights. startVoice places one voice's lane phases and pulse width for a
 * new note, and reset zeroes them along with the increments. The per-sample increments themselves
 * come from the control step in the header.
 */
#include "UnisonOscillator.h"
#include "BlockValues.h"
#include "NoteStart.h"
#include "PlainMaths.h"
#include "VoiceUnits.h"

void UnisonOscillator::beginBlock (const VoiceBlock& block) noexcept
{
    // Only block-wide constants change here; the voices' phases, increments and pulse widths carry
    // over.
    k = makeConstants (block.values, block.record);
}

void UnisonOscillator::startVoice (int voice, const NoteStart& start) noexcept
{
    const auto& r = start.record;

    // Every maxUnisonLanes lane takes a drawn phase, including lanes beyond the sounding count.
    for (int bank = 0; bank < 2; ++bank)
        for (int i = 0; i < maxUnisonLanes; ++i)
            lanes.phases[bank][i][voice] = start.draws.oscillatorPhases[bank][i];

    if (! r.unisonRandomPhaseEnabled)
    {
        // n is held to 1..maxUnisonLanes; lanes from n upward keep their drawn phases.
        const int n = juce::jlimit (1, maxUnisonLanes, r.unisonVoices);

        for (int i = 0; i < n; ++i)
        {
            // The first n lanes spread evenly across ±unisonPhaseWidth/2 cycles. For example, n 3
            // and width 0.5 give −π/2, 0 and π/2. For n 1 the result is 0, and n − 1 is never
            // divided by.
            const auto phase = n >= 2 ? (double) r.unisonPhaseWidth * ((double) i / (n - 1) - 0.5) * PhaseWrap::twoPi : 0.0;
            lanes.phases[0][i][voice] = phase;
            // Bank 2 spreads 1.37 times as wide, so its lanes do not line up with bank 1's.
            lanes.phases[1][i][voice] = 1.37 * phase;
        }
    }

    // The pulse-width follower starts at the record's width rather than gliding in from the last
    // note's.
    lanes.pulseWidth[voice] = r.pulseWidth;
    lanes.pitchOffsetCents[voice] = start.draws.pitchOffsetCents;
}

void UnisonOscillator::reset (int voice) noexcept
{
    for (int bank = 0; bank < 2; ++bank)
    {
        for (int i = 0; i < maxUnisonLanes; ++i)
        {
            lanes.phases[bank][i][voice] = 0.0;
            lanes.increments[bank][i][voice] = 0.0;
        }
    }

    lanes.pulseWidth[voice] = 0.5f;
    lanes.pitchOffsetCents[voice] = 0.0f;
}

UnisonOscillator::Constants UnisonOscillator::makeConstants (const BlockValues& b, const PresetRecord& r) noexcept
{
    Constants k;
    k.count = b.unisonCount;
    k.banks[0] = makeWaveform (b.raw.quenraMode, r.waveType, b.brightness, b.darkness, b.bite);
    k.banks[1] = makeWaveform (b.raw.quenraMode, r.osc2WaveType, b.brightness, b.darkness, b.bite);
    k.oscBlend = b.oscBlend;
    k.detuneSpread = b.detuneSpread;
    k.fineSemitones = b.fineSemitones;
    k.osc2Ratio = b.osc2Ratio;
    k.sampleRate = b.sampleRate;
    return k;
}

UnisonWaveform UnisonOscillator::makeWaveform (bool classic, int waveType, float brightness, float darkness, float bite) noexcept
{
    UnisonWaveform f;

    if (classic)
    {
        switch (waveType)
        {
            case 0:  f.wave = UnisonWave::classicSine; break;
            case 1:  f.wave = UnisonWave::classicSquare; break;
            case 2:  f.wave = UnisonWave::classicTriangle; break;
            case 3:  f.wave = UnisonWave::classicSaw; break;
            case 4:  f.wave = UnisonWave::classicPulse; break;
            // Classic types outside 0..4 are silent, whereas the character family below clamps the
            // type.
            default: f.wave = UnisonWave::silent; break;
        }

        return f;
    }

    // The character family swaps types 1 and 3 against the shape numbers: type 1 is the shaped sine.
    switch (juce::jlimit (0, 4, waveType))
    {
        case 1:
            f.wave = UnisonWave::shapedSine;
            f.shift = WaveShapes::shiftOf (WaveShapes::shapedShift (darkness));
            // For example, bite 0.5 gives 0.3·0.5 + 0.58 = 0.73.
            f.gain = 0.3f * bite + 0.58f;
            break;

        case 2:
            f.wave = UnisonWave::triangle;
            f.gain = 0.22f * darkness + 0.82f;
            break;

        case 3:
            f.wave = UnisonWave::softSaw;
            f.gain = 0.36f * brightness + 0.74f;
            break;

        case 4:
            f.wave = UnisonWave::shapedPulse;
            // For example, brightness 1 and bite 1 give 0.86.
            f.gain = 0.62f + 0.12f * brightness + 0.12f * bite;
            break;

        // Type 0 and any negative type land here after the clamp, while types above 4 play
        // shapedPulse.
        default:
            f.wave = UnisonWave::blend;
            // The blend takes its weights from all three of brightness, darkness and bite, and
            // keeps gain at its default of 1.
            f.blend = WaveShapes::blendMix<PlainMaths> (brightness, darkness, bite);
            f.shift = WaveShapes::shiftOf (WaveShapes::blendShift (darkness));
            break;
    }

    return f;
}
