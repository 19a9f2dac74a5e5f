/*
 * Tests the embedded resource lookup, the Assets set built from it, sharing of that set, and two
 * text helpers. Assets loads three typefaces and three images through a lookup function. Tests can
 * replace that function to supply missing or broken data, and any failed load leaves its field
 * empty. SharedAssets hands every holder the same set and loads it again after the last holder
 * goes, which the editor tests check across two plugin instances. makeFont and drawTrackedText are
 * checked with real faces.
 */
#include "editor/LiraEditor.h"
#include "formats/LiraPlugin.h"
#include "look/Assets.h"
#include "look/Text.h"
#include "model/UserSettings.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <memory>

TEST (Assets, EmbeddedResourcesAreFoundByTheirExactNames)
{
    // Resource names use an underscore before the extension.
    for (const char* name : { "JuraLight_ttf", "JuraMedium_ttf", "GeistMonoRegular_ttf", "bg_jpg", "cap_png" })
    {
        const auto resource = lui::findResource (name);
        EXPECT_NE (resource.data, nullptr) << name;
        // More than four bytes each.
        EXPECT_GT (resource.size, 4u) << name;
    }
    // Close misses must not match: a dot instead of the underscore, a name this lookup does not
    // hold, and an empty name.
    for (const char* name : { "bg.jpg", "logo_png", "nothing", "" })
    {
        const auto resource = lui::findResource (name);
        EXPECT_EQ (resource.data, nullptr) << name;
        EXPECT_EQ (resource.size, 0u) << name;
    }
    // A null name gives an empty result rather than a crash.
    EXPECT_EQ (lui::findResource (nullptr).data, nullptr);
}

TEST (Assets, LoadTheFacesAndPicturesAtTheirSizes)
{
    const lui::Assets assets;
    ASSERT_NE (assets.light, nullptr);
    ASSERT_NE (assets.medium, nullptr);
    ASSERT_NE (assets.mono, nullptr);
    EXPECT_EQ (assets.light->getName() + " " + assets.light->getStyle(), "Jura Light");
    EXPECT_EQ (assets.medium->getName() + " " + assets.medium->getStyle(), "Jura Medium");
    EXPECT_EQ (assets.mono->getName(), "Geist Mono");

    // The picture sizes are fixed: 2400 by 1500, 150 by 120 and 500 by 200.
    EXPECT_EQ (assets.background.getBounds(), juce::Rectangle<int> (0, 0, 2400, 1500));
    EXPECT_EQ (assets.cap.getBounds(), juce::Rectangle<int> (0, 0, 150, 120));
    EXPECT_EQ (assets.logo.getBounds(), juce::Rectangle<int> (0, 0, 500, 200));
    EXPECT_TRUE (assets.cap.hasAlphaChannel());
    EXPECT_TRUE (assets.logo.hasAlphaChannel());
    // The cap's corners are clear: only the cap and its shadow are painted over the fader.
    EXPECT_EQ (assets.cap.getPixelAt (0, 0).getAlpha(), 0);
    // (75, 60) is the centre of the 150 by 120 cap, where it must be almost opaque.
    EXPECT_GT (assets.cap.getPixelAt (75, 60).getAlpha(), 200);
}

TEST (Assets, MissingOrTruncatedResourcesLeaveTheirFieldsEmpty)
{
    // A lookup that finds nothing leaves all six fields empty rather than failing.
    const lui::Assets none ([] (const char*) { return lui::ResourceData {}; }, {});
    EXPECT_EQ (none.light, nullptr);
    EXPECT_EQ (none.medium, nullptr);
    EXPECT_EQ (none.mono, nullptr);
    EXPECT_FALSE (none.background.isValid());
    EXPECT_FALSE (none.cap.isValid());
    EXPECT_FALSE (none.logo.isValid());

    static const char garbage[] = "not a picture at all, just some bytes";
    const lui::Assets broken ([] (const char* name) {
        if (juce::String (name).endsWith ("_jpg"))
            return lui::ResourceData { garbage, 4 };   // too short to try
        if (juce::String (name).endsWith ("_png"))
            return lui::ResourceData { garbage, sizeof (garbage) };
        return lui::findResource (name);
    }, {});
    // A broken picture does not stop the faces from loading.
    EXPECT_NE (broken.light, nullptr);
    EXPECT_FALSE (broken.background.isValid());
    EXPECT_FALSE (broken.cap.isValid());
}

TEST (Assets, SharedWhileHeldAndLoadedAgainAfterTheLastRelease)
{
    {
        const lui::SharedAssets a, b;
        EXPECT_EQ (&a.get(), &b.get());
        // Two holders of one set.
        EXPECT_EQ (a.getReferenceCount(), 2);
    }
    const lui::SharedAssets again;
    // The set was dropped when both holders went, so this one loaded a new set and holds it alone.
    EXPECT_EQ (again.getReferenceCount(), 1) << "the last release dropped the set";
    EXPECT_NE (again->mono, nullptr);
    EXPECT_TRUE (again->background.isValid());
}

TEST (Assets, EditorsOpenAtTheSameTimeShareOneSet)
{
    lira::test::TemporaryHome home;
    home.writeSetting (lira::gpuFileName, "0");
    LiraPlugin first, second;
    {
        std::unique_ptr<juce::AudioProcessorEditor> a (first.createEditor());
        std::unique_ptr<juce::AudioProcessorEditor> b (second.createEditor());
        const auto& assetsA = dynamic_cast<LiraEditor&> (*a).getContent().getAssets();
        const auto& assetsB = dynamic_cast<LiraEditor&> (*b).getContent().getAssets();
        // Both editors, from two separate plugin instances, point at one Assets object.
        EXPECT_EQ (&assetsA, &assetsB);
    }
    // The temporary made on this line is then the only holder, so a count of 1 shows the editors
    // let go.
    EXPECT_EQ (lui::SharedAssets().getReferenceCount(), 1) << "closing both panels released the set";
    std::unique_ptr<juce::AudioProcessorEditor> third (first.createEditor());
    // An editor made after the release gets a newly loaded set with its faces present.
    EXPECT_NE (dynamic_cast<LiraEditor&> (*third).getContent().getAssets().light, nullptr);
}

TEST (TextHelpers, MakeFontUsesTheFaceOrFallsBackWhenItIsMissing)
{
    const lui::Assets assets;
    const auto font = lui::makeFont (assets.light, 24.0f);
    EXPECT_EQ (font.getTypefacePtr(), assets.light);
    EXPECT_FLOAT_EQ (font.getHeight(), 24.0f);
    // With no face the font still takes the requested height.
    EXPECT_FLOAT_EQ (lui::makeFont (nullptr, 9.5f).getHeight(), 9.5f);
}

TEST (TextHelpers, TrackedTextIsWiderThanPlainText)
{
    const lui::Assets assets;
    const auto font = lui::makeFont (assets.mono, 20.0f);
    // Renders the word and returns the rightmost column with any ink, which serves as the width.
    auto inkWidth = [&] (float spacing)
    {
        juce::Image image (juce::Image::ARGB, 600, 40, true);
        {
            juce::Graphics g (image);
            lui::drawTrackedText (g, "ENTRADA", { 0.0f, 0.0f, 600.0f, 40.0f }, font, juce::Colours::white,
                                  juce::Justification::centredLeft, spacing);
        }
        int right = 0;
        for (int x = 0; x < image.getWidth(); ++x)
            for (int y = 0; y < image.getHeight(); ++y)
                if (image.getPixelAt (x, y).getAlpha() > 0)
                    right = x;
        return right;
    };
    const int plain = inkWidth (0.0f);
    EXPECT_GT (plain, 50);
    // A negative spacing draws the same as none.
    EXPECT_EQ (inkWidth (-0.5f), plain) << "no negative tracking";
    // At 0.35 of a 20-unit font each of the six gaps in "ENTRADA" grows by 7, 42 in all; the test
    // asks only for more than 36.
    EXPECT_GT (inkWidth (0.35f), plain + 6 * 6) << "0.35 of 20 units after each of six letters";
}
