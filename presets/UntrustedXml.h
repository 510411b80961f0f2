#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <string_view>
#include <vector>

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

namespace UntrustedXml
{
    /** An attribute as it stands in the text: the value between its quotes, its references not yet decoded. */
    struct Attribute
    {
        std::string_view name, value;
    };

    /** The document element's name and attributes as the check met them: views into the text it checked. */
    struct DocumentElement
    {
        std::string_view name;
        std::vector<Attribute> attributes;
    };

    /** An attribute value of an accepted text as JUCE's parser reads it: the five predefined entities (in any
        letter case) and numeric character references decoded, everything else taken as it stands. */
    juce::String decodeAttributeValue (std::string_view value);
}

/** The document element of text from outside, or nullptr when the text is refused or does not parse. */
std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text);

/** Why parseUntrustedXml would refuse the text without parsing it, or nullptr when it would go on to parse it.
    When the text is accepted and element is given, it receives the document element's name and attributes,
    which are exactly those JUCE's parser would give it; a reader that needs no more can skip the parser. */
const char* findReasonToRefuseXml (const juce::String& text, UntrustedXml::DocumentElement* element = nullptr);
