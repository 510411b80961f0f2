#include "FuzzSupport.h"
#include "RecordComparison.h"
#include "SafeFileIO.h"
#include "presets/ParserPresetReference.h"
#include "UserPresetFolder.h"

#include <memory>

// Feeds any bytes to the reading of a .vypreset file, as a downloaded or damaged preset in the user's folder
// would reach it at every plug-in start. The reading must agree with JUCE's parser, and a file that reads as a
// preset must survive being saved and read again.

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

    // Preset files are read from the checked text's attributes, without JUCE's parser; the two must agree.
    if (const auto text = SafeFileIO::readTextFile (input, UserPresetFolder::maxFileBytes))
    {
        const auto read = UserPresetFolder::parsePresetText (*text);
        const auto expected = readPresetThroughJuceParser (*text);

        if (read.has_value() != expected.has_value() || (read.has_value() && ! identicalRecords (*read, *expected)))
            invariantBroken ("reading a preset's attributes differs from reading its parsed tree");
    }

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
