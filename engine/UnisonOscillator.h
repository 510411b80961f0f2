#pragma once

#include "PhaseWrap.h"
#include "VoiceLayout.h"
#include "WaveShapes.h"

struct BlockValues;
struct NoteStart;
struct PresetRecord;
struct VoiceBlock;

/*  A voice's two oscillators: each a bank of up to sixteen unison lanes that run at slightly detuned increments,
    summed and averaged, then mixed. A bank plays one of two waveform families, the classic shapes with the
    Quenra voicing and the character shapes without it, reduced once per block to the constants of its
    per-lane formula. The formulas are written over any `Maths` policy; includes nothing with code outside the
    engine's own headers, so the kernels of every instruction set share it. */

/** The wave a bank plays, by family and type. */
enum class UnisonWave
{
    silent,
    classicSine, classicSquare, classicTriangle, classicSaw, classicPulse,
    blend, softSaw, triangle, shapedSine, shapedPulse
};

/** What a bank plays, as constants of its per-lane formula for the block. */
struct UnisonWaveform
{
    UnisonWave wave = UnisonWave::silent;
    WaveShapes::BlendMix<float> blend {};       // the blend's weights
    WaveShapes::Shift shift;                    // the shaped sine's shift, alone or in the blend
    float gain = 1.0f;                          // the single shapes' final scale
};

/** The waves that follow the pulse width. */
constexpr bool usesPulseWidth (UnisonWave wave) noexcept   { return wave == UnisonWave::classicPulse || wave == UnisonWave::shapedPulse; }

class UnisonOscillator
{
public:
    /** The banks' running state: unison lane i of voice v of bank b at [b][i][v]. */
    struct Lanes
    {
        alignas (64) double phases[2][maxUnisonLanes][numVoices] {};
        alignas (64) double increments[2][maxUnisonLanes][numVoices] {};
        alignas (64) float pulseWidth[numVoices] {};          // the smoothed pulse width both banks share
        alignas (64) float pitchOffsetCents[numVoices] {};    // the voice's own detune
    };

    /** The block's constants of both banks and of the control step's increments. */
    struct Constants
    {
        int count = 1;               // unison lanes that sound, 1..16
        UnisonWaveform banks[2];
        float oscBlend = 0.5f;
        float detuneSpread = 0.0f, fineSemitones = 0.0f;
        double osc2Ratio = 1.0;
        double sampleRate = 44100.0;
    };

    void beginBlock (const VoiceBlock&) noexcept;

    /** The banks start at the note's drawn phases, or spread across the record's phase width, and the pulse width at
        the record's. The increments are the control step's, which comes before the voice's first sample. */
    void startVoice (int voice, const NoteStart&) noexcept;
    void reset (int voice) noexcept;

    /** The control step's increments of one voice from its frequency, as the formula reads. */
    template <typename Maths>
    VEYLITH_INLINE bool stepIncrements (int voice, double frequency, float pitchModulation) noexcept
    {
        return stepIncrements<Maths> (lanes, voice, frequency, lanes.pitchOffsetCents[voice], k, pitchModulation);
    }

    /** Bank 1's increments of one voice without the pitch modulation (see unmodulatedIncrements below). */
    VEYLITH_INLINE bool unmodulatedIncrements (double (*unmodulated)[numVoices], int voice, double frequency) const noexcept
    {
        return unmodulatedIncrements (unmodulated, voice, frequency, lanes.pitchOffsetCents[voice], k);
    }

    /** Both banks' increments of a register's width of voices, from their unmodulated ones and the pitch factor. */
    template <typename Maths>
    VEYLITH_INLINE void modulateIncrements (const double (*unmodulated)[numVoices], double factor, int first) noexcept
    {
        modulateIncrements<Maths> (lanes, unmodulated, k, factor, first);
    }

    /** Both banks, mixed, for the voices from `first`; `pulseTarget` is the pulse width the LFOs give this sample. */
    template <typename Maths>
    VEYLITH_INLINE typename Maths::Value process (bool belowCycle, float pulseTarget, int first) noexcept
    {
        return mix<Maths> (k, lanes, belowCycle, pulseTarget, first);
    }

    const Lanes& getLanes() const noexcept    { return lanes; }

    //==============================================================================
    // The formulas, over any lanes and constants.

    /** The constants for the block: the waveform family by the voicing, with brightness, darkness and bite. */
    static Constants makeConstants (const BlockValues&, const PresetRecord&) noexcept;

    /** The form of one bank's wave type (0..4) for the family and the block's brightness a, darkness b and bite c. */
    static UnisonWaveform makeWaveform (bool classic, int waveType, float brightness, float darkness, float bite) noexcept;

    //==============================================================================
    /** The LFOs' pitch modulation as the control step takes it, limited to ±0.07 semitones. */
    static VEYLITH_INLINE float limitedPitch (float pitchModulation) noexcept
    {
        return pitchModulation < -0.07f ? -0.07f : (0.07f < pitchModulation ? 0.07f : pitchModulation);
    }

    /** Unison lane i's offset from the note in semitones before the pitch modulation: its place in the spread of
        ±detuneSpread/12 cents (the spread enters in hundredths inside the twelfth), the voice's offset and the
        fine tuning. */
    static VEYLITH_INLINE float laneOffset (const Constants& k, int i, float pitchOffsetCents) noexcept
    {
        const auto n = k.count;
        const auto position = n >= 2 ? 2.0 * i / (n - 1) - 1.0 : 0.0;
        return (float) (position * k.detuneSpread / 1200.0) + pitchOffsetCents / 100.0f + k.fineSemitones;
    }

    /** Bank 1's phase increment at a ratio to the voice's frequency. */
    static VEYLITH_INLINE double incrementAt (float ratio, double frequency, double sampleRate) noexcept
    {
        return (double) ratio * frequency * PhaseWrap::twoPi / sampleRate;
    }

    /** The control step's increments of one voice, as the formula reads: the lane's offset and the pitch
        modulation together in one power of two. Returns whether every increment stays below a cycle. */
    template <typename Maths>
    static VEYLITH_INLINE bool stepIncrements (Lanes& lanes, int voice, double frequency, float pitchOffsetCents,
                                        const Constants& k, float pitchModulation) noexcept
    {
        const auto pitch = limitedPitch (pitchModulation);
        bool belowCycle = true;

        for (int i = 0; i < k.count; ++i)
        {
            const auto ratio = __builtin_exp2f ((laneOffset (k, i, pitchOffsetCents) + pitch) / 12.0f);
            const auto increment = incrementAt (ratio, frequency, k.sampleRate);
            lanes.increments[0][i][voice] = increment;
            lanes.increments[1][i][voice] = increment * k.osc2Ratio;
            belowCycle = belowCycle && increment < PhaseWrap::twoPi && increment * k.osc2Ratio < PhaseWrap::twoPi;
        }

        return belowCycle;
    }

    /*  The same increments in two factors, for the vector render: everything but the pitch modulation holds still
        through a block, so each voice's increments without it are worked out once per block, and each control step
        where the modulation is not 0 multiplies them by its power of two, which every voice shares. Both factors
        are taken in double precision, so the product stays within the rounding of the formula's single-precision
        ratio, and unbiased by it: a phase that steps by it drifts from the formula's no faster than by chance. */

    /** Bank 1's increments of one voice without the pitch modulation, into unmodulated[i][voice]. Returns whether
        every increment stays below a cycle under any modulation. */
    static VEYLITH_INLINE bool unmodulatedIncrements (double (*unmodulated)[numVoices], int voice, double frequency, float pitchOffsetCents,
                                               const Constants& k) noexcept
    {
        // The modulation raises an increment by 2^(0.07/12) at most, below 1.005.
        const auto largestScale = 1.01 * (k.osc2Ratio > 1.0 ? k.osc2Ratio : 1.0);
        bool belowCycle = true;

        for (int i = 0; i < k.count; ++i)
        {
            const auto ratio = __builtin_exp2 ((double) laneOffset (k, i, pitchOffsetCents) / 12.0);
            const auto increment = ratio * frequency * PhaseWrap::twoPi / k.sampleRate;
            unmodulated[i][voice] = increment;
            belowCycle = belowCycle && increment * largestScale < PhaseWrap::twoPi;
        }

        return belowCycle;
    }

    /** The factor by which the pitch modulation scales every increment. */
    static VEYLITH_INLINE double pitchFactor (float pitchModulation) noexcept
    {
        return __builtin_exp2 ((double) limitedPitch (pitchModulation) / 12.0);
    }

    /** Both banks' increments of a register's width of voices, from their unmodulated ones and the pitch factor. */
    template <typename Maths>
    static VEYLITH_INLINE void modulateIncrements (Lanes& lanes, const double (*unmodulated)[numVoices], const Constants& k,
                                            double factor, int first) noexcept
    {
        for (int i = 0; i < k.count; ++i)
        {
            const auto increment = Maths::loadPhase (unmodulated[i], first) * factor;
            Maths::storePhase (lanes.increments[0][i], first, increment);
            Maths::storePhase (lanes.increments[1][i], first, increment * k.osc2Ratio);
        }
    }

    /** One unison lane's value at phase phi, for a wave fixed when compiling so that a bank's lanes run without a
        branch between them. */
    template <typename Maths, UnisonWave wave>
    static VEYLITH_INLINE typename Maths::Value laneValue (const UnisonWaveform& form, typename Maths::Value phi,
                                                    typename Maths::Value pulseWidth) noexcept
    {
        using namespace WaveShapes;
        const auto one = Maths::splat (1.0f), minusOne = Maths::splat (-1.0f);

        switch (wave)
        {
            case UnisonWave::classicSine:      return Maths::sin (phi);
            case UnisonWave::classicSquare:    return Maths::select (Maths::sin (phi) >= 0.0f, one, minusOne);
            case UnisonWave::classicTriangle:  return 1.0f - 2.0f * Maths::abs (2.0f * Maths::fraction (phi * inverseTwoPi) - 1.0f);
            case UnisonWave::classicSaw:       return 2.0f * Maths::fraction (phi * inverseTwoPi) - 1.0f;
            case UnisonWave::classicPulse:     return Maths::select (Maths::fraction (phi * inverseTwoPi) < Maths::limit (0.05f, 0.95f, pulseWidth),
                                                                     one, minusOne);
            case UnisonWave::blend:            return WaveShapes::blend<Maths> (phi, form.blend, form.shift);
            case UnisonWave::softSaw:          return softSaw<Maths> (phi) * form.gain;
            case UnisonWave::triangle:         return triangle<Maths> (phi) * form.gain;
            case UnisonWave::shapedSine:       return shapedSine<Maths> (phi, form.shift) * form.gain;
            case UnisonWave::shapedPulse:      return shapedSine<Maths> (phi, pulseWidth) * form.gain;   // the follower's width, unlimited
            case UnisonWave::silent:           break;
        }

        return Maths::splat (0.0f);
    }

    /** One sample of a bank: the mean of its lanes, summed in lane order, each at its phase, which then steps.
        The pulse-width follower steps once per lane before that lane's value (so it moves faster with more lanes,
        and with both banks a pulse). `belowCycle` is fixed when compiling, so that the loop for increments below
        a cycle holds no call. */
    template <typename Maths, UnisonWave wave, bool belowCycle>
    static VEYLITH_INLINE typename Maths::Value bankOf (const Constants& k, const UnisonWaveform& form, double (*phases)[numVoices],
                                                 const double (*increments)[numVoices], typename Maths::Value& pulseWidth,
                                                 float pulseTarget, int first) noexcept
    {
        typename Maths::Value sum {};

        for (int i = 0; i < k.count; ++i)
        {
            const auto phase = Maths::loadPhase (phases[i], first);

            if constexpr (usesPulseWidth (wave))
                pulseWidth += (pulseTarget - pulseWidth) * 0.0025f;

            sum += laneValue<Maths, wave> (form, Maths::narrow (phase), pulseWidth);
            Maths::storePhase (phases[i], first, Maths::stepPhase (phase, Maths::loadPhase (increments[i], first), belowCycle));
        }

        return sum / (float) k.count;
    }

    template <typename Maths, UnisonWave wave>
    static VEYLITH_INLINE typename Maths::Value bankOf (const Constants& k, const UnisonWaveform& form, double (*phases)[numVoices],
                                                 const double (*increments)[numVoices], bool belowCycle,
                                                 typename Maths::Value& pulseWidth, float pulseTarget, int first) noexcept
    {
        return belowCycle ? bankOf<Maths, wave, true> (k, form, phases, increments, pulseWidth, pulseTarget, first)
                          : bankOf<Maths, wave, false> (k, form, phases, increments, pulseWidth, pulseTarget, first);
    }

    template <typename Maths>
    static VEYLITH_INLINE typename Maths::Value bank (const Constants& k, int b, Lanes& lanes, bool belowCycle,
                                              typename Maths::Value& pulseWidth, float pulseTarget, int first) noexcept
    {
        const auto& form = k.banks[b];

        #define VEYLITH_BANK(wave) case UnisonWave::wave: \
            return bankOf<Maths, UnisonWave::wave> (k, form, lanes.phases[b], lanes.increments[b], belowCycle, pulseWidth, pulseTarget, first);

        switch (form.wave)
        {
            VEYLITH_BANK (classicSine)  VEYLITH_BANK (classicSquare)  VEYLITH_BANK (classicTriangle)
            VEYLITH_BANK (classicSaw)   VEYLITH_BANK (classicPulse)   VEYLITH_BANK (blend)
            VEYLITH_BANK (softSaw)      VEYLITH_BANK (triangle)       VEYLITH_BANK (shapedSine)
            VEYLITH_BANK (shapedPulse)  VEYLITH_BANK (silent)
        }

        #undef VEYLITH_BANK
        return Maths::splat (0.0f);
    }

    /** Both banks, mixed: 0.85·(bank 2·oscBlend + bank 1·(1 − oscBlend)). `pulseTarget` is the pulse width the
        LFOs give this sample, which the follower moves toward within 0.05..0.95. */
    template <typename Maths>
    static VEYLITH_INLINE typename Maths::Value mix (const Constants& k, Lanes& lanes, bool belowCycle, float pulseTarget,
                                              int first) noexcept
    {
        auto pulseWidth = Maths::load (lanes.pulseWidth, first);
        const auto target = pulseTarget < 0.05f ? 0.05f : (0.95f < pulseTarget ? 0.95f : pulseTarget);
        const auto o1 = bank<Maths> (k, 0, lanes, belowCycle, pulseWidth, target, first);
        const auto o2 = bank<Maths> (k, 1, lanes, belowCycle, pulseWidth, target, first);
        Maths::store (lanes.pulseWidth, first, pulseWidth);
        return 0.85f * (o2 * k.oscBlend + o1 * (1.0f - k.oscBlend));
    }

private:
    Lanes lanes;
    Constants k;
};
