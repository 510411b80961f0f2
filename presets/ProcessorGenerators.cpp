#include "VeylithAudioProcessor.h"

// Placeholders until the generators land.
PresetRecord VeylithAudioProcessor::inspirePreset (const juce::String&) { return {}; }
PresetRecord VeylithAudioProcessor::evolvePreset() { return captureCurrentPreset(); }
