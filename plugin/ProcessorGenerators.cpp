#include "VeylithAudioProcessor.h"
#include "EvolveGenerator.h"
#include "InspireGenerator.h"

// JUCE 7's system generator is one process-wide object, not one per thread; the generators draw from it only
// on the message thread, where the editor's actions call them.

PresetRecord VeylithAudioProcessor::inspirePreset (const juce::String& category)
{
    const juce::ScopedLock lock (presetLock);
    const auto seed = makeInspireSeed (juce::Time::getMillisecondCounterHiRes(),
                                       juce::Random::getSystemRandom().nextInt());

    return generateInspiredPreset (category, seed, variantCounter, getBoolParameter (Param::quenraMode, false));
}

PresetRecord VeylithAudioProcessor::evolvePreset()
{
    const juce::ScopedLock lock (presetLock);
    return generateEvolvedPreset (captureCurrentPreset(), currentPresetCategory, juce::Random::getSystemRandom(),
                                  variantCounter, getBoolParameter (Param::quenraMode, false));
}
