#pragma once

#include <juce_core/juce_core.h>

/*  Documents built to hurt a parser, shared by every test that feeds one to a reader of outside data: state
    blocks, preset files, the preset folder scan and the hardened parser itself. Plain juce_core, so the host
    tests can use them too. */
namespace HostileXml
{
    /** Ten thousand nested elements, each of which a recursive parser would descend into. */
    inline juce::String deepNesting()
    {
        return juce::String::repeatedString ("<a>", 10000) + juce::String::repeatedString ("</a>", 10000);
    }

    /** An element `root` whose attribute `attribute` expands nested entities (the "billion laughs" pattern,
        kept to a thousand copies): a parser that expands entities would grow it without bound. */
    inline juce::String entityBomb (const juce::String& root, const juce::String& attribute)
    {
        return "<?xml version=\"1.0\"?><!DOCTYPE " + root + " [ <!ENTITY a \"aaaaaaaaaa\"> "
               "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"> <!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"> ]>"
               "<" + root + " " + attribute + "=\"&c;\"/>";
    }
}
