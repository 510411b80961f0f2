#include "VeylithAudioProcessor.h"
#include "StateBlock.h"

// The two host state calls. The block's layout and its checks live in StateBlock; here the processor
// saves and restores its bookkeeping around them.

void VeylithAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const juce::ScopedLock lock (presetLock);
    auto state = parameterState.copyState();   // flushes the parameter values under the state's lock

    // A parameter that a restored block left out goes back to its default, but JUCE writes a value into its new
    // element only when the value changes: one at its default already would be saved without any, and a block
    // restored from that save would save other bytes.
    for (auto parameter : state)
        if (! parameter.hasProperty ("value"))
            if (auto* value = parameterState.getRawParameterValue (parameter.getProperty ("id").toString()))
                parameter.setProperty ("value", value->load(), nullptr);

    StateBlock::addPresetState (state, currentPresetIndex, currentPresetIsFactory, captureCurrentPreset());
    StateBlock::write (state, destData);
}

void VeylithAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const juce::ScopedLock lock (presetLock);
    auto contents = StateBlock::read (data, sizeInBytes, parameterState.state.getType(), parameterIds());

    // Not a block of ours, or one the hardened reader refused: the plug-in keeps its state.
    if (! contents.has_value())
        return;

    if (const auto& record = contents->capturedPreset)
    {
        // The saved sound comes back directly, without parameter gestures; the parameters come only from
        // the stored tree.
        currentPreset = *record;
        currentPresetIsFactory = contents->presetIsFactory;
        currentPresetName = record->name;
        currentPresetCategory = record->category;

        parameterState.replaceState (contents->parameters);

        // Published after the parameters are back, so the engine loads the record against the restored
        // envelope values when it takes it at the next block boundary.
        handover.publish (*record);
    }
    else
    {
        const auto index = contents->presetIndex;

        if (index >= 0 && index < getNumPresets())
            selectPresetByIndex (index);

        parameterState.replaceState (contents->parameters);
    }

    currentPresetIndex = contents->presetIndex;
}
