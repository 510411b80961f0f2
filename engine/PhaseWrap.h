#pragma once

/*  The wrap of every phase the engine advances: 2π comes off once a phase reaches 2π. The engine's phases step
    by less than a cycle, so one subtraction does, and the render's bits are those it gives. Should a step be a
    cycle or more (a top note at a low sample rate), what is left after that subtraction is reduced by the exact
    remainder of its division by 2π, at once rather than a cycle at a time, so that no increment, however large,
    holds the audio thread. Plain code that includes nothing and calls the C library through GCC's builtins, so
    that the vector kernels, compiled apart for their instruction sets, share it. */
namespace PhaseWrap
{
    constexpr double twoPi = 6.283185307179586476925286766559;

    /** The phase below 2π; a phase below 2π, or not a number, is returned as it is. Always inlined, so that the
        copy compiled for a kernel's instruction set is never the one that a caller on another CPU links to. */
    inline __attribute__ ((always_inline)) double wrap (double phase) noexcept
    {
        if (! (phase >= twoPi))
            return phase;

        phase -= twoPi;

        if (phase >= twoPi)
        {
            // fmod is exact: phase − k·2π for the whole number of cycles k, in 0..2π. An infinite phase has no
            // place in the cycle (fmod gives not-a-number), so it starts the cycle again.
            phase = __builtin_fmod (phase, twoPi);

            if (! (phase >= 0.0))
                phase = 0.0;
        }

        return phase;
    }
}
