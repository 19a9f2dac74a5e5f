#include "model/UntrustedXml.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstring>
#include <set>

namespace lira
{
namespace
{
    /** Whether element nesting stays within the limit. The scan follows the parser where it matters:
        comments, CDATA and processing instructions are skipped, a quoted value starts only after "=",
        any "</" closes the innermost element, and a "<" inside a tag starts a new one; where the two
        differ, the scan counts deeper than the parser would build, never shallower. */
    bool nestingWithinLimit (juce::String::CharPointerType p)
    {
        auto skipPast = [&p] (const char* terminator)
        {
            const auto found = p.indexOf (juce::CharPointer_ASCII (terminator));
            if (found < 0)
                p = p.findTerminatingNull();
            else
                p += found + (int) std::strlen (terminator);
        };

        int depth = 0;
        while (! p.isEmpty())
        {
            if (p.getAndAdvance() != '<')
                continue;

            if (p.compareUpTo (juce::CharPointer_ASCII ("!--"), 3) == 0)
                skipPast ("-->");
            else if (p.compareUpTo (juce::CharPointer_ASCII ("![CDATA["), 8) == 0)
                skipPast ("]]>");
            else if (*p == '?')
                skipPast ("?>");
            else if (*p == '/')
            {
                depth = juce::jmax (0, depth - 1);
                skipPast (">");
            }
            else
            {
                if (++depth > maxUntrustedXmlDepth)
                    return false;

                // Through the tag to its end; "/>" closes the element at once.
                juce::juce_wchar previous = 0;
                while (! p.isEmpty() && *p != '<')
                {
                    const auto c = p.getAndAdvance();
                    if ((c == '"' || c == '\'') && previous == '=')
                    {
                        while (! p.isEmpty() && p.getAndAdvance() != c) {}
                        previous = c;
                        continue;
                    }
                    if (c == '>')
                    {
                        if (previous == '/')
                            --depth;
                        break;
                    }
                    if (! juce::CharacterFunctions::isWhitespace (c))
                        previous = c;
                }
            }
        }
        return true;
    }

    /** Whether the only processing instruction is the XML declaration at the start. Inside an element
        the parser skips an instruction, finds text, rolls back to before the instruction and skips it again,
        for ever: "<a><?x?>t</a>" never returns. */
    bool onlyALeadingDeclaration (const juce::String& text)
    {
        auto rest = text.trimStart();
        if (rest.startsWith ("<?xml"))
            rest = rest.fromFirstOccurrenceOf ("?>", false, false);
        return ! rest.contains ("<?");
    }

    /** Whether the text ends inside a hexadecimal character reference ("&#x", hex digits, then the end):
        on the end the parser gives up on the reference and steps one character on, past the end. */
    bool endsInsideAHexReference (const juce::String& text)
    {
        const auto at = text.lastIndexOf ("&#");
        if (at < 0)
            return false;

        const auto rest = text.substring (at + 2);
        return (rest.startsWithChar ('x') || rest.startsWithChar ('X')) && rest.substring (1).containsOnly ("0123456789abcdefABCDEF");
    }

    /** XML forbids an attribute twice in one tag, but the parser keeps both: the first would be read
        and the last written back, so a restored state would save something other than it holds. */
    bool attributesUnique (const juce::XmlElement& element)
    {
        std::set<juce::String> names;
        for (int i = 0; i < element.getNumAttributes(); ++i)
            if (! names.insert (element.getAttributeName (i)).second)
                return false;

        for (auto* child : element.getChildIterator())
            if (! attributesUnique (*child)) // nesting is already bounded
                return false;
        return true;
    }
} // namespace

std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text)
{
    // Bytes that are not UTF-8, or a character reference cut off by the end, make the parser step past the end.
    if (! juce::CharPointer_UTF8::isValidString (text.toRawUTF8(), (int) text.getNumBytesAsUTF8())
        || endsInsideAHexReference (text))
        return {};

    if (text.contains ("<!DOCTYPE") || ! onlyALeadingDeclaration (text) || ! nestingWithinLimit (text.getCharPointer()))
        return {};

    auto xml = juce::XmlDocument (text).getDocumentElement();
    if (xml == nullptr || ! attributesUnique (*xml))
        return {};
    return xml;
}

std::unique_ptr<juce::XmlElement> xmlFromStateBlock (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8
        || juce::ByteOrder::littleEndianInt (data) != 0x21324356) // "VC2!", the framework's magic number
        return {};

    const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (length <= 0)
        return {};

    const auto* text = static_cast<const char*> (data) + 8;
    const auto textBytes = juce::jmin (sizeInBytes - 8, length);
    if (! juce::CharPointer_UTF8::isValidString (text, textBytes))
        return {};

    return parseUntrustedXml (juce::String::fromUTF8 (text, textBytes));
}
} // namespace lira
