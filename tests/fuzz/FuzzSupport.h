#pragma once

#include "TestSupport.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

/*  What every fuzz target needs before its first input: JUCE running on this thread, and the home pointing at a
    scratch folder so the processor's preset folder and favourites never touch the real user's files. The
    folder is removed when the fuzzer exits normally. */
struct FuzzEnvironment
{
    TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juce;
};

/** Stops the run like a crash, so libFuzzer keeps the input that broke an invariant. */
[[noreturn]] inline void invariantBroken (const char* what)
{
    std::fprintf (stderr, "invariant broken: %s\n", what);
    std::abort();
}
