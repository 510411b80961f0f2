/*
 * Every query here answers as for an empty library: no categories or names, lookups give -1, the
 * favourites test is false, and file loads and saves report failure; only the two counts read the
 * processor's preset lists.
 */
#include "VeylithAudioProcessor.h"

// Placeholders until the preset library lands: no factory set, no files touched, the fresh record stays current.
void VeylithAudioProcessor::ensureFactoryPresets() {}
juce::StringArray VeylithAudioProcessor::getCategoryNames() { return {}; }
juce::StringArray VeylithAudioProcessor::getPresetNamesForCategory (const juce::String&) { return {}; }
// -1 stands for not found, for every category and name.
int VeylithAudioProcessor::findPresetIndex (const juce::String&, const juce::String&) { return -1; }
void VeylithAudioProcessor::selectPresetByIndex (int) {}
int VeylithAudioProcessor::getNumFactoryPresets() { return factoryPresets.size(); }
// Factory and user lists together; for example, 3 factory and 2 user presets give 5.
int VeylithAudioProcessor::getNumPresets() { return factoryPresets.size() + userPresets.size(); }

juce::File VeylithAudioProcessor::getPresetFolder() const { return {}; }
void VeylithAudioProcessor::scanUserPresets() {}
// False tells the caller that nothing was loaded.
bool VeylithAudioProcessor::loadUserPresetFile (const juce::File&) { return false; }
bool VeylithAudioProcessor::saveUserPresetFile (const juce::File&, const juce::String&, const juce::String&) { return false; }

juce::File VeylithAudioProcessor::getFavouritesFile() const { return {}; }
void VeylithAudioProcessor::loadFavourites() {}
void VeylithAudioProcessor::saveFavourites() {}
bool VeylithAudioProcessor::isFavourite (const juce::String&, bool) const { return false; }
bool VeylithAudioProcessor::isCurrentPresetFavourite() const { return false; }
bool VeylithAudioProcessor::toggleCurrentPresetFavourite() { return false; }
