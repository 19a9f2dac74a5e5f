/*
 * Exercises LiraProcessor's getStateInformation and setStateInformation. It checks the round trip
 * of all 49 parameters and the preset name, and the exact bytes of a saved block. It checks how a
 * UI child replaces the editor state, how partial and older blocks load, and how non-finite values
 * are treated. It ends with a list of blocks that must change nothing. blockAround builds blocks
 * through the framework's copyXmlToBinary; rawBlock writes the same header around any text;
 * Scrambled starts from a processor far from its defaults, so an unwanted change shows.
 */
#include "support/ParameterValues.h"

#include "model/ParameterIds.h"
#include "model/PresetManager.h"

#include <gtest/gtest.h>

#include <random>

using namespace lira;
using namespace lira::test;

namespace
{
juce::MemoryBlock saveState (LiraProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

void restoreState (LiraProcessor& processor, const juce::MemoryBlock& block)
{
    // setStateInformation takes the size as an int, hence the cast.
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

/** A state block around any XML text, laid out as the framework lays out a saved state. */
juce::MemoryBlock blockAround (const juce::String& xmlText)
{
    // EXPECT rather than ASSERT, because the helper returns a value; if parsing fails, the failure
    // is reported and an empty block is returned.
    const auto xml = juce::parseXML (xmlText);
    EXPECT_NE (xml, nullptr) << xmlText;
    juce::MemoryBlock block;
    if (xml != nullptr)
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return block;
}

/** The same layout around text that need not be XML at all. */
juce::MemoryBlock rawBlock (const juce::String& text)
{
    // The layout is a magic int, the UTF-8 byte count of the text, the text, then one zero byte,
    // as the layout test below checks for saved blocks.
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    // The length counts only the text bytes; the trailing zero is not included.
    out.writeInt ((int) text.getNumBytesAsUTF8());
    out << text;
    out.writeByte (0);
    return out.getMemoryBlock();
}

juce::String textOf (const juce::MemoryBlock& block)
{
    // Skips the 8 header bytes and drops the trailing zero: a 100-byte block yields 91 bytes of
    // text.
    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
}

juce::uint32 littleEndianAt (const juce::MemoryBlock& block, size_t offset)
{
    return juce::ByteOrder::littleEndianInt (static_cast<const char*> (block.getData()) + offset);
}

/** A processor whose parameters, preset name and editor state all differ from a fresh one. */
struct Scrambled
{
    Scrambled()
    {
        // Parameters, preset name and editor scale are each moved, so a test can tell which of the
        // three kinds of state a restore touched.
        setEveryParameterAwayFromDefault (processor);
        processor.presetManager->setCurrentPresetName ("Mi voz");
        processor.uiState.setProperty ("scale", 1.2);
    }

    // The editor state is compared through a copy by equivalence, not by identity.
    void expectUnchanged (const std::map<juce::String, float>& values, const juce::String& name, const juce::ValueTree& ui)
    {
        EXPECT_EQ (parameterValues (processor), values);
        EXPECT_EQ (processor.presetManager->getCurrentPresetName(), name);
        EXPECT_TRUE (processor.uiState.copy().isEquivalentTo (ui));
    }

    LiraProcessor processor;
};

TEST (PluginState, RoundTripRestoresEveryParameterAndThePresetName)
{
    LiraProcessor source;
    source.presetManager->applyFactoryPreset (1); // "Lira gospel"
    setEveryParameterAwayFromDefault (source);
    const auto block = saveState (source);

    LiraProcessor restored;
    restoreState (restored, block);

    const auto values = parameterValues (restored);
    // 49 values, the same count the parameter layout test fixes.
    EXPECT_EQ (values.size(), 49u);
    EXPECT_EQ (values, parameterValues (source));
    EXPECT_EQ (restored.presetManager->getCurrentPresetName(), "Lira gospel");
}

TEST (PluginState, BlockIsTheFrameworksBinaryXmlWithTheUiChildLast)
{
    LiraProcessor processor;
    processor.presetManager->applyFactoryPreset (8); // a name with an accent
    processor.uiState.setProperty ("scale", 0.8);
    const auto block = saveState (processor);

    ASSERT_GT (block.getSize(), 9u);
    const auto* bytes = static_cast<const unsigned char*> (block.getData());
    // The first four bytes read "VC2!" as text and, taken as a little-endian int, equal the magic
    // that rawBlock writes.
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) bytes, 4), "VC2!");
    EXPECT_EQ (littleEndianAt (block, 0), 0x21324356u);
    // Total size is 8 header bytes, plus the text, plus 1 zero byte, so the length field is size -
    // 9.
    EXPECT_EQ (littleEndianAt (block, 4), block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto text = textOf (block);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <LIRAPARAMS>")) << text;
    // Neither CR nor LF may appear, so the saved XML is on a single line.
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    // 49 PARAM children plus the UI child give 50, with UI last at index 49.
    EXPECT_EQ (xml->getNumChildElements(), 50);
    EXPECT_EQ (xml->getChildByName ("PARAM")->getStringAttribute ("id").isNotEmpty(), true);
    const auto* ui = xml->getChildElement (49);
    ASSERT_NE (ui, nullptr);
    EXPECT_EQ (ui->getTagName(), "UI");
    EXPECT_EQ (ui->getStringAttribute ("preset"), utf8 ("Trap armonías"));
    EXPECT_EQ (ui->getDoubleAttribute ("scale"), 0.8);

    // The live editor state keeps the name it saved.
    EXPECT_EQ (processor.uiState.getProperty ("preset").toString(), utf8 ("Trap armonías"));
}

TEST (PluginState, UiChildReplacesTheEditorStateAndCarriesTheName)
{
    Scrambled s;
    // The UI child's preset attribute becomes the current preset name, and its scale replaces the
    // scrambled 1.2.
    restoreState (s.processor, blockAround ("<LIRAPARAMS><UI preset=\"Octavas\" scale=\"0.9\"/></LIRAPARAMS>"));

    EXPECT_EQ (s.processor.presetManager->getCurrentPresetName(), "Octavas");
    EXPECT_EQ ((double) s.processor.uiState.getProperty ("scale"), 0.9);
}

TEST (PluginState, UiChildWithoutANameReplacesTheEditorStateButKeepsTheName)
{
    Scrambled s;
    s.processor.uiState.setProperty ("preset", "Viejo");
    restoreState (s.processor, blockAround ("<LIRAPARAMS><UI scale=\"0.7\"/></LIRAPARAMS>"));

    EXPECT_EQ (s.processor.presetManager->getCurrentPresetName(), "Mi voz");
    // The editor state is replaced as a whole, so the old "preset" property is gone; with no
    // preset attribute, the PresetManager name stays "Mi voz".
    EXPECT_FALSE (s.processor.uiState.hasProperty ("preset"));
    EXPECT_EQ ((double) s.processor.uiState.getProperty ("scale"), 0.7);
}

TEST (PluginState, WithoutAUiChildTheLiveEditorStateStaysAndItsNameReturns)
{
    Scrambled s;
    // The block is thrown away; the call is made for its side effect. Renaming to "Otro"
    // afterwards lets the restore show that the name comes back from the editor state.
    saveState (s.processor); // leaves "Mi voz" in the live editor state
    s.processor.presetManager->setCurrentPresetName ("Otro");

    restoreState (s.processor, blockAround ("<LIRAPARAMS><PARAM id=\"mode\" value=\"2.0\"/></LIRAPARAMS>"));

    // With no UI child, the editor state (scale 1.2) survives and supplies the name, while the
    // named parameter still changes.
    EXPECT_EQ (s.processor.presetManager->getCurrentPresetName(), "Mi voz");
    EXPECT_EQ ((double) s.processor.uiState.getProperty ("scale"), 1.2);
    EXPECT_EQ (valueOf (s.processor, "mode"), 2.0f);
}

TEST (PluginState, PartialBlockChangesOnlyTheParametersItNames)
{
    Scrambled s;
    // Starts from the full scrambled set, so every parameter not named in the block is checked to
    // be unchanged.
    auto expected = parameterValues (s.processor);

    // Lower-case root; "v0_lvl" without a value takes its default.
    restoreState (s.processor, blockAround ("<liraparams><PARAM id=\"harm\" value=\"0.25\"/><PARAM id=\"v0_lvl\"/>"
                                            "<PARAM id=\"nope\" value=\"3\"/></liraparams>"));

    expected["harm"] = 0.25f;
    // -3 dB is v0_lvl's default in the layout table; the unknown "nope" entry changes nothing.
    expected["v0_lvl"] = -3.0f;
    const auto values = parameterValues (s.processor);
    for (const auto& [id, value] : expected)
        EXPECT_NEAR (values.at (id), value, 1.0e-5f) << id;

    // The tree keeps its own type, so the next save is a normal block again.
    EXPECT_TRUE (textOf (saveState (s.processor)).contains ("<LIRAPARAMS>"));
}

TEST (PluginState, AStateSavedBeforeFollowingChordsExistedLoadsEverythingWithFollowingOff)
{
    LiraProcessor source;
    setEveryParameterAwayFromDefault (source);
    ASSERT_EQ (valueOf (source, "chFollow"), 1.0f);
    // What an older LIRA saved: the same block without the parameter it did not have yet.
    auto xml = juce::parseXML (textOf (saveState (source)));
    ASSERT_NE (xml, nullptr);
    // Removing chFollow imitates an older block. On restore, every other value must come from
    // source, and chFollow falls back to Off even though source had it on.
    xml->removeChildElement (xml->getChildByAttribute ("id", "chFollow"), true);
    juce::MemoryBlock oldBlock;
    juce::AudioProcessor::copyXmlToBinary (*xml, oldBlock);

    LiraProcessor restored;
    restoreState (restored, oldBlock);

    auto expected = parameterValues (source);
    expected["chFollow"] = 0.0f;
    EXPECT_EQ (parameterValues (restored), expected);
}

TEST (PluginState, NonFiniteValuesLeaveTheirParametersAsTheyWere)
{
    Scrambled s;
    auto expected = parameterValues (s.processor);

    restoreState (s.processor, blockAround ("<LIRAPARAMS>"
                                            "<PARAM id=\"v0_lvl\" value=\"nan\"/><PARAM id=\"v1_lvl\" value=\"inf\"/>"
                                            "<PARAM id=\"v2_lvl\" value=\"-inf\"/><PARAM id=\"v3_lvl\" value=\"1e999\"/>"
                                            "<PARAM id=\"v0_del\" value=\"1e300\"/><PARAM id=\"harm\" value=\"0.25\"/>"
                                            "</LIRAPARAMS>"));

    expected["harm"] = 0.25f;
    // nan, inf, -inf and 1e999 (which overflows to infinity) keep their scrambled values; 1e300 is
    // finite and clamps to 60.
    expected["v0_del"] = 60.0f; // huge but finite: the top of the range
    EXPECT_EQ (parameterValues (s.processor), expected);

    // And what is saved next is a readable number again.
    const auto xml = juce::parseXML (textOf (saveState (s.processor)));
    ASSERT_NE (xml, nullptr);
    // Every PARAM value written after that restore must parse as a finite number.
    for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
        EXPECT_TRUE (std::isfinite (param->getDoubleAttribute ("value"))) << param->toString();
}

TEST (PluginState, BlocksThatAreNotOursChangeNothing)
{
    Scrambled s;
    const auto values = parameterValues (s.processor);
    const auto ui = s.processor.uiState.copy();

    // This block would change mode and the name to "X", so any corrupted variant that slipped
    // through would show.
    const auto valid = blockAround ("<LIRAPARAMS><PARAM id=\"mode\" value=\"2.0\"/><UI preset=\"X\"/></LIRAPARAMS>");
    // Writes the length little-endian into bytes 4..7; 0x80000000 read as a signed int is
    // negative.
    auto withLength = [&] (juce::uint32 length)
    {
        auto block = valid;
        auto* p = static_cast<juce::uint8*> (block.getData()) + 4;
        for (int i = 0; i < 4; ++i)
            p[i] = (juce::uint8) (length >> (8 * i));
        return block;
    };

    // The fixed seed makes the noise the same on every run.
    std::mt19937 random (1234);
    juce::MemoryBlock noise (600);
    for (size_t i = 0; i < noise.getSize(); ++i)
        noise[i] = (char) random();

    juce::MemoryBlock wrongMagic = valid;
    wrongMagic[0] = 'X';

    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        { "empty", juce::MemoryBlock() },
        { "magic and length only", juce::MemoryBlock (valid.getData(), 8) },
        { "truncated", juce::MemoryBlock (valid.getData(), valid.getSize() / 2) },
        { "wrong magic", wrongMagic },
        { "zero length", withLength (0) },
        { "negative length", withLength (0x80000000u) },
        { "foreign root", blockAround ("<OTHERPLUGIN><PARAM id=\"mode\" value=\"2.0\"/><UI preset=\"X\"/></OTHERPLUGIN>") },
        { "not well-formed XML", rawBlock ("<LIRAPARAMS><PARAM id=\"mode\" value=\"2.0\"></LIRAPARAMS>") },
        { "random bytes", noise },
        // The framework's parser expands entities recursively and builds elements recursively.
        { "self-referencing entity", rawBlock ("<!DOCTYPE LIRAPARAMS [<!ENTITY a \"&xa;\">]>"
                                               "<LIRAPARAMS><PARAM id=\"harm\" value=\"&a;\"/></LIRAPARAMS>") },
        { "deep nesting", rawBlock ("<LIRAPARAMS>" + juce::String::repeatedString ("<a>", 300000)
                                    + juce::String::repeatedString ("</a>", 300000) + "</LIRAPARAMS>") },
    };

    for (const auto& [what, block] : cases)
    {
        SCOPED_TRACE (what);
        restoreState (s.processor, block);
        // Each case must leave the parameters, the name "Mi voz" and the editor state exactly as
        // they were.
        s.expectUnchanged (values, "Mi voz", ui);
    }

    // A null pointer with size 0, and a negative size, must also change nothing.
    s.processor.setStateInformation (nullptr, 0);
    s.processor.setStateInformation (valid.getData(), -5);
    s.expectUnchanged (values, "Mi voz", ui);
}
} // namespace
