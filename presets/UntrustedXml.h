#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/*  The one way XML from outside (host state blocks, preset files) becomes an element tree.

    JUCE's parser expands entities from an internal DTD without limit, follows external entity references to
    local files, and recurses once per nesting level; a few hundred bytes can hang or crash the host. So the text
    is checked first by one linear pass over its bytes and parsed only when it is valid UTF-8 and plain
    well-formed XML of a modest size: no DTD or entity declarations, shallow nesting, a bounded number of
    elements and attributes. It is parsed from the string, never from a file, so nothing outside the text is
    ever opened. */
namespace UntrustedXml
{
    /** Our formats are a few kilobytes and two levels deep; these leave ample room for them and nothing more. */
    constexpr int maxBytes = 1 << 20;
    constexpr int maxDepth = 16;
    constexpr int maxElements = 4096;
    constexpr int maxAttributes = 16384;
}

/** The document element of text from outside, or nullptr when the text is refused or does not parse. */
std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text);

/** Why parseUntrustedXml would refuse the text without parsing it, or nullptr when it would go on to parse it. */
const char* findReasonToRefuseXml (const juce::String& text);
