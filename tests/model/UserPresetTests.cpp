/*
 * Tests of user presets saved as .vexp files under the temporary home. A file holds every preset
 * parameter in host order, excluding the ones listed as untouchable. Loading applies only the
 * entries it names, on top of the current sound, and refuses malformed or unsafe files without
 * changing anything. Stepping runs through the factory presets and then the user files, and wraps
 * around at both ends.
 */
#include "support/ParameterValues.h"
#include "support/TemporaryHome.h"

#include "model/ParameterIds.h"
#include "model/PresetManager.h"

#include <gtest/gtest.h>

using namespace lira;
using namespace lira::test;

namespace
{
// Ids a saved file leaves out and a loaded file cannot change, as the format and loading tests
// check.
const juce::StringArray untouchable { "bypass", "root", "scale", "outmode", "chFollow" };

// home is declared before processor, so it is constructed first and destroyed last around each
// test's processor.
class UserPresets : public ::testing::Test
{
protected:
    PresetManager& presets() { return *processor.presetManager; }
    static juce::File presetsFolder() { return PresetManager::getPresetsFolder(); }
    static juce::File fileNamed (const juce::String& name)
    {
        // Joined as a string, so the name reaches the File as typed rather than going through
        // getChildFile's handling of separators.
        return juce::File (presetsFolder().getFullPathName() + juce::File::getSeparatorString() + name);
    }

    static void write (const juce::String& fileName, const juce::String& text)
    {
        // A failed ASSERT here returns from write alone; the calling test carries on.
        ASSERT_TRUE (fileNamed (fileName).replaceWithText (text));
    }

    static juce::StringArray listedNames()
    {
        juce::StringArray names;
        for (const auto& file : PresetManager::listUserPresets())
            names.add (file.getFileName());
        return names;
    }

    TemporaryHome home;
    LiraProcessor processor;
};

TEST_F (UserPresets, PresetsLiveInTheSettingsFolderAndTheFolderIsCreatedOnEveryCall)
{
    EXPECT_EQ (presetsFolder(), home.settingsFolder.getChildFile ("Presets"));
    // Removing Documents must not take the presets folder with it, and asking for the folder again
    // must give back an existing directory.
    home.folder.getChildFile ("Documents").deleteRecursively();
    EXPECT_TRUE (presetsFolder().isDirectory());
}

TEST_F (UserPresets, SavingTrimsAndLegalisesTheName)
{
    // Outer spaces are trimmed and illegal characters dropped, while a leading tilde and non-ASCII
    // letters are kept as they are.
    const std::pair<const char*, const char*> cases[] = {
        { "  Mi voz  ", "Mi voz" },
        { "a/b:c", "abc" },
        { "~Coro", "~Coro" }, // not somebody's home folder
        { "Canción", "Canción" },
    };

    for (const auto& [typed, expected] : cases)
    {
        SCOPED_TRACE (typed);
        const auto before = juce::Time::getMillisecondCounter();
        presets().saveUserPreset (utf8 (typed));

        EXPECT_TRUE (fileNamed (utf8 (expected) + ".vexp").existsAsFile());
        EXPECT_EQ (presets().getCurrentPresetName(), utf8 (expected));

        const auto until = presets().getSavedNoticeUntil();
        // The saved notice lasts 2500 ms from the save: a save at 10000 ms gives an end of at
        // least 12500, and at most 2500 ms after the check.
        EXPECT_GE (until, before + 2500);
        EXPECT_LE (until, juce::Time::getMillisecondCounter() + 2500);
        // The end is exclusive: showing at 12499, gone at 12500.
        EXPECT_TRUE (presets().isSavedNoticeShowing (until - 1));
        EXPECT_FALSE (presets().isSavedNoticeShowing (until));
    }
    // Four distinct names give four files.
    EXPECT_EQ (listedNames().size(), 4);
}

TEST_F (UserPresets, EmptyOrWhollyIllegalNamesSaveNothing)
{
    // After trimming and dropping illegal characters each of these is empty, so nothing is
    // written.
    for (const char* typed : { "", "   \t", "/:?*", " \" " })
    {
        SCOPED_TRACE (typed);
        presets().saveUserPreset (typed);
        EXPECT_TRUE (listedNames().isEmpty());
        // The name a fresh processor starts with stays in place.
        EXPECT_EQ (presets().getCurrentPresetName(), utf8 ("Lira básico"));
        EXPECT_FALSE (presets().isSavedNoticeShowing (juce::Time::getMillisecondCounter()));
    }
}

TEST_F (UserPresets, AFailedWriteKeepsTheNameAndShowsNoNotice)
{
    // A folder with the preset's file name cannot be replaced by a file.
    ASSERT_TRUE (fileNamed ("Bloqueado.vexp").getChildFile ("dentro").create());

    // replaceWithText cannot turn a directory into a file, so the save fails.
    presets().saveUserPreset ("Bloqueado");

    EXPECT_EQ (presets().getCurrentPresetName(), utf8 ("Lira básico"));
    EXPECT_FALSE (presets().isSavedNoticeShowing (juce::Time::getMillisecondCounter()));
    EXPECT_TRUE (listedNames().isEmpty()); // files only
}

TEST_F (UserPresets, SavedFileHoldsTheFortyFourPresetParametersInHostOrder)
{
    processor.setParameterValue ("v0_lvl", -12.5f);
    processor.setParameterValue ("v1_pan", 0.35f);
    presets().saveUserPreset ("Formato");

    const auto text = fileNamed ("Formato.vexp").loadFileAsString();
    // CRLF line endings, an XML declaration, a VEXPRESET root with a product attribute, and each
    // value written with one decimal.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<VEXPRESET product=\"LIRA\">\r\n"
                                  "  <P id=\"mode\" v=\"0.0\"/>\r\n  <P id=\"chRoot\" v=\"9.0\"/>\r\n"))
        << text;
    EXPECT_TRUE (text.contains ("  <P id=\"v0_step\" v=\"5.0\"/>\r\n  <P id=\"v0_lvl\" v=\"-12.5\"/>\r\n")) << text;
    EXPECT_TRUE (text.endsWith ("  <P id=\"glide\" v=\"30.0\"/>\r\n</VEXPRESET>\r\n")) << text;

    juce::StringArray expectedIds;
    // The expected order is the host's parameter order with the untouchable ids removed.
    for (auto* parameter : rangedParameters (processor))
        if (! untouchable.contains (parameter->paramID))
            expectedIds.add (parameter->paramID);

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    juce::StringArray ids;
    for (auto* element : xml->getChildWithTagNameIterator ("P"))
        ids.add (element->getStringAttribute ("id"));
    EXPECT_EQ (ids.size(), 44);
    EXPECT_EQ (ids, expectedIds);
    // Pan is stored as its plain value, not a normalised one.
    EXPECT_NEAR (xml->getChildByAttribute ("id", "v1_pan")->getDoubleAttribute ("v"), 0.35, 1.0e-6);
}

TEST_F (UserPresets, SaveThenLoadGivesBackEveryValueAndOverwritesSilently)
{
    presets().saveUserPreset ("Todo"); // an older version of the same preset
    setEveryParameterAwayFromDefault (processor);
    const auto saved = parameterValues (processor);
    // Saving under an existing name replaces the file without asking; the list still holds only
    // one file.
    presets().saveUserPreset ("Todo");
    EXPECT_EQ (listedNames(), juce::StringArray ("Todo.vexp"));

    // The untouchable values are moved away from the saved ones, so the test shows that loading
    // leaves them where they are now.
    presets().applyFactoryPreset (6);
    processor.setParameterValue ("root", 2.0f);
    processor.setParameterValue ("bypass", 0.0f);
    auto expected = parameterValues (processor);
    for (const auto& [id, value] : saved)
        if (! untouchable.contains (id))
            expected[id] = value;

    EXPECT_TRUE (presets().loadUserPreset (fileNamed ("Todo.vexp")));
    EXPECT_EQ (parameterValues (processor), expected);
    EXPECT_EQ (presets().getCurrentPresetName(), "Todo");
}

TEST_F (UserPresets, LoadingAppliesOnlyWhatTheFileNamesOnTopOfTheCurrentSound)
{
    processor.setParameterValue ("glide", 120.0f);
    processor.setParameterValue ("v0_del", 30.0f);
    auto expected = parameterValues (processor);

    // The lower-case root and P tags and a foreign product still load. Untouchable ids, unknown or
    // missing ids and other tags are ignored. A missing value is read as 0, a duplicate id takes
    // its later value, and 7 is clamped to the pan maximum of 1.
    write ("Mi carga.vexp", "<vexpreset product=\"OTRO\">"
                            "<p id=\"mode\" v=\"2\"/>"
                            "<P id=\"root\" v=\"4\"/><P id=\"scale\" v=\"3\"/><P id=\"outmode\" v=\"1\"/><P id=\"bypass\" v=\"1\"/>"
                            "<P id=\"chFollow\" v=\"1\"/>"
                            "<P id=\"nope\" v=\"1\"/><P v=\"1\"/><Q id=\"dbl\" v=\"1\"/>"
                            "<P id=\"v0_lvl\"/><P id=\"v0_del\"/>"
                            "<P id=\"harm\" v=\"0.1\"/><P id=\"harm\" v=\"0.9\"/>"
                            "<P id=\"v1_pan\" v=\"7\"/>"
                            "</vexpreset>");

    EXPECT_TRUE (presets().loadUserPreset (fileNamed ("Mi carga.vexp")));

    expected["mode"] = 2.0f;
    expected["v0_lvl"] = 0.0f; // a missing value is 0 brought into range
    expected["v0_del"] = 0.0f;
    expected["harm"] = 0.9f;  // the later duplicate wins
    expected["v1_pan"] = 1.0f;
    const auto values = parameterValues (processor);
    for (const auto& [id, value] : expected)
        EXPECT_NEAR (values.at (id), value, 1.0e-5f) << id;
    // The current name becomes the file name without its extension.
    EXPECT_EQ (presets().getCurrentPresetName(), "Mi carga");
}

TEST_F (UserPresets, NonFiniteValuesAreSkipped)
{
    auto expected = parameterValues (processor);
    // nan, inf, -inf and 1e999, which overflows to infinity, leave their parameters unchanged; the
    // finite 1e300 is clamped instead.
    write ("Roto.vexp", "<VEXPRESET><P id=\"v0_lvl\" v=\"nan\"/><P id=\"v1_lvl\" v=\"inf\"/><P id=\"v2_lvl\" v=\"-inf\"/>"
                        "<P id=\"v3_lvl\" v=\"1e999\"/><P id=\"v0_del\" v=\"1e300\"/><P id=\"harm\" v=\"0.25\"/></VEXPRESET>");

    EXPECT_TRUE (presets().loadUserPreset (fileNamed ("Roto.vexp")));

    expected["harm"] = 0.25f;
    expected["v0_del"] = 60.0f; // huge but finite: the top of the range
    EXPECT_EQ (parameterValues (processor), expected);
}

// Each file must fail to load, leave every value and the preset name unchanged, and not stop the
// files after it from being tried.
TEST_F (UserPresets, FilesThatAreNotPresetsChangeNothing)
{
    setEveryParameterAwayFromDefault (processor);
    const auto values = parameterValues (processor);

    write ("otro.vexp", "<OTHERPRESET><P id=\"mode\" v=\"2\"/></OTHERPRESET>");
    write ("roto.vexp", "<VEXPRESET><P id=\"mode\" v=\"2\"/>");
    write ("vacio.vexp", "");
    // Six bytes that are not valid UTF-8 text.
    ASSERT_TRUE (fileNamed ("binario.vexp").replaceWithData ("\xff\xfe\x01\xd8<\0", 6));
    ASSERT_TRUE (fileNamed ("carpeta.vexp").createDirectory());

    // Type declarations: their entities expand without limit, and one may name other files to read.
    write ("entidad.vexp", "<!DOCTYPE VEXPRESET [<!ENTITY a \"&xa;\">]><VEXPRESET><P id=\"harm\" v=\"&a;\"/></VEXPRESET>");
    // The declarations sit next to the preset, so a reader that followed the external reference
    // would find them.
    write ("valor.dtd", "<!ENTITY nivel \"-20\">");
    write ("externo.vexp", "<!DOCTYPE VEXPRESET SYSTEM \"valor.dtd\"><VEXPRESET><P id=\"v0_lvl\" v=\"&nivel;\"/></VEXPRESET>");
    // 300000 nested elements, far beyond any depth limit, which a recursive reader could not
    // survive.
    write ("profundo.vexp", "<VEXPRESET>" + juce::String::repeatedString ("<P>", 300000)
                                + juce::String::repeatedString ("</P>", 300000) + "</VEXPRESET>");

    // falta.vexp is never written, so it stands for a missing file.
    for (const char* name : { "otro.vexp", "roto.vexp", "vacio.vexp", "binario.vexp", "carpeta.vexp", "falta.vexp",
                              "entidad.vexp", "externo.vexp", "profundo.vexp" })
    {
        SCOPED_TRACE (name);
        EXPECT_FALSE (presets().loadUserPreset (fileNamed (name)));
        EXPECT_EQ (parameterValues (processor), values);
        EXPECT_EQ (presets().getCurrentPresetName(), utf8 ("Lira básico"));
    }
}

TEST_F (UserPresets, ListHoldsOnlyPresetFilesSortedIgnoringCase)
{
    write ("b.vexp", "<VEXPRESET/>");
    write ("A.vexp", "<VEXPRESET/>");
    write ("c.txt", "<VEXPRESET/>");
    ASSERT_TRUE (fileNamed ("d.vexp").createDirectory());
    ASSERT_TRUE (fileNamed ("d.vexp").getChildFile ("e.vexp").create());

    // Only .vexp files directly in the folder are listed, not directories or files inside them,
    // sorted with case ignored so A comes before b.
    EXPECT_EQ (listedNames(), juce::StringArray ("A.vexp", "b.vexp"));
}

TEST_F (UserPresets, NameComesFromTheFileNameWithoutItsExtension)
{
    const auto sep = juce::File::getSeparatorString();
    // Only the last extension is dropped, a folder's dot does not count, and a name that is only
    // an extension stays whole.
    EXPECT_EQ (PresetManager::presetNameFromPath (sep + "p" + sep + "Mi voz.vexp"), "Mi voz");
    EXPECT_EQ (PresetManager::presetNameFromPath (sep + "p" + sep + "v1.2.vexp"), "v1.2");
    EXPECT_EQ (PresetManager::presetNameFromPath (sep + "p.d" + sep + "sin"), "sin");
    EXPECT_EQ (PresetManager::presetNameFromPath (sep + "p" + sep + ".vexp"), ".vexp");
}

TEST_F (UserPresets, SteppingWithFactoryPresetsOnlyWrapsBothWays)
{
    // With no files, the last factory preset (index 11) steps forward to the first one, and back
    // again.
    presets().applyFactoryPreset (11);
    presets().stepPreset (+1);
    EXPECT_EQ (presets().getCurrentPresetName(), utf8 ("Lira básico"));
    presets().stepPreset (-1);
    EXPECT_EQ (presets().getCurrentPresetName(), "Teclado MIDI");
}

TEST_F (UserPresets, SteppingCrossesFromFactoryPresetsToFilesAndBack)
{
    write ("b.vexp", "<VEXPRESET><P id=\"harm\" v=\"0.2\"/></VEXPRESET>");
    write ("A.vexp", "<VEXPRESET><P id=\"harm\" v=\"0.1\"/></VEXPRESET>");

    presets().applyFactoryPreset (11);
    // Factory indices run 0 to 11 and the sorted files follow: 11 steps forward to A (12), then b
    // (13), then wraps to 0 and 1.
    const char* forward[] = { "A", "b", "Lira básico", "Lira gospel" };
    for (const char* expected : forward)
    {
        presets().stepPreset (+1);
        EXPECT_EQ (presets().getCurrentPresetName(), utf8 (expected));
    }
    // Back from 1: 0, then wrapping to b (13), then A (12), then 11.
    const char* backward[] = { "Lira básico", "b", "A", "Teclado MIDI" };
    for (const char* expected : backward)
    {
        presets().stepPreset (-1);
        EXPECT_EQ (presets().getCurrentPresetName(), utf8 (expected));
    }

    presets().stepPreset (+1);
    EXPECT_NEAR (valueOf (processor, "harm"), 0.1f, 1.0e-6f); // "A" was loaded, not only named
}

TEST_F (UserPresets, AnUnknownNameStepsToTheFirstFactoryPresetEitherWay)
{
    write ("A.vexp", "<VEXPRESET/>");
    for (int delta : { +1, -1 })
    {
        presets().setCurrentPresetName ("Borrado");
        // An unknown name has no index, and stepping either way from it lands on index 0.
        EXPECT_EQ (presets().findCurrentPresetIndex (PresetManager::listUserPresets()), -1);
        presets().stepPreset (delta);
        EXPECT_EQ (presets().getCurrentPresetName(), utf8 ("Lira básico"));
    }
}

TEST_F (UserPresets, AFileNamedLikeAFactoryPresetIsFoundAsTheFactoryPreset)
{
    write ("A.vexp", "<VEXPRESET/>");
    write ("Octavas.vexp", "<VEXPRESET><P id=\"harm\" v=\"0.1\"/></VEXPRESET>");
    const auto files = PresetManager::listUserPresets();

    ASSERT_TRUE (presets().loadUserPreset (fileNamed ("Octavas.vexp")));
    // The factory preset with the same name (index 4) is found before the file of that name.
    EXPECT_EQ (presets().findCurrentPresetIndex (files), 4);

    presets().setCurrentPresetName ("A");
    // The first file comes after the twelve factory presets, at index 12.
    EXPECT_EQ (presets().findCurrentPresetIndex (files), 12);

    presets().setCurrentPresetName ("Octavas");
    // Stepping goes on from factory index 4 to 5, not to the next file.
    presets().stepPreset (+1);
    EXPECT_EQ (presets().getCurrentPresetName(), "Quinta poderosa");
}
} // namespace
