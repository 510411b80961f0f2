#pragma once

#include "RecordComparison.h"
#include "StateBlock.h"
#include "UserPresetFolder.h"
#include "VeylithAudioProcessor.h"

#include <cmath>
#include <cstdint>
#include <limits>

/*  What must hold for any bytes that reach a reader of outside data, written once for the fuzz targets and
    for the unit suite's replay of their corpus. Each check returns what broke, or nullptr when all held. */
namespace ReaderChecks
{
    /** The host's state restore, as a damaged or hostile project reaches it: whatever state results renders
        finite samples and saves a block that restores to the very same bytes. */
    inline const char* restoreStateBlock (VeylithAudioProcessor& processor, const uint8_t* data, size_t size)
    {
        processor.setStateInformation (data, (int) juce::jmin (size, (size_t) std::numeric_limits<int>::max()));

        // The engine takes whatever was restored, as the next block would.
        juce::AudioBuffer<float> buffer (2, 16);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
        processor.processBlock (buffer, midi);

        const char* broken = nullptr;

        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (! std::isfinite (buffer.getSample (channel, i)))
                    broken = "the restored sound renders a non-finite sample";

        juce::MemoryBlock saved;
        processor.getStateInformation (saved);

        if (broken == nullptr && ! StateBlock::read (saved.getData(), (int) saved.getSize(), "Parameters", parameterIds()).has_value())
            broken = "the plug-in saved a block that it refuses";

        processor.setStateInformation (saved.getData(), (int) saved.getSize());

        juce::MemoryBlock savedAgain;
        processor.getStateInformation (savedAgain);

        if (broken == nullptr && savedAgain != saved)
            broken = "restoring a saved block and saving again changed the bytes";

        // Let go of held notes so one input's voices do not sound into the next.
        juce::MidiBuffer allNotesOff;
        allNotesOff.addEvent (juce::MidiMessage::allNotesOff (1), 0);
        processor.processBlock (buffer, allNotesOff);
        return broken;
    }

    /** A .vypreset file, as a downloaded or damaged preset in the user's folder reaches the reader at every
        plug-in start: a file that reads as a preset survives being saved and read again unchanged. `input`
        and `resaved` are scratch files the check may overwrite. */
    inline const char* readPresetFile (const juce::File& input, const juce::File& resaved, const uint8_t* data, size_t size)
    {
        if (! input.replaceWithData (data, size) && size > 0)
            return "could not write the input file";

        const auto record = UserPresetFolder::readPresetFile (input);

        if (! record.has_value())
            return nullptr;

        if (! UserPresetFolder::writePresetFile (*record, resaved))
            return "a preset that was read could not be written";

        const auto again = UserPresetFolder::readPresetFile (resaved);

        if (! again.has_value() || ! identicalRecords (*again, *record))
            return "a preset did not read back the same after saving";

        return nullptr;
    }
}
