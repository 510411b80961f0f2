#pragma once

#include "PresetRecord.h"

#include <atomic>

/*  Carries a new sound from the message thread to the audio thread, whole and between blocks.

    The message thread keeps the authoritative current record and publishes a sanitised copy here. At the top
    of each block the audio thread swaps it into the engine's own record, so the engine changes only between
    blocks. The swap moves string handles without allocating, and the strings the engine gives up are freed
    by the next publish, on the message thread. The audio thread only ever try-locks: if the message thread is
    in the middle of a publish, the change is taken one block later, never waited for. */
class PresetHandover
{
public:
    /** Message thread: queue a record for the engine. A newer record replaces one that was not taken yet. */
    void publish (const PresetRecord& record)
    {
        const juce::SpinLock::ScopedLockType lock (mutex);
        pending = record;
        hasPending.store (true, std::memory_order_release);
    }

    /** Audio thread, or a host call that no block overlaps: swaps a pending record into engineRecord.
        Returns true when it did, and the caller must then tell the engine its sound changed. */
    bool take (PresetRecord& engineRecord) noexcept
    {
        if (! hasPending.load (std::memory_order_acquire))
            return false;

        const juce::SpinLock::ScopedTryLockType lock (mutex);

        if (! lock.isLocked())
            return false;

        std::swap (engineRecord, pending);
        hasPending.store (false, std::memory_order_relaxed);
        return true;
    }

    bool isPending() const noexcept   { return hasPending.load (std::memory_order_acquire); }

private:
    juce::SpinLock mutex;
    PresetRecord pending;
    std::atomic<bool> hasPending { false };
};
