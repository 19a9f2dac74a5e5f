/*
 * Checks parseUntrustedXml and xmlFromStateBlock. Ordinary presets, comments, CDATA, quoted markup
 * and character references must parse up to maxUntrustedXmlDepth levels of nesting. Doctype
 * entities, processing instructions, a second XML declaration, duplicate attributes, invalid
 * UTF-8, truncated input and any nesting one level too deep must return nullptr. State blocks are
 * read in the layout copyXmlToBinary writes.
 */
#include "model/UntrustedXml.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

using namespace lira;

namespace
{
// Builds depth opening tags followed by depth closing tags; nested (2) gives "<a><a></a></a>". An
// empty close leaves only the opening tags.
juce::String nested (int depth, const juce::String& open = "<a>", const juce::String& close = "</a>")
{
    return juce::String::repeatedString (open, depth) + juce::String::repeatedString (close, depth);
}

TEST (UntrustedXml, ParsesOrdinaryDocumentsUpToTheDepthLimit)
{
    const juce::String accepted[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<VEXPRESET product=\"LIRA\">\r\n  <P id=\"mode\" v=\"0.0\"/>\r\n</VEXPRESET>\r\n",
        "<R><!-- <a><a><a> --><P v=\"<a><a>\"/><P v='\"/>'/><![CDATA[<a><a><a>]]></R>",
        "<R a = \"x>y\" b='/>'><c/></R>",
        "<R a=\"&#x41;&#66;\">&#x43;</R>",
        nested (maxUntrustedXmlDepth),
        nested (maxUntrustedXmlDepth - 1, "<a x=\"1\" >", "</a>") + nested (200, "<b/>", ""),
    };
    for (const auto& text : accepted)
        EXPECT_NE (parseUntrustedXml (text), nullptr) << text.substring (0, 200);
}

TEST (UntrustedXml, RefusesWhatTheParserMishandles)
{
    const juce::String refused[] = {
        "<!DOCTYPE R [<!ENTITY a \"&xa;\">]><R v=\"&a;\"/>",
        "<?xml version=\"1.0\"?><R><?pi?>text</R>", // the parser would never return
        "<R/><?xml version=\"1.0\"?>",
        "<R><P id=\"mode\" v=\"1\" v=\"2\"/></R>",
        juce::String (juce::CharPointer_UTF8 ("<R>text\xf7\xff\xff\xff</R>")), // not UTF-8
        "<R a=\"&#x1F", // ends inside a character reference
        nested (maxUntrustedXmlDepth + 1),
        nested (maxUntrustedXmlDepth + 1, "< a>", "</>"),
        nested (maxUntrustedXmlDepth + 1, "<a x\">", ""),   // a stray quote does not hide what follows
        nested (maxUntrustedXmlDepth + 1, "<a <b>", ""),    // nor does a tag left open
        nested (maxUntrustedXmlDepth + 1, "</><a><a>", ""), // nor closing tags beyond the root
    };
    for (const auto& text : refused)
        EXPECT_EQ (parseUntrustedXml (text), nullptr) << text.substring (0, 200);
}

TEST (UntrustedXml, ReadsStateBlocksAsTheFrameworkLaysThemOut)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("LIRAPARAMS"), block);
    EXPECT_NE (xmlFromStateBlock (block.getData(), (int) block.getSize()), nullptr);
    // Eight bytes cut the block before any XML text.
    EXPECT_EQ (xmlFromStateBlock (block.getData(), 8), nullptr);
    // Null data with a nonzero size must be refused, not read.
    EXPECT_EQ (xmlFromStateBlock (nullptr, 100), nullptr);

    // A header in the framework's layout followed by bytes that are not valid UTF-8.
    const char invalidText[] = "VC2!\x06\0\0\0<R>\xf7\xff</R>";
    EXPECT_EQ (xmlFromStateBlock (invalidText, (int) sizeof (invalidText)), nullptr);
}
} // namespace
