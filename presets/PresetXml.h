#pragma once

#include "PresetRecord.h"

#include <juce_data_structures/juce_data_structures.h>

/*  The stored form of a preset record: one element whose attributes are the record's fields, in field order.
    The same element is a preset file's root, a child of the factory override bank and the last child of the
    host state block; turning the tree into text and back is the caller's business. */

/** The element (and value-tree type) that carries one record. */
constexpr const char* presetElementName = "VEYLITH_PRESET";

/** The longest name or category kept, in characters. */
constexpr int maxPresetTextLength = 256;

/** A name or category as a record keeps it: cut to maxPresetTextLength characters, and every character that XML
    cannot carry (controls other than tab and line ends, surrogates, U+FFFE and U+FFFF) replaced by U+FFFD, so
    that writing the record and reading it back gives the same text. */
juce::String cleanPresetText (const juce::String& text);

/** A tree of type VEYLITH_PRESET with all 92 fields as properties in record order. The record is written as it
    stands (not sanitised): floats as doubles, so the XML text is JUCE's double form of the exact float. */
juce::ValueTree presetToValueTree (const PresetRecord& record);

/** The record's element as every writer of our formats stores it: presetToValueTree with its numbers in the
    stored text form (createStoredXml), the same bytes on every platform. */
std::unique_ptr<juce::XmlElement> presetToXml (const PresetRecord& record);

/** A sanitised record from a tree, whatever its type. Absent properties keep the fresh record's defaults,
    except that an absent category reads as "User"; infinite and breathe are never read; unknown properties
    are ignored. Whole numbers saturate at the ends of their range instead of wrapping; the name and category
    are cleaned (cleanPresetText). */
PresetRecord presetFromValueTree (const juce::ValueTree& tree);

/** A whole number as the reader takes one from a property: leading white space, an optional sign, then digits up to
    the first non-digit (none gives 0), saturating at the ends of the 64-bit range; numbers held in memory convert
    by value (a double truncated). Also for the other whole-number attributes of our formats. */
juce::int64 readWholeNumber (const juce::var& value) noexcept;
