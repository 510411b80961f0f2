#include "HostileXml.h"
#include "UntrustedXml.h"

#include <gtest/gtest.h>

namespace
{
    /** The bytes as they are, valid UTF-8 or not: JUCE's decoding constructors overrun on malformed bytes. */
    juce::String bytesAsString (std::string_view bytes)
    {
        return { juce::CharPointer_UTF8 (bytes.data()), juce::CharPointer_UTF8 (bytes.data() + bytes.size()) };
    }

    juce::String nested (int levels, const juce::String& opening = "<a>", const juce::String& closing = "</a>")
    {
        juce::String text;
        text.preallocateBytes ((size_t) levels * (size_t) (opening.length() + closing.length()) + 8);

        for (int i = 0; i < levels; ++i)
            text << opening;

        text << "x";

        for (int i = 0; i < levels; ++i)
            text << closing;

        return text;
    }
}

TEST (UntrustedXml, ParsesTheDocumentsWeWrite)
{
    const juce::String stateLike =
        R"(<?xml version="1.0" encoding="UTF-8"?> <Parameters factoryPresetIndex="0" currentPresetIsFactory="1")"
        R"( presetStateVersion="2"><PARAM id="air" value="0.5"/><PARAM id='tone' value='0.25'/>)"
        R"(<VEYLITH_PRESET name="Salt &amp; Pepper &lt;3&gt; &quot;x&quot; &#233;&#10;&#x2605;" seed="7"/></Parameters>)";

    auto xml = parseUntrustedXml (stateLike);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Parameters");
    EXPECT_EQ (xml->getNumChildElements(), 3);
    EXPECT_EQ (xml->getChildElement (2)->getStringAttribute ("name"),
               juce::String (juce::CharPointer_UTF8 ("Salt & Pepper <3> \"x\" \xc3\xa9\n\xe2\x98\x85")));

    const juce::String withComments = "\r\n<!-- written by hand -->\n<?pi data?>\n<BANK a=\"1\">\n  <!-- a child -->\n"
                                      "  <VEYLITH_PRESET name=\"A\"\n      category=\"B\" />\n  <![CDATA[ <not> &markup; ]]>\n</BANK >\ntrailing text";
    xml = parseUntrustedXml (withComments);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "BANK");
    EXPECT_EQ (xml->getChildByName ("VEYLITH_PRESET")->getStringAttribute ("category"), "B");
}

TEST (UntrustedXml, NestingUpToTheLimitIsParsedAndOneLevelMoreIsRefused)
{
    EXPECT_NE (parseUntrustedXml (nested (UntrustedXml::maxDepth)), nullptr);
    EXPECT_EQ (parseUntrustedXml (nested (UntrustedXml::maxDepth + 1)), nullptr);
    EXPECT_STREQ (findReasonToRefuseXml (nested (UntrustedXml::maxDepth + 1)), "its elements are nested too deeply");
}

TEST (UntrustedXml, HostileDocumentsAreRefusedBeforeParsing)
{
    const auto bomb = HostileXml::entityBomb ("VEYLITH_PRESET", "name");

    const juce::String fiftyMegabytes = "<VEYLITH_PRESET name=\"" + juce::String::repeatedString ("a", 50 << 20) + "\"/>";

    const struct { const char* what; juce::String text; } cases[] = {
        { "entity expansion bomb", bomb },
        { "external entity", R"(<!DOCTYPE x [<!ENTITY e SYSTEM "/etc/hostname">]><x name="&e;"/>)" },
        { "external DTD", R"(<?xml version="1.0"?><!doctype x SYSTEM "/etc/passwd"><x/>)" },
        { "entity declared in a comment", R"(<!-- <!EnTiTy x "y"> --><x/>)" },
        { "10,000 nested elements", nested (10000) },
        { "nesting hidden from a naive tag scan", nested (10000, "<a <!-- /> -->>") },
        { "50 MB of text", fiftyMegabytes },
        { "undeclared entity", R"(<x name="&e;"/>)" },
        { "reference beyond Unicode", R"(<x name="&#x110000;"/>)" },
        { "reference to a surrogate", R"(<x name="&#55296;"/>)" },
        { "reference to nothing", R"(<x name="&#;"/>)" },
        { "other markup declaration", R"(<x><!ELEMENT x ANY></x>)" },
        { "mismatched end tag", "<a><b></a></b>" },
        { "unclosed element", "<a><b/>" },
        { "'<' in an attribute value", R"(<a name="<b>"/>)" },
        { "unquoted attribute value", "<a name=b/>" },
        { "too many elements", "<a>" + juce::String::repeatedString ("<b/>", UntrustedXml::maxElements) + "</a>" },
        { "invalid UTF-8", juce::String::fromUTF8 ("<a name=\"x\">\xb3\xb3\xb3<b/></a>") },
        // Each of these once sent JUCE's parser into an endless loop.
        { "processing instruction then text in an element", "<a><?p?>x</a>" },
        { "processing instruction after a child", "<a><b></b><??>></a>" },
        { "processing instruction after a comment", "<a><!----><??>></a>" },
    };

    for (const auto& c : cases)
    {
        EXPECT_NE (findReasonToRefuseXml (c.text), nullptr) << c.what;
        EXPECT_EQ (parseUntrustedXml (c.text), nullptr) << c.what;
    }

    EXPECT_STREQ (findReasonToRefuseXml (bomb), "it declares a DTD or entities");
    EXPECT_STREQ (findReasonToRefuseXml (fiftyMegabytes), "it is larger than any document we write");
}

TEST (UntrustedXml, TheOnePassCheckFindsDeclarationsAndBadBytesWhereverTheyStand)
{
    const struct { const char* what; const char* text; const char* reason; } refused[] = {
        { "declaration in CDATA",               "<a><![CDATA[ <!DocType a> ]]></a>",       "it declares a DTD or entities" },
        { "declaration in an instruction",      "<?pi <!ENTITY x 'y'> ?><a/>",             "it declares a DTD or entities" },
        { "declaration after the root",         "<a/> <!doctype a>",                       "it declares a DTD or entities" },
        { "bad byte in a comment",              "<a><!-- \xff --></a>",                    "it is not valid UTF-8" },
        { "bad byte after the root",            "<a/>\xc3",                                "it is not valid UTF-8" },
        { "character beyond U+10FFFF",          "<a b=\"\xf4\x90\x80\x80\"/>",             "it is not valid UTF-8" },
        { "five-byte sequence",                 "<a>\xf8\x88\x80\x80\x80</a>",             "it is not valid UTF-8" },
        { "instruction ending at its own '?>'", "<?><a name=\"x\"/>",                      "it has an unterminated processing instruction" },
    };

    for (const auto& c : refused)
        EXPECT_STREQ (findReasonToRefuseXml (bytesAsString (c.text)), c.reason) << c.what;

    // What JUCE's own validity check lets through passes here too; the readers of names replace it.
    for (const auto* text : { "<a b=\"\xc1\x81\"/>", "<a b=\"\xed\xa0\x80\"/>", "<a>\xf0\x9f\x8e\xb9</a>" })
        EXPECT_EQ (findReasonToRefuseXml (bytesAsString (text)), nullptr) << text;
}

TEST (UntrustedXml, BytesPassExactlyWhenJucesValidityCheckPassesThem)
{
    // Random runs of bytes, mostly beyond ASCII, inside a comment where nothing else can refuse them.
    juce::Random random (0x5eed);
    const juce::uint8 alphabet[] = { 'a', ' ', 0x80, 0x8f, 0x90, 0xbf, 0xc0, 0xc1, 0xc2, 0xdf, 0xe0, 0xed, 0xef,
                                     0xf0, 0xf4, 0xf5, 0xf7, 0xf8, 0xfb, 0xfc, 0xff };

    for (int trial = 0; trial < 20000; ++trial)
    {
        std::string bytes;

        for (int i = random.nextInt (7); --i >= 0;)
            bytes += (char) alphabet[random.nextInt ((int) std::size (alphabet))];

        const auto text = bytesAsString ("<a><!--" + bytes + "--></a>");
        const bool valid = juce::CharPointer_UTF8::isValidString (text.toRawUTF8(), (int) std::strlen (text.toRawUTF8()));
        EXPECT_EQ (findReasonToRefuseXml (text) == nullptr, valid) << juce::String::toHexString (bytes.data(), (int) bytes.size());
    }
}
