#pragma once

#include <juce_core/juce_core.h>

/*  The order of user preset files by file name, the same on every platform and in every locale, since a project
    recalls a user preset by its position. Names are compared by their folded forms code point by code point, and
    names whose folded forms are equal by the names themselves. The fold replaces each character by its simple
    upper-case mapping in our own table (UpperCaseTable.h, Unicode 14.0): a-z become A-Z as they always have here,
    so plain ASCII names keep their order; é becomes É, ω Ω, dotless ı I, and beyond U+FFFF Deseret's U+10428
    U+10400; sharp s and every character without a single upper-case letter (digits, signs, CJK, emoji) stay as
    they are. No C library function takes part: towupper follows the process's locale and sees only 16 bits on
    Windows. */
namespace FileNameOrder
{
    /** The character's simple upper-case mapping, or the character itself when it has none. */
    juce::juce_wchar upperCase (juce::juce_wchar character) noexcept;

    /** The name with every character replaced by its upper-case mapping. */
    juce::String fold (const juce::String& name);

    /** A name with its folded form, folded once so that a sort does not fold at every comparison. */
    struct Key
    {
        explicit Key (const juce::String& fileName);

        /** True when this name comes before the other. */
        bool operator< (const Key& other) const;

        juce::String folded, name;
    };
}
