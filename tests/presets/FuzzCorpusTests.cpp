#include "ScratchFiles.h"
#include "TestSupport.h"
#include "fuzz/ReaderChecks.h"

#include <gtest/gtest.h>

// The fuzzers' seed corpus, replayed through the same checks in every run of the suite: every input that once
// crashed, hung or broke an invariant stays fixed without waiting for the fuzzing stage. A hang shows as the
// test running into its time limit.

namespace
{
    juce::Array<juce::File> corpusOf (const char* reader)
    {
        auto files = juce::File (VEYLITH_FUZZ_CORPUS).getChildFile (reader)
                         .findChildFiles (juce::File::findFiles, false, "*");
        files.sort();
        return files;
    }

    juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes;
    }
}

TEST (FuzzCorpus, EveryStateBlockRestoresSafelyAndSavesStably)
{
    const auto corpus = corpusOf ("state_block");
    ASSERT_GT (corpus.size(), 0) << VEYLITH_FUZZ_CORPUS;

    // One processor takes every input in turn, as the fuzzer's does.
    const TemporaryHome home;
    VeylithAudioProcessor processor;
    processor.prepareToPlay (48000.0, 64);

    for (const auto& file : corpus)
    {
        const auto bytes = bytesOf (file);
        const auto* broken = ReaderChecks::restoreStateBlock (processor, static_cast<const uint8_t*> (bytes.getData()), bytes.getSize());
        EXPECT_EQ (broken, nullptr) << file.getFileName() << ": " << broken;
    }
}

TEST (FuzzCorpus, EveryPresetFileReadsSafelyAndSavesStably)
{
    const auto corpus = corpusOf ("preset_file");

    for (const auto* regression : { "comment-then-instruction-hang.vypreset", "invalid-utf8-hang.vypreset" })
        ASSERT_TRUE (corpus.contains (juce::File (VEYLITH_FUZZ_CORPUS).getChildFile ("preset_file").getChildFile (regression))) << regression;

    const ScratchFolder scratch;
    const auto input = scratch.get().getChildFile ("input.vypreset");
    const auto resaved = scratch.get().getChildFile ("resaved.vypreset");

    for (const auto& file : corpus)
    {
        const auto bytes = bytesOf (file);
        const auto* broken = ReaderChecks::readPresetFile (input, resaved, static_cast<const uint8_t*> (bytes.getData()), bytes.getSize());
        EXPECT_EQ (broken, nullptr) << file.getFileName() << ": " << broken;
    }
}
