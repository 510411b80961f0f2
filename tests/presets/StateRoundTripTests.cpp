#include "RecordComparison.h"
#include "StateBlock.h"
#include "TestSupport.h"
#include "UntrustedXml.h"
#include "VeylithAudioProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

// Whatever a restore accepts, the block saved next must be one the plug-in accepts again and must bring back
// the very same sound: hosts save a project right after opening it, so anything else loses the sound for good.

namespace
{
    /** Everything a restore brings back: the sound as the next save captures it, and the bookkeeping. */
    struct Sound
    {
        PresetRecord captured;
        juce::String name, category;
        int index = -1;
        bool factory = false;
        std::array<float, numParams> parameters {};
    };

    Sound soundOf (VeylithAudioProcessor& processor)
    {
        Sound s;
        s.captured = processor.captureCurrentPreset();
        s.name = processor.getCurrentPresetName();
        s.category = processor.getCurrentPresetCategory();
        s.index = processor.getCurrentPresetIndex();
        s.factory = processor.isCurrentPresetFactory();

        for (int i = 0; i < numParams; ++i)
            s.parameters[(size_t) i] = processor.getParameterState().getRawParameterValue (parameterId ((Param) i))->load();

        return s;
    }

    juce::String differenceBetween (const Sound& a, const Sound& b)
    {
        if (const auto d = firstDifference (a.captured, b.captured); d.isNotEmpty())    return d;
        if (a.name != b.name)                                                           return "name";
        if (a.category != b.category)                                                   return "category";
        if (a.index != b.index || a.factory != b.factory)                               return "index or factory flag";

        for (int i = 0; i < numParams; ++i)
            if (std::memcmp (&a.parameters[(size_t) i], &b.parameters[(size_t) i], sizeof (float)) != 0)
                return juce::String ("parameter ") + parameterId ((Param) i);

        return {};
    }

    juce::MemoryBlock stateOf (VeylithAudioProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    bool accepts (const juce::MemoryBlock& block)
    {
        return StateBlock::read (block.getData(), (int) block.getSize(), "Parameters", parameterIds()).has_value();
    }

    juce::MemoryBlock frame (const juce::String& text)
    {
        juce::MemoryOutputStream out;
        out.write ("VC2!", 4);
        out.writeInt ((int) text.getNumBytesAsUTF8());
        out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    juce::String textOf (const juce::MemoryBlock& block)
    {
        return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
    }

    struct Case
    {
        juce::String what;
        juce::MemoryBlock block;
    };

    /** The seed corpus of the state block fuzzer: saved states, their mutations and hand-made hostile blocks. */
    std::vector<Case> corpusBlocks()
    {
        std::vector<Case> cases;
        const auto folder = juce::File (VEYLITH_FUZZ_CORPUS).getChildFile ("state_block");

        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false))
        {
            juce::MemoryBlock block;
            file.loadFileAsData (block);
            cases.push_back ({ file.getFileName(), block });
        }

        // One order on every platform: each restore starts from the state the one before left.
        std::sort (cases.begin(), cases.end(), [] (const Case& a, const Case& b) { return a.what < b.what; });
        return cases;
    }

    /** Blocks within the size limit whose every part the next save would carry and inflate past it. */
    std::vector<Case> blocksThatGrowWhenSaved (const juce::String& savedText)
    {
        const auto nameAttribute = savedText.fromFirstOccurrenceOf ("<VEYLITH_PRESET ", false, false)
                                            .upToFirstOccurrenceOf ("category=", true, false);
        const auto withName = [&] (const juce::String& name)
        {
            return frame (savedText.replace (nameAttribute, "name=\"" + name + "\" category="));
        };

        // Minimal blocks: the next save adds every parameter and the captured sound to what they carry.
        const auto padding = juce::String::repeatedString ("x", UntrustedXml::maxBytes - 1000);
        const auto digits = juce::String::repeatedString ("0", UntrustedXml::maxBytes - 1000);
        const juce::String header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> ";

        return {
            { "a name of 200,000 two-byte characters", withName (juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 200000)) },
            { "a name of 120,000 four-byte characters", withName (juce::String::repeatedString (juce::String::fromUTF8 ("\xf0\x9f\x8e\xb9"), 120000)) },
            { "an unknown root attribute near the limit", frame (header + "<Parameters junk=\"" + padding + "\"/>") },
            { "an unknown attribute on a parameter", frame (header + "<Parameters><PARAM id=\"tone\" junk=\"" + padding + "\"/></Parameters>") },
            { "a parameter value of a million digits", frame (header + "<Parameters><PARAM id=\"tone\" value=\"0.5" + digits + "\"/></Parameters>") },
        };
    }
}

TEST (StateRoundTrip, EveryAcceptedBlockSavesABlockThatRestoresTheSameSound)
{
    const TemporaryHome home;
    VeylithAudioProcessor restored, reloaded;

    auto cases = corpusBlocks();
    ASSERT_FALSE (cases.empty()) << "no corpus in " << VEYLITH_FUZZ_CORPUS;

    for (auto& c : blocksThatGrowWhenSaved (textOf (stateOf (restored))))
        cases.push_back (std::move (c));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        if (! accepts (c.block))
            continue;

        restored.setStateInformation (c.block.getData(), (int) c.block.getSize());
        const auto saved = stateOf (restored);

        EXPECT_LE (saved.getSize(), (size_t) UntrustedXml::maxBytes + 9);
        EXPECT_TRUE (accepts (saved));

        reloaded.setStateInformation (saved.getData(), (int) saved.getSize());
        EXPECT_EQ (differenceBetween (soundOf (reloaded), soundOf (restored)), juce::String());
        EXPECT_EQ (stateOf (reloaded), saved);
    }
}
