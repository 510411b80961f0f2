#include "FuzzSupport.h"
#include "StateBlock.h"
#include "VeylithAudioProcessor.h"

#include <memory>

// Feeds any bytes to the host's state restore, as a damaged or hostile project would. Beyond crashes, hangs
// and leaks it checks that whatever state results saves a block that restores to the very same bytes.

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
    processor->setStateInformation (data, (int) juce::jmin (size, (size_t) std::numeric_limits<int>::max()));

    // The engine takes whatever was restored, as the next block would.
    juce::AudioBuffer<float> buffer (2, 16);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
    processor->processBlock (buffer, midi);

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (channel, i)))
                invariantBroken ("the restored sound renders a non-finite sample");

    juce::MemoryBlock saved;
    processor->getStateInformation (saved);

    if (! StateBlock::read (saved.getData(), (int) saved.getSize(), "Parameters").has_value())
        invariantBroken ("the plug-in saved a block that it refuses");
    processor->setStateInformation (saved.getData(), (int) saved.getSize());

    juce::MemoryBlock savedAgain;
    processor->getStateInformation (savedAgain);

    if (savedAgain != saved)
        invariantBroken ("restoring a saved block and saving again changed the bytes");

    // Let go of held notes so one input's voices do not sound into the next.
    juce::MidiBuffer allNotesOff;
    allNotesOff.addEvent (juce::MidiMessage::allNotesOff (1), 0);
    processor->processBlock (buffer, allNotesOff);
    return 0;
}
