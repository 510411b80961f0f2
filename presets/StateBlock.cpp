#include "StateBlock.h"
#include "PresetXml.h"
#include "StoredNumbers.h"
#include "UntrustedXml.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
    const juce::Identifier parameterType ("PARAM");
    const juce::Identifier idProperty ("id");
    const juce::Identifier valueProperty ("value");

    /*  The whole-number reading of stored attributes (leading blanks, a sign, the digits up to the first
        other character), saturating at the ends of the int range where C's atoi would wrap. */
    int readWholeNumber (const juce::String& text)
    {
        auto p = text.getCharPointer().findEndOfWhitespace();
        const bool negative = *p == '-';

        if (*p == '-' || *p == '+')
            ++p;

        constexpr juce::int64 limit = (juce::int64) std::numeric_limits<int>::max() + 1;
        juce::int64 magnitude = 0;

        for (auto c = *p; c >= '0' && c <= '9'; c = *++p)
            magnitude = juce::jmin (limit, magnitude * 10 + (c - '0'));

        const auto value = negative ? -magnitude : magnitude;
        return (int) juce::jlimit<juce::int64> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value);
    }

    /*  XML forbids an attribute twice in one element, but JUCE's parser keeps both and the tree holds both:
        it would read the first and save the last, so a restored parameter would not be the one saved next. */
    bool hasRepeatedProperty (const juce::ValueTree& tree)
    {
        std::vector<juce::String> names;
        names.reserve ((size_t) tree.getNumProperties());

        for (int i = 0; i < tree.getNumProperties(); ++i)
            names.push_back (tree.getPropertyName (i).toString());

        std::sort (names.begin(), names.end());

        if (std::adjacent_find (names.begin(), names.end()) != names.end())
            return true;

        for (const auto& child : tree)
            if (hasRepeatedProperty (child))
                return true;

        return false;
    }

    void removeCapturedPresets (juce::ValueTree& parameters)
    {
        for (int i = parameters.getNumChildren(); --i >= 0;)
            if (parameters.getChild (i).getType().toString() == presetElementName)
                parameters.removeChild (i, nullptr);
    }

    /*  The parameter state keeps whatever tree it is given and saves it again, so only what it would hold itself
        is handed on: the bookkeeping attributes, and for each parameter the first PARAM of its ID with that ID and
        its value as a number. Copies, unknown IDs, other elements and extra attributes would otherwise ride along
        in every later save. A value that is not a finite number is left out (NaN slips through the parameters'
        clamping and snapping), so that parameter goes back to its default. */
    juce::ValueTree keepParameterState (const juce::ValueTree& stored, const juce::Identifier& type,
                                        const juce::StringArray& parameterIds)
    {
        juce::ValueTree kept (type);

        // In their stored order: the next save sets each one anew where it stands.
        for (int i = 0; i < stored.getNumProperties(); ++i)
        {
            const auto name = stored.getPropertyName (i);

            for (auto* bookkeeping : { StateBlock::presetIndexAttribute, StateBlock::presetIsFactoryAttribute, StateBlock::versionAttribute })
                if (name == juce::Identifier (bookkeeping))
                    kept.setProperty (name, stored.getProperty (name), nullptr);
        }

        for (const auto& child : stored)
        {
            const auto id = child.getProperty (idProperty).toString();

            if (! child.hasType (parameterType) || ! parameterIds.contains (id) || kept.getChildWithProperty (idProperty, id).isValid())
                continue;

            juce::ValueTree parameter (parameterType);
            parameter.setProperty (idProperty, id, nullptr);

            if (child.hasProperty (valueProperty))
                if (const auto value = readStoredNumber (child.getProperty (valueProperty).toString()); std::isfinite (value))
                    parameter.setProperty (valueProperty, value, nullptr);

            kept.appendChild (parameter, nullptr);
        }

        return kept;
    }

    // JUCE's element for the tree has the same attributes and children in the same order; only numbers change.
    void writeNumbersInStoredForm (const juce::ValueTree& tree, juce::XmlElement& xml)
    {
        for (int i = 0; i < tree.getNumProperties(); ++i)
        {
            const auto name = tree.getPropertyName (i);

            if (const auto& value = tree.getProperty (name); value.isDouble())
                xml.setAttribute (name, storedNumberText ((double) value));
        }

        auto* child = xml.getFirstChildElement();

        for (const auto& childTree : tree)
        {
            writeNumbersInStoredForm (childTree, *child);
            child = child->getNextElement();
        }
    }
}

std::unique_ptr<juce::XmlElement> createStoredXml (const juce::ValueTree& tree)
{
    auto xml = tree.createXml();

    if (xml != nullptr)
        writeNumbersInStoredForm (tree, *xml);

    return xml;
}

void StateBlock::addPresetState (juce::ValueTree& parameters, int presetIndex, bool presetIsFactory,
                                 const PresetRecord& capturedPreset)
{
    parameters.setProperty (presetIndexAttribute, presetIndex, nullptr);
    parameters.setProperty (presetIsFactoryAttribute, presetIsFactory, nullptr);
    parameters.setProperty (versionAttribute, stateVersion, nullptr);

    removeCapturedPresets (parameters);
    parameters.appendChild (presetToValueTree (capturedPreset), nullptr);
}

void StateBlock::write (const juce::ValueTree& parameters, juce::MemoryBlock& destination)
{
    // JUCE's binary XML form is exactly this block: magic, length, one-line text, zero byte.
    if (const auto xml = createStoredXml (parameters))
        juce::AudioProcessor::copyXmlToBinary (*xml, destination);
}

std::optional<juce::String> StateBlock::readText (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= headerBytes)
        return std::nullopt;

    const auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != magicNumber)
        return std::nullopt;

    const auto declaredLength = (juce::int32) juce::ByteOrder::littleEndianInt (bytes + 4);

    if (declaredLength <= 0)
        return std::nullopt;

    // A length that claims more than the data is cut to the data; refusing oversized text here keeps the
    // copy below small.
    const auto length = juce::jmin (sizeInBytes - headerBytes, (int) declaredLength);

    if (length > UntrustedXml::maxBytes)
        return std::nullopt;

    // The text ends at the block's zero byte when the length field overshoots it. JUCE keeps a string's
    // bytes as given and its readers disagree about a malformed sequence, so such text is refused.
    const auto* text = bytes + headerBytes;
    const auto textLength = (int) (std::find (text, text + length, '\0') - text);

    if (! juce::CharPointer_UTF8::isValidString (text, textLength))
        return std::nullopt;

    return juce::String::fromUTF8 (text, textLength);
}

std::optional<StateBlock::Contents> StateBlock::read (const void* data, int sizeInBytes,
                                                      const juce::Identifier& parametersType,
                                                      const juce::StringArray& parameterIds)
{
    const auto text = readText (data, sizeInBytes);

    if (! text.has_value())
        return std::nullopt;

    const auto xml = parseUntrustedXml (*text);

    // Refused by the hardened reader, not XML, or not our parameter state.
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (parametersType.toString()))
        return std::nullopt;

    const auto stored = juce::ValueTree::fromXml (*xml);

    if (hasRepeatedProperty (stored))
        return std::nullopt;

    // Rebuilt under our own type, so a root spelled "PARAMETERS" never renames the parameter state.
    Contents contents;
    contents.parameters = keepParameterState (stored, parametersType, parameterIds);

    contents.presetIndex = stored.hasProperty (presetIndexAttribute)
                               ? readWholeNumber (stored.getProperty (presetIndexAttribute).toString())
                               : -1;
    contents.presetIsFactory = readStoredSwitch (stored.getProperty (presetIsFactoryAttribute, false));

    for (const auto& child : stored)
    {
        if (child.getType().toString() == presetElementName)
        {
            contents.capturedPreset = presetFromValueTree (child);
            break;
        }
    }

    return contents;
}
