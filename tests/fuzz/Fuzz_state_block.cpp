#include "FuzzSupport.h"
#include "ReaderChecks.h"

#include <memory>

// Feeds any bytes to the host's state restore (ReaderChecks::restoreStateBlock says what must hold, beyond
// crashes, hangs and leaks).

namespace
{
    std::unique_ptr<FuzzEnvironment> environment;
    std::unique_ptr<VeylithAudioProcessor> processor;
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    environment = std::make_unique<FuzzEnvironment>();
    processor = std::make_unique<VeylithAudioProcessor>();
    processor->prepareToPlay (48000.0, 64);

    std::atexit ([]
    {
        processor.reset();
        environment.reset();
    });

    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (const auto* broken = ReaderChecks::restoreStateBlock (*processor, data, size))
        invariantBroken (broken);

    return 0;
}
