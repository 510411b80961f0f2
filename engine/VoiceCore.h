#pragma once

#include "VoiceLayout.h"

struct NoteStart;
struct VoiceBlock;

/*  What a voice plays and the bookkeeping of its life: whether it sounds, its note, velocity and pitch, how long
    it has sounded, its own random stream (which its drift and tone layers draw from, in that order, each sample)
    and the random offset that places its motions. A voice is free exactly when its bit in `active` is clear; free
    voices are neither rendered nor aged. Includes nothing with code: the kernels of every instruction set share it. */
class VoiceCore
{
public:
    struct Lanes
    {
        VoiceBits active = 0;
        alignas (64) int note[numVoices];
        alignas (64) float velocity[numVoices];
        alignas (64) double age[numVoices];                 // seconds rendered since the note started
        alignas (64) double frequency[numVoices];           // the note's pitch in Hz
        alignas (64) unsigned seed[numVoices];              // the voice's own xorshift32 stream
        alignas (64) float randomOffset[numVoices];
    };

    /** Every voice free. */
    VoiceCore() noexcept;

    void beginBlock (const VoiceBlock&) noexcept;
    void startVoice (int voice, const NoteStart&) noexcept;
    void reset (int voice) noexcept;

    VEYLITH_INLINE bool isActive (int voice) const noexcept         { return (lanes.active & (1u << voice)) != 0; }
    VEYLITH_INLINE VoiceBits getActive() const noexcept             { return lanes.active; }

    /** The voices stop sounding from the next sample; the render resets them once it has finished with them. */
    VEYLITH_INLINE void stopSounding (VoiceBits voices) noexcept    { lanes.active &= ~voices; }

    VEYLITH_INLINE int getNote (int voice) const noexcept           { return lanes.note[voice]; }
    VEYLITH_INLINE double getFrequency (int voice) const noexcept   { return lanes.frequency[voice]; }
    VEYLITH_INLINE double getAge (int voice) const noexcept         { return lanes.age[voice]; }

    /** One sample older. */
    VEYLITH_INLINE void ageVoice (int voice) noexcept               { lanes.age[voice] += ageStep; }

    /** The sounding voices of a register one sample older: all at once where all of them sound. */
    template <typename Maths>
    VEYLITH_INLINE void age (int first, VoiceBits sounding) noexcept
    {
        constexpr VoiceBits group = (VoiceBits) ((1ull << Maths::width) - 1u);

        if (((sounding >> first) & group) == group)
        {
            double steps[(unsigned) Maths::width];

            for (auto& step : steps)
                step = ageStep;

            Maths::storePhase (lanes.age, first, Maths::loadPhase (lanes.age, first) + Maths::loadPhase (steps, 0));
            return;
        }

        for (auto bits = sounding & (group << first); bits != 0; bits &= bits - 1)
            ageVoice (__builtin_ctz (bits));
    }

    template <typename Maths>
    VEYLITH_INLINE typename Maths::Words loadSeeds (int first) const noexcept        { return Maths::loadWords (lanes.seed, first); }

    template <typename Maths>
    VEYLITH_INLINE void storeSeeds (int first, typename Maths::Words seeds) noexcept  { Maths::storeWords (lanes.seed, first, seeds); }

    template <typename Maths>
    VEYLITH_INLINE typename Maths::Value loadRandomOffsets (int first) const noexcept { return Maths::load (lanes.randomOffset, first); }

    const Lanes& getLanes() const noexcept                          { return lanes; }

private:
    Lanes lanes;
    double ageStep = 1.0 / 44100.0;   // 1 / the block's sample rate
};
