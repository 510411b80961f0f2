#pragma once

#include "PresetRecord.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>
#include <optional>

/*  The block the host keeps in its project: the 4 bytes "VC2!", the byte count n of the XML text as a
    little-endian 32-bit number, the text on one line, and a zero byte. The text's root is the parameter
    state with the preset bookkeeping as attributes and the captured current sound as its last child.

    Blocks come back from projects that anyone can edit, so reading one is strict: anything that does not
    have the form is refused whole, and what is accepted is cleaned before it can reach the parameters. */
struct StateBlock
{
    static constexpr juce::uint32 magicNumber = 0x21324356;   // "VC2!" read as a little-endian number
    static constexpr int headerBytes = 8;
    static constexpr int stateVersion = 2;

    static constexpr const char* presetIndexAttribute = "factoryPresetIndex";
    static constexpr const char* presetIsFactoryAttribute = "currentPresetIsFactory";
    static constexpr const char* versionAttribute = "presetStateVersion";

    /** What an accepted block restores. */
    struct Contents
    {
        juce::ValueTree parameters;                   // the parameter state to put in place
        int presetIndex = -1;                         // factoryPresetIndex, -1 when absent
        bool presetIsFactory = false;                 // currentPresetIsFactory (readStoredSwitch), off when absent
        std::optional<PresetRecord> capturedPreset;   // the first captured sound, sanitised
    };

    /** Readies a copy of the parameter state for saving: sets the three bookkeeping attributes (an attribute
        already there keeps its place) and makes the captured sound its one and last VEYLITH_PRESET child. */
    static void addPresetState (juce::ValueTree& parameters, int presetIndex, bool presetIsFactory,
                                const PresetRecord& capturedPreset);

    /** Replaces the destination's content with the block for the tree; leaves it alone when the tree gives no XML. */
    static void write (const juce::ValueTree& parameters, juce::MemoryBlock& destination);

    /** The text the block carries: at most n bytes, cut at the end of the data, decoded as UTF-8. Nothing when
        the block is 8 bytes or shorter, starts with other bytes than "VC2!", has a length of 0 or less, or the
        text is not valid UTF-8. */
    static std::optional<juce::String> readText (const void* data, int sizeInBytes);

    /** The contents of a block, or nothing when it has not the form: a bad frame (see readText), text that
        the hardened XML reader refuses, an element with an attribute twice, or a root element other than
        parametersType (letter case ignored).

        The restored tree always has the type parametersType, however the root was spelled, and holds only what
        the parameter state itself would: the bookkeeping attributes and, for each of the parameterIds, the first
        PARAM of that ID with its value as a number. A value that is not a finite number is left out, so that
        parameter goes back to its default. The first VEYLITH_PRESET child is the captured sound. */
    static std::optional<Contents> read (const void* data, int sizeInBytes, const juce::Identifier& parametersType,
                                         const juce::StringArray& parameterIds);
};

/** The XML element of a tree, as juce::ValueTree::createXml makes it but with every number held as a double
    written by storedNumberText: the block's text, and the element of every other stored form too (presetToXml);
    nullptr for an invalid tree. */
std::unique_ptr<juce::XmlElement> createStoredXml (const juce::ValueTree& tree);
