#include "VeylithAudioProcessor.h"

// Placeholder until the state block lands: the host gets an empty block and restores nothing.
void VeylithAudioProcessor::getStateInformation (juce::MemoryBlock&)
{
}

void VeylithAudioProcessor::setStateInformation (const void*, int)
{
}
