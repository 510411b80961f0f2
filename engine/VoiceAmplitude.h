#pragma once

#include "Envelope.h"
#include "VoiceLayout.h"

struct NoteStart;
struct VoiceBlock;

/*  A voice's amplitude: its envelope, which shapes the amplitude and opens the filter; the gate that fades the note
    in and out; the smoothed amplitude with the free test; and the two key followers, which rise while the key is
    held and fall after it (the record's env2 and env3 settings shape them). Per-sample steps over any `Maths`
    policy; includes nothing with code outside the engine's own headers, so the kernels of every instruction set
    share it. */

/** What one sample of a voice's amplitude gives. */
template <typename Maths>
struct AmplitudeStep
{
    typename Maths::Value envelope, ampLevel;
    typename Maths::Mask audible;        // the amplitude is above 0.0008 or the envelope runs (for the sparkle)
    typename Maths::Mask faded;          // the envelope is idle and the amplitude below 0.0005: free the voice
};

/** The key followers' levels after this sample. */
template <typename Maths>
struct KeyFollowers
{
    typename Maths::Value follower2, follower3;
};

class VoiceAmplitude
{
public:
    struct Lanes
    {
        EnvelopeLanes envelope;
        alignas (64) int keyHeld[numVoices] {};                                  // all bits set while the key is held, else 0
        alignas (64) float keyFollower2[numVoices] {}, keyFollower3[numVoices] {};
        alignas (64) float gateLevel[numVoices] {}, gateTarget[numVoices] {};   // fades the note in and out
        alignas (64) float ampLevel[numVoices] {};

        // for the block
        alignas (64) float velocityGain[numVoices] {};   // velocityToAmp·velocity + 1 − velocityToAmp
    };

    struct Constants
    {
        float follower2Rise = 0.0f, follower3Rise = 0.0f;
    };

    void beginBlock (const VoiceBlock&) noexcept;

    /** The envelope takes the times of the note's moment with the voice's own attack and release, and starts. */
    void startVoice (int voice, const NoteStart&) noexcept;

    /** The key is let go: the envelope releases and the followers fall. */
    void release (int voice) noexcept;

    /** Idle and silent, keeping the envelope's times. */
    void reset (int voice) noexcept;

    /** The envelope's next value, the gate and the amplitude, and the free test: once the envelope is idle the gate
        closes, and a voice whose amplitude has then faded is freed after this sample. */
    template <typename Maths>
    VEYLITH_INLINE AmplitudeStep<Maths> process (int first) noexcept
    {
        auto& l = lanes;
        AmplitudeStep<Maths> step;
        step.envelope = stepEnvelope<Maths> (l.envelope, first);

        const auto target = Maths::load (l.gateTarget, first);
        const auto gate = Maths::limit (0.0f, 1.0f, Maths::load (l.gateLevel, first) + (target - Maths::load (l.gateLevel, first)) * 0.0008f);
        const auto amp = Maths::limit (0.0f, 1.0f, Maths::load (l.ampLevel, first)
                                                       + (Maths::load (l.velocityGain, first) * step.envelope * gate - Maths::load (l.ampLevel, first)) * 0.002f);
        Maths::store (l.gateLevel, first, gate);
        Maths::store (l.ampLevel, first, amp);
        step.ampLevel = amp;

        const auto state = Maths::loadInts (l.envelope.state, first);
        const typename Maths::Mask idle = state == (int) EnvelopeLanes::idle, running = state != (int) EnvelopeLanes::idle;
        Maths::store (l.gateTarget, first, Maths::select (idle, Maths::splat (0.0f), target));
        step.audible = (amp > 0.0008f) | running;
        step.faded = idle & (Maths::abs (amp) < 0.0005f);
        return step;
    }

    /** The key followers: toward 1 while the key is held, toward 0 at 0.22 and 0.16 of that pace after. */
    template <typename Maths>
    VEYLITH_INLINE KeyFollowers<Maths> followKey (int first) noexcept
    {
        auto& l = lanes;
        const auto held = Maths::loadMask (l.keyHeld, first);
        const auto f2 = Maths::load (l.keyFollower2, first), f3 = Maths::load (l.keyFollower3, first);
        const auto next2 = Maths::select (held, f2 + (1.0f - f2) * k.follower2Rise, f2 + (0.0f - f2) * 0.22f * k.follower2Rise);
        const auto next3 = Maths::select (held, f3 + (1.0f - f3) * k.follower3Rise, f3 + (0.0f - f3) * 0.16f * k.follower3Rise);
        Maths::store (l.keyFollower2, first, next2);
        Maths::store (l.keyFollower3, first, next3);
        return { next2, next3 };
    }

    const Lanes& getLanes() const noexcept    { return lanes; }

private:
    Lanes lanes;
    Constants k;
};
