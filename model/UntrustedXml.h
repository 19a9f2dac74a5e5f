#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace lira
{
/** Reading XML that comes from outside the program: state blocks handed back by a host and preset files.

    The framework's parser recurses once per element level and expands the entities of a document type
    declaration recursively, without a limit: a block nested a few thousand levels deep, or an entity
    that refers to itself, overflows the stack; a declaration may also name other files to read. A
    processing instruction followed by text inside an element makes it loop for ever. Neither a saved
    state nor a preset file ever carries a type declaration, a processing instruction other than the
    leading XML declaration, or more than a few levels, so such text is not parsed: it counts as
    malformed, as does text that is not valid UTF-8 or ends inside a character reference (on either the
    parser reads past the end of the text) and a tag with the same attribute twice (not well-formed XML,
    which the parser nevertheless accepts). */
inline constexpr int maxUntrustedXmlDepth = 32;

/** The parsed document element, or nothing for malformed or refused text. */
std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text);

/** The framework's state-block reader (magic number, length, at most min(length, size - 8) bytes of
    text) with the same refusals. */
std::unique_ptr<juce::XmlElement> xmlFromStateBlock (const void* data, int sizeInBytes);
} // namespace lira
