#include "UntrustedXml.h"

#include <array>
#include <cstring>
#include <string_view>

namespace
{
    bool isNameChar (char c) noexcept
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                || c == '_' || c == '-' || c == ':' || c == '.';
    }

    bool isSpace (char c) noexcept   { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    /*  Walks the UTF-8 bytes once. It accepts a strict subset of XML (ASCII names, quoted attribute values
        without '<', the five predefined entities and numeric references, comments, CDATA and processing
        instructions) and counts nesting exactly as the parser will meet it, so whatever it accepts the
        parser walks with bounded depth and work. */
    class Scanner
    {
    public:
        Scanner (const char* start, const char* finish) noexcept : p (start), end (finish) {}

        const char* findReason() noexcept
        {
            if (auto* reason = skipMisc())
                return reason;

            if (! startsWith ("<"))
                return "it has no root element";

            std::array<std::string_view, UntrustedXml::maxDepth> openNames;
            int depth = 0, elements = 0, attributes = 0;

            for (;;)
            {
                // At the '<' of a start tag.
                ++p;
                const auto name = readName();

                if (name.empty())
                    return "it has a malformed start tag";

                if (++elements > UntrustedXml::maxElements)
                    return "it has too many elements";

                bool selfClosing = false;

                for (;;)
                {
                    const bool spaced = skipSpace();

                    if (startsWith ("/>"))  { p += 2; selfClosing = true; break; }
                    if (startsWith (">"))   { p += 1; break; }

                    if (! spaced || readName().empty())
                        return "it has a malformed start tag";

                    skipSpace();

                    if (! consume ('='))
                        return "it has an attribute without a value";

                    skipSpace();

                    if (auto* reason = skipQuotedValue())
                        return reason;

                    if (++attributes > UntrustedXml::maxAttributes)
                        return "it has too many attributes";
                }

                if (selfClosing)
                {
                    if (depth == 0)
                        return nullptr;
                }
                else
                {
                    if (depth == UntrustedXml::maxDepth)
                        return "its elements are nested too deeply";

                    openNames[(size_t) depth++] = name;
                }

                // Content, up to the next start tag or the end of the root element.
                for (;;)
                {
                    if (auto* reason = skipText())
                        return reason;

                    if (p == end)
                        return "it ends inside an element";

                    if (startsWith ("</"))
                    {
                        p += 2;
                        const auto closing = readName();
                        skipSpace();

                        if (! consume ('>') || closing != openNames[(size_t) depth - 1])
                            return "it has a mismatched end tag";

                        if (--depth == 0)
                            return nullptr;   // whatever follows the root is never parsed

                        continue;
                    }

                    if (startsWith ("<![CDATA["))
                    {
                        if (! skipPast ("]]>"))
                            return "it has an unterminated CDATA section";

                        continue;
                    }

                    // JUCE's parser loops forever on a processing instruction followed by text inside an
                    // element, and no document of ours has one there.
                    if (startsWith ("<?"))
                        return "it has a processing instruction inside an element";

                    if (startsWith ("<!--"))
                    {
                        p += 4;

                        if (! skipPast ("-->"))
                            return "it has an unterminated comment";

                        continue;
                    }

                    if (startsWith ("<!"))
                        return "it has a markup declaration";

                    break;
                }
            }
        }

    private:
        const char* p;
        const char* const end;

        bool startsWith (const char* s) const noexcept
        {
            const auto length = std::strlen (s);
            return (size_t) (end - p) >= length && std::memcmp (p, s, length) == 0;
        }

        bool consume (char c) noexcept
        {
            if (p == end || *p != c)
                return false;

            ++p;
            return true;
        }

        bool skipSpace() noexcept
        {
            const auto start = p;

            while (p != end && isSpace (*p))
                ++p;

            return p != start;
        }

        bool skipPast (const char* terminator) noexcept
        {
            const std::string_view rest (p, (size_t) (end - p));
            const auto found = rest.find (terminator);

            if (found == std::string_view::npos)
                return false;

            p += found + std::strlen (terminator);
            return true;
        }

        std::string_view readName() noexcept
        {
            const auto start = p;

            while (p != end && isNameChar (*p))
                ++p;

            return { start, (size_t) (p - start) };
        }

        // White space, comments and processing instructions (the declaration among them).
        const char* skipMisc() noexcept
        {
            for (;;)
            {
                skipSpace();

                if (startsWith ("<?"))
                {
                    if (! skipPast ("?>"))
                        return "it has an unterminated processing instruction";
                }
                else if (startsWith ("<!--"))
                {
                    p += 4;

                    if (! skipPast ("-->"))
                        return "it has an unterminated comment";
                }
                else
                {
                    return nullptr;
                }
            }
        }

        const char* skipQuotedValue() noexcept
        {
            if (p == end || (*p != '"' && *p != '\''))
                return "it has an unquoted attribute value";

            const auto quote = *p++;

            while (p != end && *p != quote)
            {
                if (*p == '<')
                    return "it has a '<' inside an attribute value";

                if (*p == '&')
                {
                    if (auto* reason = skipReference())
                        return reason;
                }
                else
                {
                    ++p;
                }
            }

            if (p == end)
                return "it has an unterminated attribute value";

            ++p;
            return nullptr;
        }

        const char* skipText() noexcept
        {
            while (p != end && *p != '<')
            {
                if (*p == '&')
                {
                    if (auto* reason = skipReference())
                        return reason;
                }
                else
                {
                    ++p;
                }
            }

            return nullptr;
        }

        // At '&': one of the five predefined entities (any letter case, as the parser reads them) or a numeric
        // reference to a real character. Anything else would be an entity only a DTD could define.
        const char* skipReference() noexcept
        {
            ++p;

            if (consume ('#'))
            {
                const bool hex = consume ('x') || consume ('X');
                const int maxDigits = hex ? 8 : 12;
                juce::uint64 code = 0;
                int digits = 0;

                for (; p != end && *p != ';'; ++p, ++digits)
                {
                    const auto value = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (juce::uint8) *p);

                    if (value < 0 || (! hex && value > 9) || digits == maxDigits)
                        return "it has a malformed character reference";

                    code = code * (hex ? 16u : 10u) + (juce::uint64) value;
                }

                if (! consume (';') || digits == 0 || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                    return "it has a character reference to no character";

                return nullptr;
            }

            for (auto* entity : { "amp;", "lt;", "gt;", "quot;", "apos;" })
            {
                const auto length = std::strlen (entity);

                if ((size_t) (end - p) >= length && juce::CharacterFunctions::compareIgnoreCaseUpTo (
                        juce::CharPointer_ASCII (p), juce::CharPointer_ASCII (entity), (int) length) == 0)
                {
                    p += length;
                    return nullptr;
                }
            }

            return "it refers to an undeclared entity";
        }
    };
}

const char* findReasonToRefuseXml (const juce::String& text)
{
    const auto numBytes = text.getNumBytesAsUTF8();

    if (numBytes > (size_t) UntrustedXml::maxBytes)
        return "it is larger than any document we write";

    // None of our documents is malformed UTF-8, and JUCE walks such text by guesswork.
    if (! juce::CharPointer_UTF8::isValidString (text.toRawUTF8(), (int) numBytes))
        return "it is not valid UTF-8";

    // Refused outright wherever they appear: no document of ours carries a DTD.
    if (text.containsIgnoreCase ("<!DOCTYPE") || text.containsIgnoreCase ("<!ENTITY"))
        return "it declares a DTD or entities";

    const auto* bytes = text.toRawUTF8();
    return Scanner (bytes, bytes + numBytes).findReason();
}

std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text)
{
    if (auto* reason = findReasonToRefuseXml (text))
    {
        DBG ("XML from outside refused: " << reason);
        juce::ignoreUnused (reason);
        return {};
    }

    return juce::XmlDocument (text).getDocumentElement();
}
