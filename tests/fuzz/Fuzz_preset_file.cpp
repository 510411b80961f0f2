#include "FuzzSupport.h"
#include "RecordComparison.h"
#include "UserPresetFolder.h"

#include <memory>

// Feeds any bytes to the reading of a .vypreset file, as a downloaded or damaged preset in the user's folder
// would reach it at every plug-in start. A file that reads as a preset must survive being saved and read again.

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
    if (! input.replaceWithData (data, size) && size > 0)
        invariantBroken ("could not write the input file");

    const auto record = UserPresetFolder::readPresetFile (input);

    if (! record.has_value())
        return 0;

    if (! UserPresetFolder::writePresetFile (*record, resaved))
        invariantBroken ("a preset that was read could not be written");

    const auto again = UserPresetFolder::readPresetFile (resaved);

    if (! again.has_value() || ! identicalRecords (*again, *record))
        invariantBroken ("a preset did not read back the same after saving");

    return 0;
}
