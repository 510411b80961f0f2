#pragma once

#include "NoiseSource.h"
#include "VoiceLayout.h"

struct NoteStart;
struct VoiceBlock;

/*  A voice's slow drift walk: a value that creeps toward a target, which jumps to a new random place (from the
    voice's own stream) whenever the value has come near. The cutoff, the pan, the glow and the aura follow it.
    Includes nothing with code: the kernels of every instruction set share it. */
class VoiceDrift
{
public:
    struct Lanes
    {
        alignas (64) float value[numVoices] {}, target[numVoices] {};
    };

    struct Constants
    {
        bool walkOn = false;     // motion and something that listens to the drift
        float rate = 0.0f;       // (0.00042·slowDriftAmount + 0.00004)·motionDepth
    };

    void beginBlock (const VoiceBlock&) noexcept;
    void startVoice (int voice, const NoteStart&) noexcept;
    void reset (int voice) noexcept;

    /** One step of the walk, drawing from the voices' streams `seeds`; the values after it. */
    template <typename Maths>
    VEYLITH_INLINE typename Maths::Value process (typename Maths::Words& seeds, int first) noexcept
    {
        auto value = Maths::load (lanes.value, first);

        if (! k.walkOn)
            return value;

        auto target = Maths::load (lanes.target, first);
        const auto near = Maths::abs (target - value) < 0.015f;
        const auto next = NoiseSource::stepOf (seeds);
        seeds = Maths::selectWords (near, next, seeds);
        target = Maths::select (near, NoiseSource::whiteOf<Maths> (next), target);
        value += k.rate * (target - value);
        Maths::store (lanes.value, first, value);
        Maths::store (lanes.target, first, target);
        return value;
    }

    const Lanes& getLanes() const noexcept    { return lanes; }

private:
    Lanes lanes;
    Constants k;
};
