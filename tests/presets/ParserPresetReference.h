#pragma once

#include "PresetXml.h"
#include "UntrustedXml.h"

#include <optional>

/** A preset document read the long way: JUCE's parser, its value tree, and the tree reader. The plug-in reads
    preset files from the checked text's attributes alone; this is what that reading must always agree with. */
inline std::optional<PresetRecord> readPresetThroughJuceParser (const juce::String& text)
{
    const auto xml = parseUntrustedXml (text);

    if (xml == nullptr || xml->getTagName() != presetElementName)
        return std::nullopt;

    const auto tree = juce::ValueTree::fromXml (*xml);

    if (! tree.isValid() || tree.getType().toString() != presetElementName)
        return std::nullopt;

    return presetFromValueTree (tree);
}
