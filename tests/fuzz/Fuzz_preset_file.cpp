#include "FuzzSupport.h"
#include "ReaderChecks.h"

#include <memory>

// Feeds any bytes to the reading of a .vypreset file (ReaderChecks::readPresetFile says what must hold).

namespace
{
    std::unique_ptr<FuzzEnvironment> environment;
    juce::File input, resaved;
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    environment = std::make_unique<FuzzEnvironment>();
    const auto folder = UserPresetFolder::locate();
    input = folder.getChildFile ("input.vypreset");
    resaved = folder.getChildFile ("resaved.vypreset");

    std::atexit ([] { environment.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (const auto* broken = ReaderChecks::readPresetFile (input, resaved, data, size))
        invariantBroken (broken);

    return 0;
}
