#pragma once

/*  The fixed sizes of the voice engine, each defined once. Every per-voice array has one lane per voice, so that
    a vector register takes a whole number of voices. Includes nothing: the kernels of every instruction set
    share it. */

/** For functions that the per-sample formulas call and that are not templates: the kernels compile the
    formulas once per instruction set, and a function always inlined leaves no out-of-line copy behind for
    the linker to pick for a caller on a CPU that lacks that instruction set. */
#define VEYLITH_INLINE inline __attribute__ ((always_inline))

/** Voices the engine plays at once. */
constexpr int numVoices = 16;

/** Unison lanes in each of a voice's two oscillator banks. */
constexpr int maxUnisonLanes = 16;

/** The control step (unison increments, cutoff and resonance) runs on each sample whose index in its block is a
    multiple of this. */
constexpr int controlStepPeriod = 4;

/** Samples the vector render takes in one pass; whole control periods, so every stretch starts on a control step. */
constexpr int stretchLength = 64;

/** One bit per voice, voice v in bit v. */
using VoiceBits = unsigned;

static_assert (numVoices <= 8 * (int) sizeof (VoiceBits));
static_assert (stretchLength % controlStepPeriod == 0);

VEYLITH_INLINE bool isControlStep (int sampleInBlock) noexcept   { return sampleInBlock % controlStepPeriod == 0; }
