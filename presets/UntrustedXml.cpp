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

    constexpr const char* declarationReason = "it declares a DTD or entities";

    // The entities every XML document knows, as the parser names them after the '&'.
    constexpr std::string_view predefinedEntities[] = { "amp;", "lt;", "gt;", "quot;", "apos;" };

    char toLowerAscii (char c) noexcept   { return c >= 'A' && c <= 'Z' ? (char) (c + ('a' - 'A')) : c; }

    // The first lowerCase.size() bytes at text against lowerCase, ASCII letters in either case.
    bool equalsIgnoringCase (const char* text, std::string_view lowerCase) noexcept
    {
        for (size_t i = 0; i < lowerCase.size(); ++i)
            if (toLowerAscii (text[i]) != lowerCase[i])
                return false;

        return true;
    }

    /*  Walks the UTF-8 bytes once. It accepts a strict subset of XML (ASCII names, quoted attribute values
        without '<', the five predefined entities and numeric references, comments, CDATA and processing
        instructions) and counts nesting exactly as the parser will meet it, so whatever it accepts the
        parser walks with bounded depth and work. On the way it checks that every byte belongs to a character
        JUCE can read, and refuses a DTD or entity declaration wherever it stands, even inside a comment. */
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
                        return skipRest();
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
                            return skipRest();   // the parser never reads what follows the root

                        continue;
                    }

                    if (startsWith ("<![CDATA["))
                    {
                        p += 9;

                        if (auto* reason = skipPast ("]]>", "it has an unterminated CDATA section"))
                            return reason;

                        continue;
                    }

                    // JUCE's parser loops forever on a processing instruction followed by text inside an
                    // element, and no document of ours has one there.
                    if (startsWith ("<?"))
                        return "it has a processing instruction inside an element";

                    if (startsWith ("<!--"))
                    {
                        p += 4;

                        if (auto* reason = skipPast ("-->", "it has an unterminated comment"))
                            return reason;

                        continue;
                    }

                    if (startsWith ("<!"))
                        return startsDeclaration() ? declarationReason : "it has a markup declaration";

                    break;
                }
            }
        }

    private:
        const char* p;
        const char* const end;

        bool startsWith (std::string_view s) const noexcept
        {
            return (size_t) (end - p) >= s.size() && std::memcmp (p, s.data(), s.size()) == 0;
        }

        // Letter case ignored as the parser ignores it: in ASCII only.
        bool startsWithIgnoringCase (std::string_view lowerCase) const noexcept
        {
            return (size_t) (end - p) >= lowerCase.size() && equalsIgnoringCase (p, lowerCase);
        }

        // At '<': "<!DOCTYPE" or "<!ENTITY" in any letter case.
        bool startsDeclaration() noexcept
        {
            if (! startsWith ("<!"))
                return false;

            p += 2;
            const bool declaration = startsWithIgnoringCase ("doctype") || startsWithIgnoringCase ("entity");
            p -= 2;
            return declaration;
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

        std::string_view readName() noexcept
        {
            const auto start = p;

            while (p != end && isNameChar (*p))
                ++p;

            return { start, (size_t) (p - start) };
        }

        /*  The byte count of the multi-byte character at p, or 0 when JUCE's validity check would refuse it:
            a lead byte followed by its continuation bytes, four-byte characters at most U+10FFFF. Overlong forms
            and surrogates pass, as they pass JUCE's check; the readers of names replace what XML cannot carry. */
        size_t multiByteLength() const noexcept
        {
            const auto lead = (juce::uint8) *p;
            const size_t length = lead < 0xc0 ? 0 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : lead < 0xf5 ? 4 : 0;

            if (length == 0 || (size_t) (end - p) < length)
                return 0;

            juce::uint32 code = lead & (0x7fu >> length);

            for (size_t i = 1; i < length; ++i)
            {
                const auto next = (juce::uint8) p[i];

                if ((next & 0xc0) != 0x80)
                    return 0;

                code = (code << 6) | (next & 0x3fu);
            }

            return code <= 0x10ffff ? length : 0;
        }

        // One character of free text. A '<' here is only met inside comments, CDATA and processing instructions.
        const char* stepOverCharacter() noexcept
        {
            if ((juce::uint8) *p < 0x80)
            {
                if (*p == '<' && startsDeclaration())
                    return declarationReason;

                ++p;
                return nullptr;
            }

            const auto length = multiByteLength();

            if (length == 0)
                return "it is not valid UTF-8";

            p += length;
            return nullptr;
        }

        // The body of a comment, CDATA section or processing instruction, and the terminator.
        const char* skipPast (std::string_view terminator, const char* unterminated) noexcept
        {
            while (p != end)
            {
                if (*p == terminator[0] && startsWith (terminator))
                {
                    p += terminator.size();
                    return nullptr;
                }

                if (auto* reason = stepOverCharacter())
                    return reason;
            }

            return unterminated;
        }

        // What follows the root element: never parsed, but still text of ours.
        const char* skipRest() noexcept
        {
            while (p != end)
                if (auto* reason = stepOverCharacter())
                    return reason;

            return nullptr;
        }

        // White space, comments and processing instructions (the declaration among them), stepped over as the
        // parser does: a processing instruction ends at the first "?>" after its "<?".
        const char* skipMisc() noexcept
        {
            for (;;)
            {
                skipSpace();

                if (startsWith ("<?"))
                {
                    p += 2;

                    if (auto* reason = skipPast ("?>", "it has an unterminated processing instruction"))
                        return reason;
                }
                else if (startsWith ("<!--"))
                {
                    p += 4;

                    if (auto* reason = skipPast ("-->", "it has an unterminated comment"))
                        return reason;
                }
                else
                {
                    return startsDeclaration() ? declarationReason : nullptr;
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

                if (auto* reason = *p == '&' ? skipReference() : stepOverCharacter())
                    return reason;
            }

            if (p == end)
                return "it has an unterminated attribute value";

            ++p;
            return nullptr;
        }

        const char* skipText() noexcept
        {
            while (p != end && *p != '<')
                if (auto* reason = *p == '&' ? skipReference() : stepOverCharacter())
                    return reason;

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

            for (const auto entity : predefinedEntities)
            {
                if (startsWithIgnoringCase (entity))
                {
                    p += entity.size();
                    return nullptr;
                }
            }

            return "it refers to an undeclared entity";
        }
    };
}

const char* findReasonToRefuseXml (const juce::String& text)
{
    // The bytes as they are stored: JUCE's own count decodes every character and miscounts malformed ones.
    const auto* bytes = text.toRawUTF8();
    const auto numBytes = std::strlen (bytes);

    if (numBytes > (size_t) UntrustedXml::maxBytes)
        return "it is larger than any document we write";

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
